// RenderFrame for each game state, and for the busiest room there is: every
// robot of the room firing, a search bar, the banner, the robots-offline
// line and the agent somersaulting. That frame is recorded once and set
// against its floor (a memset of the bytes its fills write, overdraw
// included, and of the whole frame) and its peers (Cairo one call per
// operation and strokes batched, SDL2_gfx), as the busy frame is in
// kvbench_canvas.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <vector>

#include "app/Unit1.h"
#include "bench/uBenchMain.h"
#include "bench/uCairoPeer.h"
#include "bench/uFrameReplay.h"
#include "bench/uGfxPeer.h"
#include "platform/scripted/uScriptedHost.h"
#include "platform/uVirtualKeys.h"

namespace {

using namespace KvBench;

// A run over the scripted host, reached by keys where that is quick and by
// fields where keys would take long.
struct TGame {
  TScriptedHost Host;
  TForm1 Form{Host};
  TGame() { Form.FormCreate(); }
  void Hold(std::initializer_list<int> AKeys, int AFrames) {
    Host.ReleaseAllKeys();
    for (int Key : AKeys) Host.SetKey(Key, true);
    for (int I = 0; I < AFrames; ++I) {
      Host.Advance(166'667);  // a 60th of a second
      bool Done = false;
      Form.AppIdle(Done);
    }
  }
  void NewGame() {
    Hold({VK_RETURN}, 1);
    Hold({}, 1);
  }
};

void Title(TGame& AGame) { AGame.Hold({}, 30); }  // the prompt showing

void Corridor(TGame& AGame) {
  AGame.NewGame();
  AGame.Hold({VK_DOWN}, 20);  // the car between the stops, the banner still up
}

void Room(TGame& AGame) {
  AGame.NewGame();
  AGame.Hold({VK_LEFT}, 60);  // into the control center, walking
}

void Computer(TGame& AGame) {
  AGame.NewGame();
  for (const int I : {0, 2, 5, 6, 7, 9, 11}) AGame.Form.FPieces[I].Found = true;
  AGame.Hold({VK_TAB}, 1);
  AGame.Hold({}, 1);
}

void Win(TGame& AGame) {
  AGame.NewGame();
  AGame.Form.FState = gsWin;
  AGame.Hold({}, 30);
}

void GameOver(TGame& AGame) {
  AGame.NewGame();
  AGame.Form.FTimeLeftSeconds = 0.01;
  AGame.Hold({}, 30);
}

// Everything a room frame can show at once, in room ARoom.
void Busiest(TGame& AGame, int ARoom) {
  AGame.NewGame();
  TForm1& F = AGame.Form;
  F.EnterRoom(ARoom);
  F.ShowBanner("INTRUDER ALERT! THE ROBOTS ARE WAITING...", 3.2);
  F.FSnoozeTimer = 7.5;
  F.FAJumping = true;
  F.FAOnGround = false;
  F.FAJumpAngle = 2.0;
  TRoomData& R = F.FRooms[ARoom];
  for (TRobot& Bot : R.Robots) {
    if (!Bot.Active) continue;
    Bot.State = rsFiring;
    Bot.Firing = true;
    Bot.BeamLength = 175;
  }
  for (TFurniture& Item : R.Furniture) {
    if (Item.Active && !Item.Searched) {
      Item.SearchProgress = 0.55;
      break;
    }
  }
}

// The operations of one RenderFrame; it begins with a clear of the whole
// frame, so they replay the same from any picture.
std::vector<TCanvasOp> Record(TForm1& AForm) {
  TOpList List;
  TCanvas& C = AForm.FBackBuffer->Canvas();
  C.SetRecorder(&List);
  AForm.RenderFrame();
  C.SetRecorder(nullptr);
  return std::move(List.Ops);
}

// The room whose busiest frame has the most operations.
int BusiestRoom() {
  int Best = 0;
  std::size_t Most = 0;
  for (int Room = 0; Room < RoomCount; ++Room) {
    TGame Game;
    Busiest(Game, Room);
    const std::size_t Ops = Record(Game.Form).size();
    if (Ops > Most) {
      Most = Ops;
      Best = Room;
    }
  }
  return Best;
}

// The busiest frame recorded once, its fill bytes, and our picture of it.
struct TBusiest {
  int Room = BusiestRoom();
  TBitmap Ours;
  std::vector<TCanvasOp> Ops;
  std::vector<TByteRun> Runs;
  TBusiest() {
    TGame Game;
    Busiest(Game, Room);
    Ops = Record(Game.Form);
    Ours.SetSize(FrameW, FrameH);
    std::memcpy(Ours.Bits(), Game.Form.FBackBuffer->Bits(), FrameBytes);
    Runs = FillRuns(Ops);
  }
};

const TBusiest& Frame() {
  static const TBusiest Busiest;
  return Busiest;
}

void Counters(benchmark::State& AState, const std::vector<TCanvasOp>& AOps, std::size_t ABytes) {
  AState.counters["ops"] = static_cast<double>(AOps.size());
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(ABytes));
}

template <auto AReach>
void BM_RenderFrame(benchmark::State& AState) {
  TGame Game;
  AReach(Game);
  const std::vector<TCanvasOp> Ops = Record(Game.Form);
  for (auto _ : AState) {
    Game.Form.RenderFrame();
    benchmark::ClobberMemory();
  }
  Counters(AState, Ops, TotalBytes(FillRuns(Ops)));
}
BENCHMARK(BM_RenderFrame<Title>)->Name("BM_RenderFrame/title");
BENCHMARK(BM_RenderFrame<Corridor>)->Name("BM_RenderFrame/corridor");
BENCHMARK(BM_RenderFrame<Room>)->Name("BM_RenderFrame/room");
BENCHMARK(BM_RenderFrame<Computer>)->Name("BM_RenderFrame/computer");
BENCHMARK(BM_RenderFrame<Win>)->Name("BM_RenderFrame/win");
BENCHMARK(BM_RenderFrame<GameOver>)->Name("BM_RenderFrame/game_over");

void BM_RenderBusiestRoom(benchmark::State& AState) {
  TGame Game;
  Busiest(Game, Frame().Room);
  for (auto _ : AState) {
    Game.Form.RenderFrame();
    benchmark::ClobberMemory();
  }
  Counters(AState, Frame().Ops, TotalBytes(Frame().Runs));
  AState.counters["room"] = Frame().Room;
}
BENCHMARK(BM_RenderBusiestRoom);

void BM_MemsetFrame(benchmark::State& AState) {
  std::vector<std::uint8_t> Bytes(FrameBytes);
  for (auto _ : AState) {
    std::memset(Bytes.data(), 0, Bytes.size());
    benchmark::ClobberMemory();
  }
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(FrameBytes));
}
BENCHMARK(BM_MemsetFrame);

