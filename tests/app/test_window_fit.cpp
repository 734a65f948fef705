// Where the main window opens: as asked where it fits the usable area with
// its frame, else the largest client area of the same shape that fits,
// centred in that area.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/uWindowFit.h"

namespace {

TEST(WindowFit, AWindowThatFitsKeepsItsSizeAndIsCentredFrameAndAll) {
  const TRect Borders{8, 31, 8, 8};
  const TWindowFit Fit = FitWindow(1024, 768, Borders, {0, 0, 1920, 1040});
  EXPECT_EQ(Fit.Client.Width(), 1024);
  EXPECT_EQ(Fit.Client.Height(), 768);
  EXPECT_EQ(Fit.Window, (TRect{(1920 - 1040) / 2, (1040 - 807) / 2, (1920 - 1040) / 2 + 1040,
                               (1040 - 807) / 2 + 807}));
  EXPECT_EQ(Fit.Client.Left - Fit.Window.Left, 8);
  EXPECT_EQ(Fit.Client.Top - Fit.Window.Top, 31);
}

TEST(WindowFit, OnASmallScreenTheLargestClientOfTheShapeWhoseWindowFits) {
  // Screens as desktops leave them, with the frame each window manager
  // draws; the client area must be whole steps of 4 by 3, the window inside
  // the area, and one step more must not fit.
  struct TCase {
    const char* Name;
    TRect Usable;
    TRect Borders;
  } const Cases[] = {
      {"laptop with a panel below", {0, 0, 1366, 740}, {1, 24, 1, 4}},
      {"exactly the window's height", {0, 0, 1366, 768}, {0, 0, 0, 0}},
      {"one row short", {0, 0, 1366, 767}, {0, 0, 0, 0}},
      {"panel on the left, offset area", {48, 0, 1280, 720}, {4, 30, 4, 4}},
      {"narrow and tall", {0, 0, 800, 1280}, {2, 20, 2, 2}},
      {"a second screen to the right", {1920, 0, 1920 + 1024, 600}, {1, 20, 1, 5}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TWindowFit Fit = FitWindow(1024, 768, C.Borders, C.Usable);
    const int W = Fit.Client.Width(), H = Fit.Client.Height();
    const int FrameW = C.Borders.Left + C.Borders.Right, FrameH = C.Borders.Top + C.Borders.Bottom;
    EXPECT_EQ(W * 3, H * 4) << W << "x" << H;
    EXPECT_EQ(W % 4, 0);
    EXPECT_LE(W, 1024);
    EXPECT_EQ(Fit.Window.Width(), W + FrameW);
    EXPECT_EQ(Fit.Window.Height(), H + FrameH);
    EXPECT_GE(Fit.Window.Left, C.Usable.Left);
    EXPECT_GE(Fit.Window.Top, C.Usable.Top);
    EXPECT_LE(Fit.Window.Right, C.Usable.Right);
    EXPECT_LE(Fit.Window.Bottom, C.Usable.Bottom);
    if (W < 1024) {
      EXPECT_TRUE(W + 4 + FrameW > C.Usable.Width() || H + 3 + FrameH > C.Usable.Height())
          << "a larger window fits: " << W << "x" << H;
    }
    // Centred: the gaps either side differ by at most one.
    EXPECT_LE(std::abs((Fit.Window.Left - C.Usable.Left) - (C.Usable.Right - Fit.Window.Right)), 1);
    EXPECT_LE(std::abs((Fit.Window.Top - C.Usable.Top) - (C.Usable.Bottom - Fit.Window.Bottom)), 1);
    EXPECT_EQ(Fit.Client.Left, Fit.Window.Left + C.Borders.Left);
    EXPECT_EQ(Fit.Client.Top, Fit.Window.Top + C.Borders.Top);
  }
}

TEST(WindowFit, TheLaptopOfTwentyLostRows) {
  // 1366 by 768 less a panel of 28 and a title bar of 24 with a frame of 4
  // below: 768 - 28 - 28 = 712 rows, so 237 steps of 3 (711) by 4 (948).
  const TWindowFit Fit = FitWindow(1024, 768, {2, 24, 2, 4}, {0, 0, 1366, 740});
  EXPECT_EQ(Fit.Client.Width(), 948);
  EXPECT_EQ(Fit.Client.Height(), 711);
}

TEST(WindowFit, AnAreaTooSmallForTheFrameKeepsTheTopLeftInView) {
  const TWindowFit Fit = FitWindow(1024, 768, {4, 30, 4, 4}, {10, 20, 10 + 6, 20 + 30});
  EXPECT_GE(Fit.Client.Width(), 1);
  EXPECT_GE(Fit.Client.Height(), 1);
  EXPECT_EQ(Fit.Window.Left, 10);
  EXPECT_EQ(Fit.Window.Top, 20);
}

}  // namespace
