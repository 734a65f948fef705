// The rules of one frame, UpdateGame alone: the corridor with the car
// moving, and a room with the agent walking and both its robots about.
// Counters show the frames are what the names say: the share of frames the
// car moved, and the deaths in the room (none). The whole frame is in
// kvbench_present.
#include <benchmark/benchmark.h>

#include "app/Unit1.h"
#include "bench/uBenchMain.h"
#include "platform/scripted/uScriptedHost.h"
#include "platform/uVirtualKeys.h"
#include "world/uLevelData.h"

namespace {

constexpr double FrameStep = 1.0 / 60;

// The rules with no engine behind them: their triggers go to the silent
// sink.
struct TRules {
  TKVSession Session;
  TRules() { Session.StartNewGame(); }
};

// The car rides down to the bottom stop and up to the top one, over and
// over; it passes the middle stop both ways.
void BM_UpdateCorridorCarMoving(benchmark::State& AState) {
  TRules Rules;
  TKVSession& S = Rules.Session;
  S.FKeyDown = true;
  long Moved = 0;
  for (auto _ : AState) {
    const double Before = S.FCorridorElevY;
    S.UpdateGame(FrameStep);
    Moved += S.FCorridorElevY != Before;
    if (S.FCorridorElevY >= LiftStops[2]) {
      S.FKeyDown = false;
      S.FKeyUp = true;
    } else if (S.FCorridorElevY <= LiftStops[0]) {
      S.FKeyUp = false;
      S.FKeyDown = true;
    }
    S.FTimeLeftSeconds = MissionSeconds;
    benchmark::DoNotOptimize(S.FCorridorElevY);
  }
  AState.counters["moving_share"] = static_cast<double>(Moved) / AState.iterations();
}
BENCHMARK(BM_UpdateCorridorCarMoving);

// The control center: the agent walks to and fro on the upper right
// platform, the patroller goes up and down the upper left one, the gunner
// the floor, neither in reach of the agent.
void BM_UpdateRoomWalkingRobots(benchmark::State& AState) {
  TRules Rules;
  TKVSession& S = Rules.Session;
  S.EnterRoom(0);
  S.FAOnGround = true;
  S.FKeyLeft = true;
  long Deaths = 0;
  for (auto _ : AState) {
    S.UpdateGame(FrameStep);
    if (S.FAX < 600) {
      S.FKeyLeft = false;
      S.FKeyRight = true;
    } else if (S.FAX > 880) {
      S.FKeyRight = false;
      S.FKeyLeft = true;
    }
    if (S.FADying || S.FState != gsRoom) {
      ++Deaths;
      S.EnterRoom(0);
    }
    S.FTimeLeftSeconds = MissionSeconds;
    benchmark::DoNotOptimize(S.FAX);
  }
  int Robots = 0;
  for (const TRobot& R : S.FRooms[0].Robots) Robots += R.Active && R.State != rsSwitchedOff;
  AState.counters["robots_active"] = Robots;
  AState.counters["deaths"] = static_cast<double>(Deaths);
}
BENCHMARK(BM_UpdateRoomWalkingRobots);

}  // namespace

KV_BENCH_MAIN();
