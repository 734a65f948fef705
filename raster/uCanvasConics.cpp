// uCanvasConics -- Ellipse and Chord: one row walker over an ellipse that a
// chord may cut. Each row is worked out from the ellipse's equation and the
// chord's line, then written as at most three runs (pen, brush, pen). The
// rules are written down in uCanvas.h.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "raster/uCanvas.h"
#include "raster/uCanvasRuns.h"

using KvRaster::CeilTo;
using KvRaster::FloorTo;
using KvRaster::TSpan;

// The box (sorted, right and bottom exclusive) and, for a chord, the line
// that cuts it: Dist(x, y) = NX (x - cx) + NY (y - cy) + ND is the signed
// distance from the chord, positive on the arc's side.
struct TCanvas::TConic {
  std::int64_t X1, Y1, X2, Y2;
  bool Cut = false;
  double NX = 0, NY = 0, ND = 0;
};

namespace {

// Columns strictly within AHalf of the centre ACentre2 / 2, worked out from
// the centre outwards so that the two sides mirror each other exactly.
TSpan Symmetric(std::int64_t ACentre2, double AHalf) {
  if (!(AHalf > 0)) return {};
  if (ACentre2 % 2 == 0) {
    const std::int64_t K = CeilTo(AHalf) - 1;
    return {ACentre2 / 2 - K, ACentre2 / 2 + K};
  }
  const std::int64_t M = (ACentre2 - 1) / 2;  // floor of the centre: exact, the dividend is even
  const std::int64_t N = CeilTo(AHalf - 0.5);
  if (N <= 0) return {};
  return {M + 1 - N, M + N};
}

// One ellipse of the family around the box's centre, and its rows.
struct TRowShape {
  std::int64_t CX2 = 0, CY2 = 0;  // twice the centre
  double A = 0, B = 0;            // semi-axes; none when either is <= 0
  double InvB2 = 0;
  bool Cut = false;
  double NX = 0, NY = 0, ND = 0, Threshold = 0, InvNX = 0;

  TSpan RowAt(std::int64_t AY) const {
    if (!(A > 0 && B > 0)) return {};
    const double DY = static_cast<double>(AY) - 0.5 * static_cast<double>(CY2);
    const double Q = 1.0 - DY * DY * InvB2;
    if (!(Q > 0)) return {};
    TSpan S = Symmetric(CX2, A * std::sqrt(Q));
    if (Cut && !S.Empty()) {
      // NX (x - cx) > Threshold - NY dy - ND
      const double Rest = Threshold - NY * DY - ND;
      const double CX = 0.5 * static_cast<double>(CX2);
      if (NX > 0) {
        S.Left = std::max(S.Left, FloorTo(CX + Rest * InvNX) + 1);
      } else if (NX < 0) {
        S.Right = std::min(S.Right, CeilTo(CX + Rest * InvNX) - 1);
      } else if (!(0 > Rest)) {
        return {};
      }
    }
    return S;
  }
};

}  // namespace

void TCanvas::DrawConic(const TConic& AConic) {
  const int W = PenWidth();
  const double R = 0.5 * W;
  const double A = 0.5 * static_cast<double>(AConic.X2 - AConic.X1 - 1);
  const double B = 0.5 * static_cast<double>(AConic.Y2 - AConic.Y1 - 1);

  TRowShape Outer;
  Outer.CX2 = AConic.X1 + AConic.X2 - 1;
  Outer.CY2 = AConic.Y1 + AConic.Y2 - 1;
  Outer.Cut = AConic.Cut;
  Outer.NX = AConic.NX;
  Outer.NY = AConic.NY;
  Outer.ND = AConic.ND;
  Outer.InvNX = AConic.NX != 0 ? 1.0 / AConic.NX : 0.0;
  TRowShape Inner = Outer;
  Outer.A = A + R;
  Outer.B = B + R;
  Outer.InvB2 = 1.0 / (Outer.B * Outer.B);
  Outer.Threshold = -R;
  // A one-pixel pen is the rim of the shape itself; a wider one also
  // claims the band down to the shrunken ellipse.
  const bool ThinPen = W == 1;
  Inner.A = A - R;
  Inner.B = B - R;
  Inner.InvB2 = Inner.B > 0 ? 1.0 / (Inner.B * Inner.B) : 0.0;
  Inner.Threshold = R;

  const double CY = 0.5 * static_cast<double>(Outer.CY2);
  const std::int64_t RowLo = std::max<std::int64_t>(FloorTo(CY - Outer.B) + 1, 0);
  const std::int64_t RowHi = std::min<std::int64_t>(CeilTo(CY + Outer.B) - 1, FHeight - 1);
  if (RowLo > RowHi) return;

  const KvRaster::TRunWriter PenPat(PenPattern());
  const KvRaster::TRunWriter BrushPat(BrushPattern());
  TSpan Above = Outer.RowAt(RowLo - 1);
  TSpan Here = Outer.RowAt(RowLo);
  for (std::int64_t Y = RowLo; Y <= RowHi; ++Y) {
    const TSpan Below = Outer.RowAt(Y + 1);
    if (!Here.Empty()) {
      // The brush keeps off any pixel with a neighbour outside the shape,
      // so the pen's rim is closed whatever the shape's proportions.
      TSpan Fill{Here.Left + 1, Here.Right - 1};
      Fill.Meet(Above);
      Fill.Meet(Below);
      if (Above.Empty() || Below.Empty()) Fill = {};
      if (!ThinPen && !Fill.Empty()) Fill.Meet(Inner.RowAt(Y));
      if (Fill.Empty()) {
        Row(Y, Here.Left, Here.Right, PenPat);
      } else {
        Row(Y, Here.Left, Fill.Left - 1, PenPat);
        Row(Y, Fill.Left, Fill.Right, BrushPat);
        Row(Y, Fill.Right + 1, Here.Right, PenPat);
      }
    }
    Above = Here;
    Here = Below;
  }
}

