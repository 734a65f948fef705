// The game's states and every way between them, driven through frames.
#include <gtest/gtest.h>

#include <functional>

#include "../uReplayTest.h"
#include "world/uLevelData.h"

namespace {

// A game started with Enter and the key released again: the agent stands
// in the shaft car at the top stop.
constexpr const char* NewGame = "1 0.02 ENTER\n1 0.02 -\n";
// From there into room 0 (left of the top stop), standing at its door:
// 48 steps of 3.8 px take the agent from 512 to 329.6, past 330.
constexpr const char* IntoRoomZero = "1 0.02 ENTER\n1 0.02 -\n48 0.02 LEFT\n";

// One row of the transition table. Setup and Poke bring a fresh game to From, then Action alone
// must lead to To and raise exactly Sounds. An empty Setup leaves the game on the title.
struct TTransition {
  const char* Name;
  const char* Setup;                  // script that reaches the start state
  std::function<void(TForm1&)> Poke;  // and fields set where a script would take long
  TKVGameState From;
  const char* Action;
  TKVGameState To;
  std::vector<std::string> Sounds;  // the trigger calls of the action, in order
};

TEST(SessionStates, EveryTransition) {
  auto None = [](TForm1&) {};
  const TTransition Cases[] = {
      {"title, Enter", "", None, gsAttract, "1 0.02 ENTER", gsCorridor, {"Speak(spIntruder)"}},
      {"title, Ctrl", "", None, gsAttract, "1 0.02 CTRL", gsCorridor, {"Speak(spIntruder)"}},
      {"win screen, Space",
       "",
       [](TForm1& F) { F.FState = gsWin; },
       gsWin,
       "1 0.02 SPACE",
       gsCorridor,
       {"Speak(spIntruder)"}},
      {"game over, Enter",
       "",
       [](TForm1& F) { F.FState = gsGameOver; },
       gsGameOver,
       "1 0.02 ENTER",
       gsCorridor,
       {"Speak(spIntruder)"}},
      {"corridor, walk out left", NewGame, None, gsCorridor, "48 0.02 LEFT", gsRoom, {}},
      {"corridor, walk out right", NewGame, None, gsCorridor, "48 0.02 RIGHT", gsRoom, {}},
      {"room, out through the door", IntoRoomZero, None, gsRoom, "20 0.02 RIGHT", gsCorridor, {}},
      {"corridor, computer key",
       NewGame,
       None,
       gsCorridor,
       "1 0.02 TAB",
       gsPocketComputer,
       {"PlayBeep(720)"}},
      {"room, computer key",
       IntoRoomZero,
       None,
       gsRoom,
       "1 0.02 P",
       gsPocketComputer,
       {"PlayBeep(720)"}},
      {"computer, key pressed again",
       "1 0.02 ENTER\n1 0.02 TAB\n1 0.02 -\n",
       None,
       gsPocketComputer,
       "1 0.02 TAB",
       gsCorridor,
       {"PlayBeep(520)"}},
      {"computer, key still held",
       "1 0.02 ENTER\n1 0.02 TAB\n",
       None,
       gsPocketComputer,
       "10 0.02 TAB",
       gsPocketComputer,
       {}},
      {"dying, computer key refused",
       IntoRoomZero,
       [](TForm1& F) { F.KillAgent(); },
       gsRoom,
       "1 0.02 TAB",
       gsRoom,
       {}},
      {"dying, back at the door after 1.2 s",
       IntoRoomZero,
       [](TForm1& F) { F.KillAgent(); },
       gsRoom,
       "61 0.02 -",
       gsRoom,
       {}},
      {"clock runs out in the corridor",
       NewGame,
       [](TForm1& F) { F.FTimeLeftSeconds = 0.1; },
       gsCorridor,
       "1 0.02 LEFT",
       gsGameOver,
       {}},
      {"clock runs out in a room",
       IntoRoomZero,
       [](TForm1& F) { F.FTimeLeftSeconds = 0.24; },
       gsRoom,
       "1 0.02 SPACE",
       gsGameOver,
       {}},
      {"clock runs out in the computer",
       "1 0.02 ENTER\n1 0.02 TAB\n1 0.02 -\n",
       [](TForm1& F) { F.FTimeLeftSeconds = 0.01; },
       gsPocketComputer,
       "1 0.02 TAB",
       gsGameOver,
       {}},
      {"title, a lone step key", "", None, gsAttract, "5 0.02 LEFT+UP+TAB", gsAttract, {}},
  };
  for (const TTransition& C : Cases) {
    SCOPED_TRACE(C.Name);
    TReplay R;
    RunScript(R, C.Setup);
    // Poke comes before the check of From because some rows set the state itself here.
    C.Poke(R.Form());
    ASSERT_EQ(R.Form().FState, C.From);
    // RunScript starts a new sound record, so what Setup and Poke raised, such as the zap of
    // KillAgent, does not count against the row.
    RunScript(R, C.Action);
    EXPECT_EQ(R.Form().FState, C.To);
    EXPECT_EQ(R.Sounds(), C.Sounds);
  }
}

// Each field is first moved off its starting value, so a reset that skipped one would show.
TEST(SessionStates, ANewGameResetsTheRunButNotTheAnimationClock) {
  TReplay R;
  RunScript(R, IntoRoomZero);
  TForm1& F = R.Form();
  F.FScore = 5000;
  F.FSnoozeTimer = 3;
  F.FSelectedPiece = 7;
  F.FCorridorElevY = 430;
  F.FRooms[0].Furniture[1].Searched = true;
  F.FRooms[0].Robots[0].X = 300;
  F.FPieces[2].Found = true;
  // Set last, because Enter starts a game only from the title, the win screen or the game over
  // screen.
  F.FState = gsGameOver;
  const double Time = F.FGameTime;

  RunScript(R, "1 0.02 ENTER\n");
  // A facility built afresh is the reference. The comparison covers every room and piece, so it
  // also demands that the start frame itself changes none of them.
  TRooms Rooms{};
  TPieces Pieces{};
  BuildFacility(Rooms, Pieces);
  EXPECT_EQ(F.FRooms, Rooms);
  EXPECT_EQ(F.FPieces, Pieces);
  EXPECT_EQ(F.FScore, 0);
  EXPECT_EQ(F.FSnoozeTimer, 0);
  EXPECT_EQ(F.FSelectedPiece, 0);
  EXPECT_EQ(F.FCorridorElevY, 250);
  EXPECT_EQ(F.FAX, 512);
  EXPECT_EQ(F.FAY, 250);
  EXPECT_EQ(F.FAFacing, +1);
  EXPECT_TRUE(F.FAOnGround);
  EXPECT_EQ(F.FGameTime, Time + 0.02);
}

// The walk must end on the very frame that enters the room. After 47 steps left the agent is at
// 512 - 178.6 = 333.4, still short of 330; the 48th takes him to 329.6 and he is put at the door.
// One more frame with the key held would walk him away from the X expected here.
TEST(SessionStates, EnteringARoomPlacesTheAgentAtItsDoorFacingIn) {
  struct TCase {
    const char* Walk;
    int Room;
    double X;
    int Facing;
  } const Cases[] = {
      {"48 0.02 LEFT", 0, 889, -1},
      {"48 0.02 RIGHT", 1, 135, +1},
  };
  for (const TCase& C : Cases) {
    TReplay R;
    RunScript(R, NewGame);
    RunScript(R, std::string(C.Walk) + "\n");
    const TForm1& F = R.Form();
    ASSERT_EQ(F.FState, gsRoom) << C.Walk;
    EXPECT_EQ(F.FCurrentRoom, C.Room);
    EXPECT_EQ(F.FAFacing, C.Facing);
    EXPECT_STREQ(F.FStatusBanner, std::string(F.FRooms[C.Room].Name).c_str());
    EXPECT_EQ(F.FCorridorElevY, 250);  // the car waits at the stop
  }
}

class Death : public ::testing::Test {
 protected:
  void SetUp() override { RunScript(R, IntoRoomZero); }
  TReplay R;
  // Bound to the form inside R, so R has to stay declared above it: members are initialised in the
  // order of declaration.
  TForm1& F = R.Form();
};

TEST_F(Death, CostsTenMinutesOnceAndReturnsToTheDoorAfterTheDeathTime) {
  const double Before = F.FTimeLeftSeconds;
  RunScript(R, "10 0.02 LEFT\n");  // walk away from the door first
  F.KillAgent();
  F.KillAgent();  // already dying: no second penalty, banner or sound
  // Both calls were made after the last script, so their sounds are still in its record.
  EXPECT_EQ(CountOf(R.Sounds(), "PlayZapDeath"), 1);
  // The ten frames of walking cost 2.4 s of game time and the one death 600 s.
  EXPECT_NEAR(F.FTimeLeftSeconds, Before - 10 * 12 * 0.02 - 600, 1e-9);
  EXPECT_STREQ(F.FStatusBanner, "TIME PENALTY: -10 MINUTES");
  EXPECT_EQ(F.FBannerTimer, 2.0);
  const double X = F.FAX;

  // Frozen until the 1.2 s death time, counted down by 0.025 s a frame,
  // is no longer above zero.
  int Frames = 0;
  // Counts by repeated subtraction, not as 1.2 / 0.025 = 48, because rounding can leave a tiny
  // rest above zero and so need one frame more. The step stays under the 0.05 s cap, so no frame
  // is shortened.
  for (double Left = 1.2; Left > 0; Left -= 0.025) ++Frames;
  RunScript(R, std::to_string(Frames - 1) + " 0.025 LEFT\n");
  EXPECT_TRUE(F.FADying);
  EXPECT_EQ(F.FAX, X);
  // Left is held in this frame too, yet the agent must stand exactly at the door: the frame that
  // ends the death does not also walk him.
  RunScript(R, "1 0.025 LEFT\n");
  EXPECT_FALSE(F.FADying);
  EXPECT_EQ(F.FAX, 889);
  EXPECT_EQ(F.FAY, 250);
  EXPECT_STREQ(F.FStatusBanner, "CONTROL CENTER");
}

// The penalty of 600 s stops at zero instead of leaving -300. KillAgent only takes the time; the
// change to game over is left to the next frame's clock check.
TEST_F(Death, WithLessThanTenMinutesLeftTheGameEndsInTheNextFrame) {
  F.FTimeLeftSeconds = 300;
  F.KillAgent();
  EXPECT_EQ(F.FTimeLeftSeconds, 0);
  RunScript(R, "1 0.02 -\n");
  EXPECT_EQ(F.FState, gsGameOver);
  EXPECT_EQ(F.FTimeLeftSeconds, 0);
  EXPECT_TRUE(F.FADying);  // cut short, never finished
}

TEST(SessionStates, TheHumGoesOnOverTheGameOverScreen) {
  TReplay R;
  RunScript(R, NewGame);
  RunScript(R, "5 0.02 DOWN\n");
  ASSERT_EQ(R.Sounds(), std::vector<std::string>{"SetElevatorHum(true)"});
  R.Form().FTimeLeftSeconds = 0.1;
  // The first of these frames takes 0.24 s from the 0.1 s left, so the game is over before the
  // corridor rules see Down again.
  RunScript(R, "3 0.02 DOWN\n");
  EXPECT_EQ(R.Form().FState, gsGameOver);
  EXPECT_TRUE(R.Sounds().empty());  // nobody switched the hum off
}

// A start from the game over screen needs the jump key down and the lock open. Starting a game
// with Space sets the lock, but a press in the corridor does not, so the same held key still
// counts as a fresh press two frames later.
TEST(SessionStates, AnUnusedJumpPressHeldAsTimeRunsOutStartsTheNextGameAtOnce) {
  TReplay R;
  RunScript(R, NewGame);
  RunScript(R, "1 0.02 SPACE\n");  // the jump key does nothing in the corridor
  ASSERT_FALSE(R.Form().FJumpLock);
  R.Form().FTimeLeftSeconds = 0.1;
  RunScript(R, "1 0.02 SPACE\n");
  EXPECT_EQ(R.Form().FState, gsGameOver);
  RunScript(R, "1 0.02 SPACE\n");
  EXPECT_EQ(R.Form().FState, gsCorridor);
}

// The 100 frames last 5 s, which would take 60 s off a running clock, and none of the keys held is
// a start key.
TEST(SessionStates, WinAndGameOverKeepScoreAndClockUntilANewGame) {
  for (const TKVGameState End : {gsWin, gsGameOver}) {
    TReplay R;
    RunScript(R, NewGame);
    R.Form().FState = End;
    R.Form().FScore = 4321;
    const double Left = R.Form().FTimeLeftSeconds;
    RunScript(R, "100 0.05 LEFT+UP+TAB\n");
    EXPECT_EQ(R.Form().FState, End);
    EXPECT_EQ(R.Form().FScore, 4321);
    EXPECT_EQ(R.Form().FTimeLeftSeconds, Left);
  }
}

// Position is compared exactly because even one frame of room rules would move a jumping agent.
TEST(SessionStates, TheComputerOpensInMidJumpAndItsFrameRunsNoRoomRules) {
  TReplay R;
  RunScript(R, IntoRoomZero);
  RunScript(R, "1 0.02 SPACE\n5 0.02 -\n");
  ASSERT_TRUE(R.Form().FAJumping);
  const double X = R.Form().FAX, Y = R.Form().FAY;
  RunScript(R, "1 0.02 TAB\n");
  EXPECT_EQ(R.Form().FState, gsPocketComputer);
  EXPECT_EQ(R.Form().FAX, X);
  EXPECT_EQ(R.Form().FAY, Y);
  // The lock keeps the held key from closing the computer in the next frame, so the script below
  // needs a frame without keys before the second Tab.
  EXPECT_TRUE(R.Form().FCompLock);
  EXPECT_EQ(R.Sounds(), std::vector<std::string>{"PlayBeep(720)"});

  // Closed again, it leads to the corridor with the agent where it was.
  RunScript(R, "1 0.02 -\n1 0.02 TAB\n");
  EXPECT_EQ(R.Form().FState, gsCorridor);
  EXPECT_EQ(R.Form().FCurrentRoom, 0);
  EXPECT_EQ(R.Form().FAX, X);
}

// The 5 s of frames outlast the 3.18 s left on the banner, so the timer must stop at zero and not
// go below. The short banner shows the same on the win screen: 0.03 falls to 0.01, then to 0
// rather than -0.01.
TEST(SessionStates, BannersCountDownToZeroInEveryState) {
  TReplay R;
  RunScript(R, NewGame);  // 3.2 s banner, 0.02 s gone
  RunScript(R, "100 0.05 -\n");
  EXPECT_EQ(R.Form().FBannerTimer, 0);
  R.Form().ShowBanner("X", 0.03);
  R.Form().FState = gsWin;
  RunScript(R, "1 0.02 -\n");
  EXPECT_NEAR(R.Form().FBannerTimer, 0.01, 1e-15);
  RunScript(R, "1 0.02 -\n");
  EXPECT_EQ(R.Form().FBannerTimer, 0);
}

}  // namespace
