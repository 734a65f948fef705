// The canvas against the floor it cannot beat: a busy room frame (a full
// clear, one large box, thirty small boxes, ten ellipses, four hundred
// 2-pixel text strokes, sixty 1-pixel ribs) next to a memset of the
// frame's bytes and a memset of every byte its fills write, plus the parts
// of that frame on their own. The busy frame also counts allocations per
// frame, which must stay 0.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "tests/render/uBusyFrame.h"
#include "tests/uCountingNew.h"

namespace {

constexpr int FrameW = 1024, FrameH = 768;

void BM_MemsetFrame(benchmark::State& AState) {
  std::vector<std::uint8_t> Bytes(3 * FrameW * FrameH);
  for (auto _ : AState) {
    std::memset(Bytes.data(), 0, Bytes.size());
    benchmark::ClobberMemory();
  }
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(Bytes.size()));
}
BENCHMARK(BM_MemsetFrame);

// The same bytes as the busy frame's fills write, overdraw included: the
// frame, the large box, the small boxes and the platforms, each a memset.
void BM_MemsetTouched(benchmark::State& AState) {
  std::vector<std::uint8_t> Bytes(3 * FrameW * FrameH);
  std::uint8_t* P = Bytes.data();
  auto Box = [&](int AX1, int AY1, int AX2, int AY2) {
    for (int Y = AY1; Y < AY2; ++Y) std::memset(P + 3 * (Y * FrameW + AX1), 0x30, 3 * (AX2 - AX1));
  };
  for (auto _ : AState) {
    std::memset(P, 0, Bytes.size());
    Box(40, 80, 984, 720);
    for (int I = 0; I < 30; ++I) {
      const int X = 60 + (I % 10) * 92, Y = 120 + (I / 10) * 170;
      Box(X, Y, X + 48, Y + 32);
    }
    for (int I = 0; I < 4; ++I) Box(60 + I * 240, 700 - I * 60, 310 + I * 240, 712 - I * 60);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetTouched);

void BM_BusyFrame(benchmark::State& AState) {
  TBitmap Bitmap(FrameW, FrameH);
  TCanvas& C = Bitmap.Canvas();
  double Time = 0;
  const long Before = KvTest::GAllocations.load();
  for (auto _ : AState) {
    KvTest::DrawBusyFrame(C, Time);
    Time += 0.016;
    benchmark::ClobberMemory();
  }
  AState.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(KvTest::GAllocations.load() - Before) / AState.iterations());
  AState.SetBytesProcessed(AState.iterations() * 3LL * FrameW * FrameH);
}
BENCHMARK(BM_BusyFrame);

void BM_ClearOnly(benchmark::State& AState) {
  TBitmap Bitmap(FrameW, FrameH);
  TCanvas& C = Bitmap.Canvas();
  C.Brush.Color = 0x00000000;
  for (auto _ : AState) {
    C.FillRect(0, 0, FrameW, FrameH);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearOnly);

void BM_ClearColoured(benchmark::State& AState) {
  TBitmap Bitmap(FrameW, FrameH);
  TCanvas& C = Bitmap.Canvas();
  C.Brush.Color = 0x00301C14;  // bytes differ: the pattern copy, not memset
  for (auto _ : AState) {
    C.FillRect(0, 0, FrameW, FrameH);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearColoured);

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

BENCHMARK_MAIN();
