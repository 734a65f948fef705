// Both tools given bad input or losing their output: each ends with one
// line on standard error that names the trouble and a non-zero status, and
// never harms its input.
#include <string>

#include "tests/tools/uToolTest.h"

namespace {

using namespace kvtools;

class ToolsWithBadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteAll(Dir / "script.kvr", Script);
    WriteAll(Dir / "triggers.txt", Triggers);
  }
  void Write(const std::string& AName, const std::string& AText) { WriteAll(Dir / AName, AText); }
  TOutcome Shell(const std::string& ACommand) { return RunInShell(Dir, ACommand); }

  const std::string Script = "1 0.02 ENTER\n10 0.02 -\n";
  const std::string Triggers = "PlayStep\nFill 1000\n";
  TScratch Scratch;
  const fs::path& Dir = Scratch.Path();
};

// One line, starting with the tool's name.
void ExpectOneLine(const std::string& AErr, const std::string& ATool) {
  EXPECT_EQ(AErr.rfind(ATool + ": ", 0), 0u) << AErr;
  EXPECT_EQ(AErr.find('\n'), AErr.size() - 1) << AErr;
}

TEST_F(ToolsWithBadInput, EachTroubleEndsWithOneLineAndAFailingStatus) {
  struct TCase {
    const char* Tool;
    const char* Command;
    const char* Message;
  } const Cases[] = {
      {"kvreplay", "kvreplay script.kvr > /dev/full", "cannot write standard output"},
      {"kvreplay", "kvreplay script.kvr >&-", "standard output is closed"},
      {"kvreplay", "kvreplay --sound /dev/full script.kvr > out", "cannot write \"/dev/full\""},
      {"kvreplay", "kvreplay . > out", "cannot read \".\""},
      {"kvreplay", "kvreplay < . > out", "cannot read standard input"},
      {"kvreplay", "kvreplay - <&- > out", "standard input is closed"},
      {"kvreplay", "kvreplay --sound script.kvr script.kvr > out", "is the script"},
      {"kvreplay", "kvreplay --sound script.kvr < script.kvr > out", "is the script"},
      {"kvreplay", "kvreplay --sound ./script.kvr script.kvr > out", "is the script"},
      {"kvreplay", "ln -s script.kvr link && kvreplay --sound link script.kvr > out",
       "is the script"},
      {"kvreplay", "kvreplay --speed 2 script.kvr > out", "unknown option \"--speed\""},
      {"kvreplay", "kvreplay script.kvr triggers.txt > out", "one script only"},
      {"kvreplay", "kvreplay --sound > out", "--sound needs a value"},
      {"kvsynth", "kvsynth < triggers.txt > /dev/full", "cannot write the samples"},
      {"kvsynth", "kvsynth < triggers.txt >&-", "standard output is closed"},
      {"kvsynth", "kvsynth < . > out", "cannot read standard input"},
      {"kvsynth", "kvsynth <&- > out", "standard input is closed"},
      {"kvsynth", "kvsynth triggers.txt > out", "unknown argument \"triggers.txt\""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Command);
    const TOutcome Outcome = Shell(C.Command);
    EXPECT_NE(Outcome.Exit, 0);
    ExpectOneLine(Outcome.Err, C.Tool);
    EXPECT_NE(Outcome.Err.find(C.Message), std::string::npos) << Outcome.Err;
    EXPECT_EQ(ReadAll(Dir / "script.kvr"), Script);
    fs::remove(Dir / "link");
  }
}

TEST_F(ToolsWithBadInput, TheNullDeviceMayBeInputAndSoundAlike) {
  const TOutcome Outcome = Shell("kvreplay --sound /dev/null < /dev/null > out");
  EXPECT_EQ(Outcome.Exit, 0) << Outcome.Err;
  EXPECT_EQ(Outcome.Err, "");
}

TEST_F(ToolsWithBadInput, HelpIsPrintedWithoutReadingAnyInput) {
  for (const char* Tool : {"kvreplay", "kvsynth"}) {
    SCOPED_TRACE(Tool);
    const TOutcome Outcome = Shell(std::string(Tool) + " --help < /dev/null > out");
    EXPECT_EQ(Outcome.Exit, 0) << Outcome.Err;
    EXPECT_EQ(Outcome.Out.rfind(std::string("usage: ") + Tool, 0), 0u) << Outcome.Out;
  }
}

// A word of ten million bytes and one that would steer the terminal come
// back cut short and escaped, on one line.
TEST_F(ToolsWithBadInput, AnEchoedWordIsCutAndItsControlBytesEscaped) {
  const std::string Long(10'000'000, 'A');
  const std::string Steering = "\x1b[31mRED\x07";
  struct TCase {
    const char* Tool;
    std::string Input;
    std::string Word;
  } const Cases[] = {
      {"kvreplay", "1 0.02 " + Long + "\n", Long},
      {"kvreplay", "1 0.02 " + Steering + "\n", Steering},
      {"kvsynth", Long + "\n", Long},
      {"kvsynth", Steering + "\n", Steering},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Tool) + ", " + std::to_string(C.Word.size()) + " bytes");
    Write("bad", C.Input);
    const TOutcome Outcome = Shell(std::string(C.Tool) + " < bad > out");
    EXPECT_NE(Outcome.Exit, 0);
    ExpectOneLine(Outcome.Err, C.Tool);
    EXPECT_LT(Outcome.Err.size(), 160u);
    for (std::size_t i = 0; i + 1 < Outcome.Err.size(); ++i)
      EXPECT_GE(static_cast<unsigned char>(Outcome.Err[i]), 0x20) << "byte " << i;
    if (C.Word == Steering) {
      EXPECT_NE(Outcome.Err.find("\"\\x1b[31mRED\\x07\""), std::string::npos) << Outcome.Err;
    } else {
      EXPECT_NE(Outcome.Err.find("... (10000000 bytes)"), std::string::npos) << Outcome.Err;
    }
  }
}

}  // namespace
