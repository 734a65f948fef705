// The synthesizer: FillBuffer of one 512-sample output block with every
// voice sounding, against all of them silent and against the 23.2 ms the
// block plays; and how long a trigger on the game thread can wait for the
// engine's lock while the engine streams to a device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "bench/uBenchMain.h"
#include "platform/scripted/uFakeWaveOut.h"
#include "sound/uSoundEngine.h"

namespace {

constexpr double BlockNs = 1e9 * SoundBlockSamples / SampleRate;

void ReportPerSample(benchmark::State& AState) {
  AState.SetItemsProcessed(AState.iterations() * SoundBlockSamples);
  AState.counters["per_sample"] =
      benchmark::Counter(double(AState.iterations()) * SoundBlockSamples,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every voice restarted, so that no envelope dies out during a run.
void SoundEveryVoice(TSoundEngine& AEngine) {
  AEngine.PlayStep();
  AEngine.PlayJump();
  AEngine.PlayPlasma();
  AEngine.PlayZapDeath();
  AEngine.PlayBeep(880);
  AEngine.Speak(spLockdown);
}

void BM_FillBlockAllVoices(benchmark::State& AState) {
  TSoundEngine Engine;
  std::int16_t Block[SoundBlockSamples];
  Engine.SetElevatorHum(true);
  for (auto _ : AState) {
    SoundEveryVoice(Engine);
    Engine.FillBuffer(Block, SoundBlockSamples);
    benchmark::DoNotOptimize(Block);
  }
  ReportPerSample(AState);
}
BENCHMARK(BM_FillBlockAllVoices);

void BM_FillBlockSilent(benchmark::State& AState) {
  TSoundEngine Engine;
  std::int16_t Block[SoundBlockSamples];
  for (auto _ : AState) {
    Engine.FillBuffer(Block, SoundBlockSamples);
    benchmark::DoNotOptimize(Block);
  }
  ReportPerSample(AState);
}
BENCHMARK(BM_FillBlockSilent);

KV_BENCH_RATIO("FillBuffer, every voice / the 23.2 ms the block plays", "BM_FillBlockAllVoices",
               nullptr, BlockNs, 0.003);

// The engine streaming to a device whose audio thread plays a block each
// time one has played (here four times as often, so that a run meets the
// lock many times): each played block's notification refills it with every
// voice sounding, on the audio thread. The game thread pulls triggers as
// fast as it can; the iteration is one trigger. A trigger that meets the
// lock held waits for the rest of a block's fill: longest_wait_us is the
// longest seen, which on a busy machine may include the game thread being
// put aside by the system; waits_over_10us counts the triggers that waited.
void BM_TriggerWhileStreaming(benchmark::State& AState) {
  TFakeWaveOut Device;
  Device.SetRecording(false);
  TSoundEngine Engine(&Device);
  Engine.SetElevatorHum(true);
  std::atomic<bool> Stop{false};
  std::thread Audio([&] {
    const auto Period = std::chrono::nanoseconds(static_cast<long>(BlockNs / 4));
    auto Next = std::chrono::steady_clock::now();
    while (!Stop.load(std::memory_order_relaxed)) {
      Device.PlayNext();
      Next += Period;
      std::this_thread::sleep_until(Next);
    }
  });
  using TClock = std::chrono::steady_clock;
  TClock::duration Longest{};
  long Waited = 0;
  int I = 0;
  for (auto _ : AState) {
    const TClock::time_point Start = TClock::now();
    if (++I % 64 == 0) {
      SoundEveryVoice(Engine);
    } else {
      Engine.PlayStep();
    }
    const TClock::duration Took = TClock::now() - Start;
    Longest = std::max(Longest, Took);
    if (Took > std::chrono::microseconds(10)) ++Waited;
  }
  Stop = true;
  Audio.join();
  AState.counters["longest_wait_us"] = std::chrono::duration<double, std::micro>(Longest).count();
  AState.counters["waits_over_10us"] = static_cast<double>(Waited);
  AState.counters["blocks_played"] = static_cast<double>(Device.PlayedCount());
}
BENCHMARK(BM_TriggerWhileStreaming)->UseRealTime();

}  // namespace

KV_BENCH_MAIN();
