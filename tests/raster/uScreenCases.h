// What the tests of the window's picture share: the sizes, scales and
// clippings they go through, the ways the processor can run the pass,
// and frames of noise.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "raster/uCanvas.h"
#include "raster/uScreenBitmap.h"

namespace KvTest {

// Bytes with no pattern a shortcut could lean on.
inline void Scramble(TBitmap& AFrame, std::uint32_t ASeed) {
  std::minstd_rand Random(ASeed);
  std::uint8_t* Bits = AFrame.Bits();
  const std::size_t Bytes = static_cast<std::size_t>(AFrame.Stride()) * AFrame.Height();
  for (std::size_t I = 0; I < Bytes; ++I) Bits[I] = static_cast<std::uint8_t>(Random() >> 7);
}

// A frame of that size shown in a client area of that size at Dest.
struct TScreenCase {
  const char* Why;
  int FrameW, FrameH;
  int ClientW, ClientH;
  TRect Dest;
};

inline constexpr TScreenCase ScreenCases[] = {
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

inline constexpr TPixelPath PixelPaths[] = {ppScalar, ppSsse3, ppAvx2, ppWasm128};

inline std::string PathName(TPixelPath APath) {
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

// "avx2 rgba " and the like, for a trace.
inline std::string PathAndLayout(TPixelPath APath, TPixelLayout ALayout) {
  return PathName(APath) + (ALayout == plBgr0 ? " bgr0 " : " rgba ");
}

}  // namespace KvTest
