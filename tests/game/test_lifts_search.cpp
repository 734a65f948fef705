// Searching furniture and its rewards, the master lock, and riding the room
// lifts.
#include <algorithm>
#include <cmath>

#include "tests/game/uGameDriver.h"

namespace {

using KvTest::StepOf;
using KvTest::TGame;

// Room 0, "CONTROL CENTER": the door on the right at 889, the top floor at
// 250 with "COMMAND DESK" (piece 0) at 680, 74 wide, and its lift at 510,
// 84 wide, from 250 down to 630; "SECURITY TERMINAL" (robots off) at 220;
// "ARCHIVE RACK" (lift reset) at 740 on the middle floor at 440.
constexpr int DeskSlot = 1;

// Walks from the door of room 0 to the desk.
void WalkToTheDesk(TGame& G) {
  ASSERT_GT(G.FramesUntil([&] { return G.F.FAX < 680 + 37 + 10; }, 100, 0.05, "LEFT"), 0);
}

// The number of search frames at step ADt until the progress reaches 1.
int FramesToComplete(double ADt, double AProgress = 0) {
  int N = 0;
  while (AProgress < 1) {
    AProgress += 0.55 * ADt;
    ++N;
  }
  return N;
}

std::vector<double> RobotPhases(TGame& G) {
  std::vector<double> Out;
  for (const TRobot& R : G.Room().Robots)
    if (R.Active) Out.push_back(R.AnimPhase);
  return Out;
}

TFurniture& AddItem(TGame& G, int ASlot, std::string_view AName, double AX, double AY, double AW) {
  TFurniture& F = G.Room().Furniture[ASlot];
  F = TFurniture{.Active = true,
                 .Kind = fkDesk,
                 .Name = AName,
                 .X = AX,
                 .Y = AY,
                 .W = AW,
                 .H = 30,
                 .PieceIndex = -1};
  return F;
}

TEST(Search, APieceIsFoundAfterAbout182SecondsForAThousandPoints) {
  TGame G;
  G.NewGameInRoom(0);
  WalkToTheDesk(G);
  const double X = G.F.FAX;
  TFurniture& Desk = G.Room().Furniture[DeskSlot];
  const int Needed = FramesToComplete(StepOf(0.05));
  for (int i = 1; i < Needed; ++i) {
    const std::vector<double> Phases = RobotPhases(G);
    G.ClearSounds();
    G.Frame(0.05, "UP+LEFT");  // searching: no motion, whatever is held
    ASSERT_TRUE(G.F.FASearching);
    ASSERT_FALSE(Desk.Searched);
    EXPECT_EQ(G.F.FAX, X);
    EXPECT_NE(RobotPhases(G), Phases) << "the robots act while the agent searches";
    EXPECT_EQ(G.Count("SetElevatorHum(false)"), 1);  // the lift step does not run
  }
  EXPECT_EQ(G.F.FScore, 0);
  G.ClearSounds();
  G.Frame(0.05, "UP");
  EXPECT_TRUE(Desk.Searched);
  EXPECT_GE(Desk.SearchProgress, 1);
  EXPECT_NEAR(Needed * StepOf(0.05), 1 / 0.55, StepOf(0.05));
  EXPECT_TRUE(G.F.FPieces[0].Found);
  EXPECT_EQ(G.F.CountFoundPieces(), 1);
  EXPECT_EQ(G.F.FScore, 1000);
  EXPECT_STREQ(G.F.FStatusBanner, "PUZZLE PIECE FOUND! (1 / 12)");
  EXPECT_EQ(G.F.FBannerTimer, 2.4);
  ASSERT_FALSE(G.Events().empty());
  EXPECT_EQ(G.Events().back(), "PlayBeep(980)");  // after the tick, if one is due

  // Searched: Up does nothing more and the agent moves again.
  G.Frame(0.05, "UP+LEFT");
  EXPECT_FALSE(G.F.FASearching);
  EXPECT_EQ(G.F.FAX, X - 190 * StepOf(0.05));
  EXPECT_EQ(G.F.FScore, 1000);

  // The second piece's banner counts two.
  G.PlaceAgent(260, 440);  // "DATA CORE A", piece 1
  G.Frames(FramesToComplete(StepOf(0.05)), 0.05, "UP");
  EXPECT_TRUE(G.F.FPieces[1].Found);
  EXPECT_STREQ(G.F.FStatusBanner, "PUZZLE PIECE FOUND! (2 / 12)");
  EXPECT_EQ(G.F.FScore, 2000);
}

TEST(Search, LettingGoKeepsTheProgress12PlusPoint7SecondsComplete) {
  TGame G;
  G.NewGameInRoom(0);
  WalkToTheDesk(G);
  TFurniture& Desk = G.Room().Furniture[DeskSlot];
  G.Frames(24, 0.05, "UP");  // 1.2 s
  EXPECT_NEAR(Desk.SearchProgress, 0.55 * 1.2, 1e-9);
  EXPECT_FALSE(Desk.Searched);
  G.Frames(10, 0.05, "-");
  EXPECT_NEAR(Desk.SearchProgress, 0.55 * 1.2, 1e-9);
  G.Frames(14, 0.05, "UP");  // 0.7 s more: 0.55 x 1.9 >= 1
  EXPECT_TRUE(Desk.Searched);
  EXPECT_EQ(G.F.FScore, 1000);
  EXPECT_GE(Desk.SearchProgress, 1);
}

TEST(Search, TheTickSoundsWhenTheClockPassesAnEighthOfASecond) {
  for (const double Dt : {0.01, 0.016, 0.02, 0.033, 0.05}) {
    TGame G;
    G.NewGameInRoom(0);
    WalkToTheDesk(G);
    const double Step = StepOf(Dt);
    const int Frames = static_cast<int>(1.0 / Step);  // about a second of searching
    int Ticks = 0;
    for (int i = 0; i < Frames; ++i) {
      G.ClearSounds();
      G.Frame(Dt, "UP");
      const bool Due = Frac(G.F.FGameTime * 8) < Step * 8;
      ASSERT_EQ(G.Count("PlayBeep(580)"), Due ? 1 : 0) << "dt " << Dt << " frame " << i;
      Ticks += Due;
    }
    EXPECT_GE(Ticks, 7) << Dt;
    EXPECT_LE(Ticks, 9) << Dt;
  }
}

TEST(Search, ReachIsStrictAcrossAndInHeight) {
  // The desk at (680, 250), 74 wide: less than 47 across, less than 12 high.
  struct TCase {
    double X, Y;
    bool Reached;
  };
  const TCase Cases[] = {
      {633, 250, false}, {633.01, 250, true}, {727, 250, false}, {726.99, 250, true},
      {680, 238, false}, {680, 238.01, true}, {680, 262, false}, {680, 261.99, true},
  };
  for (const TCase& C : Cases) {
    TGame G;
    G.NewGameInRoom(0);
    G.PlaceAgent(C.X, C.Y);
    G.Frame(0.05, "UP");
    SCOPED_TRACE(std::to_string(C.X) + ", " + std::to_string(C.Y));
    EXPECT_EQ(G.F.FASearching, C.Reached);
    EXPECT_EQ(G.Room().Furniture[DeskSlot].SearchProgress > 0, C.Reached);
  }
}

TEST(Search, NoSearchInTheAirOrWithoutUp) {
  TGame G;
  G.NewGameInRoom(0);
  WalkToTheDesk(G);
  G.Frame(0.05, "SPACE");
  ASSERT_TRUE(G.F.FAJumping);
  G.Frames(3, 0.05, "UP");
  EXPECT_FALSE(G.F.FASearching);
  EXPECT_EQ(G.Room().Furniture[DeskSlot].SearchProgress, 0);
}

TEST(Search, TheFirstItemInReachDecidesEvenWhenSearched) {
  TGame G;
  G.NewGameInRoom(0);
  G.ClearRobots();
  TFurniture& First = AddItem(G, 5, "CRATE A", 800, 250, 40);  // reach below 30
  First.Searched = true;
  TFurniture& Second = AddItem(G, 6, "CRATE B", 820, 250, 40);
  G.PlaceAgent(810, 250);  // both in reach
  G.Frames(5, 0.05, "UP");
  EXPECT_FALSE(G.F.FASearching);
  EXPECT_EQ(Second.SearchProgress, 0);
  G.PlaceAgent(840, 250);  // only the second
  G.Frame(0.05, "UP");
  EXPECT_TRUE(G.F.FASearching);
  EXPECT_GT(Second.SearchProgress, 0);
}

TEST(Search, TheRobotSwitchOffLasts12SecondsInRooms) {
  TGame G;
  G.NewGameInRoom(0);
  G.PlaceAgent(220, 250);  // "SECURITY TERMINAL"
  G.ClearSounds();
  G.Frames(FramesToComplete(StepOf(0.05)), 0.05, "UP");
  EXPECT_TRUE(G.Room().Furniture[0].Searched);
  EXPECT_EQ(G.F.FSnoozeTimer, 12);  // set after this frame's countdown
  EXPECT_EQ(G.F.FScore, 250);
  EXPECT_STREQ(G.F.FStatusBanner, "ROBOTS TEMPORARILY DISABLED!");
  EXPECT_EQ(G.F.FBannerTimer, 2.2);
  EXPECT_EQ(G.Events().back(), "PlayBeep(840)");
  for (const TRobot& R : G.Room().Robots)
    if (R.Active) {
      EXPECT_EQ(R.State, rsSwitchedOff);
      EXPECT_FALSE(R.Firing);
    }
  G.Frame(0.05, "-");
  EXPECT_EQ(G.F.FSnoozeTimer, 12 - StepOf(0.05));
}

TEST(Search, ASecondSwitchOffRestartsAt12AndOutranksTheLiftReset) {
  // Room 5: "DECRYPT NODE" at 290 and "OVERRIDE NODE" at 390, both with the
  // switch-off and the lift reset, on the platform at 420.
  TGame G;
  G.NewGameInRoom(5);
  G.Room().Elevators[0].Y = 500;  // as if ridden halfway up
  G.PlaceAgent(290, 420);
  G.Frames(FramesToComplete(StepOf(0.05)), 0.05, "UP");
  EXPECT_EQ(G.F.FSnoozeTimer, 12);
  G.Frames(11, 0.05, "RIGHT");  // 104.5 px
  ASSERT_LT(std::fabs(G.F.FAX - 390), 33);
  EXPECT_LT(G.F.FSnoozeTimer, 12);
  G.Frames(FramesToComplete(StepOf(0.05)), 0.05, "UP");
  EXPECT_TRUE(G.Room().Furniture[2].Searched);
  EXPECT_EQ(G.F.FSnoozeTimer, 12);
  EXPECT_EQ(G.Room().Elevators[0].Y, 500);  // only the first reward is granted
  EXPECT_STREQ(G.F.FStatusBanner, "ROBOTS TEMPORARILY DISABLED!");
  EXPECT_EQ(G.F.FScore, 500);
}

TEST(Search, NothingHereGivesTheSearchPointsOnly) {
  TGame G;
  G.NewGameInRoom(4);
  G.ClearRobots();
  G.PlaceAgent(630, 420);  // "GUARD BUNK"
  G.ClearSounds();
  G.Frames(FramesToComplete(StepOf(0.05)), 0.05, "UP");
  EXPECT_TRUE(G.Room().Furniture[2].Searched);
  EXPECT_EQ(G.F.FScore, 250);
  EXPECT_STREQ(G.F.FStatusBanner, "NOTHING HERE...");
  EXPECT_EQ(G.F.FBannerTimer, 1.4);
  for (const std::string& E : G.Events()) EXPECT_EQ(E, "PlayBeep(580)");
  EXPECT_EQ(G.F.FSnoozeTimer, 0);
}

TEST(Search, TheArchiveRackPutsTheLiftsBackHome) {
  // By play: onto the lift, down to the middle floor, along it to the rack.
  TGame G;
  G.NewGameInRoom(0);
  TElevator& Lift = G.Room().Elevators[0];
  ASSERT_GT(G.FramesUntil([&] { return G.F.FAX <= 540; }, 100, 0.05, "LEFT"), 0);
  G.Frames(20, 0.05, "DOWN");  // 20 x 9.5 = 190 px
  EXPECT_EQ(Lift.Y, 440);
  EXPECT_EQ(G.F.FAY, 440);
  ASSERT_GT(G.FramesUntil([&] { return G.F.FAX > 740 - 26 - 10; }, 100, 0.05, "RIGHT"), 0);
  EXPECT_EQ(G.F.FAY, 440);
  EXPECT_TRUE(G.F.FAOnGround);
  G.ClearSounds();
  G.Frames(FramesToComplete(StepOf(0.05)), 0.05, "UP");
  EXPECT_TRUE(G.Room().Furniture[3].Searched);
  EXPECT_EQ(Lift.Y, 250);
  EXPECT_STREQ(G.F.FStatusBanner, "ROOM LIFTS RESET!");
  EXPECT_EQ(G.F.FBannerTimer, 2.0);
  EXPECT_EQ(G.Events().back(), "PlayBeep(760)");
  EXPECT_EQ(G.F.FScore, 250);
}

TEST(Search, OnALiftUpSearchesTheItemAndAResetLeavesTheAgentBehind) {
  TGame G;
  TElevator& Lift = G.RoomWithTheLiftAt(400);
  G.PlaceAgent(510, 400);
  TFurniture& Item = AddItem(G, 5, "TEST RESET", 510, 400, 40);
  Item.HasReset = true;
  const int Needed = FramesToComplete(StepOf(0.01));
  for (int i = 0; i < Needed; ++i) {
    G.ClearSounds();
    G.Frame(0.01, "UP");
    ASSERT_TRUE(G.F.FASearching);
    if (i + 1 < Needed) {
      ASSERT_EQ(Lift.Y, 400);  // the lift does not move
    }
    EXPECT_EQ(G.Count("SetElevatorHum(false)"), 1);
    EXPECT_EQ(G.Count("SetElevatorHum(true)"), 0);
  }
  EXPECT_TRUE(Item.Searched);
  EXPECT_EQ(Lift.Y, 250);
  EXPECT_EQ(G.F.FAY, 400);  // not carried along
  G.Frame(0.01, "-");
  EXPECT_FALSE(G.F.FAOnGround);
  ASSERT_GT(G.FramesUntil([&] { return G.F.FAOnGround; }, 200, 0.01, "-"), 0);
  EXPECT_EQ(G.F.FAY, 630);  // the floor below
}

TEST(Search, ALiftResetMovesEveryLiftOfTheRoom) {
  // Room 2 has two lifts; an item with the reset alone, added for the case.
  TGame G;
  G.NewGameInRoom(2);
  G.ClearRobots();
  G.Room().Elevators[0].Y = 300;
  G.Room().Elevators[1].Y = 600;
  TFurniture& Item = AddItem(G, 5, "TEST RESET", 600, 430, 40);
  Item.HasReset = true;
  G.PlaceAgent(600, 430);
  G.Frames(FramesToComplete(StepOf(0.05)), 0.05, "UP");
  EXPECT_TRUE(Item.Searched);
  EXPECT_EQ(G.Room().Elevators[0].Y, 430);
  EXPECT_EQ(G.Room().Elevators[1].Y, 430);
  EXPECT_STREQ(G.F.FStatusBanner, "ROOM LIFTS RESET!");
  // The other rooms' lifts are not touched.
  G.F.FRooms[0].Elevators[0].Y = 500;
  G.PlaceAgent(600, 430);
  Item.Searched = false;
  Item.SearchProgress = 0.99;
  G.Frames(2, 0.05, "UP");
  EXPECT_EQ(G.F.FRooms[0].Elevators[0].Y, 500);
}

// ---- The master lock --------------------------------------------------------

// Room 5: the lock at 685 on the platform at 420 (562 to 804).
TEST(MasterLock, RefusedWithTheAlignedCountAndTheGameGoesOn) {
  TGame G;
  G.NewGameInRoom(5);
  G.AlignAllPieces();
  G.F.FPieces[4].Rotation = 1;
  G.PlaceAgent(685, 420);
  const double X = G.F.FAX;
  for (int i = 0; i < 3; ++i) {
    const std::vector<double> Phases = RobotPhases(G);
    G.ClearSounds();
    G.Frame(0.05, "UP");
    EXPECT_STREQ(G.F.FStatusBanner, "ACCESS DENIED! PUZZLES ALIGNED: 11 / 12");
    EXPECT_EQ(G.F.FBannerTimer, 1.6);  // raised anew every frame
    EXPECT_FALSE(G.F.FASearching);
    EXPECT_EQ(G.F.FState, gsRoom);
    EXPECT_NE(RobotPhases(G), Phases);
    EXPECT_EQ(G.Events(), std::vector<std::string>{});
  }
  // The lift step and the motion run as usual.
  G.Frame(0.05, "UP+RIGHT");
  EXPECT_EQ(G.F.FAX, X + 190 * StepOf(0.05));
  const TFurniture& Lock = G.Room().Furniture[0];
  EXPECT_FALSE(Lock.Searched);
  EXPECT_EQ(Lock.SearchProgress, 0);
  EXPECT_EQ(G.F.FScore, 0);
}

TEST(MasterLock, RefusedWithNoPieceFound) {
  TGame G;
  G.NewGameInRoom(5);
  G.PlaceAgent(700, 420);
  G.Frame(0.05, "UP");
  EXPECT_STREQ(G.F.FStatusBanner, "ACCESS DENIED! PUZZLES ALIGNED: 0 / 12");
}

TEST(MasterLock, OpensWithTheRoundedTimeLeftAndNoRobotActs) {
  // A step of 1/32 s runs the clock down by exactly 0.375: the seconds left
  // end on a half, which rounds to the even neighbour.
  struct TCase {
    double TimeBefore;
    int Bonus;
  };
  const TCase Cases[] = {{1000.875, 1000}, {1001.875, 1002}, {20000.2, 20000}};
  for (const TCase& C : Cases) {
    TGame G;
    G.NewGameInRoom(5);
    G.AlignAllPieces();
    G.PlaceAgent(685, 420);
    G.F.FScore = 12000;
    G.F.FTimeLeftSeconds = C.TimeBefore;
    const std::vector<double> Phases = RobotPhases(G);
    G.ClearSounds();
    G.Frame(0.03125, "UP");
    SCOPED_TRACE(C.TimeBefore);
    EXPECT_EQ(G.F.FState, gsWin);
    EXPECT_EQ(G.F.FScore, 12000 + C.Bonus);
    EXPECT_EQ(G.Sounds(), std::vector<std::string>{"Speak(spDefeat)"});  // the hum untouched
    EXPECT_EQ(RobotPhases(G), Phases);
    EXPECT_EQ(G.F.FAX, 685);
    // The win screen runs no rules; the score and the clock stay.
    G.Frames(5, 0.05, "UP");
    EXPECT_EQ(G.F.FScore, 12000 + C.Bonus);
    EXPECT_EQ(G.F.FState, gsWin);
  }
}

TEST(MasterLock, RecognisedByItsExactNameAlone) {
  TGame G;
  G.NewGameInRoom(0);
  G.ClearRobots();
  AddItem(G, 5, "ORVIK MASTER LOCK", 850, 250, 40);
  G.PlaceAgent(850, 250);
  G.Frame(0.05, "UP");
  EXPECT_STREQ(G.F.FStatusBanner, "ACCESS DENIED! PUZZLES ALIGNED: 0 / 12");
  EXPECT_FALSE(G.F.FASearching);

  TFurniture& NotTheLock = AddItem(G, 5, "ORVIK MASTER LOCK ", 850, 250, 40);
  G.Frame(0.05, "UP");
  EXPECT_TRUE(G.F.FASearching);
  EXPECT_GT(NotTheLock.SearchProgress, 0);
}

// ---- Room lifts ---------------------------------------------------------------

TEST(Lift, RidingDownAndUpWithTheHumInEveryMovingFrame) {
  TGame G;
  G.NewGameInRoom(0);
  G.ClearRobots();  // the floor's guard would shoot the agent on arrival
  TElevator& Lift = G.Room().Elevators[0];
  ASSERT_GT(G.FramesUntil([&] { return G.F.FAX <= 540; }, 100, 0.05, "LEFT"), 0);
  const double Dt = StepOf(0.05);
  for (int i = 1; i <= 42; ++i) {
    const double Before = Lift.Y;
    G.ClearSounds();
    G.Frame(0.05, "DOWN");
    const double Expected = std::min(Before + 190 * Dt, 630.0);
    ASSERT_EQ(Lift.Y, Expected) << "frame " << i;
    EXPECT_EQ(G.F.FAY, Lift.Y);
    EXPECT_TRUE(G.F.FAOnGround);
    EXPECT_EQ(G.Sounds(), std::vector<std::string>{Expected != Before ? "SetElevatorHum(true)"
                                                                      : "SetElevatorHum(false)"})
        << "frame " << i;
  }
  EXPECT_EQ(Lift.Y, 630);  // 40 frames of 9.5 px
  G.Frames(5, 0.05, "UP");
  EXPECT_EQ(Lift.Y, 630 - 5 * 190 * Dt);
  EXPECT_EQ(G.F.FAY, Lift.Y);
}

TEST(Lift, UpHasPrecedenceExceptAtTheTopLimit) {
  struct TCase {
    double Start;
    const char* Keys;
    double Change;  // in units of 190 x dt
  };
  const TCase Cases[] = {
      {250, "UP", 0},       {250, "UP+DOWN", +1}, {400, "UP+DOWN", -1}, {630, "DOWN", 0},
      {630, "UP+DOWN", -1}, {400, "-", 0},        {400, "W", -1},       {400, "S", +1},
  };
  for (const TCase& C : Cases) {
    TGame G;
    TElevator& Lift = G.RoomWithTheLiftAt(C.Start);
    G.PlaceAgent(510, C.Start);
    G.ClearSounds();
    G.Frame(0.05, C.Keys);
    SCOPED_TRACE(std::string(C.Keys) + " at " + std::to_string(C.Start));
    EXPECT_EQ(Lift.Y, C.Start + C.Change * 190 * StepOf(0.05));
    EXPECT_EQ(G.F.FAY, Lift.Y);
    EXPECT_EQ(G.Sounds(), std::vector<std::string>{C.Change != 0 ? "SetElevatorHum(true)"
                                                                 : "SetElevatorHum(false)"});
  }
}

TEST(Lift, ClampedToItsLimits) {
  TGame G;
  G.NewGameInRoom(0);
  TElevator& Lift = G.Room().Elevators[0];
  Lift.Y = 625;
  G.PlaceAgent(510, 625);
  G.Frame(0.05, "DOWN");
  EXPECT_EQ(Lift.Y, 630);
  EXPECT_EQ(G.F.FAY, 630);
  Lift.Y = 254;
  G.PlaceAgent(510, 254);
  G.Frame(0.05, "UP");
  EXPECT_EQ(Lift.Y, 250);
}

TEST(Lift, ReachIsInclusiveAcrossAndInHeight) {
  // Room 0's lift at x 510, 84 wide: at most 46 across and 10 in height.
  struct TCase {
    double Dx, Dy;
    bool Ridden;
  };
  const TCase Cases[] = {{46, 0, true},     {-46, 0, true},    {46.5, 0, false},
                         {-46.5, 0, false}, {0, 10, true},     {0, -10, true},
                         {0, 10.5, false},  {0, -10.5, false}, {46, -10, true}};
  for (const TCase& C : Cases) {
    TGame G;
    TElevator& Lift = G.RoomWithTheLiftAt(350);
    G.PlaceAgent(510 + C.Dx, 350 + C.Dy);
    G.Frame(0.05, "DOWN");
    SCOPED_TRACE(std::to_string(C.Dx) + ", " + std::to_string(C.Dy));
    if (C.Ridden) {
      EXPECT_EQ(Lift.Y, 350 + 190 * StepOf(0.05));
      EXPECT_EQ(G.F.FAY, Lift.Y);  // feet put on the lift's top
    } else {
      EXPECT_EQ(Lift.Y, 350);
    }
  }
}

TEST(Lift, WalkingOnAndOffInTheSameFrameAsTheRide) {
  TGame G;
  TElevator& Lift = G.RoomWithTheLiftAt(400);
  G.PlaceAgent(550, 400);
  G.Frame(0.05, "DOWN+RIGHT");
  EXPECT_EQ(Lift.Y, 409.5);
  EXPECT_EQ(G.F.FAX, 559.5);  // now beyond the lift's reach
  EXPECT_EQ(G.F.FAY, 409.5);
  G.Frame(0.05, "DOWN");
  EXPECT_EQ(Lift.Y, 409.5);  // not ridden any more
  EXPECT_FALSE(G.F.FAOnGround);
}

TEST(Lift, ATakeOffFromARidingLiftFallsUnderGravityAtOnce) {
  TGame G;
  TElevator& Lift = G.RoomWithTheLiftAt(400);
  G.PlaceAgent(510, 400);
  const double Dt = StepOf(0.05);
  G.Frame(0.05, "DOWN+SPACE");
  EXPECT_EQ(Lift.Y, 409.5);  // the lift step ran before the take-off
  EXPECT_TRUE(G.F.FAJumping);
  EXPECT_EQ(G.F.FAVY, -345 + 820 * Dt);
  EXPECT_EQ(G.F.FAY, 409.5 + (-345 + 820 * Dt) * Dt);
}

TEST(Lift, ALiftKeepsItsHeightWhileTheAgentIsAway) {
  TGame G;
  G.NewGameInRoom(0);
  TElevator& Lift = G.Room().Elevators[0];
  ASSERT_GT(G.FramesUntil([&] { return G.F.FAX <= 540; }, 100, 0.05, "LEFT"), 0);
  G.Frames(20, 0.05, "DOWN");
  ASSERT_EQ(Lift.Y, 440);
  // Along the middle floor and out through the door line at that height.
  ASSERT_GT(G.FramesUntil([&] { return G.F.FState == gsCorridor; }, 100, 0.05, "RIGHT"), 0);
  G.Frames(20, 0.05, "-");
  G.WalkIntoRoom(0);
  EXPECT_EQ(G.Room().Elevators[0].Y, 440);
}

TEST(Lift, ADyingFrameLeavesTheHumAsItWas) {
  TGame G;
  G.RoomWithTheLiftAt(400);
  G.PlaceAgent(510, 400);
  G.Frame(0.05, "DOWN");
  ASSERT_EQ(G.Count("SetElevatorHum(true)"), 1);
  G.F.KillAgent();  // as a robot would
  G.ClearSounds();
  G.Frames(3, 0.05, "DOWN");
  EXPECT_EQ(G.Sounds(), std::vector<std::string>{});
  EXPECT_EQ(G.Room().Elevators[0].Y, 409.5);
}

}  // namespace