void BM_MemsetFillBytes(benchmark::State& AState) {
  std::vector<std::uint8_t> Bytes(FrameBytes);
  const std::size_t Total = TotalBytes(Frame().Runs);
  for (auto _ : AState) {
    MemsetBytes(Bytes.data(), Total);
    benchmark::ClobberMemory();
  }
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(Total));
}
BENCHMARK(BM_MemsetFillBytes);

void BM_MemsetFillStretches(benchmark::State& AState) {
  std::vector<std::uint8_t> Bytes(FrameBytes);
  for (auto _ : AState) {
    MemsetRuns(Bytes.data(), Frame().Runs);
    benchmark::ClobberMemory();
  }
  AState.counters["stretches"] = static_cast<double>(Frame().Runs.size());
}
BENCHMARK(BM_MemsetFillStretches);

void BM_CairoPerCall(benchmark::State& AState) {
  TCairoPeer Peer(FrameW, FrameH);
  for (auto _ : AState) Peer.Draw(Frame().Ops, cwPerCall);
  AState.counters["px_differ"] = CountDifferences(Frame().Ours, Peer.Pixels(), Peer.Stride());
}
BENCHMARK(BM_CairoPerCall);

void BM_CairoBatched(benchmark::State& AState) {
  TCairoPeer Peer(FrameW, FrameH);
  for (auto _ : AState) Peer.Draw(Frame().Ops, cwBatched);
  AState.counters["px_differ"] = CountDifferences(Frame().Ours, Peer.Pixels(), Peer.Stride());
}
BENCHMARK(BM_CairoBatched);

void BM_CairoBoxes(benchmark::State& AState) {
  TCairoPeer Peer(FrameW, FrameH);
  for (auto _ : AState) Peer.Draw(Frame().Ops, cwBoxes);
  AState.counters["px_differ"] = CountDifferences(Frame().Ours, Peer.Pixels(), Peer.Stride());
}
BENCHMARK(BM_CairoBoxes);

void BM_PixmanBoxes(benchmark::State& AState) {
  TCairoPeer Peer(FrameW, FrameH);
  for (auto _ : AState) Peer.Draw(Frame().Ops, cwPixmanBoxes);
  AState.counters["px_differ"] = CountDifferences(Frame().Ours, Peer.Pixels(), Peer.Stride());
}
BENCHMARK(BM_PixmanBoxes);

void BM_Gfx(benchmark::State& AState) {
  TGfxPeer Peer(FrameW, FrameH);
  for (auto _ : AState) Peer.Draw(Frame().Ops);
  AState.counters["px_differ"] = CountDifferences(Frame().Ours, Peer.Pixels(), Peer.Stride());
}
BENCHMARK(BM_Gfx);

KV_BENCH_RATIO("busiest room frame / memset of its fill bytes", "BM_RenderBusiestRoom",
               "BM_MemsetFillBytes", 0, 2.0);
KV_BENCH_RATIO("busiest room frame / its fill bytes memset in place", "BM_RenderBusiestRoom",
               "BM_MemsetFillStretches");
KV_BENCH_RATIO("busiest room frame / memset of the frame", "BM_RenderBusiestRoom",
               "BM_MemsetFrame");
KV_BENCH_RATIO("busiest room frame / Cairo, one call per operation", "BM_RenderBusiestRoom",
               "BM_CairoPerCall", 0, 0.10);
KV_BENCH_RATIO("busiest room frame / Cairo, strokes batched", "BM_RenderBusiestRoom",
               "BM_CairoBatched", 0, 0.15);
KV_BENCH_RATIO("busiest room frame / Cairo, boxes and strokes along rows as rectangles",
               "BM_RenderBusiestRoom", "BM_CairoBoxes", 0, 0.10);
KV_BENCH_RATIO("busiest room frame / pixman boxes, Cairo for the rest", "BM_RenderBusiestRoom",
               "BM_PixmanBoxes", 0, 0.15);
KV_BENCH_RATIO("busiest room frame / SDL2_gfx", "BM_RenderBusiestRoom", "BM_Gfx", 0, 1.0);

}  // namespace

KV_BENCH_MAIN();
