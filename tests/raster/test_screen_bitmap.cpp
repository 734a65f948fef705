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

namespace {

// Colours with no pattern a shortcut could lean on.
void FillNoise(TBitmap& ABitmap, std::uint32_t ASeed) {
  for (int Y = 0; Y < ABitmap.Height(); ++Y) {
    for (int X = 0; X < ABitmap.Width(); ++X) {
      std::uint32_t H = (static_cast<std::uint32_t>(X) * 2654435761u) ^
                        (static_cast<std::uint32_t>(Y) * 40503u) ^ ASeed;
      H ^= H >> 13;
      H *= 0x5bd1e995u;
      ABitmap.Canvas().SetPixel(X, Y, (H ^ H >> 15) & 0x00FFFFFF);
    }
  }
}

// The four bytes the plain path puts for a 24-bit pixel.
std::vector<std::uint8_t> PlainBytes(TColor AColor, TPixelLayout ALayout) {
  const auto R = static_cast<std::uint8_t>(AColor & 0xFF);
  const auto G = static_cast<std::uint8_t>(AColor >> 8 & 0xFF);
  const auto B = static_cast<std::uint8_t>(AColor >> 16 & 0xFF);
  if (ALayout == plBgr0) return {B, G, R, 0};
  return {R, G, B, 0xFF};
}

struct TCase {
  const char* Why;
  int FrameW, FrameH;
  int ClientW, ClientH;
  TRect Dest;
};

const TCase Cases[] = {
    {"scale 1", 64, 48, 64, 48, {0, 0, 64, 48}},
    {"twice: 2 by 2 blocks", 64, 48, 128, 96, {0, 0, 128, 96}},
    {"uneven repeats", 64, 48, 90, 67, {0, 0, 90, 67}},
    {"dropping pixels", 64, 48, 40, 30, {0, 0, 40, 30}},
    {"shrunk hard: groups too far apart for one load", 64, 48, 13, 9, {0, 0, 13, 9}},
    {"bars at the sides", 64, 48, 100, 48, {18, 0, 82, 48}},
    {"bars above and below", 64, 48, 64, 100, {0, 26, 64, 74}},
    {"clipped on every side", 64, 48, 50, 40, {-20, -10, 70, 50}},
    {"mostly off the memory", 64, 48, 80, 60, {70, 50, 170, 125}},
    {"wholly off: all black", 64, 48, 30, 20, {40, 30, 90, 70}},
    {"empty rectangle: all black", 64, 48, 30, 20, {5, 5, 5, 15}},
    {"odd widths on both sides", 37, 11, 61, 23, {3, 1, 58, 22}},
    {"a frame one pixel wide", 1, 5, 9, 9, {2, 0, 7, 9}},
    {"one column of the memory", 64, 48, 1, 30, {0, 0, 1, 30}},
    {"the frame at 1080 rows", 1024, 768, 1920, 1080, {240, 0, 1680, 1080}},
    {"the frame shrunk into a small window", 1024, 768, 300, 200, {16, 0, 283, 200}},
};

std::string PathName(TPixelPath APath) {
  switch (APath) {
    case ppScalar:
      return "scalar";
    case ppSsse3:
      return "ssse3";
    case ppAvx2:
      return "avx2";
    case ppWasm128:
      return "wasm128";
  }
  return "?";
}

TEST(ScreenBitmap, EveryPathGivesThePlainPathsPixelsInBothLayouts) {
  int PathsRun = 0;
  for (const TPixelPath Path : {ppScalar, ppSsse3, ppAvx2, ppWasm128}) {
    if (!PixelPathAvailable(Path)) continue;
    ++PathsRun;
    for (const TPixelLayout Layout : {plBgr0, plRgba}) {
      // One bitmap for every case in turn: each new size must be mapped
      // afresh, not from the one before.
      TScreenBitmap Screen;
      Screen.ForcePath(Path);
      ASSERT_EQ(Screen.Path(), Path);
      std::uint32_t Seed = 1;
      for (const TCase& C : Cases) {
        SCOPED_TRACE(PathName(Path) + (Layout == plBgr0 ? " bgr0 " : " rgba ") + C.Why);
        TBitmap Frame(C.FrameW, C.FrameH);
        FillNoise(Frame, Seed++);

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
  for (const TPixelPath Path : {ppScalar, ppSsse3, ppAvx2, ppWasm128}) {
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
  FillNoise(Frame, 7);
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
