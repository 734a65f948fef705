// uBase -- what every layer of the game agrees on and nothing more: the
// colour format, the one rounding rule and the fractional part. The world,
// the rasterizer and the synthesizer all build on it, so none of them has to
// include another's vocabulary to get these.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

// 0x00BBGGRR: red in the low byte, blue in the high byte.
using TColor = std::uint32_t;

// Every real value that becomes an integer (a pixel, a sample, the win
// bonus) is rounded to nearest with halves to the even neighbour. lrint
// does exactly that in the default rounding mode, which the game never
// changes; values beyond int saturate instead of wrapping.
inline int RoundEven(double AValue) {
  if (!(AValue >= static_cast<double>(INT_MIN))) return INT_MIN;  // also NaN
  if (AValue >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(std::lrint(AValue));
}

// x minus x truncated towards zero: what the blinking tests compare.
inline double Frac(double AValue) { return AValue - std::trunc(AValue); }
