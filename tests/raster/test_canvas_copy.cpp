// CopyToBgr0: every pixel as blue, green, red and a zero byte, rows at the
// pitch asked for, and no more than the bitmap has; widths on either side
// of the four pixels taken at a time.
#include <vector>

#include "tests/render/uRenderTestKit.h"

namespace {

using namespace KvTest;

TEST(CanvasCopy, EveryPixelBecomesFourBytesAtThePitchAskedFor) {
  for (const int Width : {1, 3, 4, 5, 7, 8, 9, 13}) {
    SCOPED_TRACE(Width);
    TBitmap Bitmap(Width, 3);
    for (int Y = 0; Y < 3; ++Y) {
      for (int X = 0; X < Width; ++X)
        Bitmap.Canvas().SetPixel(X, Y, 0x00102030u + 0x010203u * (X + 7 * Y));
    }
    const int Pitch = 4 * Width + 8;  // room after each row that must stay as it was
    std::vector<std::uint8_t> Surface(static_cast<std::size_t>(Pitch) * 4, 0xEE);
    Bitmap.CopyToBgr0(Width + 2, 4, Surface.data(), Pitch);  // asks for more than there is
    for (int Y = 0; Y < 4; ++Y) {
      for (int X = 0; X < Pitch / 4; ++X) {
        const std::uint8_t* P = Surface.data() + Y * Pitch + 4 * X;
        if (Y < 3 && X < Width) {
          const TColor C = Bitmap.Pixel(X, Y);  // 0x00BBGGRR
          EXPECT_EQ(P[0], C >> 16 & 0xFF) << X << "," << Y;
          EXPECT_EQ(P[1], C >> 8 & 0xFF);
          EXPECT_EQ(P[2], C & 0xFF);
          EXPECT_EQ(P[3], 0);
        } else {
          for (int I = 0; I < 4; ++I) EXPECT_EQ(P[I], 0xEE) << X << "," << Y;
        }
      }
    }
  }
}

}  // namespace
