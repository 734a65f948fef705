// The window's picture in one pass: on every way the processor can run it,
// and in both byte orders, each pixel is what the plain path gives (black
// bars by FillRect, then StretchDraw into a 24-bit bitmap, then each pixel
// into four bytes), over a table of sizes, clippings and colours; the bytes
// past a row's end stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/uCanvas.h"
#include "raster/uScreenBitmap.h"
#include "tests/raster/uScreenCases.h"

namespace {

using namespace KvTest;

// The four bytes the plain path puts for a 24-bit pixel.
std::vector<std::uint8_t> PlainBytes(TColor AColor, TPixelLayout ALayout) {
  const auto R = static_cast<std::uint8_t>(AColor & 0xFF);
  const auto G = static_cast<std::uint8_t>(AColor >> 8 & 0xFF);
  const auto B = static_cast<std::uint8_t>(AColor >> 16 & 0xFF);
  if (ALayout == plBgr0) return {B, G, R, 0};
  return {R, G, B, 0xFF};
}

TEST(ScreenBitmap, EveryPathGivesThePlainPathsPixelsInBothLayouts) {
  int PathsRun = 0;
  for (const TPixelPath Path : PixelPaths) {
    if (!PixelPathAvailable(Path)) continue;
    ++PathsRun;
    for (const TPixelLayout Layout : {plBgr0, plRgba}) {
      // One bitmap for every case in turn: each new size must be mapped
      // afresh, not from the one before.
      TScreenBitmap Screen;
      Screen.ForcePath(Path);
      ASSERT_EQ(Screen.Path(), Path);
      std::uint32_t Seed = 1;
      for (const TScreenCase& C : ScreenCases) {
        SCOPED_TRACE(PathAndLayout(Path, Layout) + C.Why);
        TBitmap Frame(C.FrameW, C.FrameH);
        Scramble(Frame, Seed++);

        TBitmap Plain(C.ClientW, C.ClientH);
        Plain.Canvas().Brush.Color = 0x00FFFFFF;  // a colour the plain path must cover
        Plain.Canvas().FillRect(0, 0, C.ClientW, C.ClientH);
        Plain.Canvas().Brush.Color = 0;
        Plain.Canvas().FillRect(0, 0, C.ClientW, C.ClientH);
        Plain.Canvas().StretchDraw(C.Dest, Frame);

        // Rows with room after them, which must stay as they were.
        const std::ptrdiff_t Pitch = 4 * static_cast<std::ptrdiff_t>(C.ClientW) + 12;
        std::vector<std::uint8_t> Memory(static_cast<std::size_t>(Pitch) * C.ClientH, 0xEE);
        Screen.Attach({Memory.data(), Pitch, C.ClientW, C.ClientH, Layout});
        Screen.Compose(C.Dest, Frame);

        for (int Y = 0; Y < C.ClientH; ++Y) {
          const std::uint8_t* Row = Memory.data() + Y * Pitch;
          for (int X = 0; X < C.ClientW; ++X) {
            const std::vector<std::uint8_t> Want = PlainBytes(Plain.Pixel(X, Y), Layout);
            const std::vector<std::uint8_t> Got(Row + 4 * X, Row + 4 * X + 4);
            ASSERT_EQ(Got, Want) << X << "," << Y;
            ASSERT_EQ(Screen.Pixel(X, Y), Plain.Pixel(X, Y)) << X << "," << Y;
          }
          for (int I = 4 * C.ClientW; I < Pitch; ++I) ASSERT_EQ(Row[I], 0xEE) << "past row " << Y;
        }
      }
    }
  }
  EXPECT_GE(PathsRun, 1);
}

TEST(ScreenBitmap, OnlyAPathTheProcessorHasCanBeForcedAndTheBestIsOneOfThem) {
  EXPECT_TRUE(PixelPathAvailable(ppScalar));
  EXPECT_TRUE(PixelPathAvailable(BestPixelPath()));
  TScreenBitmap Screen;
  EXPECT_EQ(Screen.Path(), BestPixelPath());
  for (const TPixelPath Path : PixelPaths) {
    Screen.ForcePath(ppScalar);
    Screen.ForcePath(Path);
    EXPECT_EQ(Screen.Path(), PixelPathAvailable(Path) ? Path : ppScalar) << PathName(Path);
  }
#if defined(__x86_64__)
  EXPECT_TRUE(PixelPathAvailable(ppSsse3) || BestPixelPath() == ppScalar);
  EXPECT_FALSE(PixelPathAvailable(ppWasm128));
#endif
}

TEST(ScreenBitmap, NoMemoryOrAnEmptyFrameWritesNothingOrBlack) {
  TBitmap Frame(8, 8);
  Scramble(Frame, 7);
  TScreenBitmap Screen;
  Screen.Compose({0, 0, 8, 8}, Frame);  // nothing attached: nothing to write
  EXPECT_EQ(Screen.Width(), 0);
  EXPECT_EQ(Screen.Pixel(0, 0), 0u);

  TBitmap Empty;
  std::vector<std::uint8_t> Memory(4 * 8 * 8, 0xEE);
  Screen.Attach({Memory.data(), 4 * 8, 8, 8, plRgba});
  Screen.Compose({0, 0, 8, 8}, Empty);
  for (std::size_t I = 0; I < Memory.size(); ++I) {
    ASSERT_EQ(Memory[I], I % 4 == 3 ? 0xFF : 0) << I;
  }
}

}  // namespace
