// uCanvas -- the game's raster surface: a 24-bit bitmap and the canvas that
// draws on it with a pen and a brush. Every picture of the game goes through
// the seven operations below; nothing here knows about the screen or any
// device.
//
// Pixel coverage, the one place where it is written down
// -------------------------------------------------------
// Pixel (x, y) is the unit square centred on the integer point (x, y). A
// shape covers a pixel when it covers that centre. Everything is clipped to
// the surface, and clipping never changes which pixels a shape covers.
//
// Width-1 lines (LineTo with Pen.Width 1; widths below 1 count as 1):
//   One pixel per step along the major axis (the axis of the larger extent;
//   x when both are equal), starting with the start pixel and leaving out
//   the end pixel. On the minor axis the pixel is the ideal line rounded to
//   nearest. A tie goes to the smaller coordinate (up, or left), in all
//   eight directions, so a line and its reverse cover the same pixels apart
//   from the end that is left out. A zero-length line draws nothing.
//
// Wide lines (Pen.Width w >= 2):
//   Every pixel whose centre lies at a distance of less than w/2 from the
//   segment: a solid capsule, round at both ends, never blended. For an even
//   width the segment is first moved half a pixel up and left, so that the
//   stroke covers exactly w rows (or columns) with the extra one on the top
//   (left) side: a 2-pixel stroke along row y covers rows y-1 and y, and
//   reaches one pixel beyond its left end. A zero-length wide line is a
//   round dot, the pen's own footprint.
//
// Rectangle(X1, Y1, X2, Y2):
//   The corners are sorted first. The shape covers columns min..max-1 and
//   rows min..max-1; an empty one (equal x or equal y) draws nothing. Width
//   1: the pen takes the outermost columns and rows, the brush the inside.
//   Wider: the brush fills the whole shape, then the pen strokes the four
//   lines through the outermost pixel centres as wide lines above, so a
//   width-2 outline of the left column X1 covers X1-1 and X1.
//
// Ellipse(X1, Y1, X2, Y2), corners sorted, empty draws nothing:
//   With W and H the box's size, the pen's centre line is the ellipse
//   through the outermost pixel centres: centre at the box's middle,
//   semi-axes a = (W-1)/2 and b = (H-1)/2. For pen width w the whole shape
//   is the pixels strictly inside the ellipse (a + w/2, b + w/2); for w = 1
//   that is the ellipse inscribed in the box's outer edges. The brush takes
//   the pixels strictly inside (a - w/2, b - w/2) that also have all four
//   neighbours in the shape (for w = 1 just the latter); the pen takes the
//   rest. So the outline never breaks, is symmetric about both axes, and an
//   even width keeps its extra half pixel on the inside: a width-2 outline
//   stays inside the box along the axes.
//
// Chord(X1, Y1, X2, Y2, X3, Y3, X4, Y4):
//   The ellipse of the same box, cut by the chord through S and E, where S
//   and E are the points where the rays from the centre through (X3, Y3)
//   and (X4, Y4) meet the pen's centre line. The arc runs counterclockwise
//   as seen on the screen from S to E, and the part kept is the side of
//   the chord that holds the arc. With d the distance from the chord line,
//   positive on the arc's side, the whole shape is the ellipse's shape above
//   with d > -w/2, the brush part has d > w/2 (w = 1: the interior only), and
//   the pen takes the rest. Rays that coincide keep the whole ellipse; a
//   point given at the centre counts as the ray to the right.
//
// FillRect(Left, Top, Right, Bottom): columns Left..Right-1, rows
//   Top..Bottom-1 with the brush, no pen. Nothing when Right <= Left or
//   Bottom <= Top (no sorting here).
//
// SetPixel: the one pixel, neither pen nor brush.
//
// StretchDraw(Rect, Source): the whole source scaled into Left..Right-1,
//   Top..Bottom-1 by dropping or repeating whole pixels, never blending.
//   Destination pixel (x, y) takes the source pixel under its centre mapped
//   back: column ((2(x - Left) + 1) * SourceWidth) div (2 * Width), and the
//   same for rows. At scale 1 that is a plain copy. Nothing for an empty
//   rectangle (no sorting here) or an empty source.
//
// The pen, the brush and the current position stay as the last operation
// left them; only MoveTo and LineTo move the current position.
//
// A recorder, when one is attached, sees every drawing operation as it was
// asked for, with the pen and brush it was drawn with; the benchmarks replay
// a recorded frame through other rasterizers. Without one the canvas pays a
// single untaken branch per operation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/uBase.h"

