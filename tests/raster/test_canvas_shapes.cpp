// Rectangle, FillRect, SetPixel, Ellipse and Chord: exclusive right and
// bottom edges, sorted corners, empty shapes, outlines that close, the
// chord's side, clipping at every edge, and the state the canvas keeps.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "tests/render/uRenderTestKit.h"

namespace {

using namespace KvTest;

// Both ends are counted here, while the canvas leaves out the right column and bottom row, so
// Rectangle(10, 10, 20, 15) is compared with BoxPixels(10, 10, 19, 14).
TPixelSet BoxPixels(int AL, int AT, int AR, int AB) {  // inclusive
  TPixelSet Set;
  for (int Y = AT; Y <= AB; ++Y) {
    for (int X = AL; X <= AR; ++X) Set.insert({X, Y});
  }
  return Set;
}

// AA is taken by value, so the erasing works on a copy. Points of AB that AA lacks are passed
// over.
TPixelSet Minus(TPixelSet AA, const TPixelSet& AB) {
  for (const auto& P : AB) AA.erase(P);
  return AA;
}

// No brush pixel has a four-neighbour that is paper: the pen closes it in.
bool Closed(const TBitmap& ABitmap) {
  for (auto [X, Y] : PixelsOf(ABitmap, Fill)) {
    // Only the four side neighbours are looked at, so an outline that steps diagonally still
    // counts as closed. A bitmap with no brush pixel passes too, so a test that needs an inside
    // has to ask for one itself.
    const int N[4][2] = {{X - 1, Y}, {X + 1, Y}, {X, Y - 1}, {X, Y + 1}};
    for (const auto& P : N) {
      if (ABitmap.Pixel(P[0], P[1]) == Paper) return false;
    }
  }
  return true;
}

// The sums are those of the first and last column and row, which avoids a half-pixel centre: a box
// from 10 to 30 covers columns 10 to 29, the sum is 39, and column 12 must pair with 27. An empty
// set passes.
bool MirrorSymmetric(const TPixelSet& ASet, int ASumX, int ASumY) {
  for (auto [X, Y] : ASet) {
    if (!ASet.count({ASumX - X, Y}) || !ASet.count({X, ASumY - Y})) return false;
  }
  return true;
}

// --------------------------------------------------------------- rectangles

TEST_F(TCanvasTest, RectangleLeavesOutItsRightColumnAndBottomRow) {
  C.Rectangle(10, 10, 20, 15);
  // The outline takes columns 10 and 19 and rows 10 and 14, which leaves columns 11 to 18 and rows
  // 11 to 13 to the brush.
  const TPixelSet Inside = BoxPixels(11, 11, 18, 13);
  EXPECT_EQ(PixelsOf(Bitmap, Fill), Inside);
  EXPECT_EQ(PixelsOf(Bitmap, Ink), Minus(BoxPixels(10, 10, 19, 14), Inside));
  EXPECT_EQ(Drawn(Bitmap), BoxPixels(10, 10, 19, 14));
}

TEST_F(TCanvasTest, RectangleSortsItsCorners) {
  C.Rectangle(20, 15, 10, 10);
  TBitmap Other(64, 48);
  Clear(Other);
  Other.Canvas().Pen.Color = Ink;
  Other.Canvas().Brush.Color = Fill;
  Other.Canvas().Rectangle(10, 10, 20, 15);
  EXPECT_TRUE(SamePixels(Bitmap, Other));
  Clear(Bitmap);
  // Now only the horizontal pair is reversed, so each axis has to be sorted on its own.
  C.Rectangle(20, 10, 10, 15);
  EXPECT_TRUE(SamePixels(Bitmap, Other));
}

// Corners as passed to the call, with right and bottom exclusive, and the number of pixels pen and
// brush must draw together.
struct TSmallBox {
  int X1, Y1, X2, Y2;
  std::size_t Pixels;
};

TEST_F(TCanvasTest, EmptyAndTinyRectangles) {
  // No width or no height draws nothing, not even the pen. At 2 by 2 and 3 by 1 every pixel
  // belongs to the outline, giving 4 and 3 pixels and none for the brush.
  const TSmallBox Cases[] = {
      {10, 10, 10, 20, 0}, {10, 10, 20, 10, 0}, {10, 10, 11, 11, 1},
      {10, 10, 12, 12, 4}, {10, 10, 13, 11, 3},
  };
  for (const TSmallBox& K : Cases) {
    Clear(Bitmap);
    C.Rectangle(K.X1, K.Y1, K.X2, K.Y2);
    EXPECT_EQ(Drawn(Bitmap).size(), K.Pixels) << K.X1 << "," << K.Y1 << "," << K.X2 << "," << K.Y2;
    EXPECT_TRUE(PixelsOf(Bitmap, Fill).empty());
  }
}

TEST_F(TCanvasTest, AWidePenIsCentredOnTheRectangleOutline) {
  for (int W : {2, 3, 4, 5}) {
    Clear(Bitmap);
    C.Pen.Width = W;
    C.Rectangle(20, 14, 40, 34);
    // Strokes through the outermost pixel centres, the extra pixel of an
    // even pen on the top/left side.
    const TBounds B = BoundsOf(Drawn(Bitmap));
    // For W = 4 the left stroke covers columns 18 to 21, two before column 20 and one after it,
    // and the right stroke ends at 39 + 1 = 40. The brush then starts at 22.
    EXPECT_EQ(B.Left, 20 - W / 2) << W;
    EXPECT_EQ(B.Top, 14 - W / 2) << W;
    EXPECT_EQ(B.Right, 39 + (W - 1) / 2) << W;
    EXPECT_EQ(B.Bottom, 33 + (W - 1) / 2) << W;
    // The brush shows inside the pen and nowhere else.
    EXPECT_EQ(BoundsOf(PixelsOf(Bitmap, Fill)).Left, 20 + (W - 1) / 2 + 1) << W;
    EXPECT_EQ(Bitmap.Pixel(30, 24), Fill);
    EXPECT_TRUE(Closed(Bitmap));
  }
}

TEST_F(TCanvasTest, ShapesDoNotMoveTheCurrentPosition) {
  // None of the shapes below has this point as a corner, so one that moved the position to its own
  // corner would show.
  C.MoveTo(3, 4);
  C.Rectangle(10, 10, 20, 20);
  C.Ellipse(10, 10, 20, 20);
  C.Chord(10, 10, 20, 20, 20, 15, 10, 15);
  C.FillRect(0, 0, 5, 5);
  C.SetPixel(1, 1, Ink);
  EXPECT_EQ(C.PenPos().X, 3);
  EXPECT_EQ(C.PenPos().Y, 4);
}

// ------------------------------------------------------- FillRect, SetPixel

TEST_F(TCanvasTest, FillRectUsesOnlyTheBrushAndLeavesOutItsFarEdges) {
  C.FillRect(10, 10, 20, 15);
  EXPECT_EQ(PixelsOf(Bitmap, Fill), BoxPixels(10, 10, 19, 14));
  EXPECT_EQ(Drawn(Bitmap), BoxPixels(10, 10, 19, 14));
}

TEST_F(TCanvasTest, FillRectDoesNotSortItsCorners) {
  // The first three are reversed on one or both axes, which Rectangle would sort; the last two
  // have no width or no height. They share one bitmap, so a pixel from any of them fails the test.
  const int Cases[][4] = {
      {20, 15, 10, 10}, {20, 10, 10, 15}, {10, 15, 20, 10}, {10, 10, 10, 15}, {10, 10, 20, 10}};
  for (const auto& K : Cases) C.FillRect(K[0], K[1], K[2], K[3]);
  EXPECT_TRUE(Drawn(Bitmap).empty());
}

TEST_F(TCanvasTest, SetPixelSetsOnePixelAndNoState) {
  C.SetPixel(5, 6, 0x00123456);
  // One step past each edge of the 64 by 48 bitmap. Rows are packed without gaps, so an unchecked
  // write at (-1, 6) would land on (63, 5), and one at (64, 6) on (0, 7).
  C.SetPixel(-1, 6, 0x00123456);
  C.SetPixel(64, 6, 0x00123456);
  C.SetPixel(5, -1, 0x00123456);
  C.SetPixel(5, 48, 0x00123456);
  EXPECT_EQ(Drawn(Bitmap), (TPixelSet{{5, 6}}));
  EXPECT_EQ(Bitmap.Pixel(5, 6), 0x00123456u);
  EXPECT_EQ(C.Pen.Color, Ink);
  EXPECT_EQ(C.Brush.Color, Fill);
}

TEST(Bitmap, StoresBlueGreenRedInPackedTopDownRows) {
  TBitmap B(5, 3);
  EXPECT_EQ(B.Stride(), 15);
  EXPECT_EQ(B.Pixel(4, 2), 0u);  // new pixels are black
  B.Canvas().SetPixel(4, 2, 0x00112233);
  // Row 2 begins at 2 * 15 = 30 bytes, as the 5 pixels of 3 bytes are not padded to a multiple of
  // four; column 4 is 12 bytes further on.
  const std::uint8_t* P = B.Bits() + 2 * 15 + 4 * 3;
  EXPECT_EQ(P[0], 0x11);  // blue
  EXPECT_EQ(P[1], 0x22);  // green
  EXPECT_EQ(P[2], 0x33);  // red
  EXPECT_EQ(B.ScanLine(2), B.Bits() + 30);
  B.SetSize(-4, 7);
  EXPECT_EQ(B.Width(), 0);
  B.Canvas().FillRect(0, 0, 10, 10);  // a bitmap with no pixels takes anything
  B.Canvas().LineTo(5, 5);
}

TEST(Bitmap, AssignTakesTheSourcesSizeAndPixelsAndTheCanvasDrawsOnTheCopy) {
  TBitmap Source(3, 2);
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 3; ++X)
      Source.Canvas().SetPixel(X, Y, static_cast<TColor>(0x00010203 * (1 + X + 3 * Y)));
  // Larger than the source both ways, so Assign has to shrink it.
  TBitmap Copy(7, 9);
  Copy.Assign(Source);
  ASSERT_EQ(Copy.Width(), 3);
  ASSERT_EQ(Copy.Height(), 2);
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 3; ++X) EXPECT_EQ(Copy.Pixel(X, Y), Source.Pixel(X, Y)) << X << "," << Y;
  // The copy's canvas is its own, at its new size.
  Copy.Canvas().SetPixel(2, 1, 0x00FFFFFF);
  EXPECT_EQ(Copy.Pixel(2, 1), 0x00FFFFFFu);
  EXPECT_NE(Source.Pixel(2, 1), 0x00FFFFFFu);
  // The white pixel set above must survive, which it would not if Assign dropped its own pixels
  // before reading the source.
  Copy.Assign(Copy);  // itself: unchanged
  EXPECT_EQ(Copy.Pixel(2, 1), 0x00FFFFFFu);
  Copy.Assign(TBitmap());
  EXPECT_EQ(Copy.Width(), 0);
  EXPECT_EQ(Copy.Height(), 0);
}

