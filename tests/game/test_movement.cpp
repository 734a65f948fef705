// The agent in a room: walking, the somersault, falling and steering the
// fall, landing, the door and the wall, death by falling and the return at
// the door, the walking phase and the footsteps.
#include <algorithm>
#include <cmath>

#include "tests/game/uGameDriver.h"

namespace {

using KvTest::StepOf;
using KvTest::TGame;

// What the robots of the current room did: a robot that acted in a frame
// has moved its animation on.
std::vector<double> RobotPhases(TGame& G) {
  std::vector<double> Out;
  for (const TRobot& R : G.Room().Robots)
    if (R.Active) Out.push_back(R.AnimPhase);
  return Out;
}

// Room 1, "RESEARCH LAB": the door in the left wall at x 135, a top floor at
// 250 from 104 to 444, then its lift (442 to 538 with the margin) and more
// floor from 536 to 904. Its robots patrol 180 px and more below.
TEST(Somersault, RisesAbout72_6CarriesAbout198AndLands) {
  TGame G;
  G.NewGameInRoom(1);
  const double Dt = StepOf(0.001);
  G.Frame(0.001, "SPACE");
  ASSERT_TRUE(G.F.FAJumping);
  EXPECT_FALSE(G.F.FAOnGround);
  EXPECT_EQ(G.F.FAVX, 235);
  EXPECT_EQ(G.F.FAVY, -345 + 820 * Dt);
  EXPECT_EQ(G.F.FAJumpAngle, 0);  // the spin starts in the next frame
  EXPECT_EQ(G.Events(), std::vector<std::string>{"PlayJump"});

  double Top = G.F.FAY;
  int Frames = 1;
  while (!G.F.FAOnGround && Frames < 2000) {
    G.Frame(0.001, "SPACE");  // held on: no second jump
    Top = std::min(Top, G.F.FAY);
    ++Frames;
  }
  ASSERT_TRUE(G.F.FAOnGround);
  // Flight of 2 x 345 / 820 s at 235 px/s, rising 345^2 / (2 x 820).
  EXPECT_NEAR(250 - Top, 345.0 * 345 / (2 * 820), 0.5);
  EXPECT_NEAR(G.F.FAX - 135, 235 * 2 * 345.0 / 820, 1.0);
  EXPECT_NEAR(Frames * Dt, 2 * 345.0 / 820, 2 * Dt);
  EXPECT_NEAR(G.F.FAJumpAngle, 8.6 * (Frames - 1) * Dt, 1e-9);
  EXPECT_NEAR(G.F.FAJumpAngle, 7.2, 0.05);
  EXPECT_EQ(G.F.FAY, 250);
  EXPECT_EQ(G.F.FAVY, 0);
  EXPECT_FALSE(G.F.FAJumping);
  EXPECT_EQ(G.Count("PlayJump"), 1);

  // After landing: walking speed again, and the held key must be released.
  G.Frame(0.001, "SPACE+RIGHT");
  EXPECT_EQ(G.F.FAVX, 190);
  EXPECT_FALSE(G.F.FAJumping);
  G.Frame(0.001, "-");
  G.Frame(0.001, "SPACE");
  EXPECT_TRUE(G.F.FAJumping);
}

TEST(Somersault, KeepsItsTakeOffSpeedWhateverIsHeld) {
  TGame G;
  G.NewGameInRoom(1);
  G.Frame(0.02, "SPACE");
  ASSERT_TRUE(G.F.FAJumping);
  for (const char* Keys : {"LEFT", "LEFT", "RIGHT", "LEFT+RIGHT", "-", "UP", "LEFT"}) {
    const double X = G.F.FAX;
    G.Frame(0.02, Keys);
    ASSERT_TRUE(G.F.FAJumping) << Keys;
    EXPECT_EQ(G.F.FAVX, 235) << Keys;
    EXPECT_EQ(G.F.FAFacing, 1) << Keys;
    EXPECT_EQ(G.F.FAX, X + 235 * StepOf(0.02)) << Keys;
  }
  G.FramesUntil([&] { return G.F.FAOnGround; }, 100, 0.02, "LEFT");
  ASSERT_TRUE(G.F.FAOnGround);
  EXPECT_EQ(G.F.FAY, 250);
  G.Frame(0.02, "LEFT");
  EXPECT_EQ(G.F.FAVX, -190);
  EXPECT_EQ(G.F.FAFacing, -1);
}

TEST(Somersault, LeftAndJumpTogetherWhileFacingRightJumpLeft) {
  TGame G;
  G.NewGameInRoom(1);
  G.PlaceAgent(300, 250);
  ASSERT_EQ(G.F.FAFacing, 1);
  G.Frame(0.02, "LEFT+SPACE");
  EXPECT_TRUE(G.F.FAJumping);
  EXPECT_EQ(G.F.FAFacing, -1);
  EXPECT_EQ(G.F.FAVX, -235);
}

TEST(Somersault, AJumpKeyHeldSinceTheStartDoesNotJumpUntilPressedAgain) {
  TGame G;
  // Space starts the game and stays held into the room.
  G.Run(
      "1 0.05 SPACE\n"
      "20 0.05 SPACE+RIGHT\n");
  ASSERT_EQ(G.F.FState, gsRoom);
  ASSERT_EQ(G.F.FCurrentRoom, 1);
  G.Frames(5, 0.05, "SPACE");
  EXPECT_FALSE(G.F.FAJumping);
  EXPECT_TRUE(G.F.FAOnGround);
  EXPECT_EQ(G.Count("PlayJump"), 0);
  G.Frame(0.05, "-");
  G.Frame(0.05, "CTRL");
  EXPECT_TRUE(G.F.FAJumping);
  EXPECT_EQ(G.Count("PlayJump"), 1);
}

TEST(Somersault, AJumpKeyHeldSinceTurningAPieceDoesNotJump) {
  TGame G;
  G.StartGame();
  G.F.FPieces[0].Found = true;
  G.Run(
      "1 0.05 TAB\n"
      "1 0.05 -\n"
      "1 0.05 SPACE\n"        // turns piece 0
      "1 0.05 SPACE+TAB\n"    // closes the computer, the key still held
      "20 0.05 SPACE+LEFT\n"  // into room 0
      "5 0.05 SPACE\n");
  ASSERT_EQ(G.F.FPieces[0].Rotation, 2);
  ASSERT_EQ(G.F.FState, gsRoom);
  EXPECT_FALSE(G.F.FAJumping);
  EXPECT_EQ(G.Count("PlayJump"), 0);
  G.Run("1 0.05 -\n1 0.05 SPACE\n");
  EXPECT_TRUE(G.F.FAJumping);
}

TEST(Somersault, ThroughTheDoorLeavesTheRoomInMidAir) {
  TGame G;
  G.NewGameInRoom(1);
  G.Frame(0.02, "LEFT+SPACE");  // from the door at 135, back towards it
  ASSERT_TRUE(G.F.FAJumping);
  const int Frames = G.FramesUntil([&] { return G.F.FState != gsRoom; }, 50, 0.02, "-");
  ASSERT_GT(Frames, 0);
  EXPECT_LT(Frames, 20);  // 40 px at 235 px/s: still in the air
  EXPECT_EQ(G.F.FState, gsCorridor);
  EXPECT_FALSE(G.F.FAJumping);
  EXPECT_EQ(G.F.FAX, 512);
  EXPECT_EQ(G.F.FAY, 250);
}

// Room 0, "CONTROL CENTER": the door in the right wall, the left wall at
// 110; the top floor starts at 120, the middle floor below it runs from 120
// to 466 at 440, and nothing is under x 110 to 120.
TEST(Falling, WalkingOffAnEdgeFallsAndTheFallIsSteeredAtWalkingSpeed) {
  TGame G;
  G.NewGameInRoom(0);
  G.ClearRobots();
  G.PlaceAgent(130, 250);
  ASSERT_GT(G.FramesUntil([&] { return !G.F.FAOnGround; }, 20, 0.02, "LEFT"), 0);
  EXPECT_LT(G.F.FAX, 120);
  EXPECT_FALSE(G.F.FAJumping);

  // No jump from a fall; left still steers, up to the wall.
  G.Frame(0.02, "LEFT+SPACE");
  EXPECT_FALSE(G.F.FAJumping);
  EXPECT_EQ(G.Count("PlayJump"), 0);
  G.Frames(3, 0.02, "LEFT");
  EXPECT_EQ(G.F.FAX, 110);
  // Steered back over the top floor while the feet are at most 12 below it,
  // the agent would stand on it again; wait until they are lower.
  ASSERT_GT(G.FramesUntil([&] { return G.F.FAY > 262; }, 50, 0.02, "LEFT"), 0);
  EXPECT_EQ(G.F.FAX, 110);

  // Right steers back over the middle floor.
  const double Dt = StepOf(0.02);
  double X = G.F.FAX;
  for (int i = 0; i < 10; ++i) {
    G.Frame(0.02, "RIGHT");
    X += 190 * Dt;
    ASSERT_FALSE(G.F.FAOnGround);
    EXPECT_EQ(G.F.FAVX, 190);
    EXPECT_DOUBLE_EQ(G.F.FAX, X);
  }
  ASSERT_GT(G.FramesUntil([&] { return G.F.FAOnGround; }, 100, 0.02, "-"), 0);
  EXPECT_EQ(G.F.FAY, 440);
  EXPECT_DOUBLE_EQ(G.F.FAX, X);  // no key: no drift during the rest of the fall
}

TEST(Falling, AFrameThatPassesMoreThan12BelowASurfaceMissesIt) {
  // At a step of 0.05 the same fall passes the middle floor at 440 in one
  // frame from above it to far below it, and goes on past it.
  TGame G;
  G.NewGameInRoom(0);
  G.ClearRobots();
  G.PlaceAgent(130, 250);
  G.FramesUntil([&] { return G.F.FAY > 262; }, 20, 0.05, "LEFT");
  G.Frames(3, 0.05, "RIGHT");
  ASSERT_GE(G.F.FAX, 120);
  bool Passed = false;
  while (!G.F.FAOnGround && !G.F.FADying && G.FrameCount() < 500) {
    const double Before = G.F.FAY;
    G.Frame(0.05, "-");
    EXPECT_FALSE(G.F.FAOnGround && G.F.FAY == 440);
    Passed = Passed || (Before < 440 && G.F.FAY > 452);
  }
  EXPECT_TRUE(Passed);
  EXPECT_GT(G.F.FAY, 452);
}

TEST(Landing, TheWindowReaches12AboveTheFeetAndNeverPullsThemDown) {
  // The agent falls with a speed that gravity brings to 0 in this frame, so
  // the feet end the frame where they were put: Offset below the surface at
  // 240 (room 4's top platform, 240 to 780).
  struct TCase {
    double Offset;
    bool Lands;
  };
  const TCase Cases[] = {{0, true},     {6, true},    {12, true},  {12.5, false},
                         {-0.5, false}, {-10, false}, {-16, false}};
  for (const TCase& C : Cases) {
    TGame G;
    G.NewGameInRoom(4);
    G.ClearRobots();
    const double Dt = StepOf(0.05);
    G.PlaceAgent(400, 240 + C.Offset);
    G.F.FAOnGround = false;
    G.F.FAVY = -820 * Dt;
    G.Frame(0.05, "-");
    SCOPED_TRACE("offset " + std::to_string(C.Offset));
    EXPECT_EQ(G.F.FAOnGround, C.Lands);
    EXPECT_EQ(G.F.FAY, C.Lands ? 240 : 240 + C.Offset);
  }
}

TEST(Landing, PlatformEndsAndTheLiftMarginAreInclusive) {
  // Room 4's top platform runs from 240 to 780 at 240; room 0's lift, moved
  // to 400, is 84 wide at x 510 and caught up to 4 px beyond each end.
  struct TCase {
    int Room;
    double X, Surface;
    bool Lands;
  };
  const TCase Cases[] = {
      {4, 240, 240, true}, {4, 780, 240, true}, {4, 239.5, 240, false}, {4, 780.5, 240, false},
      {0, 556, 400, true}, {0, 464, 400, true}, {0, 556.5, 400, false}, {0, 463.5, 400, false},
  };
  for (const TCase& C : Cases) {
    TGame G;
    G.NewGameInRoom(C.Room);
    G.ClearRobots();
    G.Room().Elevators[0].Y = C.Room == 0 ? 400 : G.Room().Elevators[0].Y;
    G.PlaceAgent(C.X, C.Surface + 5);
    G.F.FAOnGround = false;
    G.F.FAVY = -820 * StepOf(0.05);
    G.Frame(0.05, "-");
    SCOPED_TRACE("room " + std::to_string(C.Room) + " x " + std::to_string(C.X));
    EXPECT_EQ(G.F.FAOnGround, C.Lands);
    EXPECT_EQ(G.F.FAY, C.Lands ? C.Surface : C.Surface + 5);
  }
}

TEST(Landing, NoLandingWhileRising) {
  TGame G;
  G.NewGameInRoom(4);
  G.ClearRobots();
  G.PlaceAgent(400, 245);
  G.F.FAOnGround = false;
  G.F.FAVY = -100;
  G.Frame(0.02, "-");
  EXPECT_FALSE(G.F.FAOnGround);
  EXPECT_LT(G.F.FAY, 245);
}

TEST(Landing, TheHighestCandidateWins) {
  // Room 0: its lift, raised to 245, overlaps the top platform (250) at x 555.
  TGame G;
  G.RoomWithTheLiftAt(245);
  G.PlaceAgent(555, 252);
  G.F.FAOnGround = false;  // so the lift is not ridden, only landed on
  G.F.FAVY = -820 * StepOf(0.02);
  G.Frame(0.02, "-");
  EXPECT_TRUE(G.F.FAOnGround);
  EXPECT_EQ(G.F.FAY, 245);
}

TEST(DoorAndWall, TheDoorLineIsStrictAndTheWallHolds) {
  // 9.5 px a frame at a step of 0.05.
  struct TCase {
    int Room;
    double X;
    const char* Keys;
    double After;  // where the first frame leaves the agent
    bool Leaves;   // whether the second frame leaves the room
  };
  const TCase Cases[] = {
      {0, 919.5, "RIGHT", 929, true},  // door on the right: leaves above 929
      {1, 104.5, "LEFT", 95, true},    // door on the left: leaves below 95
      {1, 910, "RIGHT", 914, false},   // the right wall of a room with the door left
      {0, 115, "LEFT", 110, false},    // the left wall of a room with the door right
  };
  for (const TCase& C : Cases) {
    TGame G;
    G.NewGameInRoom(C.Room);
    G.ClearRobots();
    G.PlaceAgent(C.X, LiftStops[0]);
    SCOPED_TRACE("room " + std::to_string(C.Room) + " from " + std::to_string(C.X));
    G.Frame(0.05, C.Keys);
    ASSERT_EQ(G.F.FState, gsRoom);
    EXPECT_EQ(G.F.FAX, C.After);
    G.Frame(0.05, C.Keys);
    EXPECT_EQ(G.F.FState, C.Leaves ? gsCorridor : gsRoom);
    if (!C.Leaves) {
      EXPECT_EQ(G.F.FAX, C.After);
    }
  }
}

TEST(DoorAndWall, WalkingOutOfTheDoorReturnsToTheCarAndRunsNoRobot) {
  TGame G;
  G.NewGameInRoom(0);
  G.Frames(10, 0.02, "RIGHT");  // 889 + 10 x 3.8 = 927: still inside
  ASSERT_EQ(G.F.FState, gsRoom);
  const std::vector<double> Phases = RobotPhases(G);
  G.ClearSounds();
  G.Frame(0.02, "RIGHT");
  EXPECT_EQ(G.F.FState, gsCorridor);
  EXPECT_EQ(G.F.FAX, 512);
  EXPECT_EQ(G.F.FAY, G.F.FCorridorElevY);
  EXPECT_EQ(G.F.FCorridorElevY, 250);
  EXPECT_STREQ(G.F.FStatusBanner, "CONTROL CENTER");  // no banner of its own
  EXPECT_EQ(G.Events(), std::vector<std::string>{});
  EXPECT_EQ(RobotPhases(G), Phases);
}

TEST(Death, AFallBelow753KillsAndTheAgentReturnsAtTheDoor) {
  TGame G;
  G.NewGameInRoom(0);
  G.PlaceAgent(125, 250);
  // Walk off the top floor's left end into the gap along the wall.
  double LowestX = G.F.FAX;
  std::vector<double> Phases;
  double TimeBefore = 0;
  int Frames = 0;
  while (!G.F.FADying && Frames < 200) {
    Phases = RobotPhases(G);
    TimeBefore = G.F.FTimeLeftSeconds;
    G.ClearSounds();
    G.Frame(0.02, "LEFT");
    LowestX = std::min(LowestX, G.F.FAX);
    ++Frames;
  }
  ASSERT_TRUE(G.F.FADying);
  EXPECT_EQ(LowestX, 110);
  EXPECT_GT(G.F.FAY, 753);
  EXPECT_EQ(G.F.FADeathTimer, 1.2);
  EXPECT_DOUBLE_EQ(G.F.FTimeLeftSeconds, TimeBefore - 12 * StepOf(0.02) - 600);
  EXPECT_STREQ(G.F.FStatusBanner, "TIME PENALTY: -10 MINUTES");
  EXPECT_EQ(G.F.FBannerTimer, 2.0);
  EXPECT_EQ(G.Events(), std::vector<std::string>{"PlayZapDeath"});
  EXPECT_EQ(RobotPhases(G), Phases) << "no robot acts in the frame of a fall";

  // Dying: nothing moves, no robot acts, the switch-off runs down, keys do
  // nothing, and after 1.2 s the agent is back at the door.
  const double Dt = StepOf(0.05);
  G.F.FSnoozeTimer = 5;
  double Timer = 1.2, Snooze = 5;
  int DyingFrames = 0;
  while (Timer > 0) {
    Timer -= Dt;
    ++DyingFrames;
  }
  const double X = G.F.FAX, Y = G.F.FAY;
  Phases = RobotPhases(G);
  for (int i = 1; i < DyingFrames; ++i) {
    G.Frame(0.05, "RIGHT+SPACE+UP");
    Snooze -= Dt;
    ASSERT_TRUE(G.F.FADying) << "frame " << i;
    EXPECT_EQ(G.F.FAX, X);
    EXPECT_EQ(G.F.FAY, Y);
    EXPECT_EQ(G.F.FSnoozeTimer, Snooze);
    EXPECT_EQ(RobotPhases(G), Phases);
  }
  G.ClearSounds();
  G.Frame(0.05, "-");
  EXPECT_FALSE(G.F.FADying);
  EXPECT_EQ(G.F.FState, gsRoom);
  EXPECT_EQ(G.F.FCurrentRoom, 0);
  EXPECT_EQ(G.F.FAX, 889);
  EXPECT_EQ(G.F.FAY, 250);
  EXPECT_EQ(G.F.FAFacing, -1);
  EXPECT_STREQ(G.F.FStatusBanner, "CONTROL CENTER");  // the penalty banner replaced
  EXPECT_EQ(G.F.FBannerTimer, 1.8);
  EXPECT_EQ(G.Events(), std::vector<std::string>{});
  EXPECT_EQ(RobotPhases(G), Phases) << "the return frame does nothing else";

  // Died in mid-air: the first frame back is a fall that lands at the door.
  EXPECT_FALSE(G.F.FAOnGround);
  G.Frame(0.05, "-");
  EXPECT_TRUE(G.F.FAOnGround);
  EXPECT_EQ(G.F.FAY, 250);
  EXPECT_EQ(G.F.FAX, 889);
}

TEST(Death, TheDeathLineIs753Exclusive) {
  struct TCase {
    double Y;
    bool Dies;
  };
  const TCase Cases[] = {{753, false}, {752.5, false}, {753.001, true}};
  for (const TCase& C : Cases) {
    TGame G;
    G.NewGameInRoom(0);
    G.ClearRobots();
    G.PlaceAgent(112, C.Y);
    G.F.FAOnGround = false;
    G.F.FAVY = -820 * StepOf(0.05);  // gravity brings it to rest in this frame
    G.Frame(0.05, "-");
    EXPECT_EQ(G.F.FAY, C.Y);
    EXPECT_EQ(G.F.FADying, C.Dies) << C.Y;
  }
}

TEST(Walking, BothKeysWalkRightInARoom) {
  TGame G;
  G.NewGameInRoom(1);
  G.Frame(0.02, "LEFT+RIGHT");
  EXPECT_EQ(G.F.FAVX, 190);
  EXPECT_EQ(G.F.FAFacing, 1);
  EXPECT_EQ(G.F.FAX, 135 + 190 * StepOf(0.02));
  EXPECT_EQ(G.F.FAY, 250);
  EXPECT_TRUE(G.F.FAOnGround);
}

TEST(Walking, FootstepsEvery022SecondsOfWalkingCountedAcrossPauses) {
  TGame G;
  G.NewGameInRoom(1);
  const double Dt = StepOf(0.05);
  double Timer = G.F.FAStepSoundTimer, Phase = G.F.FAWalkPhase;
  // Walk, stand, walk on: the count goes on from where it stopped.
  const char* const Plan[] = {"RIGHT", "RIGHT", "RIGHT", "-",     "-",     "RIGHT", "RIGHT",
                              "RIGHT", "RIGHT", "RIGHT", "RIGHT", "RIGHT", "-",     "RIGHT"};
  std::vector<int> StepFrames;
  for (int i = 0; i < static_cast<int>(std::size(Plan)); ++i) {
    G.ClearSounds();
    G.Frame(0.05, Plan[i]);
    bool Step = false;
    if (std::string_view(Plan[i]) == "RIGHT") {
      Phase += 14 * Dt;
      Timer += Dt;
      if (Timer >= 0.22) {
        Timer = 0;
        Step = true;
      }
    }
    EXPECT_EQ(G.F.FAWalkPhase, Phase) << "frame " << i;
    EXPECT_EQ(G.F.FAStepSoundTimer, Timer) << "frame " << i;
    EXPECT_EQ(G.Count("PlayStep"), Step ? 1 : 0) << "frame " << i;
    if (Step) StepFrames.push_back(i);
  }
  // 0.25 s of walking before the first step (0.15 s, a pause, 0.1 s), the
  // timer reset to 0, five more walking frames to the next.
  EXPECT_EQ(StepFrames, (std::vector<int>{6, 11}));
  EXPECT_TRUE(G.F.FAOnGround);
}

TEST(Walking, TheWalkingPhaseStandsInTheAirAndTheLandingFrameCountsAsWalking) {
  TGame G;
  G.NewGameInRoom(1);
  G.Frame(0.02, "SPACE");
  const double Phase = G.F.FAWalkPhase;
  int Frames = 0;
  while (!G.F.FAOnGround && Frames < 100) {
    const double Before = G.F.FAWalkPhase;
    G.Frame(0.02, "-");
    ++Frames;
    if (!G.F.FAOnGround) {
      EXPECT_EQ(G.F.FAWalkPhase, Before);
    }
  }
  ASSERT_TRUE(G.F.FAOnGround);
  EXPECT_EQ(G.F.FAWalkPhase, Phase + 14 * StepOf(0.02));  // the landing frame
  G.Frame(0.02, "-");
  EXPECT_EQ(G.F.FAWalkPhase, Phase + 14 * StepOf(0.02));  // standing
}

TEST(Walking, WalkingAcrossALiftCountsAsWalking) {
  TGame G;
  G.NewGameInRoom(1);
  G.PlaceAgent(470, 250);  // on the lift at 490
  const double Phase = G.F.FAWalkPhase;
  G.Frame(0.02, "RIGHT");
  EXPECT_EQ(G.F.FAWalkPhase, Phase + 14 * StepOf(0.02));
  EXPECT_EQ(G.F.FAY, 250);
  EXPECT_TRUE(G.F.FAOnGround);
}

}  // namespace
