// PresentFrame at four client sizes: the black bars and the stretch of the
// 1024 by 768 frame by whole pixels, written into the window's memory (here
// a surface in memory laid out as the SDL window's), new every frame or
// kept from the frame before, against a memset of that memory, four bytes
// a pixel. Then the whole frame as the program runs it, headless:
// keys, rules, drawing and presentation into the window's buffer at
// 1024 by 768, the scripted host's sleep returning at once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/Unit1.h"
#include "bench/uBenchMain.h"
#include "platform/scripted/uScriptedWindows.h"
#include "platform/uVirtualKeys.h"

namespace {

// A window that lends its memory as the SDL window's usual surface is laid
// out (four bytes a pixel, blue, green, red, 0) and whose transfer to the
// screen costs nothing: PresentFrame's own work alone. With FNew, its
// memory counts as made anew at every lending.
class TSurfaceWindow : public TScriptedMainWindow {
 public:
  bool LockPixels(int AWidth, int AHeight, TWindowPixels& APixels) override {
    if (FNew) FLendings.Spoil();
    return TScriptedMainWindow::LockPixels(AWidth, AHeight, APixels);
  }
  bool BitBltRows(int, int, int, int) override {
    ++FTransfers;
    return true;
  }
  bool FNew = false;
};

struct TSurfaceApplication : TScriptedApplication {
  std::unique_ptr<TMainWindow> CreateMainWindow() override {
    auto Window = std::make_unique<TSurfaceWindow>();
    FMainWindow = Window.get();
    return Window;
  }
};

// The program's main form on that window, in a room, walking.
struct TProgram {
  TSurfaceApplication App;
  TForm1* Form = App.CreateForm<TForm1>();
  TSurfaceWindow& Window = static_cast<TSurfaceWindow&>(*App.FMainWindow);
  TProgram() {
    Hold({VK_RETURN}, 1);
    Hold({VK_LEFT}, 60);  // out of the shaft into the control center
  }
  void Hold(std::initializer_list<int> AKeys, int AFrames) {
    App.FHost.ReleaseAllKeys();
    for (int Key : AKeys) App.FHost.SetKey(Key, true);
    for (int I = 0; I < AFrames; ++I) Frame();
  }
  void Frame() {
    App.FHost.Advance(166'667);  // a 60th of a second
    bool Done = true;
    App.OnIdle(Done);
  }
};

// The window's memory: four bytes a pixel.
void ClientBytes(benchmark::State& AState) {
  AState.SetBytesProcessed(AState.iterations() * 4 * AState.range(0) * AState.range(1));
}

// Into memory made anew every frame: the whole pass, bars and all.
void BM_Present(benchmark::State& AState) {
  TProgram P;
  P.Window.FNew = true;
  P.Window.UserResize(static_cast<int>(AState.range(0)), static_cast<int>(AState.range(1)));
  for (auto _ : AState) {
    P.Form->FormPaint();  // shows the last frame again: PresentFrame alone
    benchmark::ClobberMemory();
  }
  ClientBytes(AState);
}

// Into memory the window kept: two frames of the walk one after the other,
// shown in turn, so each time the rows that differ between them go again.
void BM_PresentKept(benchmark::State& AState) {
  TProgram P;
  P.Window.UserResize(static_cast<int>(AState.range(0)), static_cast<int>(AState.range(1)));
  auto Other = std::make_unique<TBitmap>(BackBufferWidth, BackBufferHeight);
  std::memcpy(Other->Bits(), P.Form->FBackBuffer->Bits(),
              static_cast<std::size_t>(Other->Stride()) * BackBufferHeight);
  P.Frame();
  int Rows = 0;
  for (int Y = 0; Y < BackBufferHeight; ++Y) {
    Rows += std::memcmp(Other->ScanLine(Y), P.Form->FBackBuffer->ScanLine(Y),
                        static_cast<std::size_t>(Other->Stride())) != 0;
  }
  for (auto _ : AState) {
    std::swap(P.Form->FBackBuffer, Other);
    P.Form->FormPaint();
    benchmark::ClobberMemory();
  }
  ClientBytes(AState);
  AState.counters["rows_changed"] = Rows;
}

// Into memory the window kept, the same frame again: the comparisons alone.
void BM_PresentUnchanged(benchmark::State& AState) {
  TProgram P;
  P.Window.UserResize(static_cast<int>(AState.range(0)), static_cast<int>(AState.range(1)));
  for (auto _ : AState) {
    P.Form->FormPaint();
    benchmark::ClobberMemory();
  }
  ClientBytes(AState);
}

void BM_MemsetClient(benchmark::State& AState) {
  std::vector<std::uint8_t> Client(4 * AState.range(0) * AState.range(1));
  for (auto _ : AState) {
    std::memset(Client.data(), 0, Client.size());
    benchmark::ClobberMemory();
  }
  ClientBytes(AState);
}

void Sizes(benchmark::internal::Benchmark* ABenchmark) {
  ABenchmark->Args({1024, 768})->Args({1920, 1080})->Args({2560, 1440})->Args({3840, 2160});
}
BENCHMARK(BM_Present)->Apply(Sizes);
BENCHMARK(BM_PresentKept)->Apply(Sizes);
BENCHMARK(BM_PresentUnchanged)->Args({1920, 1080});
BENCHMARK(BM_MemsetClient)->Apply(Sizes);

KV_BENCH_RATIO("present 1024x768 / memset of the client buffer", "BM_Present/1024/768",
               "BM_MemsetClient/1024/768");
KV_BENCH_RATIO("present 1920x1080 / memset of the client buffer", "BM_Present/1920/1080",
               "BM_MemsetClient/1920/1080", 0, 3.5);
KV_BENCH_RATIO("present 2560x1440 / memset of the client buffer", "BM_Present/2560/1440",
               "BM_MemsetClient/2560/1440", 0, 3.0);
KV_BENCH_RATIO("present 3840x2160 / memset of the client buffer", "BM_Present/3840/2160",
               "BM_MemsetClient/3840/2160", 0, 3.0);
KV_BENCH_RATIO("present into kept memory 1920x1080, a walk / memset of the client buffer",
               "BM_PresentKept/1920/1080", "BM_MemsetClient/1920/1080");
KV_BENCH_RATIO("present into kept memory 3840x2160, a walk / memset of the client buffer",
               "BM_PresentKept/3840/2160", "BM_MemsetClient/3840/2160");
KV_BENCH_RATIO("present into kept memory 1920x1080 / present into new memory",
               "BM_PresentKept/1920/1080", "BM_Present/1920/1080");

// The room with the agent walking to and fro, its robots about; each
// frame presented into the window's buffer.
void BM_WholeFrameRoom(benchmark::State& AState) {
  TProgram P;
  TForm1& F = *P.Form;
  P.Hold({VK_LEFT}, 1);
  for (auto _ : AState) {
    P.Frame();
    if (F.FAX < 600) P.Hold({VK_RIGHT}, 0);
    if (F.FAX > 880) P.Hold({VK_LEFT}, 0);
    if (F.FADying || F.FState != gsRoom) F.EnterRoom(0);
    F.FTimeLeftSeconds = MissionSeconds;
  }
  AState.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(AState.iterations()), benchmark::Counter::kIsRate);
  AState.counters["transfers"] = static_cast<double>(P.Window.FTransfers);
}
BENCHMARK(BM_WholeFrameRoom);

KV_BENCH_RATIO("whole room frame / 200 us (5000 frames a second)", "BM_WholeFrameRoom", nullptr,
               200e3, 1.0);

}  // namespace

KV_BENCH_MAIN();