// ----------------------------------------------------------------- ellipses

class EllipsePen : public TCanvasTest, public ::testing::WithParamInterface<int> {};

TEST_P(EllipsePen, StaysInItsBoxGrownByHalfThePenAndIsSymmetric) {
  const int W = GetParam();
  // Even by even, odd by odd, narrow and flat. The 7-pixel side is the tightest: a pen of 5 grows
  // it to 11 and takes 5 at each end, leaving one brush pixel on the axis.
  const int Boxes[][4] = {{10, 10, 30, 24}, {10, 10, 31, 25}, {20, 5, 27, 40}, {5, 20, 55, 27}};
  for (const auto& K : Boxes) {
    Clear(Bitmap);
    C.Pen.Width = W;
    C.Ellipse(K[0], K[1], K[2], K[3]);
    const TPixelSet All = Drawn(Bitmap);
    const TBounds B = BoundsOf(All);
    // An even pen grows the ellipse equally on all sides, unlike the rectangle's, or the symmetry
    // below would be lost: 0 for W = 2, 1 for W = 3 and 4, 2 for W = 5.
    const int Grow = (W - 1) / 2;
    EXPECT_EQ(B.Left, K[0] - Grow);
    EXPECT_EQ(B.Right, K[2] - 1 + Grow);
    EXPECT_EQ(B.Top, K[1] - Grow);
    EXPECT_EQ(B.Bottom, K[3] - 1 + Grow);
    EXPECT_TRUE(MirrorSymmetric(All, K[0] + K[2] - 1, K[1] + K[3] - 1));
    EXPECT_TRUE(MirrorSymmetric(PixelsOf(Bitmap, Fill), K[0] + K[2] - 1, K[1] + K[3] - 1));
    EXPECT_TRUE(Closed(Bitmap)) << "the outline has a gap";
    // Needed because the symmetry and gap checks also pass when the brush has drawn nothing.
    EXPECT_FALSE(PixelsOf(Bitmap, Fill).empty());
  }
}

