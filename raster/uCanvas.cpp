// uCanvas -- the bitmap, the canvas state, rows and boxes, and the
// operations built from them. Lines are in uCanvasLines.cpp, ellipses and
// chords in uCanvasConics.cpp; the coverage rules are in uCanvas.h.
#include "raster/uCanvas.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "raster/uCanvasRuns.h"

using KvRaster::TRunWriter;

// Negative sizes become zero, and all pixels are cleared even if the size is unchanged. The canvas
// draws through a raw pointer into FPixels, which assign may reallocate, so its pointer and
// dimensions must be renewed here each time.
void TBitmap::SetSize(int AWidth, int AHeight) {
  FWidth = std::max(AWidth, 0);
  FHeight = std::max(AHeight, 0);
  FPixels.assign(static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(FHeight), 0);
  FCanvas.FBits = FPixels.data();
  FCanvas.FWidth = FWidth;
  FCanvas.FHeight = FHeight;
  FCanvas.FStride = Stride();
}

void TBitmap::Assign(const TBitmap& ASource) {
  // Without this check SetSize would clear the source before it is copied.
  if (&ASource == this) return;
  SetSize(ASource.Width(), ASource.Height());
  std::copy(ASource.FPixels.begin(), ASource.FPixels.end(), FPixels.begin());
}

TColor TBitmap::Pixel(int AX, int AY) const {
  // Outside the bitmap the answer is 0, the same as a black pixel.
  if (AX < 0 || AY < 0 || AX >= FWidth || AY >= FHeight) return 0;
  const std::uint8_t* P = ScanLine(AY) + 3 * static_cast<std::ptrdiff_t>(AX);
  // Memory holds blue, green, red, while TColor has red in its low byte: bytes 10 20 30 (hex) give
  // 0x102030.
  return static_cast<TColor>(P[0]) << 16 | static_cast<TColor>(P[1]) << 8 | P[2];
}

namespace {

void BuildPattern(TRunPattern& APattern, TColor AColor) {
  const std::uint8_t R = AColor & 0xFF;
  const std::uint8_t G = (AColor >> 8) & 0xFF;
  const std::uint8_t B = (AColor >> 16) & 0xFF;
  // One pixel, then the pattern doubled until it is whole.
  std::uint8_t* P = APattern.Bytes;
  P[0] = B;
  P[1] = G;
  P[2] = R;
  // The copies below grow the pattern from 3 bytes to 6, 12, 24, 48 and 96, which is 32 whole
  // pixels. Another size would need other steps.
  static_assert(TRunPattern::Size == 96);
  std::memcpy(P + 3, P, 3);
  std::memcpy(P + 6, P, 6);
  std::memcpy(P + 12, P, 12);
  std::memcpy(P + 24, P, 24);
  std::memcpy(P + 48, P, 48);
  // With three equal components every byte of the pattern is the same, as for a grey.
  APattern.Uniform = R == G && G == B;
  APattern.Color = AColor;
}

}  // namespace

// Colours are compared once per operation; the pattern is rebuilt only when
// the colour really changed.
const TRunPattern& TCanvas::PenPattern() {
  if (FPenPattern.Color != Pen.Color) BuildPattern(FPenPattern, Pen.Color);
  return FPenPattern;
}

const TRunPattern& TCanvas::BrushPattern() {
  if (FBrushPattern.Color != Brush.Color) BuildPattern(FBrushPattern, Brush.Color);
  return FBrushPattern;
}

// Callers check FRecorder first, as it is dereferenced here. Pen and brush are stored with each
// operation, so it can be replayed without those before it.
void TCanvas::Note(TCanvasOpKind AKind, std::array<int, 8> AArgs, TColor AColor) {
  FRecorder->Record({AKind, AArgs, Pen, Brush, AColor});
}

// Replays one recorded operation through the public methods. The operation's pen and brush stay
// set afterwards, and a recorder on this canvas would note the operation again.
void TCanvas::Apply(const TCanvasOp& AOp) {
  Pen = AOp.Pen;
  Brush = AOp.Brush;
  const auto& A = AOp.Args;
  switch (AOp.Kind) {
    case okLineTo:
      MoveTo(A[0], A[1]);
      LineTo(A[2], A[3]);
      break;
    case okRectangle:
      Rectangle(A[0], A[1], A[2], A[3]);
      break;
    case okEllipse:
      Ellipse(A[0], A[1], A[2], A[3]);
      break;
    case okChord:
      Chord(A[0], A[1], A[2], A[3], A[4], A[5], A[6], A[7]);
      break;
    case okFillRect:
      FillRect(A[0], A[1], A[2], A[3]);
      break;
    case okSetPixel:
      SetPixel(A[0], A[1], AOp.Color);
      break;
  }
}

void TCanvas::FillRect(int ALeft, int ATop, int ARight, int ABottom) {
  // Noted before the empty check, so the recording holds calls that draw nothing too.
  if (FRecorder) [[unlikely]]
    Note(okFillRect, {ALeft, ATop, ARight, ABottom});
  if (ARight <= ALeft || ABottom <= ATop) return;
  // Right and bottom are exclusive here but inclusive in FillBox: FillRect(2, 3, 5, 4) covers x 2
  // to 4 in row 3.
  FillBox(ALeft, ATop, std::int64_t{ARight} - 1, std::int64_t{ABottom} - 1,
          TRunWriter(BrushPattern()));
}

