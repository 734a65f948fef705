// The window's comforts beside the game: the pause, the sound off, the full
// screen and the gamepad, over the scripted host, and what they leave alone.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "../uReplayTest.h"
#include "app/Unit1.h"
#include "platform/scripted/uFakeWaveOut.h"
#include "platform/scripted/uScriptedHost.h"
#include "platform/scripted/uScriptedWindows.h"
#include "platform/uVirtualKeys.h"

namespace {

// The session's record, from the animation clock to the last key flag, as
// bytes: a frame that runs no rule leaves every one of them as it was.
std::vector<unsigned char> SessionBytes(const TKVSession& ASession) {
  const auto* From = reinterpret_cast<const unsigned char*>(&ASession.FGameTime);
  const auto* To = reinterpret_cast<const unsigned char*>(&ASession.FKeyComp) + 1;
  return {From, To};
}

TGamepadState PadOf(std::initializer_list<TPadButton> AButtons, double AX = 0, double AY = 0);

// The session as the replay's state line tells it, for two runs to compare
// (their bytes differ in padding and in where the runs live).
std::string SessionJson(const TKVSession& ASession) {
  return StateJson({0, 0, &ASession, {}, false});
}

// Into the control center, on the way to the command desk, with the agent
// walking: a room with its robots moving and its time running.
constexpr const char* IntoTheFirstRoom =
    "1 0.02 ENTER\n"
    "1 0.02 -\n"
    "48 0.02 LEFT\n"
    "20 0.02 LEFT\n";

TEST(Pause, HoldsEverySessionFieldAndTheFrameStillWhateverIsPressed) {
  TReplay Replay;
  RunScript(Replay, IntoTheFirstRoom);
  ASSERT_EQ(Replay.Form().FState, gsRoom);
  RunScript(Replay, "1 0.02 F1\n");
  ASSERT_TRUE(Replay.Form().Paused());
  const std::vector<unsigned char> Before = SessionBytes(Replay.Form());
  const std::vector<unsigned char> Frame(
      Replay.Form().FBackBuffer->Bits(),
      Replay.Form().FBackBuffer->Bits() + Replay.Form().FBackBuffer->Stride() * 768);
  Replay.ClearSounds();

  // Thousands of frames with every key of the game held, let go and held
  // again, long stalls among them, the focus going and coming back.
  RunScript(Replay,
            "2000 0.02 LEFT+UP+SPACE+TAB\n"
            "500 0.02 -\n"
            "focus off\n"
            "1000 0.02 RIGHT+DOWN+CTRL+P+ENTER\n"
            "focus on\n"
            "1000 0.02 W+A+S+D+ENTER\n"
            "100 3600 -\n");
  EXPECT_TRUE(Replay.Form().Paused());
  EXPECT_EQ(SessionBytes(Replay.Form()), Before);
  EXPECT_EQ(std::memcmp(Replay.Form().FBackBuffer->Bits(), Frame.data(), Frame.size()), 0);
  EXPECT_TRUE(Replay.Calls().empty()) << Replay.Calls().front().Text;
  EXPECT_FALSE(Replay.Closed());
}

TEST(Pause, TheFirstFrameAfterItTakesANormalStep) {
  TReplay Replay;
  RunScript(Replay, IntoTheFirstRoom);
  RunScript(Replay, "1 0.02 PAUSE\n");
  const double Time = Replay.Form().FGameTime;
  const double Clock = Replay.Form().FTimeLeftSeconds;
  // Ten minutes paused, then the key again: one step of 0.016 s.
  RunScript(Replay, "30000 0.02 -\n1 0.016 PAUSE\n");
  EXPECT_FALSE(Replay.Form().Paused());
  EXPECT_EQ(Replay.Form().FGameTime, Time + 0.016);
  EXPECT_DOUBLE_EQ(Replay.Form().FTimeLeftSeconds, Clock - 12 * 0.016);
}

TEST(Pause, EachKeyTogglesOncePerPress) {
  struct TCase {
    const char* Key;
  } const Cases[] = {{"PAUSE"}, {"F1"}};
  for (const TCase& C : Cases) {
    TReplay Replay;
    RunScript(Replay, IntoTheFirstRoom);
    const std::string K = C.Key;
    // Held for many frames it toggles once; let go and pressed, once more.
    RunScript(Replay, "40 0.02 " + K + "\n");
    EXPECT_TRUE(Replay.Form().Paused()) << K;
    RunScript(Replay, "1 0.02 -\n3 0.02 " + K + "\n");
    EXPECT_FALSE(Replay.Form().Paused()) << K;
    // F1 and Pause together are one press.
    RunScript(Replay, "1 0.02 -\n2 0.02 PAUSE+F1\n");
    EXPECT_TRUE(Replay.Form().Paused()) << K;
  }
}

TEST(Pause, StaysWhenTheFocusGoesAndItsKeysCountOnlyWithTheFocus) {
  TReplay Replay;
  RunScript(Replay, IntoTheFirstRoom);
  RunScript(Replay, "1 0.02 F1\nfocus off\n50 0.02 -\n");
  EXPECT_TRUE(Replay.Form().Paused());
  // Pressed in another window: nothing; held when the focus comes back, it
  // acts only once it has been seen up.
  RunScript(Replay, "5 0.02 F1\nfocus on\n5 0.02 F1\n");
  EXPECT_TRUE(Replay.Form().Paused());
  RunScript(Replay, "1 0.02 -\n1 0.02 F1\n");
  EXPECT_FALSE(Replay.Form().Paused());
  // A running game keeps running without the focus.
  const double Clock = Replay.Form().FTimeLeftSeconds;
  RunScript(Replay, "focus off\n10 0.02 -\n");
  EXPECT_FALSE(Replay.Form().Paused());
  EXPECT_LT(Replay.Form().FTimeLeftSeconds, Clock);
}

TEST(Pause, EscapeStillQuitsButOnlyWithTheFocus) {
  TReplay Replay;
  RunScript(Replay, IntoTheFirstRoom);
  RunScript(Replay, "1 0.02 F1\nfocus off\n5 0.02 ESC\n");
  EXPECT_FALSE(Replay.Closed());
  RunScript(Replay, "focus on\n1 0.02 ESC\n");
  EXPECT_TRUE(Replay.Closed());
}

TEST(Pause, KeyLocksAreAsTheyWereWhenItEnds) {
  // A key held into the pause and through it is no new press after it.
  TReplay Replay;
  RunScript(Replay, IntoTheFirstRoom);
  RunScript(Replay, "30 0.02 SPACE\n");  // one somersault, its lock held
  ASSERT_TRUE(Replay.Form().FJumpLock);
  RunScript(Replay, "60 0.02 SPACE+TAB\n");  // the computer opens on Tab
  ASSERT_EQ(Replay.Form().FState, gsPocketComputer);
  ASSERT_TRUE(Replay.Form().FCompLock);
  RunScript(Replay, "1 0.02 SPACE+TAB+F1\n500 0.02 SPACE+TAB\n");
  ASSERT_TRUE(Replay.Form().Paused());
  const std::int32_t Selected = Replay.Form().FSelectedPiece;
  const TPuzzlePiece Piece = Replay.Form().FPieces[Selected];
  RunScript(Replay, "1 0.02 SPACE+TAB+F1\n20 0.02 SPACE+TAB\n");
  EXPECT_FALSE(Replay.Form().Paused());
  // Still in the computer, the held Space turned nothing.
  EXPECT_EQ(Replay.Form().FState, gsPocketComputer);
  EXPECT_EQ(Replay.Form().FPieces[Selected].Rotation, Piece.Rotation);
  EXPECT_TRUE(Replay.Form().FJumpLock);
  EXPECT_TRUE(Replay.Form().FCompLock);
  // Let go and pressed again, each key acts as ever.
  RunScript(Replay, "1 0.02 -\n1 0.02 TAB\n");
  EXPECT_NE(Replay.Form().FState, gsPocketComputer);
}

TEST(Pause, AGameWithoutTheComfortsIsFrameForFrameTheSame) {
  // The same walk with a pause in the middle gives the same states after
  // the same game frames.
  const std::string Walk = "1 0.02 ENTER\n1 0.02 -\n48 0.02 LEFT\n50 0.02 LEFT\n95 0.02 UP\n";
  TReplay Plain;
  TReplay Paused;
  RunScript(Plain, Walk);
  RunScript(Paused,
            "1 0.02 ENTER\n1 0.02 -\n48 0.02 LEFT\n30 0.02 LEFT\n1 0.02 F1\n"
            "700 0.02 LEFT\n1 0.02 LEFT+F1\n19 0.02 LEFT\n95 0.02 UP\n");
  EXPECT_EQ(SessionJson(Plain.Form()), SessionJson(Paused.Form()));
  // The same sounds at the same game frames (the pause's own frames left out).
  std::vector<std::string> A, B;
  for (const TTriggerCall& C : Plain.Calls()) A.push_back(C.Text);
  for (const TTriggerCall& C : Paused.Calls()) B.push_back(C.Text);
  EXPECT_EQ(A, B);
}

// What a recorder hears of the frames.
struct TFrameLog : TFrameTap {
  std::vector<TFrameInput> Frames;
  void FrameRan(const TFrameInput& AInput) override { Frames.push_back(AInput); }
};

TEST(Pause, APausedFrameIsNoFrameOfARecordingAndThePadRecordsAsKeys) {
  TReplay Replay;
  TFrameLog Log;
  Replay.Form().SetFrameTap(&Log);
  RunScript(Replay, IntoTheFirstRoom);
  const std::size_t Before = Log.Frames.size();
  ASSERT_EQ(Before, 70u);
  RunScript(Replay, "1 0.02 F1\n500 0.02 LEFT\n1 0.016 F1\n");
  // Only the frame that went on is heard, with its own step.
  ASSERT_EQ(Log.Frames.size(), Before + 1);
  EXPECT_EQ(Log.Frames.back().Ticks, 160'000);
  // The pad's left and south are the keys' Left and Jump.
  Replay.Host().SetGamepad(PadOf({pbSouth}, -0.9));
  RunScript(Replay, "1 0.02 -\n");
  EXPECT_EQ(Log.Frames.back().Keys, pkLeft | pkJump);
  Replay.Form().SetFrameTap(nullptr);
}

// The engine over a fake device, driven by the frame loop.
struct TSounding {
  TFakeWaveOut Device;
  TScriptedHost Host;
  TForm1 Form{Host};
  TSounding() {
    Host.SetWaveOut(&Device);
    Host.SetFrequency(1000);
    Form.FormCreate();
  }
  // One frame of 20 ms with AKeys down, and the device playing a block.
  void Frame(std::vector<int> AKeys = {}) {
    Host.ReleaseAllKeys();
    for (const int K : AKeys) Host.SetKey(K, true);
    Host.Advance(20);
    bool Done = false;
    Form.AppIdle(Done);
    Device.PlayNext();
  }
};

TEST(Pause, StopsTheDeviceAtOnceAndTheSoundGoesOnWhereItWas) {
  TSounding Plain, Paused;
  for (TSounding* S : {&Plain, &Paused}) {
    S->Frame({VK_RETURN});  // the greeting starts
    for (int I = 0; I < 10; ++I) S->Frame();
  }
  Paused.Frame({VK_F1});
  ASSERT_TRUE(Paused.Device.Paused());
  const std::uint64_t Played = Paused.Device.PlayedCount();
  for (int I = 0; I < 200; ++I) Paused.Frame();
  EXPECT_EQ(Paused.Device.PlayedCount(), Played);  // nothing plays while paused
  Paused.Frame({VK_F1});
  EXPECT_FALSE(Paused.Device.Paused());
  // Blocks played from then on continue the phrase as the plain run heard it.
  Plain.Frame();
  for (int I = 0; I < 40; ++I) {
    Plain.Frame();
    Paused.Frame();
  }
  EXPECT_EQ(Plain.Device.Played(), Paused.Device.Played());
}

TEST(Mute, SilencesTheDeviceWhileTheEngineMakesTheSameSamples) {
  TSounding Plain, Muted;
  Muted.Frame({VK_M});
  EXPECT_TRUE(Muted.Form.Muted());
  EXPECT_EQ(Muted.Device.Volume(), 0u);
  Plain.Frame();
  for (TSounding* S : {&Plain, &Muted}) {
    S->Frame({VK_RETURN});
    for (int I = 0; I < 60; ++I) S->Frame({VK_LEFT});
  }
  EXPECT_EQ(Muted.Device.Written(), Plain.Device.Written());
  EXPECT_EQ(SessionJson(Muted.Form), SessionJson(Plain.Form));
  const std::vector<std::int16_t> Heard = Muted.Device.Played();
  ASSERT_FALSE(Heard.empty());
  EXPECT_EQ(std::count(Heard.begin(), Heard.end(), 0), static_cast<long>(Heard.size()));
  bool Sound = false;
  for (const std::int16_t S : Plain.Device.Played()) Sound = Sound || S != 0;
  EXPECT_TRUE(Sound);  // the plain run did hear the greeting
  // M again: full volume.
  Muted.Frame();
  Muted.Frame({VK_M});
  EXPECT_FALSE(Muted.Form.Muted());
  EXPECT_EQ(Muted.Device.Volume(), 0xFFFFFFFFu);
}

TEST(FullScreen, AltEnterNeverStartsAGame) {
  TReplay Replay;
  RunScript(Replay, "3 0.02 ALT+ENTER\n");
  EXPECT_TRUE(Replay.Form().FullScreen());
  // Alt let go first, Enter still held: still not a start, until Enter is
  // let go and pressed again.
  RunScript(Replay, "5 0.02 ENTER\n");
  EXPECT_EQ(Replay.Form().FState, gsAttract);
  RunScript(Replay, "1 0.02 -\n1 0.02 ENTER\n");
  EXPECT_EQ(Replay.Form().FState, gsCorridor);
  EXPECT_TRUE(Replay.Form().FullScreen());
  RunScript(Replay, "1 0.02 F11\n");
  EXPECT_FALSE(Replay.Form().FullScreen());
}

TEST(FullScreen, TheWindowIsToldOncePerPress) {
  TScriptedApplication App;
  TForm1* Form = App.CreateForm<TForm1>();
  ASSERT_NE(Form, nullptr);
  auto& Window = static_cast<TScriptedMainWindow&>(*Form->Window());
  auto& Host = static_cast<TScriptedHost&>(App.Host());
  auto Frame = [&](std::vector<int> AKeys) {
    Host.ReleaseAllKeys();
    for (const int K : AKeys) Host.SetKey(K, true);
    Host.Advance(1);
    bool Done = false;
    Form->AppIdle(Done);
  };
  for (int I = 0; I < 5; ++I) Frame({VK_F11});
  EXPECT_TRUE(Window.FFullScreen);
  Frame({});
  Frame({VK_MENU, VK_RETURN});
  EXPECT_FALSE(Window.FFullScreen);
  EXPECT_EQ(Window.FFullScreenCalls, 2);
  EXPECT_EQ(Form->FState, gsAttract);
  // Changed by the window itself (a browser's Escape): F11 goes from there.
  Window.FFullScreen = true;
  Frame({});
  Frame({VK_F11});
  EXPECT_FALSE(Window.FFullScreen);
}

TEST(FullScreen, FromTheStartOnceTheWindowIsShown) {
  TScriptedApplication App;
  TForm1* Form = App.CreateForm<TForm1>();
  ASSERT_NE(Form, nullptr);
  auto& Window = static_cast<TScriptedMainWindow&>(*Form->Window());
  Form->StartFullScreen();
  EXPECT_FALSE(Window.FFullScreen);
  bool Done = false;
  Form->AppIdle(Done);
  EXPECT_TRUE(Window.FFullScreen);
  Form->AppIdle(Done);
  EXPECT_EQ(Window.FFullScreenCalls, 1);
}

// The main form on a scripted window of the frame's own size.
struct TShown {
  TScriptedApplication App;
  TForm1* Form = App.CreateForm<TForm1>();
  TScriptedMainWindow& Window = static_cast<TScriptedMainWindow&>(*Form->Window());
  TScriptedHost& Host = static_cast<TScriptedHost&>(App.Host());
  TShown() { Window.UserResize(1024, 768); }
  void Frame(std::vector<int> AKeys, double ASeconds = 0.02) {
    Host.ReleaseAllKeys();
    for (const int K : AKeys) Host.SetKey(K, true);
    Host.Advance(static_cast<std::int64_t>(ASeconds * 10'000'000));
    bool Done = false;
    Form->AppIdle(Done);
  }
  // Pixels of the window that differ from the frame as drawn, in a box.
  int Differing(int AX1, int AY1, int AX2, int AY2) const {
    int Count = 0;
    for (int Y = AY1; Y < AY2; ++Y)
      for (int X = AX1; X < AX2; ++X)
        Count += Window.FScreen.Pixel(X, Y) != Form->FBackBuffer->Pixel(X, Y);
    return Count;
  }
};

TEST(Overlay, ThePauseDimsTheFrameInTheWindowAndLeavesTheFrameAlone) {
  TShown S;
  S.Frame({});
  ASSERT_EQ(S.Differing(0, 0, 1024, 768), 0);
  S.Frame({VK_F1});
  const TColor Drawn = S.Form->FBackBuffer->Pixel(512, 120);  // the title, away from the texts
  const TColor Shown = S.Window.FScreen.Pixel(512, 120);
  for (int Shift : {0, 8, 16})
    EXPECT_EQ(Shown >> Shift & 0xFF, (Drawn >> Shift & 0xFF) * 3 / 8) << Shift;
  // The two lines lie over it in the middle: brighter than any dimmed pixel.
  int Bright = 0;
  for (int Y = 320; Y < 430; ++Y)
    for (int X = 200; X < 824; ++X) Bright += (S.Window.FScreen.Pixel(X, Y) & 0xFF) > 0x60;
  EXPECT_GT(Bright, 200);
  // Going on shows the frame as drawn again.
  S.Frame({});
  S.Frame({VK_F1});
  EXPECT_EQ(S.Differing(0, 0, 1024, 768), 0);
}

TEST(Overlay, TheSoundLineShowsForASecondInTheCorner) {
  TShown S;
  S.Frame({VK_M});
  EXPECT_GT(S.Differing(800, 40, 1024, 70), 20);
  EXPECT_EQ(S.Differing(0, 80, 1024, 768), 0);  // the rest is the frame as drawn
  for (int I = 0; I < 19; ++I) S.Frame({}, 0.05);
  EXPECT_GT(S.Differing(800, 40, 1024, 70), 20);  // 0.95 s: still there
  S.Frame({}, 0.05);
  EXPECT_EQ(S.Differing(0, 0, 1024, 768), 0);
}

// A stretch of frames held on the keyboard and its like on the pad.
struct TPadLine {
  int Frames;
  const char* Keys;   // the script's names
  TGamepadState Pad;  // the same on the pad
};

TGamepadState PadOf(std::initializer_list<TPadButton> AButtons, double AX, double AY) {
  TGamepadState State;
  for (const TPadButton B : AButtons) State.Set(B, true);
  State.LeftX = AX;
  State.LeftY = AY;
  return State;
}

TEST(Gamepad, AScriptOnThePadGivesTheStatesOfTheSameScriptOnKeys) {
  // Start, out of the car and into the control center on the stick, a
  // search on the d-pad, somersaults, the computer opened and closed with
  // back and with north, a piece turned: every line compared.
  const TPadLine Lines[] = {
      {1, "ENTER", PadOf({pbStart})},
      {1, "-", PadOf({})},
      {48, "LEFT", PadOf({}, -1.0)},
      {50, "LEFT", PadOf({pbDPadLeft})},
      {95, "UP", PadOf({pbDPadUp})},
      {20, "RIGHT+SPACE", PadOf({pbSouth}, 0.8, 0.1)},
      {3, "-", PadOf({})},
      {2, "TAB", PadOf({pbBack})},
      {5, "DOWN", PadOf({}, 0, 0.9)},
      {1, "-", PadOf({})},
      {4, "SPACE", PadOf({pbSouth})},
      {1, "-", PadOf({})},
      {2, "TAB", PadOf({pbNorth})},
      {30, "RIGHT", PadOf({pbDPadRight})},
  };
  TReplay Keys, Pad;
  for (const TPadLine& L : Lines) {
    const std::string Line = std::to_string(L.Frames) + " 0.02 ";
    const std::vector<std::string> A = RunScript(Keys, Line + L.Keys + "\n");
    Pad.Host().SetGamepad(L.Pad);
    const std::vector<std::string> B = RunScript(Pad, Line + "-\n");
    EXPECT_EQ(A, B) << L.Frames << " " << L.Keys;
  }
  EXPECT_FALSE(Pad.Form().Paused());
}

TEST(Gamepad, TheStickHasItsDeadZoneAndHoldsUntilItIsBackInside) {
  struct TCase {
    double X;
    bool Right;  // after the step
  } const Steps[] = {
      {0.2, false},  {0.34, false}, {0.35, true}, {0.3, true},  {0.26, true},  {0.25, true},
      {0.24, false}, {0.3, false},  {0.5, true},  {0.0, false}, {-0.4, false},
  };
  TPadReader Reader;
  for (const TCase& S : Steps) {
    const TPadKeys Keys = Reader.Read(PadOf({}, S.X));
    EXPECT_EQ(Keys.Right, S.Right) << S.X;
    EXPECT_EQ(Keys.Left, S.X <= -StickEngage) << S.X;
  }
}

TEST(Gamepad, StartPausesInPlayAndStartsAGameElsewhere) {
  TReplay Replay;
  Replay.Host().SetGamepad(PadOf({pbStart}));
  RunScript(Replay, "5 0.02 -\n");
  EXPECT_EQ(Replay.Form().FState, gsCorridor);  // a start, not a pause
  EXPECT_FALSE(Replay.Form().Paused());
  Replay.Host().SetGamepad(PadOf({}));
  RunScript(Replay, "1 0.02 -\n");
  Replay.Host().SetGamepad(PadOf({pbStart}));
  RunScript(Replay, "5 0.02 -\n");
  EXPECT_TRUE(Replay.Form().Paused());
  // The guide button does nothing; Start again goes on.
  Replay.Host().SetGamepad(PadOf({pbGuide}));
  RunScript(Replay, "5 0.02 -\n");
  EXPECT_TRUE(Replay.Form().Paused());
  Replay.Host().SetGamepad(PadOf({pbStart}));
  RunScript(Replay, "1 0.02 -\n");
  EXPECT_FALSE(Replay.Form().Paused());
}

TEST(Gamepad, CountsOnlyWithTheFocus) {
  TReplay Replay;
  Replay.Host().SetGamepad(PadOf({pbSouth, pbStart}));
  RunScript(Replay, "focus off\n10 0.02 -\n");
  EXPECT_EQ(Replay.Form().FState, gsAttract);
  EXPECT_FALSE(Replay.Form().FKeyJump);
  RunScript(Replay, "focus on\n1 0.02 -\n");
  EXPECT_EQ(Replay.Form().FState, gsCorridor);
}

}  // namespace
