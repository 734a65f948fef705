// The player's comforts in the real program under Xvfb: F11 and Alt+Enter
// under a window manager give a window of the screen's size with the frame
// and black bars, and the window's own place and size again after; the
// pause holds the frame, clock and all, still on the screen for seconds,
// and the clock goes on from where it stood.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "uE2EFrames.h"

namespace {

using namespace KvE2E;

const std::string Program = KV_PROGRAM;
constexpr int FullClock = 21600;
constexpr int Width = 1600, Height = 1000;

// Waits up to two seconds for the window to reach that size.
TGeometry SizeWithin(const TSession& S, const std::string& AWindow, int AWidth, int AHeight) {
  TGeometry G;
  for (int Try = 0; Try < 40; ++Try) {
    G = S.Geometry(AWindow);
    if (G.Width == AWidth && G.Height == AHeight) break;
    std::this_thread::sleep_for(50ms);
  }
  return G;
}

TEST(Comforts, FullScreenFillsTheScreenWithBarsAndComesBackToItsPlace) {
  if (!Installed("openbox")) GTEST_SKIP() << "openbox is not installed (dev.sh installs it)";
  const std::string Dir = Folder("full-screen");
  TSession S(Program, Dir, Width, Height, {{"SDL_AUDIODRIVER", "dummy"}}, true);
  ASSERT_TRUE(S.Ready());
  const std::string Main = StartAGame(S);
  ASSERT_FALSE(Main.empty()) << S.Errors();
  std::this_thread::sleep_for(300ms);
  const TGeometry Before = S.Geometry(Main);
  ASSERT_EQ(Before.Width, 1024);
  ASSERT_EQ(Before.Height, 768);

  // F11 in, F11 out; then Alt+Enter in and out the same way.
  for (const char* Key : {"F11", "alt+Return"}) {
    SCOPED_TRACE(Key);
    S.Focus(Main);
    S.Hold(Key);
    const TGeometry Full = SizeWithin(S, Main, Width, Height);
    EXPECT_EQ(Full.X, 0);
    EXPECT_EQ(Full.Y, 0);
    ASSERT_EQ(Full.Width, Width);
    ASSERT_EQ(Full.Height, Height);
    std::this_thread::sleep_for(300ms);
    TBitmap Shown;
    ASSERT_TRUE(Shot(S, Main, Dir, std::string(Key) + "-full", Shown));
    EXPECT_EQ(BarsNotBlack(Shown), "");
    const TRect R = FrameDestRect(Width, Height);
    EXPECT_GT(R.Left, 100);  // wider than the frame: bars left and right
    EXPECT_GT(LitFraction(Shown, R.Left, R.Top, R.Right, R.Bottom), 0.01) << "no frame";

    S.Focus(Main);
    S.Hold(Key);
    const TGeometry Back = SizeWithin(S, Main, 1024, 768);
    EXPECT_EQ(Back.Width, 1024);
    EXPECT_EQ(Back.Height, 768);
    EXPECT_EQ(Back.X, Before.X);
    EXPECT_EQ(Back.Y, Before.Y);
  }
  // Alt+Enter started nothing and ended nothing: the game goes on.
  std::this_thread::sleep_for(300ms);
  TBitmap Frame;
  ASSERT_TRUE(Shot(S, Main, Dir, "after", Frame));
  EXPECT_TRUE(ReadClock(Frame, FullClock, FullClock - 600)) << "no game on screen";
  EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0));
  EXPECT_EQ(S.Errors(), "");
}

TEST(Comforts, ThePauseHoldsTheClockOnTheScreenStillForSeconds) {
  const std::string Dir = Folder("pause");
  TSession S(Program, Dir, Width, Height, {{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(S.Ready());
  const std::string Main = StartAGame(S);
  ASSERT_FALSE(Main.empty()) << S.Errors();
  std::this_thread::sleep_for(300ms);

  S.Focus(Main);
  S.Hold("F1");
  std::this_thread::sleep_for(200ms);
  TBitmap First, Last;
  ASSERT_TRUE(Shot(S, Main, Dir, "1-paused", First));
  const auto PausedAt = TClock::now();
  std::this_thread::sleep_for(5s);
  ASSERT_TRUE(Shot(S, Main, Dir, "2-five-seconds-later", Last));
  EXPECT_EQ(DifferentFraction(First, Last), 0.0) << "the paused frame changed";
  // Dimmed: nothing of the frame is as bright as the game draws its HUD.
  EXPECT_FALSE(ReadClock(First, FullClock, FullClock - 600)) << "the frame is not dimmed";

  // Going on: the clock goes on from where it stood, the seconds paused
  // not counted (twelve on the clock for each second that ran).
  S.Focus(Main);
  S.Hold("F1");
  const double Paused = std::chrono::duration<double>(TClock::now() - PausedAt).count();
  std::this_thread::sleep_for(300ms);
  TBitmap After;
  ASSERT_TRUE(Shot(S, Main, Dir, "3-going-on", After));
  const auto Clock = ReadClock(After, FullClock, FullClock - 600);
  ASSERT_TRUE(Clock) << "no game on screen after the pause";
  EXPECT_GT(*Clock, FullClock - 12 * 4) << "the " << Paused << " s of the pause counted";
  std::this_thread::sleep_for(1s);
  TBitmap Later;
  ASSERT_TRUE(Shot(S, Main, Dir, "4-later", Later));
  const auto LaterClock = ReadClock(Later, *Clock, *Clock - 120);
  ASSERT_TRUE(LaterClock);
  EXPECT_LT(*LaterClock, *Clock) << "the clock stood still after the pause";
  EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0));
  EXPECT_EQ(S.Errors(), "");
}

}  // namespace
