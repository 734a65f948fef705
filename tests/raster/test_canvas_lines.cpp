// LineTo with a one-pixel pen (exact pixels, all eight directions, the end
// pixel left out) and with wide pens (the capsule's properties).
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/render/uRenderTestKit.h"

namespace {

using namespace KvTest;

// ------------------------------------------------------------ width-1 lines

struct TThinCase {
  const char* Name;
  int X0, Y0, X1, Y1;
  std::vector<std::pair<int, int>> Pixels;
};

// Hand-worked lines with a tie at every other step: ties go to the smaller
// coordinate whichever way the line runs.
const TThinCase ThinCases[] = {
    {"east-north-east down", 20, 20, 24, 22, {{20, 20}, {21, 20}, {22, 21}, {23, 21}}},
    {"east-north-east up", 20, 20, 24, 18, {{20, 20}, {21, 19}, {22, 19}, {23, 18}}},
    {"west down", 20, 20, 16, 22, {{20, 20}, {19, 20}, {18, 21}, {17, 21}}},
    {"west up", 20, 20, 16, 18, {{20, 20}, {19, 19}, {18, 19}, {17, 18}}},
    {"south-south-east", 20, 20, 22, 24, {{20, 20}, {20, 21}, {21, 22}, {21, 23}}},
    {"north-north-east", 20, 20, 22, 16, {{20, 20}, {20, 19}, {21, 18}, {21, 17}}},
    {"south-south-west", 20, 20, 18, 24, {{20, 20}, {19, 21}, {19, 22}, {18, 23}}},
    {"north-north-west", 20, 20, 18, 16, {{20, 20}, {19, 19}, {19, 18}, {18, 17}}},
    {"east", 20, 20, 25, 20, {{20, 20}, {21, 20}, {22, 20}, {23, 20}, {24, 20}}},
    {"west", 20, 20, 17, 20, {{20, 20}, {19, 20}, {18, 20}}},
    {"north", 20, 20, 20, 17, {{20, 20}, {20, 19}, {20, 18}}},
    {"south", 20, 20, 20, 23, {{20, 20}, {20, 21}, {20, 22}}},
    {"diagonal south-east", 20, 20, 23, 23, {{20, 20}, {21, 21}, {22, 22}}},
    {"diagonal north-west", 20, 20, 17, 17, {{20, 20}, {19, 19}, {18, 18}}},
    {"diagonal north-east", 20, 20, 23, 17, {{20, 20}, {21, 19}, {22, 18}}},
    {"diagonal south-west", 20, 20, 17, 23, {{20, 20}, {19, 21}, {18, 22}}},
    {"one step", 20, 20, 21, 20, {{20, 20}}},
    {"no length", 20, 20, 20, 20, {}},
    {"shallow, no tie",
     20,
     20,
     26,
     22,
     {{20, 20}, {21, 20}, {22, 21}, {23, 21}, {24, 21}, {25, 22}}},
};

void PrintTo(const TThinCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

class ThinLine : public TCanvasTest, public ::testing::WithParamInterface<TThinCase> {};

TEST_P(ThinLine, CoversExactlyItsPixelsWithoutTheEnd) {
  const TThinCase& K = GetParam();
  C.MoveTo(K.X0, K.Y0);
  C.LineTo(K.X1, K.Y1);
  const TPixelSet Expected(K.Pixels.begin(), K.Pixels.end());
  EXPECT_EQ(PixelsOf(Bitmap, Ink), Expected);
  EXPECT_EQ(Drawn(Bitmap), Expected);  // nothing else touched
  EXPECT_EQ(C.PenPos().X, K.X1);
  EXPECT_EQ(C.PenPos().Y, K.Y1);
}

INSTANTIATE_TEST_SUITE_P(AllDirections, ThinLine, ::testing::ValuesIn(ThinCases),
                         [](const auto& AInfo) {
                           std::string Name = AInfo.param.Name;
                           for (char& Ch : Name) {
                             if (!std::isalnum(static_cast<unsigned char>(Ch))) Ch = '_';
                           }
                           return Name;
                         });

__extension__ using TWide = __int128;  // far ends overflow 64-bit products

TWide FloorDiv(TWide AP, TWide AQ) {  // AQ > 0
  return AP >= 0 ? AP / AQ : -((-AP + AQ - 1) / AQ);
}

// The rule as written beside the canvas, worked with exact fractions: the
// minor coordinate P / Q rounded to nearest, a tie to the smaller value.
std::int64_t RoundTieLow(TWide AP, TWide AQ) {
  if (AQ < 0) {
    AP = -AP;
    AQ = -AQ;
  }
  return static_cast<std::int64_t>(-FloorDiv(-(2 * AP - AQ), 2 * AQ));  // ceil((2P - Q) / 2Q)
}

// Walks only the steps whose major coordinate is on the bitmap, so that
// lines with far ends stay quick to check.
TPixelSet ModelLine(std::int64_t AX0, std::int64_t AY0, std::int64_t AX1, std::int64_t AY1,
                    int AWidth, int AHeight) {
  TPixelSet Set;
  const std::int64_t Dx = AX1 - AX0, Dy = AY1 - AY0;
  const bool XMajor = std::llabs(Dx) >= std::llabs(Dy);
  const std::int64_t Steps = XMajor ? std::llabs(Dx) : std::llabs(Dy);
  const std::int64_t Extent = XMajor ? AWidth : AHeight;
  if (Steps == 0) return Set;
  for (std::int64_t Major = 0; Major < Extent; ++Major) {
    std::int64_t X, Y, I;
    if (XMajor) {
      X = Major;
      I = Dx > 0 ? X - AX0 : AX0 - X;
      Y = RoundTieLow(TWide{AY0} * Dx + TWide{X - AX0} * Dy, Dx);
    } else {
      Y = Major;
      I = Dy > 0 ? Y - AY0 : AY0 - Y;
      X = RoundTieLow(TWide{AX0} * Dy + TWide{Y - AY0} * Dx, Dy);
    }
    if (I < 0 || I >= Steps) continue;
    if (X >= 0 && Y >= 0 && X < AWidth && Y < AHeight) {
      Set.insert({static_cast<int>(X), static_cast<int>(Y)});
    }
  }
  return Set;
}

TEST_F(TCanvasTest, EveryShortLineFollowsTheRoundingModel) {
  for (int Dx = -9; Dx <= 9; ++Dx) {
    for (int Dy = -9; Dy <= 9; ++Dy) {
      Clear(Bitmap);
      C.MoveTo(30, 24);
      C.LineTo(30 + Dx, 24 + Dy);
      ASSERT_EQ(PixelsOf(Bitmap, Ink), ModelLine(30, 24, 30 + Dx, 24 + Dy, 64, 48))
          << "line to offset " << Dx << ", " << Dy;
    }
  }
}

TEST_F(TCanvasTest, ALineAndItsReverseDifferOnlyInTheEndLeftOut) {
  for (int Dx = -9; Dx <= 9; ++Dx) {
    for (int Dy = -9; Dy <= 9; ++Dy) {
      if (Dx == 0 && Dy == 0) continue;
      Clear(Bitmap);
      C.MoveTo(30, 24);
      C.LineTo(30 + Dx, 24 + Dy);
      TPixelSet Forward = PixelsOf(Bitmap, Ink);
      Clear(Bitmap);
      C.MoveTo(30 + Dx, 24 + Dy);
      C.LineTo(30, 24);
      TPixelSet Backward = PixelsOf(Bitmap, Ink);
      Forward.insert({30 + Dx, 24 + Dy});
      Backward.insert({30, 24});
      ASSERT_EQ(Forward, Backward) << "offset " << Dx << ", " << Dy;
    }
  }
}

TEST(ThinLineClip, FarEndsKeepTheLineWhereItWouldBe) {
  TBitmap B(64, 48);
  Clear(B);
  TCanvas& C = B.Canvas();
  C.Pen.Color = Ink;
  struct TFar {
    int X0, Y0, X1, Y1;
  } const Lines[] = {
      {-2000000000, 10, 2000000000, 30},
      {5, -2000000000, 40, 2000000000},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {INT_MAX, 20, INT_MIN, 21},
      {-50, 60, 120, -20},
      {63, 47, 64, 48},
  };
  for (const TFar& L : Lines) {
    Clear(B);
    C.MoveTo(L.X0, L.Y0);
    C.LineTo(L.X1, L.Y1);
    EXPECT_EQ(PixelsOf(B, Ink), ModelLine(L.X0, L.Y0, L.X1, L.Y1, 64, 48))
        << L.X0 << "," << L.Y0 << " -> " << L.X1 << "," << L.Y1;
  }
}

TEST_F(TCanvasTest, ALineWhollyOutsideDrawsNothing) {
  const int Lines[][4] = {{-10, -5, -1, -20}, {64, 0, 90, 47}, {0, 48, 63, 60}, {-5, 50, 70, 50}};
  for (const auto& L : Lines) {
    C.MoveTo(L[0], L[1]);
    C.LineTo(L[2], L[3]);
  }
  EXPECT_TRUE(Drawn(Bitmap).empty());
}

// ------------------------------------------------------------- wide strokes

struct TWideCase {
  int X0, Y0, X1, Y1;
};

const TWideCase WideSegments[] = {
    {20, 20, 40, 20}, {20, 10, 20, 35}, {12, 12, 40, 30}, {40, 8, 18, 36},  {30, 24, 30, 24},
    {10, 30, 50, 26}, {25, 5, 29, 40},  {15, 15, 35, 35}, {33, 17, 34, 18}, {45, 40, 14, 9},
};

// Distance from a pixel centre to the segment, the segment moved half a
// pixel up and left for an even pen.
double DistanceToStroke(int APX, int APY, const TWideCase& AS, int AWidth) {
  const double Shift = AWidth % 2 == 0 ? 0.5 : 0.0;
  const double AX = AS.X0 - Shift, AY = AS.Y0 - Shift;
  const double BX = AS.X1 - Shift, BY = AS.Y1 - Shift;
  const double DX = BX - AX, DY = BY - AY;
  const double Len2 = DX * DX + DY * DY;
  double T = Len2 > 0 ? ((APX - AX) * DX + (APY - AY) * DY) / Len2 : 0.0;
  T = std::clamp(T, 0.0, 1.0);
  return std::hypot(APX - (AX + T * DX), APY - (AY + T * DY));
}

class WideStroke : public TCanvasTest, public ::testing::WithParamInterface<int> {
 protected:
  TPixelSet Stroke(const TWideCase& AS) {
    Clear(Bitmap);
    C.Pen.Width = GetParam();
    C.MoveTo(AS.X0, AS.Y0);
    C.LineTo(AS.X1, AS.Y1);
    return PixelsOf(Bitmap, Ink);
  }
};

TEST_P(WideStroke, IsTheRoundEndedBandOfItsWidth) {
  const int W = GetParam();
  const double Radius = 0.5 * W;
  for (const TWideCase& S : WideSegments) {
    const TPixelSet Got = Stroke(S);
    for (int Y = 0; Y < 48; ++Y) {
      for (int X = 0; X < 64; ++X) {
        const double D = DistanceToStroke(X, Y, S, W);
        const bool In = Got.count({X, Y}) > 0;
        // Nothing beyond half the width; everything inside it, the centre
        // line and the round ends included.
        if (D >= Radius + 1e-9) {
          ASSERT_FALSE(In) << X << "," << Y << " width " << W;
        }
        if (D <= Radius - 1e-9) {
          ASSERT_TRUE(In) << X << "," << Y << " width " << W;
        }
      }
    }
  }
}

TEST_P(WideStroke, IsTheSameDrawnEitherWay) {
  for (const TWideCase& S : WideSegments) {
    const TPixelSet Forward = Stroke(S);
    const TPixelSet Backward = Stroke({S.X1, S.Y1, S.X0, S.Y0});
    EXPECT_EQ(Forward, Backward) << S.X0 << "," << S.Y0 << " -> " << S.X1 << "," << S.Y1;
  }
}

TEST_P(WideStroke, AxisStrokesAreExactlyTheWidthAcross) {
  const int W = GetParam();
  const TBounds H = BoundsOf(Stroke({20, 24, 40, 24}));
  EXPECT_EQ(H.Bottom - H.Top + 1, W);
  EXPECT_EQ(H.Top, 24 - W / 2);  // the extra row of an even pen is above
  const TBounds V = BoundsOf(Stroke({30, 10, 30, 38}));
  EXPECT_EQ(V.Right - V.Left + 1, W);
  EXPECT_EQ(V.Left, 30 - W / 2);
}

TEST_P(WideStroke, MirrorsExactlyAboutAColumn) {
  // The stroke addressed at 64 - x mirrors the one at x: about column 32
  // for an odd pen, about the edge between columns 31 and 32 for an even
  // one, whose segment sits half a pixel left.
  const int W = GetParam();
  const int Axis2 = W % 2 == 0 ? 63 : 64;  // pixel x maps to Axis2 - x
  for (const TWideCase& S : WideSegments) {
    const TPixelSet Got = Stroke(S);
    const TPixelSet Mirror = Stroke({64 - S.X0, S.Y0, 64 - S.X1, S.Y1});
    TPixelSet Expected, Visible;
    for (auto [X, Y] : Got) {
      if (Axis2 - X >= 0 && Axis2 - X < 64) Expected.insert({Axis2 - X, Y});
    }
    for (auto [X, Y] : Mirror) {
      if (Axis2 - X >= 0 && Axis2 - X < 64) Visible.insert({X, Y});
    }
    EXPECT_FALSE(Expected.empty());
    EXPECT_EQ(Visible, Expected) << S.X0 << "," << S.Y0 << " -> " << S.X1 << "," << S.Y1;
  }
}

TEST_P(WideStroke, ADotIsTheRoundFootprint) {
  const int W = GetParam();
  const TPixelSet Dot = Stroke({30, 24, 30, 24});
  const TBounds B = BoundsOf(Dot);
  EXPECT_EQ(B.Right - B.Left + 1, W);
  EXPECT_EQ(B.Bottom - B.Top + 1, W);
  // Symmetric about both axes and the diagonal.
  const int SumX = B.Left + B.Right, SumY = B.Top + B.Bottom;
  for (auto [X, Y] : Dot) {
    EXPECT_TRUE(Dot.count({SumX - X, Y}));
    EXPECT_TRUE(Dot.count({X, SumY - Y}));
    EXPECT_TRUE(Dot.count({B.Left + (Y - B.Top), B.Top + (X - B.Left)}));
  }
  if (W >= 4) {
    EXPECT_FALSE(Dot.count({B.Left, B.Top})) << "corners are cut from a wide dot";
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, WideStroke, ::testing::Values(2, 3, 4, 5, 6, 7, 10),
                         [](const auto& AInfo) { return Numbered("Width", AInfo.param); });

TEST_F(TCanvasTest, TheTwoPixelStrokeOfAnAxisLine) {
  // The font's stroke: a bar one pixel past each end to the left and above.
  C.Pen.Width = 2;
  C.MoveTo(10, 20);
  C.LineTo(30, 20);
  const TBounds H = BoundsOf(PixelsOf(Bitmap, Ink));
  EXPECT_EQ(H.Left, 9);
  EXPECT_EQ(H.Right, 30);
  EXPECT_EQ(H.Top, 19);
  EXPECT_EQ(H.Bottom, 20);
  EXPECT_EQ(PixelsOf(Bitmap, Ink).size(), 22u * 2u);
}

TEST_F(TCanvasTest, AVeryWidePenStillDraws) {
  C.Pen.Width = 300;  // beyond the footprint table
  C.MoveTo(32, 24);
  C.LineTo(32, 24);
  EXPECT_EQ(PixelsOf(Bitmap, Ink).size(), 64u * 48u);
  Clear(Bitmap);
  C.Pen.Width = 0;  // draws as 1
  C.MoveTo(10, 10);
  C.LineTo(13, 10);
  EXPECT_EQ(PixelsOf(Bitmap, Ink).size(), 3u);
}

}  // namespace
