// From a trigger to its sound, through the real path: the engine on the
// SDL device, with SDL's disk driver playing at its own pace (one block
// each 23 ms) into a scratch file. Each iteration beeps at a random moment
// within a block, watches how far SDL has taken the stream, and afterwards
// finds the beep in the file; the time is from the trigger to the moment
// SDL took the beep's first sample, which the disk driver plays at once.
// The counter "queued" is how many samples of the stream SDL had still to
// take when the trigger came: the three blocks queued behind the one it
// holds and plays.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/uSdlWaveOut.h"
#include "sound/uSoundEngine.h"

namespace {

using TClock = std::chrono::steady_clock;

struct TMark {
  TClock::time_point FAt;
  std::uint64_t FBytes;
};

// The first sample from AFrom on that is not silence, or -1.
long FirstSound(const std::string& AFile, std::uint64_t AFrom) {
  std::ifstream In(AFile, std::ios::binary);
  const std::string Bytes{std::istreambuf_iterator<char>(In), {}};
  for (std::uint64_t i = AFrom; 2 * i + 1 < Bytes.size(); ++i)
    if (Bytes[2 * i] != 0 || Bytes[2 * i + 1] != 0) return static_cast<long>(i);
  return -1;
}

void BM_TriggerToSound(benchmark::State& AState) {
  const std::string File = "/tmp/kvbench_audio_" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", File.c_str(), 1);
  unsetenv("SDL_DISKAUDIODELAY");  // the driver's own pace
  // The disk driver announces itself on opening.
  SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);

  TSdlWaveOut Device(stderr);
  TSoundEngine Engine(&Device);
  if (Engine.WaveOutHandle() == nullptr) {
    AState.SkipWithError("the disk driver did not open");
    return;
  }
  std::mt19937 Random(12345);
  std::vector<TMark> Marks;
  Marks.reserve(100'000);
  double Queued = 0, Shortest = 1e9, Longest = 0;

  for (auto _ : AState) {
    // A random moment within a block (the last beep has died away: see below).
    std::this_thread::sleep_for(std::chrono::microseconds(Random() % 23'000));

    const TClock::time_point Start = TClock::now();
    const std::uint64_t At = Device.BytesOut() / 2;
    Engine.PlayBeep(720);
    // SDL's progress, marked each time it takes more, until well past the
    // latest the beep can come: four blocks, and then as much again as the
    // driver's file may hold back unwritten, and the beep's own length.
    Marks.clear();
    Marks.push_back({Start, At * 2});
    while (Marks.back().FBytes < 2 * (At + 4 * 512) + 16384) {
      const std::uint64_t Now = Device.BytesOut();
      if (Now != Marks.back().FBytes) Marks.push_back({TClock::now(), Now});
      std::this_thread::yield();
    }
    const long Heard = FirstSound(File, At);
    TClock::time_point HeardAt = Marks.back().FAt;
    for (const TMark& M : Marks)
      if (M.FBytes > 2 * static_cast<std::uint64_t>(Heard)) {
        HeardAt = M.FAt;
        break;
      }
    const double Seconds = std::chrono::duration<double>(HeardAt - Start).count();
    AState.SetIterationTime(Seconds);
    Shortest = std::min(Shortest, Seconds * 1000);
    Longest = std::max(Longest, Seconds * 1000);
    Queued += double(Heard) - double(At);
  }
  AState.counters["queued"] = benchmark::Counter(Queued, benchmark::Counter::kAvgIterations);
  AState.counters["min_ms"] = Shortest;
  AState.counters["max_ms"] = Longest;
  std::remove(File.c_str());
}
BENCHMARK(BM_TriggerToSound)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