namespace {

template <typename T>
void Sort(T& ALow, T& AHigh) {
  if (AHigh < ALow) std::swap(ALow, AHigh);
}

}  // namespace

namespace {

__extension__ using TWide = __int128;

// Rays from the centre through two points coincide: decided exactly, on
// twice the coordinates, so that rounding never turns a whole ellipse into
// a sliver. A point on the centre is the ray to the right.
bool SameRay(std::int64_t ACX2, std::int64_t ACY2, int AX3, int AY3, int AX4, int AY4) {
  auto Dir = [&](int AX, int AY, TWide& ADX, TWide& ADY) {
    ADX = 2 * static_cast<TWide>(AX) - ACX2;
    ADY = 2 * static_cast<TWide>(AY) - ACY2;
    if (ADX == 0 && ADY == 0) ADX = 1;
  };
  TWide SX, SY, EX, EY;
  Dir(AX3, AY3, SX, SY);
  Dir(AX4, AY4, EX, EY);
  return SX * EY - SY * EX == 0 && SX * EX + SY * EY > 0;
}

}  // namespace

void TCanvas::Ellipse(int AX1, int AY1, int AX2, int AY2) {
  if (FRecorder) [[unlikely]]
    Note(okEllipse, {AX1, AY1, AX2, AY2});
  Sort(AX1, AX2);
  Sort(AY1, AY2);
  if (AX1 == AX2 || AY1 == AY2) return;
  DrawConic({AX1, AY1, AX2, AY2});
}

void TCanvas::Chord(int AX1, int AY1, int AX2, int AY2, int AX3, int AY3, int AX4, int AY4) {
  if (FRecorder) [[unlikely]]
    Note(okChord, {AX1, AY1, AX2, AY2, AX3, AY3, AX4, AY4});
  Sort(AX1, AX2);
  Sort(AY1, AY2);
  if (AX1 == AX2 || AY1 == AY2) return;
  TConic Conic{AX1, AY1, AX2, AY2};
  // The pen's centre line, with a floor so that a one-pixel box still has
  // directions to cut along.
  const double CX = 0.5 * (static_cast<double>(AX1) + AX2 - 1);
  const double CY = 0.5 * (static_cast<double>(AY1) + AY2 - 1);
  const double A = std::max(0.5 * (static_cast<double>(AX2) - AX1 - 1), 0.5);
  const double B = std::max(0.5 * (static_cast<double>(AY2) - AY1 - 1), 0.5);

  // Directions on the unit circle the ellipse is a stretch of, y up, so
  // that a growing angle turns counterclockwise on the screen.
  auto Ray = [&](int AX, int AY, double& AU, double& AV) {
    AU = (AX - CX) / A;
    AV = -(AY - CY) / B;
    const double Len = std::hypot(AU, AV);
    if (Len > 0) {
      AU /= Len;
      AV /= Len;
    } else {
      AU = 1;
      AV = 0;
    }
  };
  double SU, SV, EU, EV;
  Ray(AX3, AY3, SU, SV);
  Ray(AX4, AY4, EU, EV);
  if (!SameRay(std::int64_t{AX1} + AX2 - 1, std::int64_t{AY1} + AY2 - 1, AX3, AY3, AX4, AY4)) {
    double Sweep = std::atan2(EV, EU) - std::atan2(SV, SU);
    if (Sweep <= 0) Sweep += 2 * std::numbers::pi;
    const double Mid = std::atan2(SV, SU) + 0.5 * Sweep;
    // Start, end and the arc's middle, relative to the centre, y down.
    const double SX = A * SU, SY = -B * SV, EX = A * EU, EY = -B * EV;
    const double MX = A * std::cos(Mid), MY = -B * std::sin(Mid);
    double NX = -(EY - SY), NY = EX - SX;
    double Len = std::hypot(NX, NY);
    if (!(Len > 1e-9)) {  // the ends meet: cut square to the arc's middle
      NX = MX;
      NY = MY;
      Len = std::hypot(NX, NY);
    }
    NX /= Len;
    NY /= Len;
    if (NX * (MX - SX) + NY * (MY - SY) < 0) {
      NX = -NX;
      NY = -NY;
    }
    Conic.Cut = true;
    Conic.NX = NX;
    Conic.NY = NY;
    Conic.ND = -(NX * SX + NY * SY);
  }
  DrawConic(Conic);
}
