// The program's command line: no arguments run the game; --help and
// --version answer and end; anything else is refused in one line with
// status 2, the word quoted as the tools quote it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/uCommandLine.h"

namespace {

// Puts the program's name in front as argument zero, so a test passes just the words a user would
// type and the count includes the name: {"--help"} arrives as two arguments. The title and version
// are fixed here, which lets the tests compare exact text.
TCommandLine Read(std::vector<const char*> AArgs) {
  AArgs.insert(AArgs.begin(), "korvandel");
  return ReadCommandLine(static_cast<int>(AArgs.size()), AArgs.data(), "KORVANDEL", "0.4.3");
}

// Counts newline characters, so text lacking its final newline comes out one short: "a\nb" gives
// 1.
int Lines(const std::string& AText) {
  return static_cast<int>(std::count(AText.begin(), AText.end(), '\n'));
}

TEST(CommandLine, WithoutArgumentsTheGameRuns) {
  const TCommandLine C = Read({});
  EXPECT_TRUE(C.FRun);
  EXPECT_EQ(C.FExitCode, 0);
  EXPECT_EQ(C.FOutput, "");
  EXPECT_EQ(C.FError, "");
}

TEST(CommandLine, FullScreenRunsTheGameInFullScreen) {
  EXPECT_FALSE(Read({}).FOptions.FFullScreen);
  // The first list spells out the vector type and the second takes it over. Giving the option
  // twice is no error.
  for (auto Args : {std::vector<const char*>{"--fullscreen"}, {"--fullscreen", "--fullscreen"}}) {
    const TCommandLine C = Read(Args);
    EXPECT_TRUE(C.FRun);
    EXPECT_EQ(C.FError, "");
    EXPECT_TRUE(C.FOptions.FFullScreen);
  }
}

TEST(CommandLine, VersionIsOneLineWithTitleAndVersion) {
  // With --version first, a following --help adds nothing to the output.
  for (auto Args : {std::vector<const char*>{"--version"}, {"--version", "--help"}}) {
    const TCommandLine C = Read(Args);
    EXPECT_FALSE(C.FRun);
    EXPECT_EQ(C.FExitCode, 0);
    EXPECT_EQ(C.FOutput, "KORVANDEL 0.4.3\n");
    EXPECT_EQ(C.FError, "");
  }
}

TEST(CommandLine, HelpSaysWhatItIsAndListsEveryOption) {
  const TCommandLine C = Read({"--help"});
  EXPECT_FALSE(C.FRun);
  EXPECT_EQ(C.FExitCode, 0);
  EXPECT_EQ(C.FError, "");
  // Searching backwards from position 0 can match just there, so this tests a prefix.
  EXPECT_EQ(C.FOutput.rfind("usage: korvandel", 0), 0u) << C.FOutput;
  EXPECT_NE(C.FOutput.find("KORVANDEL, a single-player action-puzzle game"), std::string::npos);
  // The newline and indent before each name demand a line of its own in the list; a mention in the
  // usage line would not match.
  for (const char* Option : {"\n  --help ", "\n  --version ", "\n  --fullscreen "})
    EXPECT_NE(C.FOutput.find(Option), std::string::npos) << Option << " in " << C.FOutput;
}

TEST(CommandLine, AnythingElseIsRefusedInOneLineWithStatusTwo) {
  // A dash with more after it makes a word an option; a lone dash, an empty word or a plain one is
  // an argument. The whole word is quoted, so --help=yes does not pass as --help.
  struct TCase {
    std::vector<const char*> Args;
    const char* Named;
  } const Cases[] = {
      {{"--fullscreen-please"}, "unknown option \"--fullscreen-please\""},
      {{"-h"}, "unknown option \"-h\""},
      {{"savegame.kv"}, "unknown argument \"savegame.kv\""},
      {{"-"}, "unknown argument \"-\""},
      {{""}, "unknown argument \"\""},
      {{"--help=yes"}, "unknown option \"--help=yes\""},
      // Refused before a later --help is read, as the tools do.
      {{"--bogus", "--help"}, "unknown option \"--bogus\""},
      // A word from outside cannot steer the terminal.
      {{"\x1b[2J"}, "unknown argument \"\\x1b[2J\""},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.Named);
    const TCommandLine C = Read(K.Args);
    EXPECT_FALSE(C.FRun);
    EXPECT_EQ(C.FExitCode, 2);
    // Holds for --bogus --help too: the help is not printed after a refusal.
    EXPECT_EQ(C.FOutput, "");
    EXPECT_EQ(Lines(C.FError), 1) << C.FError;
    EXPECT_EQ(C.FError.rfind("korvandel: ", 0), 0u) << C.FError;
    EXPECT_NE(C.FError.find(K.Named), std::string::npos) << C.FError;
  }
}

}  // namespace
