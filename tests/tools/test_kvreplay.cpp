// kvreplay as a program: its script format, its errors, its JSON line and
// its sound output, checked against the same game run in-process.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/render/uRenderTestKit.h"
#include "tests/tools/uToolTest.h"
#include "tests/uReplayTest.h"
#include "tools/png/uPngWriter.h"

namespace {

using namespace KvTools;

// Runs kvreplay through a shell on short scripts and checks its exit code, JSON lines, error text,
// sound file and frame pictures. The fixture writes the script into a scratch folder, runs the
// program there and splits its standard output into lines, from which the tests pick single fields
// as text. Where exact state, samples or pixels matter, the same script is also played on a
// TReplay in this process and the two results must be equal, so those expected values come from
// the running game and not from stored files.
struct TRun {
  int ExitCode = -1;
  std::vector<std::string> Lines;  // standard output, line by line
  std::string Errors;
};

class KvReplay : public ::testing::Test {
 protected:
  // The command runs inside Dir, so relative paths in AOptions land there. One string can carry
  // several options, because the shell splits it at the spaces.
  TRun Run(const std::string& AScript, const std::string& AOptions = "") {
    WriteAll(Dir / "script.kvr", AScript);
    const TOutcome Outcome = RunInShell(Dir, "kvreplay " + AOptions + " script.kvr > out");
    TRun Result{Outcome.Exit, {}, Outcome.Err};
    std::istringstream Out(Outcome.Out);
    // getline yields no extra empty entry after the final newline, so Lines.size() is the number
    // of JSON lines, and 0 for no output.
    for (std::string Line; std::getline(Out, Line);) Result.Lines.push_back(Line);
    return Result;
  }

