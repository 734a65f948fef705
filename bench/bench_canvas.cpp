// The canvas against the floor it cannot beat and the peers a developer
// would otherwise reach for, on the busy frame (a full clear, one large box,
// thirty small boxes, ten ellipses, four hundred 2-pixel text strokes, sixty
// 1-pixel ribs). The frame is recorded once; the floor memsets the bytes its
// fills write, and Cairo and SDL2_gfx replay its operations. Then the parts
// of that frame on their own.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/uBenchMain.h"
#include "bench/uCairoPeer.h"
#include "bench/uFrameReplay.h"
#include "bench/uGfxPeer.h"
#include "tests/render/uBusyFrame.h"

namespace {

using namespace KvBench;

// The busy frame recorded once, its fill bytes, and our picture of it.
struct TBusy {
  TBitmap Ours;
  std::vector<TCanvasOp> Ops;
  std::vector<TByteRun> Runs;
  TBusy() {
    Ops = RecordFrame(Ours, [](TCanvas& AC) { KvTest::DrawBusyFrame(AC, 0); });
    Runs = FillRuns(Ops);
  }
};

const TBusy& Busy() {
  static const TBusy Frame;
  return Frame;
}

void Bytes(benchmark::State& AState, std::size_t ABytes) {
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(ABytes));
}

void BM_MemsetFrame(benchmark::State& AState) {
  std::vector<std::uint8_t> Frame(FrameBytes);
  for (auto _ : AState) {
    std::memset(Frame.data(), 0, Frame.size());
    benchmark::ClobberMemory();
  }
  Bytes(AState, FrameBytes);
}
BENCHMARK(BM_MemsetFrame);

// As many bytes as the busy frame's fills write, overdraw included: the
// floor.
void BM_MemsetFillBytes(benchmark::State& AState) {
  std::vector<std::uint8_t> Frame(FrameBytes);
  const std::size_t Total = TotalBytes(Busy().Runs);
  for (auto _ : AState) {
    MemsetBytes(Frame.data(), Total);
    benchmark::ClobberMemory();
  }
  Bytes(AState, Total);
}
BENCHMARK(BM_MemsetFillBytes);

// The same bytes in their places, a memset for each stretch.
void BM_MemsetFillStretches(benchmark::State& AState) {
  std::vector<std::uint8_t> Frame(FrameBytes);
  const std::vector<TByteRun>& Runs = Busy().Runs;
  for (auto _ : AState) {
    MemsetRuns(Frame.data(), Runs);
    benchmark::ClobberMemory();
  }
  AState.counters["stretches"] = static_cast<double>(Runs.size());
  Bytes(AState, TotalBytes(Runs));
}
BENCHMARK(BM_MemsetFillStretches);

void BM_BusyFrame(benchmark::State& AState) {
  TBitmap Bitmap(FrameW, FrameH);
  TCanvas& C = Bitmap.Canvas();
  // The text moves three pixels a second; the time wraps each second, so
  // it stays where it was recorded, within three pixels.
  double Time = 0;
  for (auto _ : AState) {
    KvTest::DrawBusyFrame(C, Time);
    Time = Frac(Time + 0.016);
    benchmark::ClobberMemory();
  }
  AState.counters["ops"] = static_cast<double>(Busy().Ops.size());
  Bytes(AState, TotalBytes(Busy().Runs));
}
BENCHMARK(BM_BusyFrame);

void BM_CairoPerCall(benchmark::State& AState) {
  TCairoPeer Peer(FrameW, FrameH);
  for (auto _ : AState) Peer.Draw(Busy().Ops, cwPerCall);
  AState.counters["px_differ"] = CountDifferences(Busy().Ours, Peer.Pixels(), Peer.Stride());
}
BENCHMARK(BM_CairoPerCall);

void BM_CairoBatched(benchmark::State& AState) {
  TCairoPeer Peer(FrameW, FrameH);
  for (auto _ : AState) Peer.Draw(Busy().Ops, cwBatched);
  AState.counters["px_differ"] = CountDifferences(Busy().Ours, Peer.Pixels(), Peer.Stride());
}
BENCHMARK(BM_CairoBatched);

void BM_CairoBoxes(benchmark::State& AState) {
  TCairoPeer Peer(FrameW, FrameH);
  for (auto _ : AState) Peer.Draw(Busy().Ops, cwBoxes);
  AState.counters["px_differ"] = CountDifferences(Busy().Ours, Peer.Pixels(), Peer.Stride());
}
BENCHMARK(BM_CairoBoxes);

void BM_PixmanBoxes(benchmark::State& AState) {
  TCairoPeer Peer(FrameW, FrameH);
  for (auto _ : AState) Peer.Draw(Busy().Ops, cwPixmanBoxes);
  AState.counters["px_differ"] = CountDifferences(Busy().Ours, Peer.Pixels(), Peer.Stride());
}
BENCHMARK(BM_PixmanBoxes);

