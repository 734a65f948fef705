// uBenchMain -- the main of every benchmark program, and the ratios each
// program declares between its own benchmarks (or against a fixed time).
// After the usual console output the ratios are printed; with --table the
// program prints instead its part of bench/README.md's table, from the
// medians of the repetitions it was asked for.
#pragma once

namespace KvBench {

// Numerator's time over the denominator's, both benchmark names as
// reported (with their arguments, e.g. "BM_Present/1920/1080"). With
// Denominator null the ratio is over FixedNs nanoseconds. A target, when
// AtMost is above 0, is shown as met or missed; it never fails a run.
struct TRatio {
  const char* Label;
  const char* Numerator;
  const char* Denominator;
  double FixedNs = 0;
  double AtMost = 0;
};

// Registers a ratio at static initialisation; returns true.
bool DeclareRatio(const TRatio& ARatio);

int Main(int AArgc, char** AArgv);

}  // namespace KvBench

#define KV_BENCH_RATIO_CAT2(A, B) A##B
#define KV_BENCH_RATIO_CAT(A, B) KV_BENCH_RATIO_CAT2(A, B)
#define KV_BENCH_RATIO(...)                                                       \
  [[maybe_unused]] static const bool KV_BENCH_RATIO_CAT(KvBenchRatio, __LINE__) = \
      KvBench::DeclareRatio({__VA_ARGS__})

#define KV_BENCH_MAIN() \
  int main(int AArgc, char** AArgv) { return KvBench::Main(AArgc, AArgv); }
