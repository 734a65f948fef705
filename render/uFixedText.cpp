// uFixedText -- the numbers written digit by digit into the buffer: no
// allocation, and no locale of the C library.
#include "render/uFixedText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

TFixedText& TFixedText::Add(std::string_view AText) {
  const std::size_t Room = Capacity - FLength;
  const std::size_t N = AText.size() < Room ? AText.size() : Room;
  std::memcpy(FText + FLength, AText.data(), N);
  FLength += N;
  FText[FLength] = '\0';
  return *this;
}

TFixedText& TFixedText::AddInt(std::int64_t AValue, int AMinDigits) {
  // The magnitude as unsigned, so that the most negative value has one too.
  const std::uint64_t Magnitude =
      AValue < 0 ? 0 - static_cast<std::uint64_t>(AValue) : static_cast<std::uint64_t>(AValue);
  char Digits[24];
  const auto [End, Ec] = std::to_chars(Digits, Digits + sizeof Digits, Magnitude);
  (void)Ec;  // twenty digits always fit
  const int Count = static_cast<int>(End - Digits);
  if (AValue < 0) Add("-");
  for (int I = Count; I < AMinDigits; ++I) Add("0");
  return Add(std::string_view(Digits, static_cast<std::size_t>(Count)));
}

TFixedText& TFixedText::AddFixed1(double AValue, char ASeparator) {
  // Worked out exactly from the double's own bits, as the C library's
  // printf does, but the same on every library (not all of them format
  // doubles by to_chars) and never with the library's locale.
  if (std::isnan(AValue)) return Add("NAN");
  if (std::signbit(AValue)) {
    Add("-");
    AValue = -AValue;
  }
  if (std::isinf(AValue)) return Add("INF");
  constexpr double Whole53 = 9007199254740992.0;  // 2^53: from here on every double is whole
  constexpr double LargestShown = 9223372036854775807.0;  // no countdown comes near
  std::int64_t Whole = 0;
  int Tenth = 0;
  if (AValue >= Whole53) {
    Whole = AValue < LargestShown ? static_cast<std::int64_t>(AValue) : INT64_MAX;
  } else {
    const double Floor = std::floor(AValue);
    Whole = static_cast<std::int64_t>(Floor);
    const double Fraction = AValue - Floor;  // exact
    int Exp = 0;
    const double Mantissa = std::frexp(Fraction, &Exp);
    // Fraction = N / 2^Shift with N < 2^53. Below 2^-10 it is far under
    // the 0.05 that would round up, and the shift would outgrow 63 bits.
    if (Fraction > 0 && Exp >= -10) {
      const auto N = static_cast<std::uint64_t>(std::ldexp(Mantissa, 53));
      const int Shift = 53 - Exp;
      const std::uint64_t Tens = 10 * N;  // below 2^57
      const std::uint64_t Rest = Tens & ((std::uint64_t{1} << Shift) - 1);
      const std::uint64_t Half = std::uint64_t{1} << (Shift - 1);
      Tenth = static_cast<int>(Tens >> Shift);
      if (Rest > Half || (Rest == Half && Tenth % 2 == 1)) ++Tenth;  // a half to even
      if (Tenth == 10) {
        Tenth = 0;
        ++Whole;
      }
    }
  }
  AddInt(Whole);
  const char Tail[2] = {ASeparator, static_cast<char>('0' + Tenth)};
  return Add(std::string_view(Tail, 2));
}
