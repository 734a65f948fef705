// The frame step: its measured and capped time step, the keyboard reader
// with its focus rule, Escape, the locks and the start keys.
#include <gtest/gtest.h>

#include <limits>

#include "../uReplayTest.h"
#include "app/Unit1.h"
#include "platform/scripted/uScriptedHost.h"
#include "platform/uVirtualKeys.h"

namespace {

// A window made on a scripted host, as the program makes it.
struct TWindow {
  TScriptedHost Host;
  TForm1 Form{Host};
  explicit TWindow(std::int64_t AFreq = 1000) {
    Host.SetFrequency(AFreq);
    Form.FormCreate();
  }
  void Frame(std::int64_t ATicks) {
    Host.Advance(ATicks);
    bool Done = true;
    Form.AppIdle(Done);
    EXPECT_FALSE(Done);  // always asks to be called again at once
  }
};

TEST(FrameStep, StepsAreMeasuredAndCappedAtOneTwentieth) {
  struct TCase {
    std::int64_t Ticks;  // at 1000 ticks a second
    double Step;
  } const Cases[] = {
      {16, 0.016},       {50, 0.05},   {51, 0.05},  // just over the cap
      {3'600'000, 0.05},                            // an hour's stall counts as one capped step
      {0, 0.0},          {-20, -0.02},  // no lower bound: a counter that runs back runs time back
  };
  for (const TCase& C : Cases) {
    TWindow W;
    W.Frame(C.Ticks);
    EXPECT_EQ(W.Form.FGameTime, C.Step) << C.Ticks << " ticks";
    EXPECT_EQ(W.Form.FLastTick, C.Ticks);
  }
}

TEST(FrameStep, AStepThatIsNotANumberBecomesTheCap) {
  // With no counter frequency, 0/0 is not a number and 5/0 is infinite.
  for (const std::int64_t Ticks : {0, 5}) {
    TWindow W(0);
    W.Frame(Ticks);
    EXPECT_EQ(W.Form.FGameTime, 0.05) << Ticks << " ticks";
  }
}

TEST(FrameStep, TheFrameSleepsOneMillisecond) {
  TWindow W;
  W.Frame(10);
  W.Frame(10);
  EXPECT_EQ(W.Host.SleptMs(), 2u);
}

TEST(FrameStep, TheClockRunsDownByTwelveTimesEachStepFromTheStartFrame) {
  TReplay R;
  // Steps that are binary fractions, so the counter gives them exactly.
  RunScript(R, "1 0.0078125 ENTER\n5 0.03125 -\n3 0.2 -\n2 0.015625 -\n");
  ASSERT_EQ(R.Form().FState, gsCorridor);
  // The start frame already runs the clock; the 0.2 s frames are capped.
  double Expected = 21600;
  for (double Step : {0.0078125, 0.03125, 0.03125, 0.03125, 0.03125, 0.03125, 0.05, 0.05, 0.05,
                      0.015625, 0.015625})
    Expected -= 12 * Step;
  EXPECT_EQ(R.Form().FTimeLeftSeconds, Expected);
  EXPECT_NEAR(R.Form().FTimeLeftSeconds, 21600 - 12 * R.Form().FGameTime, 1e-9);
}

TEST(StartKeys, EnterSpaceOrCtrlStartExactlyOneGameFromTheTitle) {
  for (const char* Key : {"ENTER", "SPACE", "CTRL"}) {
    TReplay R;
    const auto Lines = RunScript(R, std::string("40 0.02 ") + Key + "\n");
    EXPECT_EQ(R.Form().FState, gsCorridor) << Key;
    // Only one start: the first frame's clock step and 39 more.
    EXPECT_NEAR(R.Form().FTimeLeftSeconds, 21600 - 40 * 12 * 0.02, 1e-9) << Key;
    EXPECT_EQ(CountOf(R.Sounds(), "Speak(spIntruder)"), 1) << Key;
    EXPECT_STREQ(R.Form().FStatusBanner, "INTRUDER ALERT! THE ROBOTS ARE WAITING...");
  }
}

TEST(StartKeys, EnterReleasesTheLockNextFrameButHeldSpaceKeepsIt) {
  TReplay R;
  RunScript(R, "1 0.02 ENTER\n");
  EXPECT_TRUE(R.Form().FJumpLock);
  RunScript(R, "1 0.02 -\n");
  EXPECT_FALSE(R.Form().FJumpLock);

  TReplay S;
  RunScript(S, "1 0.02 SPACE\n1 0.02 SPACE\n");
  EXPECT_TRUE(S.Form().FJumpLock);
}

TEST(StartKeys, EnterDoesNothingOnceAGameRuns) {
  TReplay R;
  RunScript(R, "1 0.02 ENTER\n1 0.02 -\n");
  const double Left = R.Form().FTimeLeftSeconds;
  RunScript(R, "1 0.02 ENTER\n");
  EXPECT_EQ(R.Sounds().size(), 0u);  // no second "Speak(spIntruder)"
  EXPECT_NEAR(R.Form().FTimeLeftSeconds, Left - 12 * 0.02, 1e-9);
}

TEST(Focus, WithoutFocusKeysCountAsReleasedAndTheClockRunsOn) {
  TReplay R;
  RunScript(R, "1 0.02 SPACE\n");  // a game, with the jump lock set by the start
  ASSERT_EQ(R.Form().FState, gsCorridor);
  RunScript(R, "focus off\n10 0.02 LEFT+SPACE+ESC+TAB\n");
  EXPECT_FALSE(R.Closed());  // Escape is not read
  EXPECT_FALSE(R.Form().FKeyLeft || R.Form().FKeyJump || R.Form().FKeyComp);
  EXPECT_EQ(R.Form().FState, gsCorridor);
  EXPECT_EQ(R.Form().FAX, 512);
  EXPECT_TRUE(R.Form().FJumpLock);  // kept until the key is seen up with focus
  EXPECT_NEAR(R.Form().FTimeLeftSeconds, 21600 - 11 * 12 * 0.02, 1e-9);

  RunScript(R, "focus on\n1 0.02 SPACE\n");
  EXPECT_TRUE(R.Form().FJumpLock);
  RunScript(R, "1 0.02 -\n");
  EXPECT_FALSE(R.Form().FJumpLock);
}

TEST(Focus, NoStartWithoutFocus) {
  TReplay R;
  RunScript(R, "focus off\n5 0.02 ENTER\n");
  EXPECT_EQ(R.Form().FState, gsAttract);
  RunScript(R, "focus on\n1 0.02 ENTER\n");
  EXPECT_EQ(R.Form().FState, gsCorridor);
}

TEST(Escape, ClosesTheWindowBeforeAnyOtherKeyIsRead) {
  TReplay R;
  RunScript(R, "1 0.02 ENTER\n1 0.02 -\n3 0.02 LEFT\n");
  const double X = R.Form().FAX;
  // Escape with Right held: the flags keep last frame's Left, and the rest
  // of the frame still runs with them.
  const auto Lines = RunScript(R, "5 0.02 ESC+RIGHT\n5 0.02 -\n");
  EXPECT_TRUE(R.Closed());
  ASSERT_EQ(Lines.size(), 1u);
  EXPECT_NE(Lines[0].find("\"closed\":true"), std::string::npos);
  EXPECT_NE(Lines[0].find("\"frames\":6"), std::string::npos);  // stopped in its first frame
  EXPECT_TRUE(R.Form().FKeyLeft);
  EXPECT_FALSE(R.Form().FKeyRight);
  EXPECT_EQ(R.Form().FAX, X - 190 * 0.02);
}

TEST(Escape, FromTheTitleItDoesNotStartAGame) {
  TReplay R;
  RunScript(R, "1 0.02 ESC+ENTER\n");
  EXPECT_TRUE(R.Closed());
  EXPECT_EQ(R.Form().FState, gsAttract);
}

TEST(KeyMap, EachFlagHasTwoKeys) {
  struct TCase {
    const char* Keys;
    bool TKVSession::*Flag;
  } const Cases[] = {
      {"LEFT", &TKVSession::FKeyLeft},   {"A", &TKVSession::FKeyLeft},
      {"RIGHT", &TKVSession::FKeyRight}, {"D", &TKVSession::FKeyRight},
      {"UP", &TKVSession::FKeyUp},       {"W", &TKVSession::FKeyUp},
      {"DOWN", &TKVSession::FKeyDown},   {"S", &TKVSession::FKeyDown},
      {"SPACE", &TKVSession::FKeyJump},  {"CTRL", &TKVSession::FKeyJump},
      {"TAB", &TKVSession::FKeyComp},    {"P", &TKVSession::FKeyComp},
  };
  bool TKVSession::*const All[] = {&TKVSession::FKeyLeft, &TKVSession::FKeyRight,
                                   &TKVSession::FKeyUp,   &TKVSession::FKeyDown,
                                   &TKVSession::FKeyJump, &TKVSession::FKeyComp};
  for (const TCase& C : Cases) {
    TReplay R;
    RunScript(R, std::string("1 0.02 ") + C.Keys + "\n");
    for (bool TKVSession::*Flag : All) EXPECT_EQ(R.Form().*Flag, Flag == C.Flag) << C.Keys;
  }
}

}  // namespace
