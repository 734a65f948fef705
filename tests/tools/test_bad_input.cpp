// The tools given bad input or losing their output: each ends with one
// line on standard error that names the trouble and a non-zero status, and
// never harms its input.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/uToolTest.h"

namespace {

using namespace KvTools;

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
      // Empty values, and the other tools' arguments.
      {"kvreplay", "kvreplay --sound '' script.kvr > out", "--sound needs a value"},
      {"kvreplay", "kvreplay --frames '' script.kvr > out", "--frames needs a value"},
      {"kvreplay", "kvreplay '' > out", "an empty script name"},
      {"kvdigest", "kvdigest > /dev/full", "cannot write standard output"},
      {"kvdigest", "kvdigest --all > out", "unknown option \"--all\""},
      {"kvdigest", "kvdigest lines text > out", "one argument only"},
      {"kvsheets", "kvsheets --out sheets > out", "unknown option \"--out\""},
      {"kvsheets", "kvsheets '' > out", "an empty argument"},
      {"kvsheets", "kvsheets /dev/null/sheets > out", "cannot write \"/dev/null/sheets/"},
      {"kvart", "kvart -o art > out", "unknown option \"-o\""},
      {"kvart", "kvart '' > out", "an empty argument"},
      {"kvart", "kvart /dev/null/art > out", "cannot write \"/dev/null/art/"},
      // A picture that is the script, under the name of a link or a second
      // name of the same file.
      {"kvreplay",
       "mkdir -p shots && ln -sf ../script.kvr shots/line-0001.png && "
       "kvreplay --frames shots script.kvr > out",
       "the picture \"shots/line-0001.png\" is the script"},
      {"kvreplay",
       "mkdir -p shots && ln -f script.kvr shots/line-0002.png && "
       "kvreplay --frames shots script.kvr > out",
       "the picture \"shots/line-0002.png\" is the script"},
      // Lines beyond the bound, however long, and inputs that never end
      // (which grew by gigabytes a minute, so the time is limited).
      {"kvreplay", "head -c 100000000 /dev/zero | kvreplay > out",
       "line 1: longer than 4096 bytes"},
      {"kvreplay", "timeout 20 kvreplay /dev/zero > out", "line 1: longer than 4096 bytes"},
      {"kvreplay", "{ echo '# a script'; head -c 4097 /dev/zero | tr '\\0' '#'; } | kvreplay > out",
       "line 2: longer than 4096 bytes"},
      {"kvsynth", "timeout 20 kvsynth < /dev/zero > out", "line 1: longer than 4096 bytes"},
      {"kvsynth", "{ echo 'Fill 10'; head -c 5000 /dev/zero | tr '\\0' ' '; } | kvsynth > out",
       "line 2: longer than 4096 bytes"},
      // A frame count beyond its bound (the largest 64-bit number ran for
      // ever).
      {"kvreplay", "echo '1000000001 0 -' | timeout 20 kvreplay > out",
       "frame count \"1000000001\" is not a whole number from 0 to 1000000000"},
      {"kvreplay", "echo '9223372036854775807 0 -' | timeout 20 kvreplay > out",
       "is not a whole number from 0 to 1000000000"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Command);
    const TOutcome Outcome = Shell(C.Command);
    EXPECT_NE(Outcome.Exit, 0);
    ExpectOneLine(Outcome.Err, C.Tool);
    EXPECT_NE(Outcome.Err.find(C.Message), std::string::npos) << Outcome.Err;
    EXPECT_EQ(ReadAll(Dir / "script.kvr"), Script);
    fs::remove(Dir / "link");
    fs::remove_all(Dir / "shots");
  }
}

