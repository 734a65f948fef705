// DrawGlowLine, DrawBevelBox and DrawPlatform: rounding of halves, the exact
// edges and ribs, and the pen each leaves for the next stroke.
#include <vector>

#include "render/uVectorSprites.h"
#include "tests/render/uRenderTestKit.h"

namespace {

using namespace KvTest;

constexpr TColor Glow = 0x00DC6E14;
constexpr TColor Core = 0x00FFFAB4;
constexpr TColor Light = 0x00E0E0FF;
constexpr TColor Dark = 0x00100820;
constexpr TColor Rib = 0x0000C0C0;

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  const struct {
    double In;
    int Out;
  } Cases[] = {{2.5, 2},  {3.5, 4},  {7.5, 8},  {-2.5, -2}, {10.5, 10},      {11.5, 12},
               {-0.5, 0}, {0.49, 0}, {0.51, 1}, {-1.5, -2}, {1e12, INT_MAX}, {-1e12, INT_MIN}};
  for (const auto& K : Cases) EXPECT_EQ(RoundEven(K.In), K.Out) << K.In;
}

class PrimitiveTest : public ::testing::Test {
 protected:
  PrimitiveTest() : Bitmap(512, 128), C(Bitmap.Canvas()) { Clear(Bitmap); }
  std::vector<int> RibColumns(int ARow) const {
    std::vector<int> Columns;
    for (int X = 0; X < Bitmap.Width(); ++X) {
      if (Bitmap.Pixel(X, ARow) == Rib) Columns.push_back(X);
    }
    return Columns;
  }
  TBitmap Bitmap;
  TCanvas& C;
};

TEST_F(PrimitiveTest, StrokeEndsAtHalvesRoundToEven) {
  // A rib's column is its x rounded: 10.5 -> 10, 11.5 -> 12, -0.5 -> 0,
  // and 26.5 -> 26, 27.5 -> 28, 15.5 -> 16, 31.5 -> 32 further along.
  const struct {
    double X1;
    std::vector<int> Columns;
  } Cases[] = {{-1.5, {10, 26}}, {-0.5, {12, 28}}, {-12.5, {0, 16, 32}}};
  for (const auto& K : Cases) {
    Clear(Bitmap);
    DrawPlatform(C, Rib, Light, K.X1, 50, 40);
    EXPECT_EQ(RibColumns(55), K.Columns) << K.X1;
  }
}

TEST_F(PrimitiveTest, PlatformRibsEverySixteenPixels) {
  DrawPlatform(C, Rib, Light, 315, 100, 455);
  const std::vector<int> Expected = {327, 343, 359, 375, 391, 407, 423, 439};
  for (int Y = 102; Y <= 109; ++Y) EXPECT_EQ(RibColumns(Y), Expected) << "row " << Y;
  EXPECT_TRUE(RibColumns(101).empty());
  EXPECT_TRUE(RibColumns(110).empty());
  // The strip: fill inside, light edge along the top row, dark along the bottom.
  EXPECT_EQ(Bitmap.Pixel(335, 105), PlatformFill);
  EXPECT_EQ(Bitmap.Pixel(335, 100), Light);
  EXPECT_EQ(Bitmap.Pixel(335, 111), PlatformDark);
  EXPECT_EQ(C.Pen.Color, Rib);
  EXPECT_EQ(C.Pen.Width, 1);
  EXPECT_EQ(C.Brush.Color, PlatformFill);
}

TEST_F(PrimitiveTest, ShortPlatformsHaveNoRibs) {
  const struct {
    double X1, X2;
    std::size_t Ribs;
  } Cases[] = {{100, 110, 0}, {100, 120, 0}, {100, 120.5, 1},
               {100, 121, 1}, {100, 136, 1}, {100, 137, 2}};
  for (const auto& K : Cases) {
    Clear(Bitmap);
    DrawPlatform(C, Rib, Light, K.X1, 50, K.X2);
    EXPECT_EQ(RibColumns(55).size(), K.Ribs) << K.X1 << " to " << K.X2;
  }
}

// The bevel as the canvas's rules build it: fill, light left and top, dark
// right and bottom, each edge a 2-pixel stroke with its extra pixel up/left.
void ModelBevel(TBitmap& ABitmap, int AX1, int AY1, int AX2, int AY2) {
  TCanvas& M = ABitmap.Canvas();
  auto Box = [&](TColor AColor, int AL, int AT, int AR, int AB) {
    M.Brush.Color = AColor;
    M.FillRect(AL, AT, AR + 1, AB + 1);
  };
  Box(Fill, AX1, AY1, AX2 - 1, AY2 - 1);
  Box(Light, AX1 - 1, AY1 - 1, AX1, AY2 - 1);     // left, upwards
  Box(Light, AX1 - 1, AY1 - 1, AX2 - 1, AY1);     // top
  Box(Dark, AX2 - 2, AY1 - 1, AX2 - 1, AY2 - 1);  // right, downwards
  Box(Dark, AX1 - 1, AY2 - 2, AX2 - 1, AY2 - 1);  // bottom
}

