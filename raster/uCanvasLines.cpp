// uCanvasLines -- LineTo's two pens: the one-pixel line stepped along its
// major axis, and the wide pen's capsule filled row by row. The rules are
// written down in uCanvas.h.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "raster/uCanvas.h"
#include "raster/uCanvasRuns.h"

using KvRaster::OpenSpan;
using KvRaster::TRunWriter;
using KvRaster::TSpan;

namespace {

__extension__ using TWide = __int128;

// Splits a * b + c by d (d > 0) into a floored quotient and its remainder,
// exactly for any line the int coordinates allow.
void DivFloor(std::int64_t AA, std::int64_t AB, std::int64_t AC, std::int64_t AD,
              std::int64_t& AQuot, std::int64_t& ARem) {
  if (AA < (std::int64_t{1} << 28) && AB < (std::int64_t{1} << 34)) {  // the usual case
    const std::int64_t Num = AA * AB + AC;
    AQuot = Num / AD;
    ARem = Num % AD;
    return;
  }
  const TWide Num = static_cast<TWide>(AA) * AB + AC;  // never negative here
  AQuot = static_cast<std::int64_t>(Num / AD);
  ARem = static_cast<std::int64_t>(Num % AD);
}

// Largest i with (2i + e)^2 + (2j + e)^2 < w^2, e = 1 for even w: the right
// edge of row j of the pen's footprint. -1 when the row is outside it.
std::int64_t NibHalf(std::int64_t AWidth, std::int64_t ARow) {
  const std::int64_t E = AWidth % 2 == 0 ? 1 : 0;
  const std::int64_t V = 2 * ARow + E;
  const std::int64_t Q = AWidth * AWidth - V * V;  // (2i + e)^2 must stay below Q
  if (Q <= E) return -1;
  auto S = static_cast<std::int64_t>(std::sqrt(static_cast<double>(Q - 1)));
  while (S * S > Q - 1) --S;
  while ((S + 1) * (S + 1) <= Q - 1) ++S;
  return (S - E) / 2;
}

}  // namespace

void TCanvas::EnsureNib(int AWidth) {
  if (FNibWidth == AWidth) return;
  FNibWidth = AWidth;
  if (AWidth > MaxNibWidth) return;
  const int E = AWidth % 2 == 0 ? 1 : 0;
  for (int I = 0; I < AWidth; ++I) {
    const std::int64_t Half = NibHalf(AWidth, I - AWidth / 2);
    FNibRight[I] = static_cast<std::int16_t>(Half);
    FNibLeft[I] = static_cast<std::int16_t>(-Half - E);
  }
}

// Footprint rows of pens too wide for the table, worked out when asked.
TSpan TCanvas::WideNibRow(std::int64_t ARow) const {
  const std::int64_t W = FNibWidth;
  const std::int64_t Half = NibHalf(W, ARow);
  if (Half < 0) return {};
  return {-Half - (W % 2 == 0 ? 1 : 0), Half};
}

void TCanvas::ThinLine(int AX0, int AY0, int AX1, int AY1) {
  const std::int64_t X0 = AX0, Y0 = AY0;
  const std::int64_t Dx = std::int64_t{AX1} - X0, Dy = std::int64_t{AY1} - Y0;
  if (Dx == 0 && Dy == 0) return;
  const TRunWriter Ink(PenPattern());
  // Straight across or down: one run, the end pixel left out.
  if (Dy == 0) {
    Row(Y0, Dx > 0 ? X0 : X0 + Dx + 1, Dx > 0 ? X0 + Dx - 1 : X0, Ink);
    return;
  }
  if (Dx == 0) {
    FillBox(X0, Dy > 0 ? Y0 : Y0 + Dy + 1, X0, Dy > 0 ? Y0 + Dy - 1 : Y0, Ink);
    return;
  }
  const std::int64_t ADx = std::abs(Dx), ADy = std::abs(Dy);
  const std::int64_t Sx = Dx < 0 ? -1 : 1, Sy = Dy < 0 ? -1 : 1;
  const bool XMajor = ADx >= ADy;
  const std::int64_t Steps = XMajor ? ADx : ADy;  // the end step is left out
  const std::int64_t Minor = XMajor ? ADy : ADx;
  const std::int64_t Start = XMajor ? X0 : Y0;
  const std::int64_t Dir = XMajor ? Sx : Sy;
  const std::int64_t Extent = XMajor ? FWidth : FHeight;

  // Only the steps whose major coordinate is on the surface; the pixel of
  // a step does not depend on where the walk starts.
  std::int64_t ILo = Dir > 0 ? -Start : Start - (Extent - 1);
  std::int64_t IHi = Dir > 0 ? Extent - 1 - Start : Start;
  ILo = std::max<std::int64_t>(ILo, 0);
  IHi = std::min<std::int64_t>(IHi, Steps - 1);
  if (ILo > IHi) return;

  // Minor offset of step i: round(i * Minor / Steps), a tie to the smaller
  // coordinate, i.e. down when the minor axis grows, up when it shrinks.
  const std::int64_t MinorDir = XMajor ? Sy : Sx;
  const std::int64_t Bias = MinorDir > 0 ? Steps - 1 : Steps;
  const std::int64_t TwoSteps = 2 * Steps, TwoMinor = 2 * Minor;
  std::int64_t M = 0, Err = 0;
  DivFloor(ILo, TwoMinor, Bias, TwoSteps, M, Err);

  if (XMajor) {
    // Horizontal runs: one row fill per change of row.
    std::int64_t RunStart = ILo;
    for (std::int64_t I = ILo; I <= IHi; ++I) {
      Err += TwoMinor;
      const bool Step = Err >= TwoSteps;
      if (Step || I == IHi) {
        const std::int64_t Y = Y0 + Sy * M;
        const std::int64_t XA = X0 + Sx * RunStart, XB = X0 + Sx * I;
        Row(Y, std::min(XA, XB), std::max(XA, XB), Ink);
        if ((Sy > 0 && Y >= FHeight) || (Sy < 0 && Y < 0)) return;
        if (Step) {
          Err -= TwoSteps;
          ++M;
        }
        RunStart = I + 1;
      }
    }
    return;
  }
  // One pixel per row.
  std::uint8_t* P = FBits + (Y0 + Sy * ILo) * FStride;
  const std::ptrdiff_t RowStep = Sy * FStride;
  for (std::int64_t I = ILo; I <= IHi; ++I, P += RowStep) {
    const std::int64_t X = X0 + Sx * M;
    if (X >= 0 && X < FWidth) Ink.Fill(P + 3 * X, 1);
    Err += TwoMinor;
    if (Err >= TwoSteps) {
      Err -= TwoSteps;
      ++M;
    }
  }
}

