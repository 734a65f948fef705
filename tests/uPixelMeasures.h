// uPixelMeasures -- what the end-to-end tests read off a screenshot, where
// the window system's scaling and fonts rule out exact pixels: a box's
// average colour, how far two averages lie apart, and how much of a box is
// lit. The native tests and the Windows checker under Wine share them.
#pragma once

#include <algorithm>
#include <cmath>

#include "raster/uCanvas.h"

namespace KvTest {

struct TAverage {
  double R = 0, G = 0, B = 0;
};

// Over the columns AX0..AX1-1 and rows AY0..AY1-1.
inline TAverage Average(const TBitmap& AImage, int AX0, int AY0, int AX1, int AY1) {
  TAverage A;
  double N = 0;
  for (int Y = AY0; Y < AY1; ++Y) {
    for (int X = AX0; X < AX1; ++X, ++N) {
      const TColor C = AImage.Pixel(X, Y);
      A.R += C & 0xFF, A.G += (C >> 8) & 0xFF, A.B += (C >> 16) & 0xFF;
    }
  }
  A.R /= N, A.G /= N, A.B /= N;
  return A;
}

// The largest difference in any one channel.
inline double Distance(const TAverage& A, const TAverage& B) {
  return std::max({std::fabs(A.R - B.R), std::fabs(A.G - B.G), std::fabs(A.B - B.B)});
}

// The share of the box's pixels that are not black; 0 for an empty box.
inline double LitFraction(const TBitmap& AImage, int AX0, int AY0, int AX1, int AY1) {
  double Lit = 0, All = 0;
  for (int Y = AY0; Y < AY1; ++Y)
    for (int X = AX0; X < AX1; ++X, ++All) Lit += AImage.Pixel(X, Y) != 0 ? 1 : 0;
  return All > 0 ? Lit / All : 0;
}

}  // namespace KvTest
