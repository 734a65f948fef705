// Recordings: a game played on a host is written down frame by frame, checks
// itself when played again, survives being cut at any point, gives away a
// changed key, and plays back in a window to the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#endif

#include "platform/scripted/uScriptedHost.h"
#include "platform/scripted/uScriptedWindows.h"
#include "platform/uGamepad.h"
#include "platform/uVirtualKeys.h"
#include "tests/uScratchFolder.h"
#include "tools/replay/uRecording.h"
#include "tools/replay/uReplay.h"
#include "tools/replay/uReplayState.h"

namespace {

// The files of every case, in one folder of this run's own.
std::string TempFile(const std::string& AName) {
  static const KvTest::TScratchFolder Folder("kvtest-recording");
  return Folder.File(AName);
}

std::string ReadAll(const std::string& APath) {
  std::ifstream In(APath, std::ios::binary);
  std::stringstream Out;
  Out << In.rdbuf();
  return Out.str();
}

void WriteAll(const std::string& APath, const std::string& AText) {
  std::ofstream(APath, std::ios::binary) << AText;
}

// One stretch of play: frames of a step with keys held and the focus.
struct TPlay {
  int Frames;
  std::int64_t Ticks;
  std::vector<int> Keys;
  bool Focused = true;
};

// A player's game at a microsecond counter: the start, out of the car into
// the control center, a search at the desk, a walk to its death; the focus
// lost for a while, steps that round differently in a 113-bit division
// (2877 and 11227 microseconds), a stall, a pause of a second (no frames
// of the game), and Escape at the end.
const std::vector<TPlay> Game = {
    {30, 16'667, {}},         {3, 16'667, {VK_RETURN}},
    {5, 2'877, {}},           {96, 20'000, {VK_A}},
    {95, 20'000, {VK_W}},     {20, 11'227, {VK_UP}, false},
    {1, 900'000, {}},         {40, 16'666, {VK_LEFT, VK_SPACE}},
    {1, 16'667, {VK_PAUSE}},  {60, 16'667, {VK_LEFT}},
    {1, 16'667, {VK_F1}},     {100, 20'000, {VK_LEFT}},
    {30, 17'000, {VK_TAB}},   {12, 16'667, {}},
    {1, 16'667, {VK_ESCAPE}},
};

// Plays AGame on a scripted host with a recorder listening; the live form
// is left in AForm's state for comparison.
struct TRecordedGame {
  TScriptedHost Host;
  TForm1 Form{Host};
  TRecorder Recorder;
  std::string File;
  std::int64_t Frames = 0;  // of the game: paused ones are not
  std::int64_t Paused = 0;

  explicit TRecordedGame(const std::string& AName, const std::vector<TPlay>& AGame = Game)
      : File(TempFile(AName)) {
    Host.SetFrequency(1'000'000);
    Host.SetCounter(123'456'789);  // the counter's start is not the game's
    Form.FormCreate();
    std::string Error;
    EXPECT_TRUE(Recorder.Open(File, "a test's game", Error)) << Error;
    Recorder.Attach(Form);
    Form.SetFrameTap(&Recorder);
    for (const TPlay& P : AGame) {
      Host.ReleaseAllKeys();
      for (const int Key : P.Keys) Host.SetKey(Key, true);
      Host.SetFocused(P.Focused);
      for (int i = 0; i < P.Frames && !Host.Closed(); ++i) {
        Host.Advance(P.Ticks);
        bool Done = false;
        const double GameTime = Form.FGameTime;
        Form.AppIdle(Done);
        ++(Form.FGameTime == GameTime && P.Ticks > 0 ? Paused : Frames);
      }
    }
    Form.FormDestroy();  // the run ends: the recorder writes its end
  }
  ~TRecordedGame() { std::filesystem::remove(File); }
};

struct TChecked {
  bool Played = false;
  std::string Error, Verdict, Json;
  std::int64_t Frames = 0;
};

TChecked Check(const std::string& AText) {
  TReplay Replay;
  Replay.CheckRecording();
  std::istringstream In(AText);
  TChecked Result;
  Result.Played = Replay.Run(
      In, [](int, std::string_view, std::string_view) { return true; }, Result.Error);
  Result.Verdict = Replay.RecordingVerdict();
  Result.Frames = Replay.Frames();
  Result.Json = ::StateJson({0, Replay.Frames(), &Replay.Form(), {}, false});
  return Result;
}

std::vector<std::string> SplitLines(const std::string& AText) {
  std::vector<std::string> Lines;
  std::istringstream In(AText);
  for (std::string L; std::getline(In, L);) Lines.push_back(L);
  return Lines;
}

// The frames line's count, or 0 for any other line.
std::int64_t FramesOf(const std::string& ALine) {
  TScriptLine Line;
  std::string Error;
  return ParseScriptLine(ALine, Line, Error) && Line.Kind == skFrames ? Line.Count : 0;
}

TEST(Recording, AGamePlayedReplaysToTheSameStateAndChecksItself) {
  TRecordedGame G("whole.kvr");
  const std::string Text = ReadAll(G.File);
  const TChecked C = Check(Text);
  EXPECT_TRUE(C.Played) << C.Error;
  EXPECT_EQ(C.Verdict, "");
  EXPECT_EQ(C.Frames, G.Frames);
  EXPECT_EQ(G.Paused, 1 + 60) << "from the frame that reads Pause to the one that reads F1";
  EXPECT_EQ(C.Json, ::StateJson({0, G.Frames, &G.Form, {}, false}));
  // The game went where it was steered: a piece found, a death, the
  // computer opened.
  EXPECT_GE(G.Form.FScore, 1000);
  EXPECT_EQ(G.Form.FState, gsPocketComputer);
  EXPECT_LT(G.Form.FTimeLeftSeconds, 21600 - 600);

  const std::vector<std::string> Lines = SplitLines(Text);
  EXPECT_EQ(Lines.front(), "recording 1");
  EXPECT_EQ(Lines[2], "counter 1000000");
  EXPECT_EQ(Lines.back().rfind("end " + std::to_string(G.Frames) + " ", 0), 0u) << Lines.back();
  // Held keys run together: a line for each stretch of play, and besides
  // the head, two focus lines, the end, and each second of counter a check
  // that also cuts the line it falls in two.
  std::int64_t Ticks = 0;
  for (const TPlay& P : Game) Ticks += P.Frames * P.Ticks;
  const std::size_t Seconds = static_cast<std::size_t>(Ticks / 1'000'000);
  EXPECT_LE(Lines.size(), 3 + Game.size() + 2 + 1 + 2 * Seconds) << Text;
  EXPECT_NE(Text.find(" 20000t LEFT\n"), std::string::npos) << "A is read as the Left flag";
  EXPECT_EQ(Text.find(" 20000t A\n"), std::string::npos);
  EXPECT_NE(Text.find("focus off\n20 11227t -\nfocus on\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("1 16667t ESC\n"), std::string::npos);
}

TEST(Recording, CutAtAnyByteItPlaysItsWholeLinesAndIsIncomplete) {
  TRecordedGame G("cut.kvr");
  const std::string Text = ReadAll(G.File);
  const std::vector<std::string> Lines = SplitLines(Text);
  // From the end of its first line on: before that it is nothing, not even
  // a recording.
  std::size_t LineStart = Lines.front().size() + 1;
  std::int64_t WholeFrames = 0;
  for (std::size_t i = 1; i < Lines.size(); ++i) {
    const std::string& Line = Lines[i];
    // Cut at the line's start, within it, and just before its line end.
    for (const std::size_t Cut :
         {LineStart, LineStart + Line.size() / 2, LineStart + Line.size()}) {
      if (Cut >= Text.size() - 1) continue;  // the whole recording, or all but its last line end
      const TChecked C = Check(Text.substr(0, Cut));
      EXPECT_TRUE(C.Played) << C.Error << " cut at " << Cut;
      EXPECT_EQ(C.Verdict.rfind("incomplete: ", 0), 0u) << C.Verdict << " cut at " << Cut;
      EXPECT_EQ(C.Frames, WholeFrames) << "cut at byte " << Cut << " in: " << Line;
    }
    LineStart += Line.size() + 1;
    WholeFrames += FramesOf(Line);
  }
  EXPECT_EQ(WholeFrames, G.Frames);
}

TEST(Recording, AKeyChangedFailsTheCheckBetweenTheFramesAroundIt) {
  TRecordedGame G("changed.kvr");
  const std::vector<std::string> Lines = SplitLines(ReadAll(G.File));
  // The keys of the first frames line that holds From become To.
  struct TChange {
    std::string From, To;
  } const Changes[] = {
      {" LEFT", " RIGHT"},      {" UP", " DOWN"},    {" ENTER", " -"},
      {" LEFT+SPACE", " LEFT"}, {" TAB", " TAB+UP"},
  };
  for (const TChange& Change : Changes) {
    std::string Text;
    std::int64_t Before = 0, ChangedAt = -1;
    for (const std::string& Line : Lines) {
      const bool Holds =
          FramesOf(Line) > 0 && Line.size() > Change.From.size() &&
          Line.compare(Line.size() - Change.From.size(), Change.From.size(), Change.From) == 0;
      if (Holds && ChangedAt < 0) {
        ChangedAt = Before + 1;
        Text += Line.substr(0, Line.size() - Change.From.size()) + Change.To + "\n";
      } else {
        Text += Line + "\n";
      }
      Before += FramesOf(Line);
    }
    ASSERT_GE(ChangedAt, 0) << Change.From << " is held nowhere in the recording";
    const TChecked C = Check(Text);
    ASSERT_FALSE(C.Played) << Change.To;
    // "line N: the state after frame F differs ...; it was as recorded
    // after frame P (line M)": the changed frame lies after P, at or before F.
    long long After = -1, AsRecorded = 0;
    const std::size_t At = C.Error.find("after frame ");
    ASSERT_NE(At, std::string::npos) << C.Error;
    std::sscanf(C.Error.c_str() + At, "after frame %lld", &After);
    if (const std::size_t Was = C.Error.find("as recorded after frame "); Was != std::string::npos)
      std::sscanf(C.Error.c_str() + Was, "as recorded after frame %lld", &AsRecorded);
    EXPECT_LT(AsRecorded, ChangedAt) << C.Error;
    EXPECT_GE(After, ChangedAt) << C.Error;
  }
}

TEST(Recording, AFileThatCannotBeWrittenIsSaidInOneLine) {
  TRecorder Recorder;
  std::string Error;
  EXPECT_FALSE(Recorder.Open("/nonexistent-folder/game.kvr", "x", Error));
  EXPECT_NE(Error.find("cannot create the recording \"/nonexistent-folder/game.kvr\""),
            std::string::npos)
      << Error;
  if (std::filesystem::exists("/dev/full")) {
    TRecorder Full;
    EXPECT_FALSE(Full.Open("/dev/full", "x", Error));
    EXPECT_NE(Error.find("cannot write"), std::string::npos) << Error;
  }
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// A disk that fills in the middle of a game: the file size limit stands in.
TEST(Recording, AWriteThatFailsMidGameIsSaidOnceAndTheGameGoesOn) {
  rlimit Old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
  const auto OldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit Small = Old;
  Small.rlim_cur = 200;  // the head, and a few lines
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
  testing::internal::CaptureStderr();
  std::int64_t Frames = 0;
  int Score = 0;
  {
    TRecordedGame G("full.kvr");
    Frames = G.Frames;
    Score = G.Form.FScore;
  }
  const std::string Said = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &Old);
  std::signal(SIGXFSZ, OldSignal);
  EXPECT_EQ(Said.find("korvandel: cannot write the recording"), 0u) << Said;
  EXPECT_NE(Said.find("the game goes on unrecorded\n"), std::string::npos) << Said;
  EXPECT_EQ(std::count(Said.begin(), Said.end(), '\n'), 1) << Said;
  TRecordedGame Whole("unlimited.kvr");
  EXPECT_EQ(Frames, Whole.Frames);
  EXPECT_EQ(Score, Whole.Form.FScore);
}
#endif

TEST(Recording, TheReaderRefusesWhatIsNotARecording) {
  struct TCase {
    const char* Text;
    const char* Says;
  } const Cases[] = {
      {"1 0.02 ENTER\n", "not a recording"},
      {"recording 2\n", "version 2"},
      {"recording 1\ncounter 240\n3 0.02 -\n", "a step in seconds"},
      {"recording 1\ncounter 240\n3 1t A\n", "key A is not one a recording holds"},
      {"recording 1\n3 1t -\ncounter 240\n", "the counter named after the first frame"},
      {"recording 1\nend 0 0000000000000000\n1 1t -\n", "a line after the end"},
      {"recording 1\ncheck 1 12345\n", "16 hexadecimal digits"},
  };
  const std::string File = TempFile("bad.kvr");
  for (const TCase& C : Cases) {
    WriteAll(File, C.Text);
    TRecording Recording;
    std::string Error;
    EXPECT_FALSE(ReadRecording(File, Recording, Error)) << C.Text;
    EXPECT_NE(Error.find(C.Says), std::string::npos) << Error;
  }
  std::filesystem::remove(File);
}

// The recording played in a window: frames as fast as they are due (the
// real counter an hour on), the recording's keys, not the keyboard's.
struct TPlayedBack {
  TScriptedApplication App;
  TForm1* Form = nullptr;
  std::optional<TPlayer> Player;
  explicit TPlayedBack(const std::string& AFile, bool AExit, int AIdle = 5000) {
    TRecording Recording;
    std::string Error;
    EXPECT_TRUE(ReadRecording(AFile, Recording, Error)) << Error;
    App.FHost.SetFrequency(1000);
    Form = App.CreateForm<TForm1>();
    App.FHost.SetKey(VK_RIGHT, true);  // the player's own keys do nothing
    Player.emplace(std::move(Recording), AExit);
    Player->Start(App, *Form);
    App.FHost.Advance(3'600'000);
    App.FIdleBudget = AIdle;
  }
};

TEST(Recording, PlayedBackInTheWindowItReachesTheRecordedStateThenTheTitle) {
  TRecordedGame G("played.kvr");
  const std::string Recorded = ::StateJson({0, G.Frames, &G.Form, {}, false});
  std::string Seen;
  int Checked = 0;
  {
    TPlayedBack P(G.File, false, 500);
    // Run ends the run and frees the form: look at it from the frame tap's
    // side instead, frame by frame, as the last one runs.
    struct TWatch : TFrameTap {
      TPlayer* Player;
      TForm1* Form;
      std::int64_t Frames = 0, Last;
      std::string* Seen;
      void FrameRan(const TFrameInput& AInput) override {
        Player->FrameRan(AInput);
        if (++Frames == Last) *Seen = ::StateJson({0, Frames, Form, {}, false});
      }
    } Watch;
    Watch.Player = &*P.Player;
    Watch.Form = P.Form;
    Watch.Last = G.Frames;
    Watch.Seen = &Seen;
    P.Form->SetFrameTap(&Watch);
    P.App.Run();
    EXPECT_FALSE(P.App.FHost.Closed()) << "the recording's Escape closes nothing";
    Checked = static_cast<int>(Watch.Frames);
  }
  EXPECT_EQ(Checked, G.Frames);
  EXPECT_EQ(Seen, Recorded);
}

TEST(Recording, PlayedBackWithExitItClosesAtTheEndAndEscapeClosesAtOnce) {
  TRecordedGame G("exit.kvr");
  {
    TPlayedBack P(G.File, true);
    P.App.Run();
    EXPECT_TRUE(P.App.FHost.Closed());
    EXPECT_LT(P.App.FIdleCalls, 5000);
  }
  {
    TPlayedBack P(G.File, false, 3);
    P.App.FHost.SetKey(VK_ESCAPE, true);
    P.App.Run();
    EXPECT_TRUE(P.App.FHost.Closed()) << "the player's Escape ends the program";
  }
}

TEST(Recording, WhileRecordingTheCounterTicksAtItsOwnRateAndThePadIsHeard) {
  TScriptedHost Real;
  Real.SetFrequency(1'000'000);
  Real.SetCounter(5'000'000);
  TRecordingHost Host(Real);
  std::int64_t Freq = 0, Count = -1;
  EXPECT_TRUE(Host.QueryPerformanceFrequency(Freq));
  EXPECT_EQ(Freq, RecordingFrequency);
  // Whole ticks of the counter since it was made, rounded down, never back.
  for (const std::int64_t Micro : {0, 8'333, 8'334, 1'000'000, 999'999, 2'500'000}) {
    Real.SetCounter(5'000'000 + Micro);
    const std::int64_t Before = Count;
    Host.QueryPerformanceCounter(Count);
    EXPECT_EQ(Count, std::max(Before, Micro * RecordingFrequency / 1'000'000)) << Micro;
  }
  // A sleep that returns at once (the scripted host's) does not hold it up.
  Host.Sleep(1);

  TForm1 Form(Host);
  Form.FormCreate();
  TRecorder Recorder;
  const std::string File = TempFile("pad.kvr");
  std::string Error;
  ASSERT_TRUE(Recorder.Open(File, "pad", Error)) << Error;
  Recorder.Attach(Form);
  Form.SetFrameTap(&Recorder);
  TGamepadState Pad;
  Pad.Set(pbStart, true);
  Real.SetGamepad(Pad);
  for (int i = 0; i < 3; ++i) {
    Real.Advance(1'000'000 / RecordingFrequency + 1);
    bool Done = false;
    Form.AppIdle(Done);
  }
  Pad = {};
  Pad.Set(pbDPadRight, true);
  Real.SetGamepad(Pad);
  for (int i = 0; i < 5; ++i) {
    Real.Advance(1'000'000 / RecordingFrequency + 1);
    bool Done = false;
    Form.AppIdle(Done);
  }
  Form.FormDestroy();
  const std::string Text = ReadAll(File);
  EXPECT_NE(Text.find("counter " + std::to_string(RecordingFrequency) + "\n"), std::string::npos)
      << Text;
  EXPECT_NE(Text.find(" 1t ENTER\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("5 1t RIGHT\n"), std::string::npos) << Text;
  EXPECT_EQ(Form.FState, gsCorridor);
  std::filesystem::remove(File);
}

TEST(Recording, BackOnTheTitleNothingOfThePlayedGameIsLeft) {
  TScriptedHost Host, FreshHost;
  TForm1 Form(Host), Fresh(FreshHost);
  Form.FormCreate();
  Fresh.FormCreate();
  for (const TPlay& P : Game) {
    Host.ReleaseAllKeys();
    for (const int Key : P.Keys) Host.SetKey(Key, P.Keys.front() != VK_ESCAPE);
    for (int i = 0; i < P.Frames; ++i) {
      Host.Advance(P.Ticks * 10);
      bool Done = false;
      Form.AppIdle(Done);
    }
  }
  ASSERT_GT(Form.FScore, 0);
  Form.ReturnToTitle();
  Fresh.FGameTime = Form.FGameTime;  // the animation clock goes on
  EXPECT_EQ(::StateJson({0, 0, &Form, {}, false}), ::StateJson({0, 0, &Fresh, {}, false}));
}

}  // namespace
