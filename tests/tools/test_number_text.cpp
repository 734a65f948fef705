// The replay's numbers as text: shortest digits that read back, the shorter
// of the plain and the exponent form, and a reader that takes a whole word.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "tools/cli/uNumberText.h"

namespace {

std::string Text(double AValue) {
  std::string Out;
  AppendShortest(Out, AValue);
  return Out;
}

TEST(NumberText, ChoosesTheShorterFormAndPlainOnATie) {
  const struct {
    double Value;
    const char* Want;
  } Cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {720, "720"},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {-2.25, "-2.25"},
      {0.02, "0.02"},
      {0.001, "0.001"},    // 5 characters either way: plain
      {0.0001, "1e-04"},   // 6 against 5
      {100000, "1e+05"},   // 6 against 5
      {123456, "123456"},  // 6 against 11
      {1e15, "1e+15"},
      {1.5e300, "1.5e+300"},
      {5e-324, "5e-324"},  // the smallest subnormal
      {1.0 / 3, "0.3333333333333333"},
      {9007199254740994.0, "9007199254740994"},  // 2^53 + 2: every digit, as %.0f has it
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& C : Cases) EXPECT_EQ(Text(C.Value), C.Want) << C.Value;
  EXPECT_EQ(Text(std::nan("")), "nan");
}

// Every text reads back to its value, and one significant digit fewer
// would not.
TEST(NumberText, ShortestDigitsReadBack) {
  std::mt19937_64 Random(20240611);
  std::uniform_real_distribution<double> Range(-2000, 2000);
  for (int I = 0; I < 20000; ++I) {
    double Value;
    if (I % 2 == 0) {
      Value = Range(Random);
    } else {
      const std::uint64_t Bits = Random();
      std::memcpy(&Value, &Bits, sizeof Value);
      if (!std::isfinite(Value)) continue;
    }
    const std::string T = Text(Value);
    double Back = 0;
    ASSERT_TRUE(ParseDouble(T, Back)) << T;
    ASSERT_EQ(Back, Value) << T;
    int Digits = 0;
    for (std::size_t K = 0; K < T.size() && T[K] != 'e'; ++K) Digits += T[K] >= '0' && T[K] <= '9';
    if (Digits > 1 && T.find('e') != std::string::npos) {
      char Fewer[40];
      std::snprintf(Fewer, sizeof Fewer, "%.*e", Digits - 2, Value);
      EXPECT_NE(std::strtod(Fewer, nullptr), Value) << T << " is not the shortest";
    }
  }
}

TEST(NumberText, ReadsAWholeWordOrNothing) {
  const struct {
    const char* Text;
    bool Ok;
    double Value;
  } Cases[] = {
      {"1", true, 1},       {"-2.5", true, -2.5}, {".5", true, 0.5},  {"1e3", true, 1000},
      {"0.02", true, 0.02}, {"", false, 0},       {"-", false, 0},    {"+1", false, 0},
      {" 1", false, 0},     {"1 ", false, 0},     {"0x10", false, 0}, {"-0x1p3", false, 0},
      {"1e", false, 0},     {"1.2.3", false, 0},  {"abc", false, 0},  {"1,5", false, 0},
  };
  for (const auto& C : Cases) {
    double Value = -99;
    EXPECT_EQ(ParseDouble(C.Text, Value), C.Ok) << '"' << C.Text << '"';
    if (C.Ok) {
      EXPECT_EQ(Value, C.Value) << C.Text;
    }
  }
  double Inf = 0;
  EXPECT_TRUE(ParseDouble("inf", Inf));
  EXPECT_TRUE(std::isinf(Inf));
}

}  // namespace