TEST_P(EllipsePen, OutlineIsThePenWidthAcrossOnTheAxes) {
  const int W = GetParam();
  C.Pen.Width = W;
  C.Ellipse(12, 4, 43, 43);  // 31 by 39: centre on pixel (27, 23)
  int Run = 0;
  // Walks in from the left edge and stops at the first brush pixel, so only the near side of the
  // outline is counted.
  for (int X = 0; X < 64 && Bitmap.Pixel(X, 23) != Fill; ++X) Run += Bitmap.Pixel(X, 23) == Ink;
  EXPECT_EQ(Run, W);
  Run = 0;
  for (int Y = 0; Y < 48 && Bitmap.Pixel(27, Y) != Fill; ++Y) Run += Bitmap.Pixel(27, Y) == Ink;
  EXPECT_EQ(Run, W);
}

INSTANTIATE_TEST_SUITE_P(Widths, EllipsePen, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& AInfo) { return Numbered("Width", AInfo.param); });

TEST_F(TCanvasTest, EllipseTouchesAllFourSidesOfItsBox) {
  C.Ellipse(10, 10, 30, 24);
  const TPixelSet All = Drawn(Bitmap);
  int OnLeft = 0, OnRight = 0, OnTop = 0, OnBottom = 0;
  for (auto [X, Y] : All) {
    // Columns 10 and 29 and rows 10 and 23 are the first and last inside the box. Each comparison
    // adds 1 when it holds.
    OnLeft += X == 10;
    OnRight += X == 29;
    OnTop += Y == 10;
    OnBottom += Y == 23;
  }
  EXPECT_GT(OnLeft, 0);
  EXPECT_EQ(OnLeft, OnRight);
  EXPECT_GT(OnTop, 0);
  EXPECT_EQ(OnTop, OnBottom);
  EXPECT_EQ(Bitmap.Pixel(20, 17), Fill);
  EXPECT_EQ(Bitmap.Pixel(10, 10), Paper);  // the corners stay out
}

