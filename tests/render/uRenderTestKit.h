// uRenderTestKit -- a small bitmap to draw on in tests, and ways to ask it
// which pixels ended up in which colour.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "raster/uCanvas.h"

namespace KvTest {

constexpr TColor Paper = 0x00102030;  // never a colour the drawing uses
constexpr TColor Ink = 0x00F0E0D0;
constexpr TColor Fill = 0x00405060;

using TPixelSet = std::set<std::pair<int, int>>;  // (x, y)

inline void Clear(TBitmap& ABitmap, TColor AColor = Paper) {
  TCanvas& C = ABitmap.Canvas();
  const TColor Keep = C.Brush.Color;
  C.Brush.Color = AColor;
  C.FillRect(0, 0, ABitmap.Width(), ABitmap.Height());
  C.Brush.Color = Keep;
}

inline TPixelSet PixelsOf(const TBitmap& ABitmap, TColor AColor) {
  TPixelSet Set;
  for (int Y = 0; Y < ABitmap.Height(); ++Y) {
    for (int X = 0; X < ABitmap.Width(); ++X) {
      if (ABitmap.Pixel(X, Y) == AColor) Set.insert({X, Y});
    }
  }
  return Set;
}

// Everything that is not the paper.
inline TPixelSet Drawn(const TBitmap& ABitmap, TColor APaper = Paper) {
  TPixelSet Set;
  for (int Y = 0; Y < ABitmap.Height(); ++Y) {
    for (int X = 0; X < ABitmap.Width(); ++X) {
      if (ABitmap.Pixel(X, Y) != APaper) Set.insert({X, Y});
    }
  }
  return Set;
}

inline bool SamePixels(const TBitmap& AA, const TBitmap& AB) {
  if (AA.Width() != AB.Width() || AA.Height() != AB.Height()) return false;
  for (int Y = 0; Y < AA.Height(); ++Y) {
    for (int X = 0; X < AA.Width(); ++X) {
      if (AA.Pixel(X, Y) != AB.Pixel(X, Y)) return false;
    }
  }
  return true;
}

// The first pixel where two bitmaps differ, for failure messages.
inline std::string FirstDifference(const TBitmap& AA, const TBitmap& AB) {
  for (int Y = 0; Y < AA.Height(); ++Y) {
    for (int X = 0; X < AA.Width(); ++X) {
      if (AA.Pixel(X, Y) != AB.Pixel(X, Y)) {
        // Built up with += : the compiler of the day warns wrongly about
        // the same text made with a leading literal and operator+.
        std::string Where = "(";
        Where += std::to_string(X);
        Where += ", ";
        Where += std::to_string(Y);
        Where += ")";
        return Where;
      }
    }
  }
  return "none";
}

struct TBounds {
  int Left = 1 << 30, Top = 1 << 30, Right = -(1 << 30), Bottom = -(1 << 30);
};

inline TBounds BoundsOf(const TPixelSet& ASet) {
  TBounds B;
  for (auto [X, Y] : ASet) {
    B.Left = std::min(B.Left, X);
    B.Right = std::max(B.Right, X);
    B.Top = std::min(B.Top, Y);
    B.Bottom = std::max(B.Bottom, Y);
  }
  return B;
}

// Test names such as Width3.
inline std::string Numbered(const char* AStem, int ANumber) {
  std::string Name = AStem;
  Name += std::to_string(ANumber);
  return Name;
}

// A bitmap of its own, cleared to the paper, with a canvas in a known state.
class TCanvasTest : public ::testing::Test {
 protected:
  TCanvasTest() : Bitmap(64, 48), C(Bitmap.Canvas()) {
    Clear(Bitmap);
    C.Pen.Color = Ink;
    C.Pen.Width = 1;
    C.Brush.Color = Fill;
  }

  TBitmap Bitmap;
  TCanvas& C;
};

}  // namespace KvTest
