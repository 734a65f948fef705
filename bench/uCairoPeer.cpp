// uCairoPeer -- each operation in Cairo's terms. Cairo's pixel centres lie
// on the half-integers, ours on the integers: a point moves by half a pixel,
// except on even-width pens, whose segments our canvas already shifts half
// a pixel up and left.
#include "bench/uCairoPeer.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace KvBench {

namespace {

// Replays a list of canvas operations onto one image surface, in painting order. Draw either sends
// an operation through Op at once, gathers strokes of one pen into a single path, or, in the two
// box modes, turns what it can into rectangles that wait in a list of one colour. Waiting boxes
// must be flushed before anything else is painted, or later shapes would end up beneath earlier
// ones. Cairo and pixman write to the same pixel memory, so each switch between them needs a flush
// and a dirty mark. Colours carry red in the lowest byte: 0x0000FF is pure red.
void SetColor(cairo_t* ACr, TColor AColor) {
  cairo_set_source_rgb(ACr, (AColor & 0xFF) / 255.0, (AColor >> 8 & 0xFF) / 255.0,
                       (AColor >> 16 & 0xFF) / 255.0);
}

// A width of 0 or less counts as 1, here and when pens are compared.
int WidthOf(const TPen& APen) { return std::max(APen.Width, 1); }
// An even pen is centred on the line between two pixels: width 2 at X = 10 covers columns 9 and
// 10. An odd pen is centred on the pixel, at 10.5.
double Centre(int AWidth) { return AWidth % 2 == 0 ? 0.0 : 0.5; }

bool SamePen(const TPen& AA, const TPen& AB) {
  return AA.Color == AB.Color && WidthOf(AA) == WidthOf(AB);
}

// The boxes an operation covers, in drawing order, by the canvas's rules
// (uCanvas.h); false when it is not made of boxes.
template <typename TAdd>
bool AsBoxes(const TCanvasOp& AOp, TAdd AAdd) {
  // Every return of false comes before the first box is added. Draw relies on this: it draws a
  // refused operation by other means, and boxes already added would paint part of it twice.
  const auto& A = AOp.Args;
  const int W = WidthOf(AOp.Pen);
  // A stroke from (X0, Y0) to (X1, Y1) along a row or a column.
  auto Stroke = [&](int AX0, int AY0, int AX1, int AY1) {
    const int L = std::min(AX0, AX1), R = std::max(AX0, AX1);
    const int T = std::min(AY0, AY1), B = std::max(AY0, AY1);
    if (W == 2) {
      // Shifted half a pixel up and left, round ends: one pixel beyond the
      // left (top) end, none beyond the other.
      AAdd(AOp.Pen.Color, TPeerBox{L - 1, T - 1, R - L + 2, B - T + 2});
    } else if (AY0 == AY1 && AX0 != AX1) {  // width 1, the end pixel left out
      // The end pixel depends on the direction: 10 to 20 covers columns 10 to 19, while 20 to 10
      // covers 11 to 20. A stroke of no length adds no box, yet still counts as handled.
      AAdd(AOp.Pen.Color, TPeerBox{AX1 > AX0 ? AX0 : AX1 + 1, AY0, R - L, 1});
    } else if (AX0 == AX1 && AY0 != AY1) {
      AAdd(AOp.Pen.Color, TPeerBox{AX0, AY1 > AY0 ? AY0 : AY1 + 1, 1, B - T});
    }
  };
  switch (AOp.Kind) {
    case okLineTo:
      if (W > 2 || (A[0] != A[2] && A[1] != A[3])) return false;
      Stroke(A[0], A[1], A[2], A[3]);
      return true;
    case okFillRect:
      // Right and bottom are exclusive; an empty or reversed rectangle paints nothing and is still
      // reported as handled.
      if (A[2] > A[0] && A[3] > A[1])
        AAdd(AOp.Brush.Color, TPeerBox{A[0], A[1], A[2] - A[0], A[3] - A[1]});
      return true;
    case okRectangle: {
      if (W > 2) return false;
      const int L = std::min(A[0], A[2]), R = std::max(A[0], A[2]);
      const int T = std::min(A[1], A[3]), B = std::max(A[1], A[3]);
      if (L == R || T == B) return true;
      // The brush goes first so that the outline lies over it. Right and bottom are exclusive,
      // hence the edges at R - 1 and B - 1.
      AAdd(AOp.Brush.Color, TPeerBox{L, T, R - L, B - T});
      if (W == 1) {
        AAdd(AOp.Pen.Color, TPeerBox{L, T, R - L, 1});
        AAdd(AOp.Pen.Color, TPeerBox{L, B - 1, R - L, 1});
        AAdd(AOp.Pen.Color, TPeerBox{L, T, 1, B - T});
        AAdd(AOp.Pen.Color, TPeerBox{R - 1, T, 1, B - T});
      } else {
        // A pen of width 2 reaches one pixel outside at the left and top: with L = 10 and R = 20
        // the top edge runs from 10 to 19 and covers columns 9 to 19.
        Stroke(L, T, R - 1, T);
        Stroke(R - 1, T, R - 1, B - 1);
        Stroke(R - 1, B - 1, L, B - 1);
        Stroke(L, B - 1, L, T);
      }
      return true;
    }
    case okSetPixel:
      AAdd(AOp.Color, TPeerBox{A[0], A[1], 1, 1});
      return true;
    default:
      return false;
  }
}

}  // namespace

