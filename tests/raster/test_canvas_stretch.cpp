// StretchDraw: each destination pixel shows the source pixel under its
// centre, whole pixels only; clipping keeps the mapping of the whole
// rectangle; nothing outside the rectangle changes.
#include <gtest/gtest.h>

#include <cmath>

#include "raster/uCanvas.h"

namespace {

// A source whose every pixel names its own column and row.
TColor CodeOf(int AX, int AY) { return static_cast<TColor>(AX) | static_cast<TColor>(AY) << 12; }
int ColumnOf(TColor AColor) { return static_cast<int>(AColor & 0xFFF); }
int RowOf(TColor AColor) { return static_cast<int>(AColor >> 12); }

void FillCoded(TBitmap& ABitmap) {
  for (int Y = 0; Y < ABitmap.Height(); ++Y) {
    for (int X = 0; X < ABitmap.Width(); ++X) ABitmap.Canvas().SetPixel(X, Y, CodeOf(X, Y));
  }
}

// The source index under the centre of destination index AIndex, worked
// out in reals.
int Under(int AIndex, int ADest, int ASource) {
  return static_cast<int>(std::floor((AIndex + 0.5) * ASource / ADest));
}

constexpr TColor Marker = 0x00123456;

struct TStretchCase {
  int SourceW, SourceH;
  int TargetW, TargetH;
  TRect Rect;
};

class Stretch : public ::testing::TestWithParam<TStretchCase> {};

TEST_P(Stretch, EveryPixelInsideComesFromUnderItsCentreAndNothingOutsideChanges) {
  const TStretchCase& C = GetParam();
  TBitmap Source(C.SourceW, C.SourceH);
  FillCoded(Source);
  TBitmap Target(C.TargetW, C.TargetH);
  Target.Canvas().Brush.Color = Marker;
  Target.Canvas().FillRect(0, 0, C.TargetW, C.TargetH);

  Target.Canvas().StretchDraw(C.Rect, Source);

  const int W = C.Rect.Width(), H = C.Rect.Height();
  for (int Y = 0; Y < C.TargetH; ++Y) {
    for (int X = 0; X < C.TargetW; ++X) {
      const TColor Got = Target.Pixel(X, Y);
      const bool Inside =
          X >= C.Rect.Left && X < C.Rect.Right && Y >= C.Rect.Top && Y < C.Rect.Bottom;
      if (!Inside) {
        ASSERT_EQ(Got, Marker) << "outside at " << X << "," << Y;
        continue;
      }
      ASSERT_EQ(ColumnOf(Got), Under(X - C.Rect.Left, W, C.SourceW)) << X << "," << Y;
      ASSERT_EQ(RowOf(Got), Under(Y - C.Rect.Top, H, C.SourceH)) << X << "," << Y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Stretch,
    ::testing::Values(TStretchCase{64, 48, 64, 48, {0, 0, 64, 48}},      // scale 1: a copy
                      TStretchCase{64, 48, 128, 96, {0, 0, 128, 96}},    // twice: 2 by 2 blocks
                      TStretchCase{64, 48, 90, 67, {0, 0, 90, 67}},      // uneven repeats
                      TStretchCase{64, 48, 40, 30, {0, 0, 40, 30}},      // dropping pixels
                      TStretchCase{64, 48, 100, 48, {18, 0, 82, 48}},    // bars at the sides
                      TStretchCase{64, 48, 64, 100, {0, 26, 64, 74}},    // bars above and below
                      TStretchCase{64, 48, 50, 40, {-20, -10, 70, 50}},  // clipped on every side
                      TStretchCase{64, 48, 80, 60, {70, 50, 170, 125}},  // mostly off the surface
                      // narrower than one load: its rows near the end leave no room
                      TStretchCase{1, 8, 40, 16, {0, 0, 40, 16}},
                      TStretchCase{2, 3, 40, 6, {0, 0, 40, 6}},
                      TStretchCase{1024, 768, 1440, 1080, {0, 0, 1440, 1080}}
                      // the frame at 1080 rows
                      ));

TEST(StretchDraw, EmptyRectanglesAndSourcesDrawNothing) {
  TBitmap Source(8, 8);
  FillCoded(Source);
  TBitmap Empty;
  struct TCase {
    TRect Rect;
    const TBitmap* From;
  } const Cases[] = {
      {{4, 4, 4, 10}, &Source},     // no width
      {{4, 4, 10, 4}, &Source},     // no height
      {{10, 4, 4, 10}, &Source},    // reversed: not sorted
      {{0, 0, 16, 16}, &Empty},     // nothing to draw from
      {{20, 20, 30, 30}, &Source},  // wholly off the surface
  };
  for (const TCase& C : Cases) {
    TBitmap Target(16, 16);
    Target.Canvas().Brush.Color = Marker;
    Target.Canvas().FillRect(0, 0, 16, 16);
    Target.Canvas().StretchDraw(C.Rect, *C.From);
    for (int Y = 0; Y < 16; ++Y) {
      for (int X = 0; X < 16; ++X) ASSERT_EQ(Target.Pixel(X, Y), Marker);
    }
  }
}

TEST(StretchDraw, AChangedSizeIsMappedAfreshNotFromTheLastOne) {
  TBitmap Source(32, 24);
  FillCoded(Source);
  TBitmap Target(100, 100);
  Target.Canvas().StretchDraw({0, 0, 64, 48}, Source);
  Target.Canvas().StretchDraw({0, 0, 48, 36}, Source);
  for (int X = 0; X < 48; ++X) EXPECT_EQ(ColumnOf(Target.Pixel(X, 0)), Under(X, 48, 32)) << X;
  TBitmap Wider(40, 24);
  FillCoded(Wider);
  Target.Canvas().StretchDraw({0, 0, 48, 36}, Wider);
  for (int X = 0; X < 48; ++X) EXPECT_EQ(ColumnOf(Target.Pixel(X, 0)), Under(X, 48, 40)) << X;
}

}  // namespace
