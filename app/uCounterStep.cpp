// uCounterStep -- the step's division, the same to the last bit everywhere.
#include "app/uCounterStep.h"

#include <cmath>
#include <limits>

namespace {

std::uint64_t Magnitude(std::int64_t AValue) {
  const auto Bits = static_cast<std::uint64_t>(AValue);
  return AValue < 0 ? 0 - Bits : Bits;
}

}  // namespace

double ExtendedQuotient(std::int64_t ATicks, std::int64_t AFreq) {
  const bool Negative = (ATicks < 0) != (AFreq < 0);
  if (AFreq == 0) {
    if (ATicks == 0) return std::numeric_limits<double>::quiet_NaN();
    return Negative ? -HUGE_VAL : HUGE_VAL;
  }
  if (ATicks == 0) return Negative ? -0.0 : 0.0;
  // Magnitudes as unsigned: the most negative value has no positive twin.
  const std::uint64_t A = Magnitude(ATicks);
  const std::uint64_t B = Magnitude(AFreq);

  // Long division, one bit at a time, until the quotient has 64
  // significant bits; Scale counts the bits after the binary point.
  std::uint64_t Mantissa = A / B;
  std::uint64_t Rest = A % B;  // below B, at most 2^63: twice it still fits
  int Bits = 0;
  for (std::uint64_t M = Mantissa; M != 0; M >>= 1) ++Bits;
  int Scale = 0;
  auto NextBit = [&Rest, B]() {
    Rest <<= 1;
    if (Rest >= B) {
      Rest -= B;
      return std::uint64_t{1};
    }
    return std::uint64_t{0};
  };
  while (Bits < 64) {
    Mantissa = (Mantissa << 1) | NextBit();
    ++Scale;
    if (Mantissa != 0) ++Bits;
  }
  // Round to nearest, ties to even, at the 64th bit.
  const bool Half = NextBit() != 0;
  const bool Sticky = Rest != 0;
  if (Half && (Sticky || (Mantissa & 1) != 0)) {
    ++Mantissa;
    if (Mantissa == 0) {  // carried out of the top: 2^64
      Mantissa = std::uint64_t{1} << 63;
      --Scale;
    }
  }
  // Then to a double's 53 bits, ties to even, as storing it does.
  const std::uint64_t Dropped = Mantissa & 0x7FF;
  std::uint64_t Kept = Mantissa >> 11;
  if (Dropped > 0x400 || (Dropped == 0x400 && (Kept & 1) != 0)) ++Kept;
  const double Magnitude = std::ldexp(static_cast<double>(Kept), 11 - Scale);
  return Negative ? -Magnitude : Magnitude;
}

double CounterStep(std::int64_t ATicks, std::int64_t AFreq) {
  if constexpr (std::numeric_limits<long double>::digits == 64) {
    return static_cast<double>(static_cast<long double>(ATicks) / static_cast<long double>(AFreq));
  } else {
    return ExtendedQuotient(ATicks, AFreq);
  }
}