TCairoPeer::TCairoPeer(int AWidth, int AHeight)
    : FSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, AWidth, AHeight)),
      FCr(cairo_create(FSurface)),
      FPixman(pixman_image_create_bits(
          PIXMAN_x8r8g8b8, AWidth, AHeight,
          reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(FSurface)),
          cairo_image_surface_get_stride(FSurface))) {
  // Without antialiasing each pixel is either painted or left alone, which lets the picture be
  // compared pixel by pixel.
  cairo_set_antialias(FCr, CAIRO_ANTIALIAS_NONE);
  FBoxes.reserve(4096);
  FPixmanBoxes.reserve(4 * 4096);
}

TCairoPeer::~TCairoPeer() {
  // The pixman image only borrows the surface's memory, so it is released before the surface.
  pixman_image_unref(FPixman);
  cairo_destroy(FCr);
  cairo_surface_destroy(FSurface);
}

const std::uint32_t* TCairoPeer::Pixels() {
  // Cairo may hold back drawing; the flush brings it into memory before the pixels are read.
  cairo_surface_flush(FSurface);
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(FSurface));
}

// Cairo gives the stride in bytes, and a pixel takes four.
int TCairoPeer::Stride() const { return cairo_image_surface_get_stride(FSurface) / 4; }

// Strokes the path the caller has built and leaves the context without one. The width is measured
// in the current transformation, so any scaling must be undone before this is called.
void TCairoPeer::Stroke(const TPen& APen) {
  const int W = WidthOf(APen);
  SetColor(FCr, APen.Color);
  cairo_set_line_width(FCr, W);
  // With butt caps a stroke of no length leaves nothing; with round caps it leaves a dot.
  cairo_set_line_cap(FCr, W == 1 ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(FCr, W == 1 ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(FCr);
}

void TCairoPeer::AddBox(TColor AColor, const TPeerBox& ABox, TCairoWay AWay) {
  // Boxes of one colour may overlap in any order, but a new colour has to paint over the old, so
  // the waiting ones go out first.
  if (AColor != FBoxColor) FlushBoxes(AWay);
  FBoxColor = AColor;
  FBoxes.push_back(ABox);
}

void TCairoPeer::FlushBoxes(TCairoWay AWay) {
  if (FBoxes.empty()) return;
  if (AWay == cwPixmanBoxes) {
    FPixmanBoxes.clear();
    for (const TPeerBox& B : FBoxes) {
      // pixman takes corners with the right and bottom exclusive: X = 9, W = 12 becomes 9 and 21.
      FPixmanBoxes.insert(FPixmanBoxes.end(), {B.X, B.Y, B.X + B.W, B.Y + B.H});
    }
    const auto Channel = [&](int AShift) {
      // Multiplying by 257 repeats the byte in both halves of 16 bits: 0x80 becomes 0x8080 and
      // 0xFF becomes 0xFFFF, full intensity.
      return static_cast<std::uint16_t>((FBoxColor >> AShift & 0xFF) * 257);
    };
    const pixman_color_t Color{Channel(0), Channel(8), Channel(16), 0xFFFF};
    // Pending Cairo drawing must land before pixman writes, and the dirty mark afterwards tells
    // Cairo that its pixels were changed from outside.
    cairo_surface_flush(FSurface);
    pixman_image_fill_boxes(PIXMAN_OP_SRC, FPixman, &Color, static_cast<int>(FBoxes.size()),
                            reinterpret_cast<const pixman_box32_t*>(FPixmanBoxes.data()));
    cairo_surface_mark_dirty(FSurface);
  } else {
    // All rectangles wind the same way, so under Cairo's default winding rule overlaps stay
    // filled.
    for (const TPeerBox& B : FBoxes) cairo_rectangle(FCr, B.X, B.Y, B.W, B.H);
    SetColor(FCr, FBoxColor);
    cairo_fill(FCr);
  }
  FBoxes.clear();
}

void TCairoPeer::Draw(const std::vector<TCanvasOp>& AOps, TCairoWay AWay) {
  const bool Boxes = AWay == cwBoxes || AWay == cwPixmanBoxes;
  for (std::size_t I = 0; I < AOps.size(); ++I) {
    const TCanvasOp& First = AOps[I];
    if (Boxes &&
        AsBoxes(First, [&](TColor AColor, const TPeerBox& ABox) { AddBox(AColor, ABox, AWay); })) {
      continue;
    }
    // This operation is not made of boxes, so those waiting from earlier operations must be
    // painted before it.
    if (Boxes) FlushBoxes(AWay);
    if (AWay == cwPerCall || First.Kind != okLineTo) {
      Op(First);
      continue;
    }
    // The run of strokes with this pen becomes one path.
    const double C = Centre(WidthOf(First.Pen));
    for (; I < AOps.size() && AOps[I].Kind == okLineTo && SamePen(AOps[I].Pen, First.Pen); ++I) {
      // A dry run whose boxes are discarded: a stroke that could be a box ends the path and is
      // left for the outer loop. The first stroke has already been refused as boxes, so at least
      // one is always taken.
      if (Boxes && AsBoxes(AOps[I], [](TColor, const TPeerBox&) {})) break;
      const auto& A = AOps[I].Args;
      double X, Y;
      // A new subpath starts only where a stroke does not continue from the last end point;
      // connected strokes thus get joins. Coordinates are whole or half numbers, so the comparison
      // can be exact.
      if (!cairo_has_current_point(FCr) ||
          (cairo_get_current_point(FCr, &X, &Y), X != A[0] + C || Y != A[1] + C)) {
        cairo_move_to(FCr, A[0] + C, A[1] + C);
      }
      cairo_line_to(FCr, A[2] + C, A[3] + C);
    }
    // The inner loop stopped one past the run, and the outer loop is about to step forward again.
    --I;
    Stroke(First.Pen);
  }
  // The last colour has no successor to push it out.
  if (Boxes) FlushBoxes(AWay);
}

void TCairoPeer::Op(const TCanvasOp& AOp) {
  const auto& A = AOp.Args;
  const int W = WidthOf(AOp.Pen);
  const double C = Centre(W);
  switch (AOp.Kind) {
    case okLineTo:
      // A thin stroke of no length paints nothing; a wider one goes on and becomes a dot through
      // its round caps.
      if (W == 1 && A[0] == A[2] && A[1] == A[3]) return;
      cairo_move_to(FCr, A[0] + C, A[1] + C);
      cairo_line_to(FCr, A[2] + C, A[3] + C);
      Stroke(AOp.Pen);
      return;
    case okFillRect:
      if (A[2] <= A[0] || A[3] <= A[1]) return;
      cairo_rectangle(FCr, A[0], A[1], A[2] - A[0], A[3] - A[1]);
      SetColor(FCr, AOp.Brush.Color);
      cairo_fill(FCr);
      return;
    case okRectangle: {
      const int L = std::min(A[0], A[2]), R = std::max(A[0], A[2]);
      const int T = std::min(A[1], A[3]), B = std::max(A[1], A[3]);
      if (L == R || T == B) return;
      cairo_rectangle(FCr, L, T, R - L, B - T);
      SetColor(FCr, AOp.Brush.Color);
      cairo_fill(FCr);
      // The outline runs through the outermost pixel centres: for width 1, L = 10 and R = 20 it
      // goes from 10.5 to 19.5, inside the filled box.
      cairo_rectangle(FCr, L + C, T + C, R - L - 1, B - T - 1);
      Stroke(AOp.Pen);
      return;
    }
    case okEllipse:
    case okChord:
      Conic(AOp);
      return;
    case okSetPixel:
      cairo_rectangle(FCr, A[0], A[1], 1, 1);
      SetColor(FCr, AOp.Color);
      cairo_fill(FCr);
      return;
  }
}

// The pen's centre line through the outermost pixel centres; a chord is
// the arc from the start ray to the end ray, counterclockwise on the
// screen, closed by the straight cut.
void TCairoPeer::Conic(const TCanvasOp& AOp) {
  const auto& A = AOp.Args;
  const int L = std::min(A[0], A[2]), R = std::max(A[0], A[2]);
  const int T = std::min(A[1], A[3]), B = std::max(A[1], A[3]);
  if (L == R || T == B) return;
  const double CX = 0.5 * (L + R), CY = 0.5 * (T + B);
  // For L = 10 and R = 20 the radius is 4.5 about 15, reaching 10.5 and 19.5. A box one pixel wide
  // would give 0, which Cairo cannot scale by, hence the minimum of 0.25.
  const double RX = std::max(0.5 * (R - L - 1), 0.25), RY = std::max(0.5 * (B - T - 1), 0.25);
  cairo_save(FCr);
  cairo_translate(FCr, CX, CY);
  cairo_scale(FCr, RX, RY);
  if (AOp.Kind == okChord) {
    auto Angle = [&](int AX, int AY) {
      // Dividing by the radii takes the ray into the unit circle's space, where the arc is drawn.
      // Y grows downwards, so angles increase clockwise on the screen and the negative arc runs
      // counterclockwise.
      return std::atan2((AY + 0.5 - CY) / RY, (AX + 0.5 - CX) / RX);
    };
    const double Start = Angle(A[4], A[5]), End = Angle(A[6], A[7]);
    // Two rays at the same angle mean the whole ellipse; the arc between them would be empty.
    if (Start == End) {
      cairo_arc(FCr, 0, 0, 1, 0, 2 * std::numbers::pi);
    } else {
      cairo_arc_negative(FCr, 0, 0, 1, Start, End);
      cairo_close_path(FCr);
    }
  } else {
    cairo_arc(FCr, 0, 0, 1, 0, 2 * std::numbers::pi);
  }
  // Restoring keeps the path but drops the scaling, which would otherwise stretch the pen's width.
  cairo_restore(FCr);
  SetColor(FCr, AOp.Brush.Color);
  // The path is kept because the outline that follows uses it again.
  cairo_fill_preserve(FCr);
  Stroke(AOp.Pen);
}

}  // namespace KvBench
