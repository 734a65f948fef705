// The presentation's stretch against the floor it is measured by: a memset
// of the whole client buffer. Also the whole PresentFrame work short of the
// transfer (the black fill and the stretch) at common window sizes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/Unit1.h"
#include "bench/uBenchMain.h"
#include "raster/uCanvas.h"

namespace {

// A frame with detail in every row, so no row copy is free by accident.
void FillFrame(TBitmap& AFrame) {
  for (int Y = 0; Y < AFrame.Height(); ++Y) {
    for (int X = 0; X < AFrame.Width(); ++X) {
      AFrame.Canvas().SetPixel(X, Y, static_cast<TColor>(X * 2654435761u ^ Y * 40503u));
    }
  }
}

void BM_MemsetClient(benchmark::State& AState) {
  TBitmap Client(static_cast<int>(AState.range(0)), static_cast<int>(AState.range(1)));
  const std::size_t Bytes = static_cast<std::size_t>(Client.Stride()) * Client.Height();
  for (auto _ : AState) {
    std::memset(Client.Bits(), 0, Bytes);
    benchmark::ClobberMemory();
  }
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations() * Bytes));
}

void BM_StretchDraw(benchmark::State& AState) {
  TBitmap Frame(BackBufferWidth, BackBufferHeight);
  FillFrame(Frame);
  const int W = static_cast<int>(AState.range(0)), H = static_cast<int>(AState.range(1));
  TBitmap Client(W, H);
  const TRect Dest = FrameDestRect(W, H);
  for (auto _ : AState) {
    Client.Canvas().StretchDraw(Dest, Frame);
    benchmark::ClobberMemory();
  }
}

// Black fill and stretch, as PresentFrame does them each frame.
void BM_FillAndStretch(benchmark::State& AState) {
  TBitmap Frame(BackBufferWidth, BackBufferHeight);
  FillFrame(Frame);
  const int W = static_cast<int>(AState.range(0)), H = static_cast<int>(AState.range(1));
  TBitmap Client(W, H);
  const TRect Dest = FrameDestRect(W, H);
  for (auto _ : AState) {
    Client.Canvas().Brush.Color = 0;
    Client.Canvas().FillRect(0, 0, W, H);
    Client.Canvas().StretchDraw(Dest, Frame);
    benchmark::ClobberMemory();
  }
}

#define KV_SIZES Args({1024, 768})->Args({1280, 1024})->Args({1920, 1080})->Args({2560, 1440})
BENCHMARK(BM_MemsetClient)->KV_SIZES;
BENCHMARK(BM_StretchDraw)->KV_SIZES;
BENCHMARK(BM_FillAndStretch)->KV_SIZES;

KV_BENCH_RATIO("stretch 1920x1080 / memset of the client buffer", "BM_StretchDraw/1920/1080",
               "BM_MemsetClient/1920/1080");

}  // namespace

KV_BENCH_MAIN();