void TCanvas::SetPixel(int AX, int AY, TColor AColor) {
  if (FRecorder) [[unlikely]]
    Note(okSetPixel, {AX, AY}, AColor);
  // The bytes are written directly below, so this test is what keeps the write inside the bitmap.
  if (AX < 0 || AY < 0 || AX >= FWidth || AY >= FHeight) return;
  std::uint8_t* P = FBits + AY * FStride + 3 * static_cast<std::ptrdiff_t>(AX);
  P[0] = (AColor >> 16) & 0xFF;
  P[1] = (AColor >> 8) & 0xFF;
  P[2] = AColor & 0xFF;
}

void TCanvas::MoveTo(int AX, int AY) { FPos = {AX, AY}; }

void TCanvas::LineTo(int AX, int AY) {
  // The start point is recorded too, so a replay does not depend on an earlier MoveTo.
  if (FRecorder) [[unlikely]]
    Note(okLineTo, {FPos.X, FPos.Y, AX, AY});
  if (PenWidth() == 1) {
    ThinLine(FPos.X, FPos.Y, AX, AY);
  } else {
    WideLine(FPos.X, FPos.Y, AX, AY);
  }
  FPos = {AX, AY};
}

// Draws separate strokes with one pen, building the run writer once for widths 2 and 3. Other
// widths go through LineTo, and so does any recorded canvas, so that each stroke is noted.
void TCanvas::Strokes(const TStroke* AStrokes, std::size_t ACount) {
  if (ACount == 0) return;
  const int W = PenWidth();
  if (FRecorder != nullptr || W == 1 || W > 3) {
    for (std::size_t I = 0; I < ACount; ++I) {
      MoveTo(AStrokes[I].X0, AStrokes[I].Y0);
      LineTo(AStrokes[I].X1, AStrokes[I].Y1);
    }
    return;
  }
  // Square footprints: a stroke along an axis is one box, as in WideLine.
  const TRunWriter Ink(PenPattern());
  // The nib reaches from -1 to 0 for width 2 and from -1 to 1 for width 3.
  const std::int64_t NibTop = -(W / 2), NibBottom = (W - 1) / 2;
  for (std::size_t I = 0; I < ACount; ++I) {
    const TStroke& S = AStrokes[I];
    if (S.Y0 == S.Y1 || S.X0 == S.X1) {
      // Sorting the ends makes the direction irrelevant, and 64 bits keep the added nib from
      // overflowing. At width 3, a stroke from (6, 5) to (2, 5) fills x 1 to 7, y 4 to 6.
      FillBox(std::int64_t{std::min(S.X0, S.X1)} + NibTop,
              std::int64_t{std::min(S.Y0, S.Y1)} + NibTop,
              std::int64_t{std::max(S.X0, S.X1)} + NibBottom,
              std::int64_t{std::max(S.Y0, S.Y1)} + NibBottom, Ink);
    } else {
      WideLine(S.X0, S.Y0, S.X1, S.Y1);
    }
  }
  // Leaves the position where the last LineTo would have.
  FPos = {AStrokes[ACount - 1].X1, AStrokes[ACount - 1].Y1};
}

void TCanvas::Rectangle(int AX1, int AY1, int AX2, int AY2) {
  if (FRecorder) [[unlikely]]
    Note(okRectangle, {AX1, AY1, AX2, AY2});
  // Corners may come in any order; after the swaps the right and bottom edges are exclusive.
  if (AX2 < AX1) std::swap(AX1, AX2);
  if (AY2 < AY1) std::swap(AY1, AY2);
  if (AX1 == AX2 || AY1 == AY2) return;
  const std::int64_t L = AX1, T = AY1, R = std::int64_t{AX2} - 1, B = std::int64_t{AY2} - 1;
  if (PenWidth() == 1) {
    // Interior and edges do not overlap: corners (0, 0) and (4, 3) give an interior of x 1 to 2 in
    // row 1, full rows 0 and 2, and sides in row 1 only. In a rectangle one pixel wide the
    // interior's left exceeds its right, so FillBox has to cope with such ranges.
    FillBox(L + 1, T + 1, R - 1, B - 1, TRunWriter(BrushPattern()));
    const TRunWriter P(PenPattern());
    FillBox(L, T, R, T, P);
    FillBox(L, B, R, B, P);
    FillBox(L, T + 1, L, B - 1, P);
    FillBox(R, T + 1, R, B - 1, P);
    return;
  }
  // The brush fills the whole box first, and the wide outline is drawn over its edge.
  FillBox(L, T, R, B, TRunWriter(BrushPattern()));
  // The four outline strokes through the outermost pixel centres; the
  // corners come out as the pen's round footprint.
  const int R1 = AX2 - 1, B1 = AY2 - 1;
  // WideLine is called directly, because LineTo would record four more operations and move the pen
  // position.
  WideLine(AX1, AY1, R1, AY1);
  WideLine(R1, AY1, R1, B1);
  WideLine(R1, B1, AX1, B1);
  WideLine(AX1, B1, AX1, AY1);
}
