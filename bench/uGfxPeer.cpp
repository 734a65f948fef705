// uGfxPeer -- each operation in SDL2_gfx's terms: corners are inclusive,
// ellipses have whole-pixel centres and radii, a wide outline is an outer
// ellipse in the pen's colour under an inner one in the brush's, and a
// chord is a polygon along its arc.
#include "bench/uGfxPeer.h"

#include <SDL.h>
#include <SDL2_gfxPrimitives.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace KvBench {

namespace {

// Replays recorded operations on a 32-bit surface whose pixels can then be read back. Draw hands
// the operations in order to Op, which turns them into gfx calls and leaves chords to Chord; both
// get their colour bytes from Rgb. Nothing clears the surface between calls, so a second Draw
// paints over the first.
struct TRgb {
  Uint8 R, G, B;
};
TRgb Rgb(TColor AColor) {
  return {static_cast<Uint8>(AColor & 0xFF), static_cast<Uint8>(AColor >> 8 & 0xFF),
          static_cast<Uint8>(AColor >> 16 & 0xFF)};
}

Sint16 S16(double AValue) { return static_cast<Sint16>(std::lround(AValue)); }

}  // namespace

TGfxPeer::TGfxPeer(int AWidth, int AHeight)
    : FSurface(SDL_CreateRGBSurfaceWithFormat(0, AWidth, AHeight, 32, SDL_PIXELFORMAT_RGB888)),
      FRenderer(SDL_CreateSoftwareRenderer(FSurface)) {}

TGfxPeer::~TGfxPeer() {
  // The renderer draws into the surface but does not own it, so it goes first and the surface is
  // freed separately.
  SDL_DestroyRenderer(FRenderer);
  SDL_FreeSurface(FSurface);
}

const std::uint32_t* TGfxPeer::Pixels() const {
  return static_cast<const std::uint32_t*>(FSurface->pixels);
}

int TGfxPeer::Stride() const { return FSurface->pitch / 4; }

void TGfxPeer::Draw(const std::vector<TCanvasOp>& AOps) {
  for (const TCanvasOp& Op : AOps) this->Op(Op);
  // SDL may queue drawing commands; without the flush, Pixels could miss the last ones.
  SDL_RenderFlush(FRenderer);
}

void TGfxPeer::Op(const TCanvasOp& AOp) {
  const auto& A = AOp.Args;
  const int W = std::max(AOp.Pen.Width, 1);
  const TRgb P = Rgb(AOp.Pen.Color), F = Rgb(AOp.Brush.Color);
  SDL_Renderer* Rd = FRenderer;
  switch (AOp.Kind) {
    case okLineTo:
      if (W == 1) {
        lineRGBA(Rd, A[0], A[1], A[2], A[3], P.R, P.G, P.B, 255);
      } else {
        thickLineRGBA(Rd, A[0], A[1], A[2], A[3], W, P.R, P.G, P.B, 255);
      }
      return;
    case okFillRect:
      // boxRGBA puts swapped corners in order, so an empty rectangle, once its far edge is lowered
      // by one, would still paint.
      if (A[2] <= A[0] || A[3] <= A[1]) return;
      boxRGBA(Rd, A[0], A[1], A[2] - 1, A[3] - 1, F.R, F.G, F.B, 255);
      return;
    case okRectangle: {
      const int L = std::min(A[0], A[2]), R = std::max(A[0], A[2]) - 1;
      const int T = std::min(A[1], A[3]), B = std::max(A[1], A[3]) - 1;
      if (L > R || T > B) return;
      boxRGBA(Rd, L, T, R, B, F.R, F.G, F.B, 255);
      if (W == 1) {
        rectangleRGBA(Rd, L, T, R, B, P.R, P.G, P.B, 255);
      } else {
        thickLineRGBA(Rd, L, T, R, T, W, P.R, P.G, P.B, 255);
        thickLineRGBA(Rd, R, T, R, B, W, P.R, P.G, P.B, 255);
        thickLineRGBA(Rd, R, B, L, B, W, P.R, P.G, P.B, 255);
        thickLineRGBA(Rd, L, B, L, T, W, P.R, P.G, P.B, 255);
      }
      return;
    }
    case okEllipse: {
      const int L = std::min(A[0], A[2]), R = std::max(A[0], A[2]);
      const int T = std::min(A[1], A[3]), B = std::max(A[1], A[3]);
      if (L == R || T == B) return;
      // With L 10 and R 21 the centre is 15 and the radius 5, exactly columns 10 to 20. With R 20
      // the centre 14.5 rounds to 15 and the radius is 4, which leaves column 10 out.
      const Sint16 CX = S16(0.5 * (L + R - 1)), CY = S16(0.5 * (T + B - 1));
      const int RX = (R - L - 1) / 2, RY = (B - T - 1) / 2;
      if (W == 1) {
        filledEllipseRGBA(Rd, CX, CY, RX, RY, F.R, F.G, F.B, 255);
        ellipseRGBA(Rd, CX, CY, RX, RY, P.R, P.G, P.B, 255);
      } else {
        filledEllipseRGBA(Rd, CX, CY, RX + W / 2, RY + W / 2, P.R, P.G, P.B, 255);
        // When half the pen reaches either radius no inner ellipse is left, and the pen's colour
        // fills the whole shape.
        if (RX > W / 2 && RY > W / 2) {
          filledEllipseRGBA(Rd, CX, CY, RX - W / 2, RY - W / 2, F.R, F.G, F.B, 255);
        }
      }
      return;
    }
    case okChord:
      Chord(AOp);
      return;
    case okSetPixel: {
      const TRgb C = Rgb(AOp.Color);
      pixelRGBA(Rd, A[0], A[1], C.R, C.G, C.B, 255);
      return;
    }
  }
}