struct TPoint {
  int X;
  int Y;
};

// Left and top inside, right and bottom just outside.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPen {
  TColor Color = 0x00000000;
  int Width = 1;  // whole pixels; below 1 draws as 1
};

struct TBrush {
  TColor Color = 0x00FFFFFF;
};

// 32 pixels of one colour, ready to be copied into a row.
struct TRunPattern {
  static constexpr int Size = 96;
  TColor Color = 0xFFFFFFFF;  // no real colour: forces the first build
  bool Uniform = false;       // all three bytes equal: a memset does
  alignas(32) std::uint8_t Bytes[Size] = {};
};

// One drawing operation as it was asked for. A LineTo carries its start, so
// a list of them replays without the MoveTo calls in between.
enum TCanvasOpKind : std::uint8_t {
  okLineTo,     // Args: start x, y, end x, y
  okRectangle,  // Args: X1, Y1, X2, Y2
  okEllipse,    // Args: X1, Y1, X2, Y2
  okChord,      // Args: X1, Y1, X2, Y2, X3, Y3, X4, Y4
  okFillRect,   // Args: Left, Top, Right, Bottom
  okSetPixel,   // Args: X, Y; the colour in Color
};

struct TCanvasOp {
  TCanvasOpKind Kind = okLineTo;
  std::array<int, 8> Args{};
  TPen Pen;
  TBrush Brush;
  TColor Color = 0;
};

class TCanvasRecorder {
 public:
  virtual ~TCanvasRecorder() = default;
  virtual void Record(const TCanvasOp& AOp) = 0;
};

class TBitmap;
namespace KvRaster {
struct TSpan;
class TRunWriter;
}  // namespace KvRaster

class TCanvas {
 public:
  TPen Pen;
  TBrush Brush;

  void MoveTo(int AX, int AY);
  void LineTo(int AX, int AY);
  void Rectangle(int AX1, int AY1, int AX2, int AY2);
  void Ellipse(int AX1, int AY1, int AX2, int AY2);
  void Chord(int AX1, int AY1, int AX2, int AY2, int AX3, int AY3, int AX4, int AY4);
  void FillRect(int ALeft, int ATop, int ARight, int ABottom);
  void SetPixel(int AX, int AY, TColor AColor);
  void StretchDraw(const TRect& ARect, const TBitmap& ASource);

  TPoint PenPos() const { return FPos; }

  // Many strokes of the current pen, each exactly as MoveTo(X0, Y0) and
  // LineTo(X1, Y1) would draw it, in order; the current position ends at
  // the last one's end. The pen's colour is made ready once for them all,
  // and a stroke along a row or a column of a pen up to 3 wide goes
  // straight to its box. With a recorder attached, they go one by one
  // through MoveTo and LineTo.
  struct TStroke {
    int X0, Y0, X1, Y1;
  };
  void Strokes(const TStroke* AStrokes, std::size_t ACount);
  bool Recording() const { return FRecorder != nullptr; }

  // Every operation from now on goes to ARecorder as well; nullptr stops.
  void SetRecorder(TCanvasRecorder* ARecorder) { FRecorder = ARecorder; }
  // Draws a recorded operation with its own pen and brush, which stay set.
  void Apply(const TCanvasOp& AOp);

