// uCanvasRuns -- what the canvas's own files share: a span of pixels, the
// run writer, the row and box fills, and safe real-to-column steps. Not for
// use outside the canvas.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "raster/uCanvas.h"

namespace KvRaster {

// A run of at least 16 pixels of a colour whose three bytes differ, from
// the colour's whole pattern (uCanvasFill.cpp).
void FillLong(std::uint8_t* AP, std::int64_t ACount, const std::uint8_t* APattern);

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
// before they become columns. NaN lands on the low side.
constexpr double FarAway = 4.0e18;

inline double Tame(double AValue) {
  if (!(AValue >= -FarAway)) return -FarAway;
  return AValue > FarAway ? FarAway : AValue;
}

// Floor and ceiling without a library call: these run on every row.
inline std::int64_t FloorTo(double AValue) {
  AValue = Tame(AValue);
  const auto T = static_cast<std::int64_t>(AValue);
  return T - (static_cast<double>(T) > AValue ? 1 : 0);
}
inline std::int64_t CeilTo(double AValue) {
  AValue = Tame(AValue);
  const auto T = static_cast<std::int64_t>(AValue);
  return T + (static_cast<double>(T) < AValue ? 1 : 0);
}

// Columns strictly inside the open interval (ALow, AHigh).
inline TSpan OpenSpan(double ALow, double AHigh) {
  if (!(ALow < AHigh)) return {};
  return {FloorTo(ALow) + 1, CeilTo(AHigh) - 1};
}

// One colour ready to be laid down, made once per operation. The start of
// the pattern is copied into the writer, so that the compiler can keep it
// in registers while it stores short runs into the bitmap; long runs read
// the canvas's whole pattern.
class TRunWriter {
 public:
  explicit TRunWriter(const TRunPattern& APattern)
      : FUniform(APattern.Uniform), FByte(APattern.Bytes[0]), FLong(APattern.Bytes) {
    std::memcpy(FBytes, APattern.Bytes, sizeof FBytes);
  }

  // ACount pixels from AP on. Short runs are stores of fixed size, with no
  // loop, or 4-pixel blocks with the last one laid flush with the end: the
  // pattern repeats every three bytes, so the overlap writes the same
  // bytes again.
  void Fill(std::uint8_t* AP, std::int64_t ACount) const {
    if (ACount >= 16) {
      if (FUniform) {
        std::memset(AP, FByte, static_cast<std::size_t>(3 * ACount));
        return;
      }
      FillLong(AP, ACount, FLong);
      return;
    }
    if (ACount >= 4) {
      std::uint8_t* End = AP + 3 * ACount;
      for (; AP + 12 <= End; AP += 12) std::memcpy(AP, FBytes, 12);
      if (AP < End) std::memcpy(End - 12, FBytes, 12);
      return;
    }
    switch (ACount) {
      case 3:
        std::memcpy(AP, FBytes, 9);
        break;
      case 2:
        std::memcpy(AP, FBytes, 6);
        break;
      case 1:
        std::memcpy(AP, FBytes, 3);
        break;
      default:
        break;
    }
  }

  // The same run on ARows rows, AStride bytes apart. Narrow columns (the
  // font's vertical strokes, the ribs) keep their bytes in registers: a
  // store through a byte pointer could alias anything in memory, so the
  // compiler would reload them on every row.
  void FillRows(std::uint8_t* AP, std::int64_t ACount, std::int64_t ARows,
                std::ptrdiff_t AStride) const {
    std::uint8_t* const End = AP + ARows * AStride;
    if (ACount == 2) {
      std::uint32_t Lead;
      std::uint16_t Tail;
      std::memcpy(&Lead, FBytes, 4);
      std::memcpy(&Tail, FBytes + 4, 2);
      for (; AP != End; AP += AStride) {
        std::memcpy(AP, &Lead, 4);
        std::memcpy(AP + 4, &Tail, 2);
      }
      return;
    }
    if (ACount == 1) {
      std::uint16_t Head;
      std::memcpy(&Head, FBytes, 2);
      const std::uint8_t Last = FBytes[2];
      for (; AP != End; AP += AStride) {
        std::memcpy(AP, &Head, 2);
        AP[2] = Last;
      }
      return;
    }
    for (; AP != End; AP += AStride) Fill(AP, ACount);
  }

 private:
  bool FUniform;
  std::uint8_t FByte;
  const std::uint8_t* FLong;  // the canvas's pattern, which outlives the writer
  std::uint8_t FBytes[12];
};

}  // namespace KvRaster

inline void TCanvas::Row(std::int64_t AY, std::int64_t AX0, std::int64_t AX1,
                         const KvRaster::TRunWriter& AWriter) {
  if (AY < 0 || AY >= FHeight) return;
  AX0 = std::max<std::int64_t>(AX0, 0);
  AX1 = std::min<std::int64_t>(AX1, FWidth - 1);
  if (AX0 > AX1) return;
  AWriter.Fill(FBits + AY * FStride + 3 * AX0, AX1 - AX0 + 1);
}

// Inclusive corners. Whole rows of the packed bitmap are one run.
inline void TCanvas::FillBox(std::int64_t AX0, std::int64_t AY0, std::int64_t AX1, std::int64_t AY1,
                             const KvRaster::TRunWriter& AWriter) {
  AX0 = std::max<std::int64_t>(AX0, 0);
  AY0 = std::max<std::int64_t>(AY0, 0);
  AX1 = std::min<std::int64_t>(AX1, FWidth - 1);
  AY1 = std::min<std::int64_t>(AY1, FHeight - 1);
  if (AX0 > AX1 || AY0 > AY1) return;
  const std::int64_t Count = AX1 - AX0 + 1, Rows = AY1 - AY0 + 1;
  std::uint8_t* P = FBits + AY0 * FStride + 3 * AX0;
  if (3 * Count == FStride) {
    AWriter.Fill(P, Count * Rows);
    return;
  }
  AWriter.FillRows(P, Count, Rows, FStride);
}

// Row ARow of the pen's footprint (0 through the addressed pixel), as
// columns around the addressed pixel.
inline KvRaster::TSpan TCanvas::NibRow(std::int64_t ARow) const {
  const std::int64_t W = FNibWidth;
  const std::int64_t Index = ARow + W / 2;
  if (Index < 0 || Index >= W) return {};
  if (W <= MaxNibWidth) return {FNibLeft[Index], FNibRight[Index]};
  return WideNibRow(ARow);
}
