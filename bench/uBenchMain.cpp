// uBenchMain -- a reporter that keeps every benchmark's time and counters
// for the ratios and the table.
#include "bench/uBenchMain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace KvBench {

namespace {

// Ratios are declared during static initialisation; Main then strips its own flag, hands the other
// arguments to the benchmark library and runs everything through one reporter. As results arrive
// the reporter stores a time in nanoseconds and the counters under each benchmark's name. Nothing
// is divided until Finalize, when both sides of a ratio are known. The list sits inside a function
// so that it is built on first use, whichever file's static initialisers run first.
std::vector<TRatio>& Ratios() {
  static std::vector<TRatio> List;
  return List;
}

struct TResult {
  double Ns = 0;
  benchmark::UserCounters Counters;
};

// Where a benchmark was declared: the table keeps that order even when the
// runs were interleaved.
using TPlace = std::pair<std::int64_t, std::int64_t>;

// Picks the unit by size and keeps three significant digits: 16667 is at least 1e3 and below 1e6,
// so it prints as 16.7 us.
std::string Time(double ANs) {
  char Text[32];
  if (ANs < 1e3) {
    std::snprintf(Text, sizeof Text, "%.3g ns", ANs);
  } else if (ANs < 1e6) {
    std::snprintf(Text, sizeof Text, "%.3g us", ANs / 1e3);
  } else {
    std::snprintf(Text, sizeof Text, "%.3g ms", ANs / 1e6);
  }
  return Text;
}

std::string Counters(const benchmark::UserCounters& ACounters) {
  std::string Text;
  for (const auto& [Name, Counter] : ACounters) {
    const double V = Counter.value;
    std::string Value;
    // Tested before the rate flag, because an inverted rate is a time per item: 2e-9 prints as 2
    // ns and takes no "/s".
    if (Counter.flags & benchmark::Counter::kInvert) {
      Value = Time(V * 1e9);  // seconds per item
    } else {
      char Digits[64];
      if (Name == "bytes_per_second") {
        std::snprintf(Digits, sizeof Digits, "%.3g GB/s", V / 1e9);
      } else {
        // Below a million, six digits keep a count such as 12345 whole.
        std::snprintf(Digits, sizeof Digits, V >= 1e6 ? "%.3g" : "%.6g", V);
      }
      Value = Digits;
      if (Name != "bytes_per_second" && (Counter.flags & benchmark::Counter::kIsRate)) {
        Value += "/s";
      }
    }
    if (!Text.empty()) Text += ", ";
    Text += Name + " " + Value;
  }
  return Text;
}

class TReporter : public benchmark::ConsoleReporter {
 public:
  explicit TReporter(bool ATable) : FTable(ATable) {}

  bool ReportContext(const Context& AContext) override {
    return FTable ? true : ConsoleReporter::ReportContext(AContext);
  }

  void ReportRuns(const std::vector<Run>& AReport) override {
    for (const Run& R : AReport) {
      if (R.error_occurred) continue;
      const bool Median = R.run_type == Run::RT_Aggregate && R.aggregate_name == "median";
      const bool Single = R.run_type == Run::RT_Iteration;
      if (!Median && !Single) continue;
      // The run name leaves out the aggregate's suffix, so a median and its single runs share one
      // key. Without a median, the last single run stands.
      const std::string Name = R.run_name.str();
      // A median replaces the single runs it was taken from.
      if (Single && FHaveMedian.count(Name)) continue;
      if (Median) FHaveMedian[Name] = true;
      FOrder[{R.family_index, R.per_family_instance_index}] = Name;
      // The multiplier is units per second: 5 us becomes 5 / 1e6 * 1e9 = 5000 ns, so a ratio may
      // mix benchmarks reported in different units.
      FResults[Name] = {
          R.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(R.time_unit) * 1e9,
          R.counters};
    }
    if (!FTable) ConsoleReporter::ReportRuns(AReport);
  }

  void Finalize() override {
    if (FTable) {
      std::printf("| benchmark | median | counters |\n|---|---:|---|\n");
      for (const auto& [Place, Name] : FOrder) {
        const TResult& R = FResults[Name];
        std::printf("| `%s` | %s | %s |\n", Name.c_str(), Time(R.Ns).c_str(),
                    Counters(R.Counters).c_str());
      }
      std::printf("\n");
    }
    bool Any = false;
    for (const TRatio& Ratio : Ratios()) {
      // A benchmark that was filtered out or failed has no result, and its ratio is dropped. The
      // count comes first because operator[] would insert an empty result.
      if (!FResults.count(Ratio.Numerator)) continue;
      double Below = Ratio.FixedNs;
      if (Ratio.Denominator) {
        if (!FResults.count(Ratio.Denominator)) continue;
        Below = FResults[Ratio.Denominator].Ns;
      }
      // Put as a negation so that NaN is turned away along with zero and negative times.
      if (!(Below > 0)) continue;
      const double Value = FResults[Ratio.Numerator].Ns / Below;
      char Target[48] = "";
      if (Ratio.AtMost > 0) {
        std::snprintf(Target, sizeof Target, "<= %g, %s", Ratio.AtMost,
                      Value <= Ratio.AtMost ? "met" : "missed");
      }
      if (FTable) {
        if (!Any) std::printf("| ratio | value | target |\n|---|---:|---|\n");
        std::printf("| %s | %.4g | %s |\n", Ratio.Label, Value, Target);
      } else {
        if (!Any) std::printf("Ratios:\n");
        std::printf("  %-58s %8.4g  %s\n", Ratio.Label, Value, Target);
      }
      Any = true;
    }
    if (FTable && Any) std::printf("\n");
    std::fflush(stdout);
  }

 private:
  bool FTable;
  std::map<std::string, TResult> FResults;
  std::map<std::string, bool> FHaveMedian;
  std::map<TPlace, std::string> FOrder;
};

}  // namespace

// The structure is copied but its strings stay pointers, so they must outlive the run, as literals
// do. The returned true gives the macro's static constant its initialiser.
bool DeclareRatio(const TRatio& ARatio) {
  Ratios().push_back(ARatio);
  return true;
}

int Main(int AArgc, char** AArgv) {
  bool Table = false;
  int Kept = 1;
  for (int I = 1; I < AArgc; ++I) {
    if (std::strcmp(AArgv[I], "--table") == 0) {
      Table = true;
    } else {
      // Kept never passes I, so the arguments can move down in place. The library must not see
      // --table, or it would be reported as unrecognised below.
      AArgv[Kept++] = AArgv[I];
    }
  }
  AArgc = Kept;
  benchmark::Initialize(&AArgc, AArgv);
  if (benchmark::ReportUnrecognizedArguments(AArgc, AArgv)) return 1;
  TReporter Reporter(Table);
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace KvBench