TEST_F(PrimitiveTest, BevelBoxEdgesAndFill) {
  C.Pen.Width = 1;
  DrawBevelBox(C, Fill, Light, 10, 20, 30, 40, Dark);
  EXPECT_EQ(Bitmap.Pixel(10, 30), Light);  // along column 10
  EXPECT_EQ(Bitmap.Pixel(20, 20), Light);  // along row 20
  EXPECT_EQ(Bitmap.Pixel(29, 30), Dark);   // along column 29
  EXPECT_EQ(Bitmap.Pixel(20, 39), Dark);   // along row 39
  EXPECT_EQ(Bitmap.Pixel(20, 30), Fill);
  EXPECT_EQ(Bitmap.Pixel(30, 30), Paper);  // right and bottom edges exclusive
  EXPECT_EQ(Bitmap.Pixel(20, 40), Paper);
  TBitmap Model(512, 128);
  Clear(Model);
  ModelBevel(Model, 10, 20, 30, 40);
  EXPECT_TRUE(SamePixels(Bitmap, Model))
      << "first difference at " << FirstDifference(Bitmap, Model);
  EXPECT_EQ(C.Brush.Color, Fill);
  EXPECT_EQ(C.Pen.Color, Dark);
  EXPECT_EQ(C.Pen.Width, 2);
}

TEST_F(PrimitiveTest, BevelBoxRoundsItsCornersOnce) {
  // The corners are rounded first and the edges step back from the
  // rounded values: 9.5, 20.5, 30.5, 39.5 are 10, 20, 30, 40.
  C.Pen.Width = 1;
  DrawBevelBox(C, Fill, Light, 9.5, 20.5, 30.5, 39.5, Dark);
  TBitmap Model(512, 128);
  Clear(Model);
  ModelBevel(Model, 10, 20, 30, 40);
  EXPECT_TRUE(SamePixels(Bitmap, Model)) << FirstDifference(Bitmap, Model);
}

TEST_F(PrimitiveTest, BevelBoxOutlineTakesTheInheritedWidth) {
  C.Pen.Width = 5;  // left by some earlier drawing
  DrawBevelBox(C, Fill, Light, 100, 40, 140, 80, Dark);
  // Two pixels of fill-coloured outline beyond the right and bottom edges;
  // the light edges hide the outline on the left and top only in part.
  EXPECT_EQ(Bitmap.Pixel(140, 60), Fill);
  EXPECT_EQ(Bitmap.Pixel(141, 60), Fill);
  EXPECT_EQ(Bitmap.Pixel(142, 60), Paper);
  EXPECT_EQ(Bitmap.Pixel(120, 81), Fill);
  EXPECT_EQ(Bitmap.Pixel(98, 60), Fill);
  EXPECT_EQ(Bitmap.Pixel(99, 60), Light);
  EXPECT_EQ(Bitmap.Pixel(97, 60), Paper);
}

TEST_F(PrimitiveTest, GlowLineIsACoreOverAWiderGlow) {
  DrawGlowLine(C, Glow, Core, 10, 20, 40, 20, 1);
  EXPECT_EQ(Bitmap.Pixel(25, 20), Core);
  for (int Y : {18, 19, 21}) EXPECT_EQ(Bitmap.Pixel(25, Y), Glow) << Y;
  EXPECT_EQ(Bitmap.Pixel(25, 17), Paper);
  EXPECT_EQ(Bitmap.Pixel(25, 22), Paper);
  EXPECT_EQ(Bitmap.Pixel(40, 20), Glow);  // the core leaves out its end pixel
  EXPECT_EQ(C.Pen.Color, Core);
  EXPECT_EQ(C.Pen.Width, 1);

  Clear(Bitmap);
  DrawGlowLine(C, Glow, Core, 10, 60, 40, 60, 3);  // the beam: 6 under 3
  int CoreRows = 0, GlowRows = 0;
  for (int Y = 0; Y < 128; ++Y) {
    CoreRows += Bitmap.Pixel(25, Y) == Core;
    GlowRows += Bitmap.Pixel(25, Y) == Glow;
  }
  EXPECT_EQ(CoreRows, 3);
  EXPECT_EQ(GlowRows, 3);
  EXPECT_EQ(C.Pen.Width, 3);
}

TEST_F(PrimitiveTest, TheNextStrokeInheritsTheWidthLeftBehind) {
  auto RowsOfNextStroke = [&]() {
    Clear(Bitmap);
    C.Pen.Color = Ink;  // only the colour is set, as the books do
    C.MoveTo(200, 100);
    C.LineTo(260, 100);
    const TBounds B = BoundsOf(PixelsOf(Bitmap, Ink));
    return B.Bottom - B.Top + 1;
  };
  DrawGlowLine(C, Glow, Core, 10, 20, 40, 20, 1);
  EXPECT_EQ(RowsOfNextStroke(), 1);
  DrawBevelBox(C, Fill, Light, 10, 20, 30, 40, Dark);
  EXPECT_EQ(RowsOfNextStroke(), 2);
  DrawPlatform(C, Rib, Light, 10, 50, 100);
  EXPECT_EQ(RowsOfNextStroke(), 1);
}

}  // namespace
