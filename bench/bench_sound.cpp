// FillBuffer of one 512-sample output block: every voice sounding against
// all of them silent. The "per_sample" counter is the time of one sample.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/uBenchMain.h"
#include "sound/uSoundEngine.h"

namespace {

void ReportPerSample(benchmark::State& AState) {
  AState.SetItemsProcessed(AState.iterations() * SoundBlockSamples);
  AState.counters["per_sample"] =
      benchmark::Counter(double(AState.iterations()) * SoundBlockSamples,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FillBlockAllVoices(benchmark::State& AState) {
  TSoundEngine Engine;
  std::int16_t Block[SoundBlockSamples];
  Engine.SetElevatorHum(true);
  for (auto _ : AState) {
    // Restarted each block so that no envelope dies out during the run.
    Engine.PlayStep();
    Engine.PlayJump();
    Engine.PlayPlasma();
    Engine.PlayZapDeath();
    Engine.PlayBeep(880);
    Engine.Speak(spStayForever);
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

}  // namespace

KV_BENCH_MAIN();