void BM_Gfx(benchmark::State& AState) {
  TGfxPeer Peer(FrameW, FrameH);
  for (auto _ : AState) Peer.Draw(Busy().Ops);
  AState.counters["px_differ"] = CountDifferences(Busy().Ours, Peer.Pixels(), Peer.Stride());
}
BENCHMARK(BM_Gfx);

KV_BENCH_RATIO("busy frame / memset of its fill bytes", "BM_BusyFrame", "BM_MemsetFillBytes", 0,
               1.25);
KV_BENCH_RATIO("busy frame / its fill bytes memset in place", "BM_BusyFrame",
               "BM_MemsetFillStretches");
KV_BENCH_RATIO("busy frame / memset of the frame", "BM_BusyFrame", "BM_MemsetFrame");
KV_BENCH_RATIO("busy frame / Cairo, one call per operation", "BM_BusyFrame", "BM_CairoPerCall", 0,
               0.10);
KV_BENCH_RATIO("busy frame / Cairo, strokes batched", "BM_BusyFrame", "BM_CairoBatched", 0, 0.15);
KV_BENCH_RATIO("busy frame / Cairo, boxes and strokes along rows as rectangles", "BM_BusyFrame",
               "BM_CairoBoxes");
KV_BENCH_RATIO("busy frame / pixman boxes, Cairo for the rest", "BM_BusyFrame", "BM_PixmanBoxes");
KV_BENCH_RATIO("busy frame / SDL2_gfx", "BM_BusyFrame", "BM_Gfx", 0, 1.0);

// ------------------------------------------------------ the parts, alone

void BM_ClearBlack(benchmark::State& AState) {
  TBitmap Bitmap(FrameW, FrameH);
  TCanvas& C = Bitmap.Canvas();
  C.Brush.Color = 0x00000000;
  for (auto _ : AState) {
    C.FillRect(0, 0, FrameW, FrameH);
    benchmark::ClobberMemory();
  }
  Bytes(AState, FrameBytes);
}
BENCHMARK(BM_ClearBlack);

void BM_ClearColoured(benchmark::State& AState) {
  TBitmap Bitmap(FrameW, FrameH);
  TCanvas& C = Bitmap.Canvas();
  C.Brush.Color = 0x00301C14;  // bytes differ: the pattern copy, not memset
  for (auto _ : AState) {
    C.FillRect(0, 0, FrameW, FrameH);
    benchmark::ClobberMemory();
  }
  Bytes(AState, FrameBytes);
}
BENCHMARK(BM_ClearColoured);

KV_BENCH_RATIO("coloured clear / memset of the frame", "BM_ClearColoured", "BM_MemsetFrame");

void BM_TextStrokes400(benchmark::State& AState) {
  TBitmap Bitmap(FrameW, FrameH);
  TCanvas& C = Bitmap.Canvas();
  const double Sizes[] = {8, 10, 12, 14, 9};
  for (auto _ : AState) {
    for (int I = 0; I < 5; ++I) {
      DrawVectorText(C, KvTest::BusyTexts[I], 0x0080FFC0, 60, 20 + I * 30.5, Sizes[I]);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TextStrokes400);

void BM_SmallBoxes30(benchmark::State& AState) {
  TBitmap Bitmap(FrameW, FrameH);
  TCanvas& C = Bitmap.Canvas();
  for (auto _ : AState) {
    for (int I = 0; I < 30; ++I) {
      const double X = 60 + (I % 10) * 92, Y = 120 + (I / 10) * 170;
      DrawBevelBox(C, 0x00A5734B, 0x00F5C391, X, Y, X + 48, Y + 32, 0x00553723);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SmallBoxes30);

void BM_Ellipses10(benchmark::State& AState) {
  TBitmap Bitmap(FrameW, FrameH);
  TCanvas& C = Bitmap.Canvas();
  C.Pen.Width = 2;
  for (auto _ : AState) {
    for (int I = 0; I < 10; ++I) {
      const int X = 80 + I * 90;
      C.Ellipse(X - 14, 570, X + 14, 598);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Ellipses10);

void BM_Ribs60(benchmark::State& AState) {
  TBitmap Bitmap(FrameW, FrameH);
  TCanvas& C = Bitmap.Canvas();
  C.Pen.Width = 1;
  for (auto _ : AState) {
    for (int I = 0; I < 60; ++I) {
      C.MoveTo(72 + 16 * I, 702);
      C.LineTo(72 + 16 * I, 710);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Ribs60);

}  // namespace

KV_BENCH_MAIN();
