// uFixedText -- a short text built in place, for what the screens write
// each frame: words, whole numbers and one-decimal numbers, formatted as
// printf would, into a fixed buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A short text built in place. The HUD and the banners are formatted anew
// each frame into these, so a frame allocates nothing. A text that would
// outgrow the buffer is cut off.
class TFixedText {
 public:
  static constexpr std::size_t Capacity = 63;

  std::string_view View() const { return {FText, FLength}; }
  TFixedText& Clear() {
    FLength = 0;
    return *this;
  }
  TFixedText& Add(std::string_view AText);
  // "%d", or "%.2d" with AMinDigits 2: at least that many digits, padded
  // with zeros after the sign.
  TFixedText& AddInt(std::int64_t AValue, int AMinDigits = 1);
  // "%.1F": one digit after ASeparator, rounded to nearest (an exact half
  // to the even digit).
  TFixedText& AddFixed1(double AValue, char ASeparator);

 private:
  char FText[Capacity + 1] = {};
  std::size_t FLength = 0;
};
