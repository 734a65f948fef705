// From a trigger to its sound, through the real path: the engine on the
// SDL device, with SDL's disk driver playing at its own pace (one block
// each 23 ms, into /dev/null). A thin device in between notes each block
// the engine writes and each one that comes back. The beep's block plays
// from the moment SDL takes it, which is when SDL hands back the block
// written just before it; the time is from the trigger to then.
// The counter "queued" is how many samples of the stream SDL took from the
// trigger until then: the three blocks queued behind the one it held.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "bench/uBenchMain.h"
#include "platform/sdl/uSdlWaveOut.h"
#include "sound/uSoundEngine.h"

using namespace KvWave;

namespace {

using TClock = std::chrono::steady_clock;

class TTimedWaveOut : public TWaveOut {
 public:
  explicit TTimedWaveOut(TSdlWaveOut& ADevice) : FDevice(ADevice) {}

  MMRESULT waveOutOpen(LPHWAVEOUT AWaveOut, UINT ADeviceId, LPCWAVEFORMATEX AFormat,
                       DWORD_PTR ACallback, DWORD_PTR AInstance, DWORD AOpenFlags) override {
    FCallback = reinterpret_cast<LPWAVECALLBACK>(ACallback);
    FInstance = AInstance;
    return FDevice.waveOutOpen(AWaveOut, ADeviceId, AFormat,
                               reinterpret_cast<DWORD_PTR>(&TTimedWaveOut::Passed),
                               reinterpret_cast<DWORD_PTR>(this), AOpenFlags);
  }
  MMRESULT waveOutPrepareHeader(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) override {
    return FDevice.waveOutPrepareHeader(AWaveOut, AHeader, ASize);
  }
  MMRESULT waveOutWrite(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) override {
    const auto* Samples = reinterpret_cast<const std::int16_t*>(AHeader->lpData);
    const bool Sound = std::any_of(Samples, Samples + AHeader->dwBufferLength / 2,
                                   [](std::int16_t S) { return S != 0; });
    {
      std::lock_guard Lock(FLock);
      FWrites.push_back({AHeader, Sound});
    }
    return FDevice.waveOutWrite(AWaveOut, AHeader, ASize);
  }
  MMRESULT waveOutReset(HWAVEOUT AWaveOut) override { return FDevice.waveOutReset(AWaveOut); }
  MMRESULT waveOutUnprepareHeader(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) override {
    return FDevice.waveOutUnprepareHeader(AWaveOut, AHeader, ASize);
  }
  MMRESULT waveOutClose(HWAVEOUT AWaveOut) override { return FDevice.waveOutClose(AWaveOut); }
  MMRESULT waveOutPause(HWAVEOUT AWaveOut) override { return FDevice.waveOutPause(AWaveOut); }
  MMRESULT waveOutRestart(HWAVEOUT AWaveOut) override { return FDevice.waveOutRestart(AWaveOut); }
  MMRESULT waveOutSetVolume(HWAVEOUT AWaveOut, DWORD AVolume) override {
    return FDevice.waveOutSetVolume(AWaveOut, AVolume);
  }

  struct TWrite {
    const WAVEHDR* FHeader;
    bool FSound;
  };
  struct TReturn {
    const WAVEHDR* FHeader;
    TClock::time_point FAt;
    std::uint64_t FBytesOut;
  };
  std::mutex FLock;
  std::vector<TWrite> FWrites;
  std::vector<TReturn> FReturns;

 private:
  static void Passed(HWAVEOUT AWaveOut, UINT AMsg, DWORD_PTR AInstance, DWORD_PTR AParam1,
                     DWORD_PTR AParam2) {
    auto& Self = *reinterpret_cast<TTimedWaveOut*>(AInstance);
    if (AMsg == WOM_DONE) {
      std::lock_guard Lock(Self.FLock);
      Self.FReturns.push_back(
          {reinterpret_cast<const WAVEHDR*>(AParam1), TClock::now(), Self.FDevice.BytesOut()});
    }
    Self.FCallback(AWaveOut, AMsg, Self.FInstance, AParam1, AParam2);
  }

  TSdlWaveOut& FDevice;
  LPWAVECALLBACK FCallback = nullptr;
  DWORD_PTR FInstance = 0;
};

void BM_TriggerToSound(benchmark::State& AState) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  unsetenv("SDL_DISKAUDIODELAY");  // the driver's own pace
  // The disk driver announces itself on opening.
  SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);

  TSdlWaveOut Device(stderr);
  TTimedWaveOut Timed(Device);
  Timed.FWrites.reserve(1 << 16);
  Timed.FReturns.reserve(1 << 16);
  TSoundEngine Engine(&Timed);
  if (Engine.WaveOutHandle() == nullptr) {
    AState.SkipWithError("the disk driver did not open");
    return;
  }
  std::mt19937 Random(12345);
  double Queued = 0, Shortest = 1e9, Longest = 0;

  auto Returns = [&] {
    std::lock_guard Lock(Timed.FLock);
    return Timed.FReturns.size();
  };
  auto WaitForReturns = [&](std::size_t ACount) {
    while (Returns() < ACount) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };

  WaitForReturns(8);
  for (auto _ : AState) {
    // A random moment within a block.
    std::this_thread::sleep_for(std::chrono::microseconds(Random() % 23'000));
    std::size_t WritesBefore = 0;
    {
      std::lock_guard Lock(Timed.FLock);
      WritesBefore = Timed.FWrites.size();
    }
    const TClock::time_point Start = TClock::now();
    const std::uint64_t At = Device.BytesOut();
    Engine.PlayBeep(720);

    // The first block written with sound in it, and the one ahead of it.
    std::size_t Beep = 0;
    for (bool Found = false; !Found;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::lock_guard Lock(Timed.FLock);
      for (std::size_t i = WritesBefore; i < Timed.FWrites.size() && !Found; ++i) {
        if (!Timed.FWrites[i].FSound) continue;
        Beep = i;
        Found = true;
      }
    }
    // SDL hands back the block ahead, then takes the beep's.
    TTimedWaveOut::TReturn Taken{};
    for (bool Found = false; !Found;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::lock_guard Lock(Timed.FLock);
      const WAVEHDR* const Ahead = Timed.FWrites[Beep - 1].FHeader;
      // Returns of that header after it was written: the first is this one.
      std::size_t Seen = 0;
      for (std::size_t i = 0; i < Beep - 1; ++i) Seen += Timed.FWrites[i].FHeader == Ahead;
      for (const TTimedWaveOut::TReturn& R : Timed.FReturns) {
        if (R.FHeader != Ahead) continue;
        if (Seen-- == 0) {
          Taken = R;
          Found = true;
          break;
        }
      }
    }
    const double Seconds = std::chrono::duration<double>(Taken.FAt - Start).count();
    AState.SetIterationTime(Seconds);
    Shortest = std::min(Shortest, Seconds * 1000);
    Longest = std::max(Longest, Seconds * 1000);
    Queued += double(Taken.FBytesOut - At) / 2;
    // Until the beep (3675 samples, 7.2 blocks) has died away.
    WaitForReturns(Returns() + 10);
  }
  AState.counters["queued"] = benchmark::Counter(Queued, benchmark::Counter::kAvgIterations);
  AState.counters["min_ms"] = Shortest;
  AState.counters["max_ms"] = Longest;
}
BENCHMARK(BM_TriggerToSound)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace

KV_BENCH_MAIN();