TEST_F(TCanvasTest, EmptyTinyAndInvertedEllipses) {
  // The reversed 1 by 1 box still gives its pixel, so corners are sorted as for Rectangle. A box
  // one column wide gives a full line of 20.
  const TSmallBox Cases[] = {
      {10, 10, 10, 20, 0}, {10, 10, 20, 10, 0}, {10, 10, 11, 11, 1},
      {10, 10, 12, 12, 4}, {11, 11, 10, 10, 1}, {10, 10, 11, 30, 20},
  };
  for (const TSmallBox& K : Cases) {
    Clear(Bitmap);
    C.Ellipse(K.X1, K.Y1, K.X2, K.Y2);
    EXPECT_EQ(Drawn(Bitmap).size(), K.Pixels) << K.X1 << "," << K.Y1 << "," << K.X2 << "," << K.Y2;
  }
  TBitmap Other(64, 48);
  Clear(Other);
  Other.Canvas().Pen.Color = Ink;
  Other.Canvas().Brush.Color = Fill;
  Other.Canvas().Ellipse(10, 12, 30, 40);
  Clear(Bitmap);
  C.Ellipse(30, 40, 10, 12);
  EXPECT_TRUE(SamePixels(Bitmap, Other));
}

// ------------------------------------------------------------------- chords

struct TChordCase {
  const char* Name;
  int X3, Y3, X4, Y4;
  int InsideX, InsideY;    // kept
  int OutsideX, OutsideY;  // inside the ellipse, cut away
};