 private:
  friend class TBitmap;
  struct TConic;

  // Pen footprint of the current width: row j (from -w/2) covers columns
  // FNibLeft[j]..FNibRight[j] around the addressed pixel. Rebuilt only
  // when the width changes; very wide pens are worked out per row instead.
  static constexpr int MaxNibWidth = 128;

  int PenWidth() const { return Pen.Width < 1 ? 1 : Pen.Width; }
  const TRunPattern& PenPattern();
  const TRunPattern& BrushPattern();
  void EnsureNib(int AWidth);
  KvRaster::TSpan NibRow(std::int64_t ARow) const;
  KvRaster::TSpan WideNibRow(std::int64_t ARow) const;

  void ThinLine(int AX0, int AY0, int AX1, int AY1);
  void WideLine(int AX0, int AY0, int AX1, int AY1);
  void FillBox(std::int64_t AX0, std::int64_t AY0, std::int64_t AX1, std::int64_t AY1,
               const KvRaster::TRunWriter& AWriter);
  void Row(std::int64_t AY, std::int64_t AX0, std::int64_t AX1,
           const KvRaster::TRunWriter& AWriter);
  void DrawConic(const TConic& AConic);
  [[gnu::cold]] void Note(TCanvasOpKind AKind, std::array<int, 8> AArgs, TColor AColor = 0);

  std::uint8_t* FBits = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  std::ptrdiff_t FStride = 0;
  TPoint FPos{0, 0};
  TCanvasRecorder* FRecorder = nullptr;

  // The last stretch's map, kept while the sizes stay the same (the one
  // allocation of a resize): the source byte offset of each destination
  // column, and for each group of four columns the offset and the byte order
  // that fetch all four with one 16-byte load (offset -1: they lie wider
  // apart than that).
  std::vector<std::int32_t> FStretchColumns;
  std::vector<std::int32_t> FStretchGroupBase;
  std::vector<std::array<std::uint8_t, 16>> FStretchGroupOrder;
  int FStretchSourceWidth = -1;
  int FStretchLeft = 0;
  int FStretchRight = 0;
  int FStretchFirst = 0;

  TRunPattern FPenPattern;
  TRunPattern FBrushPattern;
  int FNibWidth = 0;
  std::array<std::int16_t, MaxNibWidth> FNibLeft{};
  std::array<std::int16_t, MaxNibWidth> FNibRight{};
};

// A 24-bit top-down bitmap. Each pixel is three bytes, blue, green, red, in
// that order; rows follow each other with no padding, so Stride() is
// 3 * Width() and the whole picture is one block of Stride() * Height()
// bytes starting at Bits(). Row 0 is the top row.
class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int AWidth, int AHeight) { SetSize(AWidth, AHeight); }
  // The canvas points into the pixels, so a bitmap stays where it was made.
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // New pixels are black; negative sizes count as 0. The one place that
  // allocates.
  void SetSize(int AWidth, int AHeight);
  // Takes ASource's size and a copy of its pixels (a picture decoded
  // elsewhere becomes this bitmap's own).
  void Assign(const TBitmap& ASource);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  std::ptrdiff_t Stride() const { return 3 * static_cast<std::ptrdiff_t>(FWidth); }

  std::uint8_t* Bits() { return FPixels.data(); }
  const std::uint8_t* Bits() const { return FPixels.data(); }
  std::uint8_t* ScanLine(int AY) { return Bits() + AY * Stride(); }
  const std::uint8_t* ScanLine(int AY) const { return Bits() + AY * Stride(); }

  // 0x00BBGGRR of one pixel; 0 outside the bitmap.
  TColor Pixel(int AX, int AY) const;

  TCanvas& Canvas() { return FCanvas; }

 private:
  std::vector<std::uint8_t> FPixels;
  int FWidth = 0;
  int FHeight = 0;
  TCanvas FCanvas;
};
