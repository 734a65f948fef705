// The robots: patrol and bounce, the kind 2 turn, shots and beams, contact,
// the switch-off, and the slot order deciding who kills.
#include <algorithm>
#include <cmath>

#include "tests/game/uGameDriver.h"

namespace {

using KvTest::StepOf;
using KvTest::TGame;

// Room 0's top floor runs unbroken at 250 from 120 to 920 (its lift stands
// level with it at the start). Its own robots are taken out and one robot
// of the case's kind is put at x 500, facing right, standing still, so that
// the distances of a case stay exact.
struct TArena {
  TGame G;
  TArena(int AKind, double ADx, double ADy, double ASpeed = 0, int ADir = +1) {
    G.NewGameInRoom(0);
    G.ClearRobots();
    G.PutRobot(0, AKind, 500, 250 - ADy, 100, 900, ASpeed, ADir);
    G.PlaceAgent(500 + ADx, 250);
  }
  TRobot& Robot(int ASlot = 0) { return G.Room().Robots[ASlot]; }
};

TEST(Robots, ShotThresholdsAhead) {
  struct TCase {
    double Dx;
    bool Shoots, Kills;
  };
  const TCase Cases[] = {
      {25, false, false},   {25.5, true, true},   {174.5, true, true},
      {175, true, false},   {229.5, true, false}, {230, false, false},
      {-100, false, false}, {-229, false, false}, {-25.5, false, false},
  };
  for (const int Kind : {1, 2}) {
    for (const TCase& C : Cases) {
      if (Kind == 2 && C.Dx < 0) continue;  // kind 2 turns round first
      TArena A(Kind, C.Dx, 0);
      A.G.Frame(0.02, "-");
      SCOPED_TRACE("kind " + std::to_string(Kind) + " dx " + std::to_string(C.Dx));
      EXPECT_EQ(A.Robot().State, C.Shoots ? rsFiring : rsPatrolling);
      EXPECT_EQ(A.Robot().Firing, C.Shoots);
      EXPECT_EQ(A.G.Count("PlayPlasma"), C.Shoots ? 1 : 0);
      EXPECT_EQ(A.G.F.FADying, C.Kills);
      if (C.Shoots) {
        EXPECT_EQ(A.Robot().FireTimer, 0.85);
        EXPECT_EQ(A.Robot().BeamLength, 175);
      }
    }
  }
}

TEST(Robots, ShotAndBeamThresholdsInHeight) {
  struct TCase {
    double Dy;
    bool Shoots, Kills;
  };
  const TCase Cases[] = {
      {29.5, true, false}, {30, false, false}, {-29.5, true, false}, {-30, false, false},
      {26, true, false},   {25.5, true, true}, {-25.5, true, true},  {-26, true, false},
  };
  for (const TCase& C : Cases) {
    TArena A(1, 100, C.Dy);
    A.G.Frame(0.02, "-");
    SCOPED_TRACE("dy " + std::to_string(C.Dy));
    EXPECT_EQ(A.Robot().Firing, C.Shoots);
    EXPECT_EQ(A.G.F.FADying, C.Kills);
  }
}

TEST(Robots, ContactThresholdsForEveryKind) {
  struct TCase {
    double Dx, Dy;
    bool Kills;
  };
  const TCase Cases[] = {
      {17.5, 0, true}, {18, 0, false},   {-17.5, 0, true}, {-18, 0, false},    {0, 33.5, true},
      {0, 34, false},  {0, -33.5, true}, {0, -34, false},  {17.5, 33.5, true},
  };
  for (const int Kind : {0, 1, 2, 3}) {
    for (const TCase& C : Cases) {
      TArena A(Kind, C.Dx, C.Dy);
      A.G.Frame(0.02, "-");
      SCOPED_TRACE("kind " + std::to_string(Kind) + " at " + std::to_string(C.Dx) + ", " +
                   std::to_string(C.Dy));
      EXPECT_EQ(A.G.F.FADying, C.Kills);
      if (C.Kills) {
        EXPECT_EQ(A.G.Count("PlayZapDeath"), 1);
      }
    }
  }
}

TEST(Robots, KindsZeroAndThreeNeverFire) {
  for (const int Kind : {0, 3}) {
    TArena A(Kind, 100, 0);
    A.G.Frames(10, 0.02, "-");
    EXPECT_EQ(A.Robot().State, rsPatrolling) << Kind;
    EXPECT_FALSE(A.G.F.FADying);
    EXPECT_EQ(A.G.Count("PlayPlasma"), 0);
  }
}

TEST(Robots, KindTwoTurnsTowardsTheAgentOnItsLevel) {
  struct TCase {
    int Kind;
    double Dx, Dy;
    int Dir;
    bool Kills;
  };
  const TCase Cases[] = {
      {2, -100, 0, -1, true},      // turns, fires, the beam hits
      {1, -100, 0, +1, false},     // kind 1 does not turn
      {2, -100, 39.5, -1, false},  // turns; too high for a shot
      {2, -100, 40, +1, false},    // too high to turn
      {2, 100, -39.5, +1, false},  // already facing the agent
      {2, 0, 35, -1, false},       // level in x: turns left; out of contact
  };
  for (const TCase& C : Cases) {
    TArena A(C.Kind, C.Dx, C.Dy);
    A.G.Frame(0.02, "-");
    SCOPED_TRACE("kind " + std::to_string(C.Kind) + " at " + std::to_string(C.Dx) + ", " +
                 std::to_string(C.Dy));
    EXPECT_EQ(A.Robot().Dir, C.Dir);
    EXPECT_EQ(A.G.F.FADying, C.Kills);
  }
}

TEST(Robots, PatrolBouncesBetweenItsEnds) {
  // Room 0's own guard on the top floor: kind 0 at 360, 270 to 450, 85 px/s.
  TGame G;
  G.NewGameInRoom(0);
  const TRobot& R = G.Room().Robots[0];
  double X = R.X, Phase = R.AnimPhase;
  int Dir = R.Dir;
  const double Dt = StepOf(0.05);
  int Bounces = 0;
  for (int i = 0; i < 120; ++i) {  // 6 s: both ends
    G.Frame(0.05, "-");
    X += Dir * 85 * Dt;
    if (X <= 270) {
      X = 270;
      Dir = +1;
      ++Bounces;
    } else if (X >= 450) {
      X = 450;
      Dir = -1;
      ++Bounces;
    }
    Phase += 6 * Dt;
    ASSERT_EQ(R.X, X) << "frame " << i;
    ASSERT_EQ(R.Dir, Dir) << "frame " << i;
    ASSERT_EQ(R.AnimPhase, Phase) << "frame " << i;
  }
  EXPECT_GE(Bounces, 2);
  EXPECT_FALSE(G.F.FADying);
}

TEST(Robots, AShotLasts085SecondsStandingStillThenPatrolsAndMayFireAtOnce) {
  TArena A(1, 200, 0, 50);
  const double Dt = StepOf(0.05);
  A.G.Frame(0.05, "-");
  ASSERT_EQ(A.Robot().State, rsFiring);
  const double X = A.Robot().X;
  EXPECT_EQ(X, 500 + 50 * Dt);  // moved, then saw the agent
  double Timer = 0.85;
  int Frames = 0;
  while (Timer > 0) {
    Timer -= Dt;
    ++Frames;
  }
  for (int i = 1; i < Frames; ++i) {
    A.G.Frame(0.05, "-");
    ASSERT_EQ(A.Robot().State, rsFiring) << i;
    EXPECT_EQ(A.Robot().X, X);
    EXPECT_EQ(A.Robot().Dir, 1);
  }
  A.G.Frame(0.05, "-");  // the shot ends; no move in this frame
  EXPECT_EQ(A.Robot().State, rsPatrolling);
  EXPECT_FALSE(A.Robot().Firing);
  EXPECT_EQ(A.Robot().X, X);
  A.G.Frame(0.05, "-");  // patrols again and fires at once
  EXPECT_EQ(A.Robot().X, X + 50 * Dt);
  EXPECT_EQ(A.Robot().State, rsFiring);
  EXPECT_EQ(A.G.Count("PlayPlasma"), 2);
  EXPECT_FALSE(A.G.F.FADying);
}

TEST(Robots, AnAgentWalkingIntoTheBeamWhileItIsOutDies) {
  TArena A(1, 200, 0);
  A.G.Frame(0.05, "LEFT");  // 190.5 ahead: draws the shot
  ASSERT_TRUE(A.Robot().Firing);
  ASSERT_FALSE(A.G.F.FADying);
  A.G.Frame(0.05, "LEFT");  // 181
  EXPECT_FALSE(A.G.F.FADying);
  A.G.Frame(0.05, "LEFT");  // 171.5: inside the beam
  EXPECT_TRUE(A.G.F.FADying);
}

TEST(Robots, TheBeamHitsOnlyTheSideTheRobotFaces) {
  for (const double Dx : {-100.0, -10.0}) {
    TArena A(1, Dx, 0);
    TRobot& R = A.Robot();
    R.State = rsFiring;
    R.Firing = true;
    R.FireTimer = 0.85;
    R.BeamLength = 175;
    A.G.Frame(0.02, "-");
    EXPECT_EQ(A.G.F.FADying, Dx == -10.0) << "behind at " << Dx << ": safe but for contact";
  }
}

TEST(Robots, TheLowerSlotKillsAndTheLaterOnesDoNotAct) {
  TArena A(0, 0, 0);
  TRobot& Second = A.G.PutRobot(1, 0, 505, 250, 100, 900, 80, -1);
  const double Phase = Second.AnimPhase;
  A.G.ClearSounds();
  A.G.Frame(0.02, "-");
  EXPECT_TRUE(A.G.F.FADying);
  EXPECT_EQ(A.G.Count("PlayZapDeath"), 1);
  EXPECT_EQ(Second.X, 505);
  EXPECT_EQ(Second.AnimPhase, Phase);
  EXPECT_GT(A.Robot(0).AnimPhase, 0);
}

TEST(Robots, SwitchedOffTheyStandHarmlessAndResumeWhereTheyStood) {
  TArena A(1, 5, 0, 60, -1);  // in contact and, after turning, in range
  TRobot& R = A.Robot();
  R.State = rsFiring;
  R.Firing = true;
  R.FireTimer = 0.5;
  R.BeamLength = 175;
  A.G.F.FSnoozeTimer = 0.5;  // as after a search
  const double Dt = StepOf(0.05);
  double Snooze = 0.5, Phase = 0;
  while (true) {
    Snooze = std::max(Snooze - Dt, 0.0);
    if (Snooze == 0) break;
    A.G.Frame(0.05, "-");
    Phase += 6 * Dt;
    ASSERT_EQ(A.G.F.FSnoozeTimer, Snooze);
    EXPECT_EQ(R.State, rsSwitchedOff);
    EXPECT_FALSE(R.Firing);
    EXPECT_EQ(R.X, 500);
    EXPECT_EQ(R.AnimPhase, Phase);  // the animation goes on
    EXPECT_FALSE(A.G.F.FADying);
  }
  // The first frame with the switch-off over: patrols on in the same frame,
  // in the direction it had; the shot it was firing is over.
  A.G.PlaceAgent(800, 250);
  A.G.Frame(0.05, "-");
  EXPECT_EQ(A.G.F.FSnoozeTimer, 0);
  EXPECT_EQ(R.State, rsPatrolling);
  EXPECT_EQ(R.X, 500 - 60 * Dt);
  EXPECT_EQ(R.Dir, -1);
}

TEST(Robots, TheSwitchOffStandsStillOutsideRoomsAndCarriesIntoTheNextRoom) {
  TGame G;
  G.NewGameInRoom(0);
  G.F.FSnoozeTimer = 10;
  G.Frames(11, 0.02, "RIGHT");  // out through the door
  ASSERT_EQ(G.F.FState, gsCorridor);
  const double Left = G.F.FSnoozeTimer;
  EXPECT_LT(Left, 10);
  G.Frames(30, 0.02, "-");
  G.Run("1 0.02 TAB\n5 0.02 -\n1 0.02 TAB\n");  // the pocket computer too
  ASSERT_EQ(G.F.FState, gsCorridor);
  EXPECT_EQ(G.F.FSnoozeTimer, Left);
  G.WalkIntoRoom(1);
  EXPECT_EQ(G.F.FSnoozeTimer, Left);  // the entering frame is a corridor frame
  G.Frame(0.02, "-");
  EXPECT_EQ(G.F.FSnoozeTimer, Left - StepOf(0.02));
  for (const TRobot& R : G.Room().Robots) {
    if (R.Active) {
      EXPECT_EQ(R.State, rsSwitchedOff);
    }
  }
}

TEST(Robots, OnlyTheCurrentRoomsRobotsAct) {
  TGame G;
  G.NewGameInRoom(0);
  const TRooms Before = G.F.FRooms;
  G.Frames(40, 0.05, "-");
  for (int Room = 1; Room < RoomCount; ++Room)
    for (int Slot = 0; Slot < MaxRobots; ++Slot) {
      EXPECT_EQ(G.F.FRooms[Room].Robots[Slot].X, Before[Room].Robots[Slot].X);
      EXPECT_EQ(G.F.FRooms[Room].Robots[Slot].AnimPhase, Before[Room].Robots[Slot].AnimPhase);
    }
  EXPECT_NE(G.F.FRooms[0].Robots[0].X, Before[0].Robots[0].X);
}

}  // namespace
