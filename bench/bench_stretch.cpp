// The presentation's one pass (black bars and the frame stretched by whole
// pixels into the window's four-byte memory) on each way the processor can
// run it, against the floor it is measured by: a memset of that memory.
// Also the canvas's own StretchDraw into a 24-bit bitmap, for the pictures
// that stay inside the game.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/Unit1.h"
#include "bench/uBenchMain.h"
#include "raster/uCanvas.h"
#include "raster/uScreenBitmap.h"

namespace {

// A frame with detail in every row, so no row is free by accident.
void FillFrame(TBitmap& AFrame) {
  for (int Y = 0; Y < AFrame.Height(); ++Y) {
    for (int X = 0; X < AFrame.Width(); ++X) {
      AFrame.Canvas().SetPixel(X, Y, static_cast<TColor>(X * 2654435761u ^ Y * 40503u));
    }
  }
}

void BM_MemsetClient(benchmark::State& AState) {
  std::vector<std::uint8_t> Client(4 * AState.range(0) * AState.range(1));
  for (auto _ : AState) {
    std::memset(Client.data(), 0, Client.size());
    benchmark::ClobberMemory();
  }
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations() * Client.size()));
}

template <TPixelPath APath>
void BM_Compose(benchmark::State& AState) {
  if (!PixelPathAvailable(APath)) {
    AState.SkipWithError("not on this processor");
    return;
  }
  TBitmap Frame(BackBufferWidth, BackBufferHeight);
  FillFrame(Frame);
  const int W = static_cast<int>(AState.range(0)), H = static_cast<int>(AState.range(1));
  std::vector<std::uint8_t> Client(4 * static_cast<std::size_t>(W) * H);
  TScreenBitmap Screen;
  Screen.Attach({Client.data(), 4 * static_cast<std::ptrdiff_t>(W), W, H, plBgr0});
  Screen.ForcePath(APath);
  const TRect Dest = FrameDestRect(W, H);
  for (auto _ : AState) {
    Screen.Compose(Dest, Frame);
    benchmark::ClobberMemory();
  }
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations() * Client.size()));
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

#define KV_SIZES Args({1024, 768})->Args({1920, 1080})->Args({2560, 1440})->Args({3840, 2160})
BENCHMARK(BM_MemsetClient)->KV_SIZES;
BENCHMARK(BM_Compose<ppScalar>)->Name("BM_Compose/scalar")->KV_SIZES;
BENCHMARK(BM_Compose<ppSsse3>)->Name("BM_Compose/ssse3")->KV_SIZES;
BENCHMARK(BM_Compose<ppAvx2>)->Name("BM_Compose/avx2")->KV_SIZES;
BENCHMARK(BM_StretchDraw)->KV_SIZES;

KV_BENCH_RATIO("one pass 1920x1080, plain / memset of the client buffer",
               "BM_Compose/scalar/1920/1080", "BM_MemsetClient/1920/1080");
KV_BENCH_RATIO("one pass 1920x1080, SSSE3 / memset of the client buffer",
               "BM_Compose/ssse3/1920/1080", "BM_MemsetClient/1920/1080");
KV_BENCH_RATIO("one pass 1920x1080, AVX2 / memset of the client buffer",
               "BM_Compose/avx2/1920/1080", "BM_MemsetClient/1920/1080");
KV_BENCH_RATIO("one pass 3840x2160, AVX2 / memset of the client buffer",
               "BM_Compose/avx2/3840/2160", "BM_MemsetClient/3840/2160");

}  // namespace

KV_BENCH_MAIN();