void TGfxPeer::Chord(const TCanvasOp& AOp) {
  const auto& A = AOp.Args;
  const int L = std::min(A[0], A[2]), R = std::max(A[0], A[2]);
  const int T = std::min(A[1], A[3]), B = std::max(A[1], A[3]);
  if (L == R || T == B) return;
  const double CX = 0.5 * (L + R - 1), CY = 0.5 * (T + B - 1);
  // A box one pixel wide would have radius 0; the floor of 0.5 keeps Angle from dividing by it.
  const double RX = std::max(0.5 * (R - L - 1), 0.5), RY = std::max(0.5 * (B - T - 1), 0.5);
  // Scaling by the radii gives the ellipse's own parameter, the one the cosine and sine below
  // take. Only a point's direction counts, so it need not lie on the arc.
  auto Angle = [&](int AX, int AY) { return std::atan2((AY - CY) / RY, (AX - CX) / RX); };
  const double Start = Angle(A[4], A[5]);
  double Sweep = Angle(A[6], A[7]) - Start;  // counterclockwise on the screen: decreasing
  // Keeps the sweep negative: from -pi/2 to 0 the difference is pi/2 and becomes -3 pi/2. Equal
  // directions give the whole ellipse.
  if (Sweep >= 0) Sweep -= 2 * std::numbers::pi;
  constexpr int Steps = 24;
  Sint16 XS[Steps + 1], YS[Steps + 1];
  for (int I = 0; I <= Steps; ++I) {
    const double T2 = Start + Sweep * I / Steps;
    XS[I] = S16(CX + RX * std::cos(T2));
    YS[I] = S16(CY + RY * std::sin(T2));
  }
  const TRgb P = Rgb(AOp.Pen.Color), F = Rgb(AOp.Brush.Color);
  filledPolygonRGBA(FRenderer, XS, YS, Steps + 1, F.R, F.G, F.B, 255);
  const int W = std::max(AOp.Pen.Width, 1);
  for (int I = 0; I <= Steps; ++I) {
    // After point 24 comes point 0, so the last line is the straight side of the chord.
    const int J = (I + 1) % (Steps + 1);
    if (W == 1) {
      lineRGBA(FRenderer, XS[I], YS[I], XS[J], YS[J], P.R, P.G, P.B, 255);
    } else {
      thickLineRGBA(FRenderer, XS[I], YS[I], XS[J], YS[J], W, P.R, P.G, P.B, 255);
    }
  }
}

}  // namespace KvBench
