// The cost of one whole frame, the rules and the drawing of it into the back
// buffer: the corridor with the car moving, and a room with the agent
// walking and its robots patrolling.
#include <benchmark/benchmark.h>

#include "app/Unit1.h"
#include "bench/uBenchMain.h"
#include "platform/scripted/uScriptedHost.h"
#include "platform/uVirtualKeys.h"

namespace {

struct TGame {
  TScriptedHost Host;
  TForm1 Form{Host};
  TGame() {
    Form.FormCreate();
    Hold({VK_RETURN}, 1);
    Hold({}, 1);
  }
  void Hold(std::initializer_list<int> AKeys, int AFrames) {
    Host.ReleaseAllKeys();
    for (int Key : AKeys) Host.SetKey(Key, true);
    for (int i = 0; i < AFrames; ++i) Frame();
  }
  void Frame() {
    Host.Advance(166'667);  // about 60 frames a second
    bool Done = false;
    Form.AppIdle(Done);
  }
};

void BM_CorridorFrame(benchmark::State& AState) {
  TGame Game;
  Game.Hold({VK_DOWN}, 0);
  for (auto _ : AState) {
    Game.Frame();
    // Keep the clock from running out over long runs.
    Game.Form.FTimeLeftSeconds = 21600;
  }
}
BENCHMARK(BM_CorridorFrame);

void BM_RoomFrame(benchmark::State& AState) {
  TGame Game;
  Game.Hold({VK_LEFT}, 60);  // into room 0, walking
  for (auto _ : AState) {
    Game.Frame();
    Game.Form.FTimeLeftSeconds = 21600;
    if (Game.Form.FState != gsRoom) Game.Form.EnterRoom(0);
  }
}
BENCHMARK(BM_RoomFrame);

}  // namespace

KV_BENCH_MAIN();
