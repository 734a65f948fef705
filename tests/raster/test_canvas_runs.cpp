// Runs of every length from every column: the short stores, the 16- and
// 32-pixel blocks and the last block laid flush with the end write exactly
// the run's pixels, for a colour whose bytes differ and for a grey.
#include "tests/render/uRenderTestKit.h"

namespace {

using namespace KvTest;

TEST(CanvasRuns, EveryLengthFromEveryColumnWritesExactlyItsPixels) {
  TBitmap Bitmap(160, 3);
  TCanvas& C = Bitmap.Canvas();
  for (const TColor Colour : {0x00123456u, 0x00777777u}) {
    C.Brush.Color = Colour;
    for (int Start = 0; Start < 7; ++Start) {
      for (int Length = 1; Length + Start <= 160; ++Length) {
        Clear(Bitmap);
        C.FillRect(Start, 1, Start + Length, 2);
        TPixelSet Expected;
        for (int X = Start; X < Start + Length; ++X) Expected.insert({X, 1});
        ASSERT_EQ(PixelsOf(Bitmap, Colour), Expected) << Start << " " << Length;
        ASSERT_EQ(Drawn(Bitmap), Expected) << Start << " " << Length;
      }
    }
  }
}

}  // namespace
