// uCanvasRuns -- what the canvas's own files share: a span of pixels, the
// row writer and safe real-to-pixel steps. Not for use outside the canvas.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/uCanvas.h"

namespace KvRaster {

// Inclusive columns Left..Right of one row; Left > Right is empty.
struct TSpan {
  std::int64_t Left = std::numeric_limits<std::int64_t>::max();
  std::int64_t Right = std::numeric_limits<std::int64_t>::min();

  bool Empty() const { return Left > Right; }
  TSpan Shifted(std::int64_t AOffset) const {
    return Empty() ? TSpan{} : TSpan{Left + AOffset, Right + AOffset};
  }
  void Join(const TSpan& AOther) {
    if (AOther.Empty()) return;
    Left = std::min(Left, AOther.Left);
    Right = std::max(Right, AOther.Right);
  }
  void Meet(const TSpan& AOther) {
    Left = std::max(Left, AOther.Left);
    Right = std::min(Right, AOther.Right);
  }
};

// Far beyond any surface, far inside int64: where real bounds are clamped
// before they become columns.
constexpr double FarAway = 4.0e18;

inline std::int64_t FloorTo(double AValue) {
  return static_cast<std::int64_t>(std::floor(std::clamp(AValue, -FarAway, FarAway)));
}
inline std::int64_t CeilTo(double AValue) {
  return static_cast<std::int64_t>(std::ceil(std::clamp(AValue, -FarAway, FarAway)));
}

// Columns strictly inside the open interval (ALow, AHigh).
inline TSpan OpenSpan(double ALow, double AHigh) {
  if (!(ALow < AHigh)) return {};
  return {FloorTo(ALow) + 1, CeilTo(AHigh) - 1};
}

// Writes ACount pixels of the pattern's colour from AP on. Whole 16-pixel
// blocks, then one block laid flush with the end: the pattern repeats every
// three bytes, so the overlap writes the same bytes again.
inline void FillRun(std::uint8_t* AP, std::int64_t ACount, const TRunPattern& APattern) {
  const std::uint8_t* Pat = APattern.Bytes;
  if (ACount >= 16) {
    if (APattern.Uniform) {
      std::memset(AP, Pat[0], static_cast<std::size_t>(3 * ACount));
      return;
    }
    std::uint8_t* End = AP + 3 * ACount;
    for (; AP + 48 <= End; AP += 48) std::memcpy(AP, Pat, 48);
    if (AP < End) std::memcpy(End - 48, Pat, 48);
    return;
  }
  if (ACount >= 4) {
    std::uint8_t* End = AP + 3 * ACount;
    for (; AP + 12 <= End; AP += 12) std::memcpy(AP, Pat, 12);
    if (AP < End) std::memcpy(End - 12, Pat, 12);
    return;
  }
  switch (ACount) {
    case 3: std::memcpy(AP, Pat, 9); break;
    case 2: std::memcpy(AP, Pat, 6); break;
    case 1: std::memcpy(AP, Pat, 3); break;
    default: break;
  }
}

}  // namespace KvRaster