  TScratch Scratch;
  // Initialised from Scratch, so it must stay declared after it: members are set up in declaration
  // order.
  const fs::path& Dir = Scratch.Path();
};

// The value of a top-level field, as text.
std::string FieldText(const std::string& ALine, const std::string& AName) {
  // The quotes and the colon make the whole name match, so asking for FAX cannot stop at a longer
  // name that begins with it.
  const std::string Key = "\"" + AName + "\":";
  const std::size_t At = ALine.find(Key);
  if (At == std::string::npos) return "<missing>";
  std::size_t End = At + Key.size();
  // A string keeps its quotes, which is why callers compare with "\"gsCorridor\"". It ends at the
  // next quote, so the value must hold no escaped one.
  if (ALine[End] == '"') return ALine.substr(End, ALine.find('"', End + 1) - End + 1);
  while (End < ALine.size() && ALine[End] != ',' && ALine[End] != '}') ++End;
  // Other values end at the first comma or brace. An array would be cut, [430,430] to [430, so the
  // tests search the whole line for arrays instead.
  return ALine.substr(At + Key.size(), End - At - Key.size());
}

TEST_F(KvReplay, EnterAndWaitStartsTheGameWithItsBannerAndPhrase) {
  const std::string Script = "# press Enter, then wait three seconds\n1 0.02 ENTER\n\n150 0.02 -\n";
  const TRun Out = Run(Script);
  ASSERT_EQ(Out.ExitCode, 0) << Out.Errors;
  ASSERT_EQ(Out.Lines.size(), 2u);
  EXPECT_EQ(FieldText(Out.Lines[0], "line"), "2");
  EXPECT_EQ(FieldText(Out.Lines[1], "line"), "4");
  EXPECT_EQ(FieldText(Out.Lines[1], "frames"), "151");
  EXPECT_EQ(FieldText(Out.Lines[0], "FState"), "\"gsCorridor\"");
  EXPECT_EQ(FieldText(Out.Lines[0], "FStatusBanner"),
            "\"INTRUDER ALERT! THE ROBOTS ARE WAITING...\"");
  EXPECT_NE(Out.Lines[0].find("\"sounds\":[\"Speak(spIntruder)\"]"), std::string::npos);
  EXPECT_NE(Out.Lines[1].find("\"sounds\":[]"), std::string::npos);

  // The clock ran down twelve times the game time, step by step.
  const double GameTime = std::strtod(FieldText(Out.Lines[1], "FGameTime").c_str(), nullptr);
  const double Left = std::strtod(FieldText(Out.Lines[1], "FTimeLeftSeconds").c_str(), nullptr);
  double Expected = 21600, Time = 0;
  // Repeats the additions one frame at a time, because 151 rounded steps need not equal one
  // multiplication by 151. Each frame takes 0.24 off the clock, so it ends near 21563.76.
  for (int i = 0; i < 151; ++i) {
    Time += 0.02;
    Expected -= 12 * 0.02;
  }
  // Exact equality on purpose: it holds only if the printed digits read back to the very same
  // double.
  EXPECT_EQ(GameTime, Time);
  EXPECT_EQ(Left, Expected);
  EXPECT_NEAR(Left, 21600 - 12 * GameTime, 1e-9);
}

TEST_F(KvReplay, ItsLinesAreTheInProcessStateAndDoublesReadBack) {
  const std::string Script = "1 0.02 ENTER\n48 0.0173 LEFT\n7 0.02 SPACE\n";
  const TRun Out = Run(Script);
  ASSERT_EQ(Out.ExitCode, 0) << Out.Errors;
  TReplay R;
  // R is left in the state after the last script line, so its form is compared with the third JSON
  // line below.
  const auto Lines = RunScript(R, Script);
  EXPECT_EQ(Out.Lines, Lines);
  ASSERT_EQ(Out.Lines.size(), 3u);
  EXPECT_EQ(std::strtod(FieldText(Out.Lines[2], "FAX").c_str(), nullptr), R.Form().FAX);
  EXPECT_EQ(std::strtod(FieldText(Out.Lines[2], "FAY").c_str(), nullptr), R.Form().FAY);
  EXPECT_EQ(std::strtod(FieldText(Out.Lines[2], "FAJumpAngle").c_str(), nullptr),
            R.Form().FAJumpAngle);
}

TEST_F(KvReplay, TheLineListsEveryFieldPieceAndRoom) {
  const TRun Out = Run("1 0.02 -\n");
  ASSERT_EQ(Out.Lines.size(), 1u);
  const std::string& L = Out.Lines[0];
  std::istringstream Names(
      "line frames FState FGameTime FTimeLeftSeconds FScore FStatusBanner FBannerTimer "
      "FCurrentRoom FCorridorElevY FAX FAY FAVX FAVY FAFacing FAOnGround FAJumping "
      "FAJumpAngle FAWalkPhase FASearching FADying FADeathTimer FAStepSoundTimer "
      "FSnoozeTimer FSelectedPiece FNavLock FJumpLock FCompLock FKeyLeft FKeyRight "
      "FKeyUp FKeyDown FKeyJump FKeyComp FPieces FRooms sounds");
  // Finds a name anywhere in the line, nested objects included, so this proves presence and not
  // depth.
  for (std::string Name; Names >> Name;) EXPECT_NE(FieldText(L, Name), "<missing>") << Name;
  auto Count = [&](const std::string& AText) {
    int N = 0;
    for (std::size_t At = L.find(AText); At != std::string::npos; At = L.find(AText, At + 1)) ++N;
    return N;
  };
  EXPECT_EQ(Count("\"Rotation\":"), 12);
  EXPECT_EQ(Count("\"Elevators\":"), 6);
  EXPECT_EQ(Count("\"SearchProgress\":"), 23);  // every active item of the six rooms
  EXPECT_EQ(Count("\"BeamLength\":"), 12);
  EXPECT_NE(L.find("\"Elevators\":[430,430]"), std::string::npos);  // room 2's two lifts
  // The closed field must be absent while the window is still open.
  EXPECT_EQ(L.find("\"closed\""), std::string::npos);
}

TEST_F(KvReplay, EscapeClosesTheWindowAndEndsTheRun) {
  // Ten frames are asked for with ESC, but the first one closes the window: 1 + 1 = 2 frames in
  // all. The closing line still prints its state, the third line does not run, and the exit code
  // is that of a normal end.
  const TRun Out = Run("1 0.02 ENTER\n10 0.02 ESC\n5 0.02 -\n");
  EXPECT_EQ(Out.ExitCode, 0);
  ASSERT_EQ(Out.Lines.size(), 2u);
  EXPECT_EQ(FieldText(Out.Lines[1], "closed"), "true");
  EXPECT_EQ(FieldText(Out.Lines[1], "frames"), "2");
}

TEST_F(KvReplay, AMalformedLineStopsBeforeAnyOfItsFrames) {
  struct TCase {
    const char* Bad;
  } const Cases[] = {
      {"3 0.02 JUMP"},
      {"3 0.02 LEFT+"},
      {"three 0.02 -"},
      {"3 fast -"},
      {"3 0.02"},
      {"3 0.02 - extra"},
      {"-1 0.02 -"},
      {"focus maybe"},
      {"3 0.02 left"},
      {"3 nan -"},
      {"2.5 0.02 -"},
      // Steps no real counter gives: backwards, or past the counter's range.
      {"3 -0.02 -"},
      {"1 -1e-9 -"},
      {"1 1e12 -"},
      {"1 1e308 -"},
      {"10 1e11 -"},
  };
  for (const TCase& C : Cases) {
    const TRun Out = Run(std::string("1 0.02 ENTER\n# fine so far\n") + C.Bad + "\n5 0.02 -\n");
    EXPECT_NE(Out.ExitCode, 0) << C.Bad;
    EXPECT_NE(Out.Errors.find("line 3"), std::string::npos) << C.Bad << ": " << Out.Errors;
    // Asserted, since the next check indexes Lines[0]; a failure here ends the whole test, not
    // just this case.
    ASSERT_EQ(Out.Lines.size(), 1u) << C.Bad;
    EXPECT_EQ(FieldText(Out.Lines[0], "frames"), "1") << C.Bad;
  }
}

TEST_F(KvReplay, FocusLinesTakeAndGiveTheKeyboard) {
  const TRun Out = Run("focus off\n3 0.02 ENTER\nfocus on\n1 0.02 ENTER\n");
  // Focus lines print no JSON, so four script lines give two. Without focus, three frames of ENTER
  // leave the game in gsAttract; with it, one is enough.
  ASSERT_EQ(Out.Lines.size(), 2u);
  EXPECT_EQ(FieldText(Out.Lines[0], "FState"), "\"gsAttract\"");
  EXPECT_EQ(FieldText(Out.Lines[1], "FState"), "\"gsCorridor\"");
}

TEST_F(KvReplay, SoundHoldsWholeBlocksUpToTheGameTime) {
  // 0.5 s plus one 0.3 s frame capped to 0.05: 0.55 s of game time, so
  // floor(0.55 x 22050 / 512) = 23 blocks.
  const fs::path Sound = Dir / "sound.raw";
  const TRun Out = Run("1 0.02 ENTER\n24 0.02 SPACE\n1 0.3 -\n", "--sound " + Sound.string());
  ASSERT_EQ(Out.ExitCode, 0) << Out.Errors;
  ASSERT_TRUE(fs::exists(Sound));
  // 0.55 x 22050 is 12127.5 samples, or 23.7 blocks, and the unfinished block is not written. At
  // two bytes a sample that makes 23552 bytes; without the cap, 0.8 s would give 34 blocks.
  EXPECT_EQ(fs::file_size(Sound), 23u * 512 * 2);

  // The same game in-process, its engine rendered block by block as the
  // frames go: the bytes must agree.
  TReplay R;
  std::ostringstream Expected;
  // Must come before RunScript, because the sound is rendered while the frames run.
  R.WriteSoundTo(&Expected);
  RunScript(R, "1 0.02 ENTER\n24 0.02 SPACE\n1 0.3 -\n");
  std::ifstream File(Sound, std::ios::binary);
  std::stringstream Actual;
  Actual << File.rdbuf();
  EXPECT_EQ(Actual.str(), Expected.str());
  // The start phrase is in there: not all silence.
  EXPECT_NE(Actual.str().find_first_not_of('\0'), std::string::npos);
}

TEST_F(KvReplay, FramesWritesTheFrameAfterEachFramesLineByItsLineNumber) {
  // Lines 2 and 5 run frames; the comment, the blank line and the focus
  // line still count.
  const std::string Script = "# in through the left door\n1 0.02 ENTER\n\nfocus on\n60 0.02 LEFT\n";
  const TRun Out = Run(Script, "--frames frames --sound sound.raw");
  ASSERT_EQ(Out.ExitCode, 0) << Out.Errors;
  ASSERT_EQ(Out.Lines.size(), 2u);  // the JSON lines as ever
  EXPECT_GT(fs::file_size(Dir / "sound.raw"), 0u);
  std::vector<std::string> Names;
  for (const auto& E : fs::directory_iterator(Dir / "frames")) Names.push_back(E.path().filename());
  // directory_iterator gives no fixed order, so the names are sorted before comparing.
  std::sort(Names.begin(), Names.end());
  EXPECT_EQ(Names, (std::vector<std::string>{"line-0002.png", "line-0005.png"}));

  // Each is the frame the same script leaves in-process at that line.
  TReplay R;
  // R carries on between the two RunScript calls, so together they play the whole script. The
  // first picture must be compared before the second call draws over the back buffer.
  RunScript(R, "1 0.02 ENTER\n");
  TBitmap First;
  ASSERT_TRUE(LoadPng((Dir / "frames" / "line-0002.png").string(), First));
  EXPECT_EQ(First.Width(), 1024);
  EXPECT_EQ(First.Height(), 768);
  EXPECT_TRUE(KvTest::SamePixels(First, *R.Form().FBackBuffer));
  RunScript(R, "60 0.02 LEFT\n");
  ASSERT_EQ(R.Form().FState, gsRoom);
  TBitmap Last;
  ASSERT_TRUE(LoadPng((Dir / "frames" / "line-0005.png").string(), Last));
  EXPECT_TRUE(KvTest::SamePixels(Last, *R.Form().FBackBuffer));
  // Guards against both files holding one and the same picture.
  EXPECT_FALSE(KvTest::SamePixels(First, Last));
}

TEST_F(KvReplay, AFrameThatCannotBeWrittenEndsTheRun) {
  // A plain file takes the name meant for the frames folder, so no picture can be created under
  // it.
  WriteAll(Dir / "in-the-way", "a file, not a folder");
  const TRun Out = Run("1 0.02 -\n2 0.02 -\n", "--frames in-the-way");
  EXPECT_EQ(Out.ExitCode, 1);
  EXPECT_EQ(Out.Lines.size(), 1u);  // the first line's state, then the stop
  EXPECT_NE(Out.Errors.find("cannot write"), std::string::npos) << Out.Errors;
  EXPECT_NE(Out.Errors.find("line-0001.png"), std::string::npos) << Out.Errors;
}

}  // namespace