// Box (10, 4)-(50, 44): centre (29.5, 23.5). The arc runs counterclockwise
// on the screen from the first ray to the second.
const TChordCase ChordCases[] = {
    {"right to left over the top", 50, 24, 10, 24, 30, 8, 30, 40},
    {"left to right under the bottom", 10, 24, 50, 24, 30, 40, 30, 8},
    {"top right to bottom left", 50, 4, 10, 44, 18, 14, 42, 34},
    {"bottom left to top right", 10, 44, 50, 4, 42, 34, 18, 14},
    {"a short arc at the top", 40, 4, 20, 4, 30, 6, 30, 24},
    {"all but a short arc at the top", 20, 4, 40, 4, 30, 24, 30, 4},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures, so it must
// stay in the namespace of TChordCase.
void PrintTo(const TChordCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class ChordSide : public TCanvasTest, public ::testing::WithParamInterface<TChordCase> {};

TEST_P(ChordSide, KeepsTheArcsSide) {
  const TChordCase& K = GetParam();
  for (int W : {1, 2, 3}) {
    Clear(Bitmap);
    C.Pen.Width = W;
    C.Chord(10, 4, 50, 44, K.X3, K.Y3, K.X4, K.Y4);
    // Only "not paper" is asked, as a kept point may lie under the pen instead of the brush.
    EXPECT_NE(Bitmap.Pixel(K.InsideX, K.InsideY), Paper) << W;
    EXPECT_EQ(Bitmap.Pixel(K.OutsideX, K.OutsideY), Paper) << W;
    EXPECT_TRUE(Closed(Bitmap)) << W;
    // The same ellipse uncut, with the same pen width. The chord's straight stroke, ends included,
    // must stay within it. Only positions are compared, so the colours are left at their defaults.
    TBitmap Whole(64, 48);
    Clear(Whole);
    Whole.Canvas().Pen.Width = W;
    Whole.Canvas().Ellipse(10, 4, 50, 44);
    const TPixelSet Ellipse = Drawn(Whole);
    for (const auto& P : Drawn(Bitmap)) {
      ASSERT_TRUE(Ellipse.count(P)) << "outside the ellipse at " << P.first << "," << P.second;
    }
  }
}

// GoogleTest allows only letters, digits and underscores in test names, and they must be unique,
// so the names in the table may use nothing else but spaces.
INSTANTIATE_TEST_SUITE_P(Sides, ChordSide, ::testing::ValuesIn(ChordCases), [](const auto& AInfo) {
  std::string Name = AInfo.param.Name;
  for (char& Ch : Name) {
    if (Ch == ' ') Ch = '_';
  }
  return Name;
});

TEST_F(TCanvasTest, AChordWithOneRayTwiceIsTheWholeEllipse) {
  // From the centre (29.5, 23.5) the points lie at (20.5, 0.5) and (61.5, 1.5), the second three
  // times as far the same way.
  C.Chord(10, 4, 50, 44, 50, 24, 91, 25);  // the same ray through two points
  TBitmap Whole(64, 48);
  Clear(Whole);
  Whole.Canvas().Pen.Color = Ink;
  Whole.Canvas().Brush.Color = Fill;
  Whole.Canvas().Ellipse(10, 4, 50, 44);
  EXPECT_TRUE(SamePixels(Bitmap, Whole)) << FirstDifference(Bitmap, Whole);
}

TEST_F(TCanvasTest, TheRobotsDomeIsALittleMoreThanTheUpperHalf) {
  // The dome's call at X = 32, Y = 46: box (20, 0)-(44, 22), chord through
  // rays a little below the centre's row.
  C.Pen.Width = 2;
  C.Chord(20, 0, 44, 22, 44, 12, 20, 12);
  const TBounds B = BoundsOf(Drawn(Bitmap));
  EXPECT_EQ(B.Top, 0);
  EXPECT_EQ(B.Bottom, 12);  // the chord's pen reaches just below the ray row
  EXPECT_EQ(Bitmap.Pixel(32, 5), Fill);
  EXPECT_EQ(Bitmap.Pixel(32, 14), Paper);
}

TEST_F(TCanvasTest, DegenerateChords) {
  C.Chord(10, 10, 10, 20, 0, 0, 5, 5);  // no width
  C.Chord(10, 10, 30, 10, 0, 0, 5, 5);  // no height
  EXPECT_TRUE(Drawn(Bitmap).empty());

  // A point on the centre counts as the ray to the right: the box's centre
  // is (25, 20), so this keeps the upper half.
  C.Chord(10, 10, 41, 31, 25, 20, 10, 20);
  EXPECT_NE(Bitmap.Pixel(25, 12), Paper);
  EXPECT_EQ(Bitmap.Pixel(25, 28), Paper);

  // One-pixel boxes keep to their column or row.
  for (int W : {1, 2}) {
    Clear(Bitmap);
    C.Pen.Width = W;
    C.Chord(30, 5, 31, 40, 40, 10, 20, 30);
    C.Chord(5, 44, 60, 45, 10, 40, 50, 50);
    for (auto [X, Y] : Drawn(Bitmap)) {
      // W = 1 allows column 30 or row 44 alone; W = 2 adds column 29 or row 43, the extra pixel
      // going left or up.
      EXPECT_TRUE((X >= 30 - W / 2 && X <= 30) || (Y >= 44 - W / 2 && Y <= 44)) << X << "," << Y;
    }
  }

  // Far corners: what is seen is the middle of a huge ellipse cut along a
  // row just above the surface, the arc's side kept.
  Clear(Bitmap);
  C.Pen.Width = 1;
  // The box covers INT_MIN to INT_MAX - 1, so its centre is (-1, -1) and both rays run level along
  // row -1. Right to left keeps the part above; the swapped call further down keeps the part
  // below.
  C.Chord(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, -1, INT_MIN, -1);
  EXPECT_EQ(Bitmap.Pixel(40, 10), Paper);  // the upper part is kept, out of sight
  Clear(Bitmap);
  C.Chord(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, -1, INT_MAX, -1);
  EXPECT_EQ(Bitmap.Pixel(40, 30), Fill);  // the lower part, seen whole
}

// ----------------------------------------------------------------- clipping

// Every operation, drawn on a small bitmap, must give exactly the window of
// the same drawing on a larger one: clipping never moves a pixel.
struct TOperation {
  const char* Name;
  // Every coordinate has to follow the anchor, since the clipping test draws at two anchors and
  // compares the results. An operation that uses the pen sets the width itself, because the last
  // one's is still in place.
  std::function<void(TCanvas&, int, int)> Draw;  // at anchor (x, y)
};

const TOperation Operations[] = {
    {"thin line",
     [](TCanvas& C, int X, int Y) {
       C.Pen.Width = 1;
       C.MoveTo(X - 13, Y - 5);
       C.LineTo(X + 17, Y + 9);
     }},
    {"steep line",
     [](TCanvas& C, int X, int Y) {
       // 29 rows against 7 columns, drawn upwards, so the rows lead.
       C.Pen.Width = 1;
       C.MoveTo(X + 3, Y + 15);
       C.LineTo(X - 4, Y - 14);
     }},
    {"2-pixel line",
     [](TCanvas& C, int X, int Y) {
       C.Pen.Width = 2;
       C.MoveTo(X - 15, Y);
       // One row of rise over 30 columns: a line worked out afresh from the clipped end would put
       // its step elsewhere.
       C.LineTo(X + 15, Y + 1);
     }},
    {"2-pixel column",
     [](TCanvas& C, int X, int Y) {
       C.Pen.Width = 2;
       C.MoveTo(X, Y - 12);
       C.LineTo(X, Y + 12);
     }},
    {"5-pixel line",
     [](TCanvas& C, int X, int Y) {
       C.Pen.Width = 5;
       C.MoveTo(X - 10, Y + 8);
       C.LineTo(X + 12, Y - 9);
     }},
    {"rectangle",
     [](TCanvas& C, int X, int Y) {
       C.Pen.Width = 1;
       C.Rectangle(X - 9, Y - 7, X + 11, Y + 6);
     }},
    {"wide rectangle",
     [](TCanvas& C, int X, int Y) {
       C.Pen.Width = 3;
       C.Rectangle(X - 9, Y - 7, X + 11, Y + 6);
     }},
    {"fill", [](TCanvas& C, int X, int Y) { C.FillRect(X - 9, Y - 7, X + 11, Y + 6); }},
    {"ellipse",
     [](TCanvas& C, int X, int Y) {
       C.Pen.Width = 1;
       C.Ellipse(X - 12, Y - 8, X + 13, Y + 9);
     }},
    {"wide ellipse",
     [](TCanvas& C, int X, int Y) {
       C.Pen.Width = 4;
       C.Ellipse(X - 12, Y - 8, X + 13, Y + 9);
     }},
    {"chord",
     [](TCanvas& C, int X, int Y) {
       C.Pen.Width = 2;
       // The box is centred on the anchor and the rays pass below it, right to left, so a little
       // more than the upper half is kept.
       C.Chord(X - 12, Y - 8, X + 13, Y + 9, X + 13, Y + 2, X - 12, Y + 2);
     }},
    {"pixel", [](TCanvas& C, int X, int Y) { C.SetPixel(X, Y, Ink); }},
};

TEST(Clipping, EveryEdgeAndCornerCutsWithoutMovingAPixel) {
  constexpr int OffX = 40, OffY = 30;
  // Small is the window of Big at columns 40 to 79 and rows 30 to 59. The anchors fall before, on
  // and past its edges: 79 is the last column, 80 the first outside.
  TBitmap Big(120, 90), Small(40, 30);
  const int Anchors[] = {20, 28, 36, 40, 41, 50, 60, 70, 79, 80, 84, 100};
  for (const TOperation& Op : Operations) {
    for (int AX : Anchors) {
      for (int AY : Anchors) {
        // Drops only anchor 100 for the rows; shapes there reach up no further than row 86, well
        // below the window.
        if (AY > 88) continue;
        Clear(Big);
        Clear(Small);
        for (TBitmap* B : {&Big, &Small}) {
          B->Canvas().Pen.Color = Ink;
          B->Canvas().Brush.Color = Fill;
        }
        Op.Draw(Big.Canvas(), AX, AY);
        Op.Draw(Small.Canvas(), AX - OffX, AY - OffY);
        for (int Y = 0; Y < 30; ++Y) {
          for (int X = 0; X < 40; ++X) {
            ASSERT_EQ(Small.Pixel(X, Y), Big.Pixel(X + OffX, Y + OffY))
                << Op.Name << " at " << AX << "," << AY << " pixel " << X << "," << Y;
          }
        }
      }
    }
  }
}

TEST_F(TCanvasTest, ShapesWhollyOutsideDrawNothing) {
  // The operations reach at most 17 pixels from the anchor, and each place is at least 37 pixels
  // outside an edge.
  const int Places[][2] = {{-40, 20}, {100, 20}, {30, -40}, {30, 90}, {-40, -40}, {100, 90}};
  for (const TOperation& Op : Operations) {
    for (const auto& P : Places) Op.Draw(C, P[0], P[1]);
  }
  EXPECT_TRUE(Drawn(Bitmap).empty());
}

TEST_F(TCanvasTest, ShapesAsLargeAsTheIntRangeFillWhatIsSeen) {
  const TPixelSet Everything = BoxPixels(0, 0, 63, 47);
  // The width, INT_MAX - INT_MIN, is 2^32 - 1 and does not fit an int, so it must be clipped or
  // widened before it is measured.
  C.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(PixelsOf(Bitmap, Fill), Everything);
  Clear(Bitmap);
  C.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(PixelsOf(Bitmap, Fill), Everything);
  for (int W : {1, 3}) {
    Clear(Bitmap);
    C.Pen.Width = W;
    C.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(PixelsOf(Bitmap, Fill), Everything);
  }
  Clear(Bitmap);
  // An even pen puts its extra row on top: 24 - 2 = 22 down to 25.
  C.Pen.Width = 4;
  C.MoveTo(INT_MIN, 24);
  C.LineTo(INT_MAX, 24);
  EXPECT_EQ(PixelsOf(Bitmap, Ink), BoxPixels(0, 22, 63, 25));
  Clear(Bitmap);
  // Both differences are 2^32 - 1, and their product exceeds even a signed 64-bit integer. The
  // exact diagonal still has to pass through (30, 30).
  C.MoveTo(INT_MIN, INT_MIN);
  C.LineTo(INT_MAX, INT_MAX);
  EXPECT_TRUE(PixelsOf(Bitmap, Ink).count({30, 30}));
}

// -------------------------------------------------------------------- state

TEST_F(TCanvasTest, PenAndBrushStayAsSet) {
  C.Pen.Color = 0x00010203;
  C.Pen.Width = 3;
  C.Brush.Color = 0x00040506;
  C.MoveTo(10, 10);
  C.LineTo(20, 10);
  C.Rectangle(5, 5, 30, 30);
  C.Ellipse(5, 5, 30, 30);
  C.FillRect(0, 0, 2, 2);
  EXPECT_EQ(C.Pen.Color, 0x00010203u);
  EXPECT_EQ(C.Pen.Width, 3);
  EXPECT_EQ(C.Brush.Color, 0x00040506u);
  // And the next stroke draws with them: three rows.
  Clear(Bitmap);
  C.MoveTo(10, 40);
  C.LineTo(20, 40);
  const TBounds B = BoundsOf(PixelsOf(Bitmap, 0x00010203));
  EXPECT_EQ(B.Bottom - B.Top + 1, 3);
}

}  // namespace
