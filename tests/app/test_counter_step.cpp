// The frame step's division: an extended-precision quotient kept as a
// double, the same bits on every build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "app/uCounterStep.h"

namespace {

constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr bool MachineIsExtended = std::numeric_limits<long double>::digits == 64;

bool SameBits(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

TEST(CounterStep, RoundsTwiceAsTheExtendedDivisionDoes) {
  // Each exact quotient lies so near the midpoint of two doubles that a
  // single rounding (the browser's 113-bit long double, then a double)
  // picks the lower and rounding first to 64 bits lands on the midpoint and
  // then on the even neighbour: the higher, here.
  struct TCase {
    std::int64_t Ticks, Freq;
    double Extended, Once;
  } const Cases[] = {
      {2877, 1'000'000, 0x1.791819d2391d6p-9, 0x1.791819d2391d5p-9},
      {11227, 1'000'000, 0x1.6fe2e6ea85448p-7, 0x1.6fe2e6ea85447p-7},
      {16'002'568, 1'000'000'000, 0x1.062fa28d91ac2p-6, 0x1.062fa28d91ac1p-6},
      {16'000'874, 1'000'000'000, 0x1.062887a26509p-6, 0x1.062887a265091p-6},  // the other way
  };
  for (const TCase& C : Cases) {
    EXPECT_TRUE(SameBits(CounterStep(C.Ticks, C.Freq), C.Extended)) << C.Ticks << "/" << C.Freq;
    EXPECT_TRUE(SameBits(ExtendedQuotient(C.Ticks, C.Freq), C.Extended)) << C.Ticks;
    EXPECT_FALSE(SameBits(C.Extended, C.Once));
  }
}

TEST(CounterStep, SignsZerosAndNoFrequencyAsTheDivisionHasThem) {
  struct TCase {
    std::int64_t Ticks, Freq;
    double Step;
  } const Cases[] = {
      {5, 0, HUGE_VAL},   {-5, 0, -HUGE_VAL}, {0, 7, 0.0},
      {0, -7, -0.0},      {-20, 1000, -0.02}, {20, -1000, -0.02},
      {Min, -1, 0x1p63},  {Min, 1, -0x1p63},  {Max, 1, 0x1p63},  // rounds up
      {1, Max, 0x1p-63},  {Max, Min, -1.0},   {3, 4, 0.75},
      {1, 1024, 0x1p-10}, {Max, Max, 1.0},    {Min, Min, 1.0},
  };
  for (const TCase& C : Cases) {
    EXPECT_TRUE(SameBits(ExtendedQuotient(C.Ticks, C.Freq), C.Step))
        << C.Ticks << "/" << C.Freq << " gave " << ExtendedQuotient(C.Ticks, C.Freq);
    EXPECT_TRUE(SameBits(CounterStep(C.Ticks, C.Freq), C.Step)) << C.Ticks << "/" << C.Freq;
  }
  EXPECT_TRUE(std::isnan(ExtendedQuotient(0, 0)));
  EXPECT_TRUE(std::isnan(CounterStep(0, 0)));
}

TEST(CounterStep, IntegersGiveTheMachinesExtendedQuotientOverManySteps) {
  if (!MachineIsExtended) GTEST_SKIP() << "long double is not the extended format here";
  std::mt19937_64 Random(19);
  const std::int64_t Freqs[] = {1'000'000, 10'000'000, 1'000'000'000, 240, 3'579'545, 1};
  int Checked = 0;
  for (const std::int64_t Freq : Freqs) {
    for (int i = 0; i < 100'000; ++i) {
      // Frame-sized steps mostly, with counters that ran back and any
      // 64-bit value now and then.
      std::int64_t Ticks = static_cast<std::int64_t>(Random() % (Freq / 10 + 1));
      if (i % 5 == 0) Ticks = -Ticks;
      if (i % 7 == 0) Ticks = static_cast<std::int64_t>(Random());
      const std::int64_t F = i % 11 == 0 ? static_cast<std::int64_t>(Random()) : Freq;
      const double Machine =
          static_cast<double>(static_cast<long double>(Ticks) / static_cast<long double>(F));
      ASSERT_TRUE(SameBits(ExtendedQuotient(Ticks, F), Machine)) << Ticks << "/" << F;
      ++Checked;
    }
  }
  EXPECT_EQ(Checked, 600'000);
}

}  // namespace
