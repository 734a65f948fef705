// The corridor: the car between its stops, the hum, the pull to the centre,
// and the walk out of the shaft into the six rooms.
#include <algorithm>
#include <cmath>

#include "tests/game/uGameDriver.h"

namespace {

using KvTest::StepOf;
using KvTest::TGame;

// Puts the car (and the agent standing in it) at AY with the agent at AX.
void PlaceCar(TGame& G, double AY, double AX = 512) {
  // Both heights are set as a pair because the tests expect FAY to equal FCorridorElevY after a
  // frame. The default AX is the shaft centre, where the pull has nothing to move.
  G.F.FCorridorElevY = AY;
  G.F.FAY = AY;
  G.F.FAX = AX;
}

// The hum calls of the frames run since the sounds were last cleared.
std::vector<std::string> HumCalls(const TGame& G) {
  // Keeps the calls in order and drops none, so comparing the result with a one-element vector
  // also demands exactly one hum call since the last clear.
  std::vector<std::string> Out;
  for (const std::string& S : G.Sounds())
    if (S.rfind("SetElevatorHum", 0) == 0) Out.push_back(S);
  return Out;
}

// The other tests build on this start: the distances they expect are measured from x 512 and
// height 250.
TEST(Corridor, NewGameStandsInTheCarAtTheTopStop) {
  TGame G;
  G.StartGame();
  EXPECT_EQ(G.F.FCorridorElevY, 250);
  EXPECT_EQ(G.F.FAX, 512);
  EXPECT_EQ(G.F.FAY, 250);
}

TEST(Corridor, HoldingDownCarriesTheCarThroughTheMiddleStop) {
  TGame G;
  G.StartGame();
  // Expected values are built from StepOf, with the same arithmetic as the motion they predict, so
  // doubles can be compared exactly.
  const double Dt = StepOf(0.05);
  double Model = 250;
  int RestedOnMiddle = -1;
  for (int Frame = 1; Frame <= 40; ++Frame) {
    const double Previous = Model;
    if (Model < 610) {
      Model = std::min(Model + 260 * Dt, 610.0);
      // A stop catches the car when the step reaches or crosses it. The side the car comes from is
      // strict, so a car already resting on 430 is not caught there again and can leave. From 419
      // a full step would give 432, and the model cuts it to 430.
      for (const double Stop : LiftStops)
        if ((Previous < Stop && Stop <= Model) || (Model <= Stop && Stop < Previous)) {
          Model = Stop;
          break;
        }
    }
    G.ClearSounds();
    G.Frame(0.05, "DOWN");
    // An assertion that ends the test, because Previous comes from the model and Moved means
    // nothing once the two have parted.
    ASSERT_EQ(G.F.FCorridorElevY, Model) << "frame " << Frame;
    EXPECT_EQ(G.F.FAY, G.F.FCorridorElevY);
    const bool Moved = G.F.FCorridorElevY != Previous;
    EXPECT_EQ(HumCalls(G),
              std::vector<std::string>{Moved ? "SetElevatorHum(true)" : "SetElevatorHum(false)"})
        << "frame " << Frame;
    // Keeps the first frame at 430 only. From there 14 more steps, the last one clamped, reach 610
    // in frame 28, which leaves 12 frames to check the standing car.
    if (G.F.FCorridorElevY == 430 && RestedOnMiddle < 0) RestedOnMiddle = Frame;
  }
  // 13 px a frame: 419 after 13 frames, caught at 430 in the 14th, and on in
  // the 15th; at the bottom the car stands and the hum is off.
  EXPECT_EQ(RestedOnMiddle, 14);
  EXPECT_EQ(G.F.FCorridorElevY, 610);
}

TEST(Corridor, ThePassedStopIsLeftInTheNextFrame) {
  TGame G;
  G.StartGame();
  G.Frames(14, 0.05, "DOWN");
  ASSERT_EQ(G.F.FCorridorElevY, 430);
  G.Frame(0.05, "DOWN");
  EXPECT_EQ(G.F.FCorridorElevY, 430 + 260 * StepOf(0.05));
}

TEST(Corridor, UpWinsExceptAtTheTop) {
  struct TCase {
    double Start;
    const char* Keys;
    double Change;  // in units of 260 x dt
  };
  // At 250 Up has nowhere to go, so Down takes effect when both are held; at 430 and 610 the same
  // pair goes up. The W and S rows expect the same as the arrows.
  const TCase Cases[] = {
      {250, "UP", 0},   {250, "UP+DOWN", +1}, {250, "DOWN", +1}, {430, "UP+DOWN", -1},
      {430, "UP", -1},  {430, "DOWN", +1},    {610, "DOWN", 0},  {610, "UP+DOWN", -1},
      {610, "W+S", -1}, {250, "S", +1},       {430, "W", -1},
  };
  for (const TCase& C : Cases) {
    TGame G;
    G.StartGame();
    PlaceCar(G, C.Start);
    G.ClearSounds();
    G.Frame(0.05, C.Keys);
    SCOPED_TRACE(std::string(C.Keys) + " from " + std::to_string(C.Start));
    EXPECT_EQ(G.F.FCorridorElevY, C.Start + C.Change * 260 * StepOf(0.05));
    EXPECT_EQ(G.F.FAY, G.F.FCorridorElevY);
    EXPECT_EQ(HumCalls(G), std::vector<std::string>{C.Change != 0 ? "SetElevatorHum(true)"
                                                                  : "SetElevatorHum(false)"});
  }
}

TEST(Corridor, LiftKeysWorkOnlyWithin44OfTheShaftCentre) {
  struct TCase {
    double X;
    bool Works;
  };
  // The limits are 512 - 44 = 468 and 512 + 44 = 556, both included; half a pixel further out the
  // keys do nothing.
  const TCase Cases[] = {{468, true},    {556, true},    {512, true},
                         {467.5, false}, {556.5, false}, {400, false}};
  for (const TCase& C : Cases) {
    TGame G;
    G.StartGame();
    PlaceCar(G, 250, C.X);
    G.ClearSounds();
    G.Frame(0.05, "DOWN");
    SCOPED_TRACE("x " + std::to_string(C.X));
    const double Dt = StepOf(0.05);
    if (C.Works) {
      EXPECT_EQ(G.F.FCorridorElevY, 250 + 260 * Dt);
      // The pull covers 12 x dt of the remaining distance, capped at all of it so that a long step
      // cannot overshoot the centre. From 468 at 0.05: 468 + 44 x 0.6 = 494.4.
      EXPECT_EQ(G.F.FAX, C.X + (512 - C.X) * std::min(12 * Dt, 1.0));
      EXPECT_EQ(HumCalls(G), std::vector<std::string>{"SetElevatorHum(true)"});
    } else {
      // Out of reach neither the car nor the agent moves, yet the hum is still set once, to off.
      EXPECT_EQ(G.F.FCorridorElevY, 250);
      EXPECT_EQ(G.F.FAX, C.X);
      EXPECT_EQ(HumCalls(G), std::vector<std::string>{"SetElevatorHum(false)"});
    }
  }
}

TEST(Corridor, AtAStepOf005ThePullTakes60PercentOfTheWay) {
  TGame G;
  G.StartGame();
  PlaceCar(G, 430, 480);
  G.Frame(0.05, "UP");
  EXPECT_NEAR((G.F.FAX - 480) / (512 - 480), 0.6, 1e-12);
  EXPECT_NEAR(G.F.FCorridorElevY, 430 - 13, 1e-12);
}

TEST(Corridor, ACarReleasedWithin8OfAStopSettlesOnIt) {
  struct TCase {
    double Released;
    double Rests;
  };
  // The distance must be below 8: 257.9 is 7.9 from 250 and settles, 258 is exactly 8 away and
  // stays. 340 lies midway between two stops.
  const TCase Cases[] = {
      {257.9, 250}, {258, 258},   {422.1, 430}, {422, 422}, {437.9, 430},
      {438, 438},   {602.1, 610}, {602, 602},   {340, 340},
  };
  for (const TCase& C : Cases) {
    TGame G;
    G.StartGame();
    PlaceCar(G, C.Released);
    G.ClearSounds();
    G.Frame(0.05, "-");
    SCOPED_TRACE("released at " + std::to_string(C.Released));
    EXPECT_EQ(G.F.FCorridorElevY, C.Rests);
    EXPECT_EQ(G.F.FAY, C.Rests);
    // Settling shifts the car but does not count as a ride, so the hum stays off.
    EXPECT_EQ(HumCalls(G), std::vector<std::string>{"SetElevatorHum(false)"});
  }
}

TEST(Corridor, BetweenStopsTheAgentCannotWalk) {
  TGame G;
  G.StartGame();
  // Exactly 8 below the stop is too far to settle or to walk, so the car stays put and one game
  // serves all four keys.
  PlaceCar(G, 258);
  for (const char* Keys : {"LEFT", "RIGHT", "A", "D"}) {
    G.Frame(0.05, Keys);
    EXPECT_EQ(G.F.FAX, 512) << Keys;
    EXPECT_EQ(G.F.FAFacing, 1) << Keys;
    EXPECT_EQ(G.F.FState, gsCorridor);
  }
}

TEST(Corridor, ACarReleasedByPlayWithin8SettlesAndLetsTheAgentWalk) {
  TGame G;
  G.StartGame();
  G.Frame(0.02, "DOWN");  // 5.2 below the top stop
  ASSERT_EQ(G.F.FCorridorElevY, 250 + 260 * StepOf(0.02));
  // With no lift key held the car settles and the agent walks in the same frame: 512 - 3.8 =
  // 508.2.
  G.Frame(0.02, "LEFT");
  EXPECT_EQ(G.F.FCorridorElevY, 250);
  EXPECT_EQ(G.F.FAY, 250);
  EXPECT_EQ(G.F.FAX, 512 - 190 * StepOf(0.02));
}

TEST(Corridor, WalkingWorksWhileTheCarMovesNearAStopAgainstThePull) {
  TGame G;
  G.StartGame();
  const double Dt = StepOf(0.02);
  G.Frame(0.02, "DOWN+LEFT");  // the car is 5.2 below the stop: walking works
  // The pull must come before the walk: at 512 it adds nothing, so the full 3.8 px remain. Pulling
  // afterwards would take back part of them.
  const double X1 = 512 - 190 * Dt;
  EXPECT_EQ(G.F.FAX, X1);
  EXPECT_EQ(G.F.FAFacing, -1);
  G.Frame(0.02, "DOWN+LEFT");  // 10.4 below: no walking, only the pull
  // The pull at this step is 12 x 0.02 = 0.24 of the way: 508.2 + 3.8 x 0.24 = 509.112.
  EXPECT_EQ(G.F.FAX, X1 + (512 - X1) * std::min(12 * Dt, 1.0));
}

// The corridor gives Left precedence, unlike a room, where both keys walk right.
TEST(Corridor, LeftAndRightTogetherWalkLeft) {
  TGame G;
  G.StartGame();
  G.Frame(0.05, "LEFT+RIGHT");
  EXPECT_EQ(G.F.FAX, 512 - 190 * StepOf(0.05));
  EXPECT_EQ(G.F.FAFacing, -1);
  EXPECT_EQ(G.F.FAWalkPhase, 14 * StepOf(0.05));
}

TEST(Corridor, RoomThresholdsAreStrict) {
  // 9.5 px a frame: from 339.5 the first step lands exactly on 330 and the
  // second passes it; likewise 684.5 to 694 on the right.
  struct TCase {
    double X;
    const char* Keys;
    int Room;
  };
  const TCase Cases[] = {{339.5, "LEFT", 0}, {684.5, "RIGHT", 1}};
  for (const TCase& C : Cases) {
    TGame G;
    G.StartGame();
    PlaceCar(G, 250, C.X);
    G.Frame(0.05, C.Keys);
    // Standing exactly on the threshold is still the corridor; the second step, to 320.5 or 703.5,
    // enters the room.
    EXPECT_EQ(G.F.FState, gsCorridor) << C.Keys;
    EXPECT_EQ(G.F.FAX, C.Room == 0 ? 330 : 694);
    G.Frame(0.05, C.Keys);
    EXPECT_EQ(G.F.FState, gsRoom) << C.Keys;
    EXPECT_EQ(G.F.FCurrentRoom, C.Room);
  }
}

TEST(Corridor, EachStopLeadsIntoItsTwoRooms) {
  const char* const Names[] = {"CONTROL CENTER", "RESEARCH LAB",  "COMPUTER CORE",
                               "SECURITY VAULT", "POWER REACTOR", "ORVIK MASTER CONSOLE"};
  for (int Room = 0; Room < RoomCount; ++Room) {
    TGame G;
    G.StartGame();
    G.WalkIntoRoom(Room);
    SCOPED_TRACE("room " + std::to_string(Room));
    const bool DoorLeft = Room % 2 == 1;  // right of the shaft: door on the shaft's side
    EXPECT_EQ(G.F.FState, gsRoom);
    EXPECT_EQ(G.F.FAX, DoorLeft ? 135 : 889);
    EXPECT_EQ(G.F.FAFacing, DoorLeft ? +1 : -1);
    // Two rooms share a stop, the even one on the left and the odd one on the right. Room 3 gives
    // 3 / 2 = 1, the stop at 430, and its door is at 135.
    EXPECT_EQ(G.F.FAY, LiftStops[Room / 2]);
    EXPECT_EQ(G.F.FCorridorElevY, LiftStops[Room / 2]);
    EXPECT_EQ(G.F.FAVX, 0);
    EXPECT_EQ(G.F.FAVY, 0);
    EXPECT_STREQ(G.F.FStatusBanner, Names[Room]);
    EXPECT_EQ(G.F.FBannerTimer, 1.8);
  }
}

TEST(Corridor, WalkingOutTakesJustUnderASecondAndSwitchesTheHumOff) {
  for (const char* Keys : {"LEFT", "RIGHT"}) {
    TGame G;
    G.StartGame();
    G.ClearSounds();
    const double Dt = StepOf(0.01);
    const int Frames = G.FramesUntil([&] { return G.F.FState == gsRoom; }, 200, 0.01, Keys);
    // 182 px at 190 px/s; the threshold is strict.
    EXPECT_EQ(Frames, static_cast<int>(std::floor(182 / (190 * Dt))) + 1) << Keys;
    EXPECT_LT(Frames * Dt, 1.0);
    ASSERT_FALSE(G.Sounds().empty());
    EXPECT_EQ(G.Sounds().back(), "SetElevatorHum(false)");
    // Frames are numbered from 0, so this ties the last call to the very frame that entered the
    // room.
    EXPECT_EQ(G.Calls().back().Frame, G.FrameCount() - 1);
    EXPECT_NEAR(G.F.FAWalkPhase, 14 * Dt * Frames, 1e-9);
  }
}

TEST(Corridor, StandingBeyondTheThresholdEntersOnlyWithTheKey) {
  TGame G;
  G.StartGame();
  PlaceCar(G, 430, 320);  // as after closing the computer opened in a room
  // Position alone does not open a room, and 320 is too far from the centre for the idle agent to
  // be put on it.
  G.Frames(5, 0.05, "-");
  EXPECT_EQ(G.F.FState, gsCorridor);
  EXPECT_EQ(G.F.FAX, 320);
  G.Frame(0.05, "RIGHT");  // 329.5: still left of the threshold, no room that way
  EXPECT_EQ(G.F.FState, gsCorridor);
  G.Frame(0.05, "LEFT");
  EXPECT_EQ(G.F.FState, gsRoom);
  EXPECT_EQ(G.F.FCurrentRoom, 2);
}

TEST(Corridor, AStandingAgentWithin18OfTheCentreIsPutOnIt) {
  struct TCase {
    double X;
    double Rests;
  };
  // The limit of 18 is strict: 494.5 is 17.5 away and jumps to 512 in one frame, 494 is exactly 18
  // away and stays.
  const TCase Cases[] = {{494.5, 512}, {494, 494}, {529.9, 512}, {530, 530}, {600, 600}};
  for (const TCase& C : Cases) {
    TGame G;
    G.StartGame();
    PlaceCar(G, 610, C.X);
    G.Frame(0.05, "-");
    EXPECT_EQ(G.F.FAX, C.Rests) << C.X;
  }
}

TEST(Corridor, ATripBetweenNeighbouringStopsTakesAbout069Seconds) {
  TGame G;
  G.StartGame();
  const double Dt = StepOf(0.01);
  // Equality with 430 is reachable only because the stop catches the car: 70 steps of 2.6 px would
  // otherwise end at 432.
  const int Frames = G.FramesUntil([&] { return G.F.FCorridorElevY == 430; }, 200, 0.01, "DOWN");
  EXPECT_EQ(Frames, static_cast<int>(std::ceil(180 / (260 * Dt))));
  EXPECT_NEAR(Frames * Dt, 180.0 / 260, Dt);
}

}  // namespace