// A disk that takes no more (a file size limit, which fails every write
// past it as a full disk does): each picture tool says which picture it
// could not write, fails, and leaves the picture that was there before as
// it was, with nothing else beside it.
TEST_F(ToolsWithBadInput, APictureNotWrittenInFullIsToldAndTheOldOneKept) {
  struct TCase {
    const char* Tool;
    const char* Command;
    const char* Folder;
    const char* Picture;
  } const Cases[] = {
      {"kvsheets", "kvsheets sheets", "sheets", "font.png"},
      {"kvart", "kvart art", "art", "splash.png"},
      {"kvreplay", "kvreplay --frames shots script.kvr", "shots", "line-0001.png"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Command);
    fs::create_directories(Dir / C.Folder / "icons");
    Write(std::string(C.Folder) + "/" + C.Picture, "the picture as it was");
    // 8 blocks of 512 bytes; the signal for a write past the limit ignored,
    // so that the write fails instead.
    const TOutcome Outcome =
        Shell(std::string("trap '' XFSZ; ulimit -f 8; ") + C.Command + " > out");
    EXPECT_NE(Outcome.Exit, 0);
    ExpectOneLine(Outcome.Err, C.Tool);
    EXPECT_NE(Outcome.Err.find("cannot write \"" + std::string(C.Folder) + "/" + C.Picture + "\""),
              std::string::npos)
        << Outcome.Err;
    EXPECT_TRUE(ReadAll(Dir / C.Folder / C.Picture) == "the picture as it was")
        << "the picture there before was replaced";
    std::vector<std::string> Left;
    for (const auto& Entry : fs::directory_iterator(Dir / C.Folder))
      Left.push_back(Entry.path().filename().string());
    std::sort(Left.begin(), Left.end());
    std::vector<std::string> Expected = {C.Picture, "icons"};
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Left, Expected);
    EXPECT_EQ(ReadAll(Dir / "script.kvr"), Script);
  }
}

// Lines of exactly the bound pass; a UTF-8 byte-order mark before the
// first line (as some editors write it) is no part of the line.
TEST_F(ToolsWithBadInput, ALineAtTheBoundAndAByteOrderMarkAreRead) {
  const std::string Mark = "\xEF\xBB\xBF";
  const std::string Comment = "#" + std::string(4095, 'x') + "\n";
  ASSERT_EQ(Comment.size(), 4097u);  // 4096 bytes and the line end
  Write("plain.kvr", Script);
  Write("marked.kvr", Mark + Comment + Script);
  const TOutcome Plain = Shell("kvreplay plain.kvr > out");
  ASSERT_EQ(Plain.Exit, 0) << Plain.Err;
  const TOutcome Marked = Shell("kvreplay marked.kvr > out");
  ASSERT_EQ(Marked.Exit, 0) << Marked.Err;
  // The same states, each one line further down the script.
  std::string Expected = Plain.Out;
  for (const char* Line : {"{\"line\":2,", "{\"line\":1,"}) {
    const std::size_t At = Expected.find(Line);
    ASSERT_NE(At, std::string::npos) << Line;
    Expected[At + 8] = static_cast<char>(Expected[At + 8] + 1);
  }
  EXPECT_EQ(Marked.Out, Expected);

  Write("marked.txt", Mark + Triggers);
  const TOutcome Samples = Shell("kvsynth < triggers.txt > out");
  const TOutcome MarkedSamples = Shell("kvsynth < marked.txt > out");
  EXPECT_EQ(MarkedSamples.Exit, 0) << MarkedSamples.Err;
  EXPECT_EQ(MarkedSamples.Out, Samples.Out);
  EXPECT_EQ(Samples.Out.size(), 2000u);
  // Only before the first line: elsewhere it is a word like any other.
  Write("late.txt", Triggers + Mark + "PlayStep\n");
  const TOutcome Late = Shell("kvsynth < late.txt > out");
  EXPECT_NE(Late.Exit, 0);
  EXPECT_NE(Late.Err.find("line 3: unknown command"), std::string::npos) << Late.Err;
}

TEST_F(ToolsWithBadInput, TheNullDeviceMayBeInputAndSoundAlike) {
  const TOutcome Outcome = Shell("kvreplay --sound /dev/null < /dev/null > out");
  EXPECT_EQ(Outcome.Exit, 0) << Outcome.Err;
  EXPECT_EQ(Outcome.Err, "");
}

TEST_F(ToolsWithBadInput, HelpIsPrintedWithoutReadingAnyInputOrWritingAnything) {
  for (const char* Tool : {"kvreplay", "kvsynth", "kvdigest", "kvsheets", "kvart"}) {
    SCOPED_TRACE(Tool);
    const TOutcome Outcome = Shell(std::string(Tool) + " --help < /dev/null > out");
    EXPECT_EQ(Outcome.Exit, 0) << Outcome.Err;
    EXPECT_EQ(Outcome.Out.rfind(std::string("usage: ") + Tool, 0), 0u) << Outcome.Out;
    EXPECT_FALSE(fs::exists(Dir / "--help")) << "a folder named --help";
  }
}

// A word of as many bytes as a line may hold and one that would steer the
// terminal come back cut short and escaped, on one line.
TEST_F(ToolsWithBadInput, AnEchoedWordIsCutAndItsControlBytesEscaped) {
  const std::string Long(4000, 'A');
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
      EXPECT_NE(Outcome.Err.find("... (4000 bytes)"), std::string::npos) << Outcome.Err;
    }
  }
}

}  // namespace