void TCanvas::WideLine(int AX0, int AY0, int AX1, int AY1) {
  const int W = PenWidth();
  const TRunWriter Ink(PenPattern());
  const std::int64_t NibTop = -(W / 2), NibBottom = (W - 1) / 2;
  // Pens up to 3 wide have square footprints, so a stroke along an axis is
  // a single box: the font's strokes, the bevels' edges.
  if (W <= 3 && (AY0 == AY1 || AX0 == AX1)) {
    FillBox(std::min(AX0, AX1) + NibTop, std::min(AY0, AY1) + NibTop,
            std::max(AX0, AX1) + NibBottom, std::max(AY0, AY1) + NibBottom, Ink);
    return;
  }
  EnsureNib(W);
  std::int64_t X0 = AX0, Y0 = AY0, X1 = AX1, Y1 = AY1;
  // Drawn top to bottom whichever way it was asked for, so a stroke and its
  // reverse are the same pixels.
  if (Y1 < Y0 || (Y1 == Y0 && X1 < X0)) {
    std::swap(X0, X1);
    std::swap(Y0, Y1);
  }
  const std::int64_t RowLo = std::max<std::int64_t>(Y0 + NibTop, 0);
  const std::int64_t RowHi = std::min<std::int64_t>(Y1 + NibBottom, FHeight - 1);
  if (RowLo > RowHi) return;

  // Rows RowLo.. lie at or below the start cap's top; the caps only reach
  // the rows within the footprint of their ends.
  auto Caps = [&](std::int64_t AY) {
    TSpan S;
    if (AY - Y0 <= NibBottom) S = NibRow(AY - Y0).Shifted(X0);
    if (AY - Y1 >= NibTop) S.Join(NibRow(AY - Y1).Shifted(X1));
    return S;
  };

  if (Y0 == Y1) {  // horizontal, or a dot: the footprint drawn out sideways
    for (std::int64_t Y = RowLo; Y <= RowHi; ++Y) {
      const TSpan N = NibRow(Y - Y0);
      if (!N.Empty()) Row(Y, X0 + N.Left, X1 + N.Right, Ink);
    }
    return;
  }
  if (X0 == X1) {  // vertical: caps above and below a straight shaft
    const TSpan Shaft = NibRow(0).Shifted(X0);
    const std::int64_t MidLo = std::max(Y0, RowLo), MidHi = std::min(Y1, RowHi);
    for (std::int64_t Y = RowLo; Y <= std::min(Y0 - 1, RowHi); ++Y) {
      const TSpan S = Caps(Y);
      Row(Y, S.Left, S.Right, Ink);
    }
    if (MidLo <= MidHi) FillBox(Shaft.Left, MidLo, Shaft.Right, MidHi, Ink);
    for (std::int64_t Y = std::max(Y1 + 1, RowLo); Y <= RowHi; ++Y) {
      const TSpan S = Caps(Y);
      Row(Y, S.Left, S.Right, Ink);
    }
    return;
  }

  // Any other direction: per row, the band around the segment (strip and
  // slab, both linear in the row) joined with the two end caps. Everything
  // is relative to the start pixel; an even pen has its segment half a
  // pixel up and left.
  const double C = W % 2 == 0 ? 0.5 : 0.0;
  const double Dx = static_cast<double>(X1 - X0), Dy = static_cast<double>(Y1 - Y0);
  const double Len2 = Dx * Dx + Dy * Dy;
  const double RLen = 0.5 * W * std::sqrt(Len2);
  const double InvDx = 1.0 / Dx, InvDy = 1.0 / Dy;
  for (std::int64_t Y = RowLo; Y <= RowHi; ++Y) {
    TSpan S = Caps(Y);
    const double T = static_cast<double>(Y - Y0) + C;  // row below the segment's start
    const double DxT = Dx * T, DyT = Dy * T;
    const double StripLo = (DxT - RLen) * InvDy, StripHi = (DxT + RLen) * InvDy;
    const double SlabA = -DyT * InvDx, SlabB = (Len2 - DyT) * InvDx;
    const double Lo = std::max(StripLo, std::min(SlabA, SlabB));
    const double Hi = std::min(StripHi, std::max(SlabA, SlabB));
    S.Join(OpenSpan(Lo - C, Hi - C).Shifted(X0));
    if (!S.Empty()) Row(Y, S.Left, S.Right, Ink);
  }
}
