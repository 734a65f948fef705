// A frame owes nothing to the one before it. The corridor, room and computer
// screens clear only around the box their backdrop fills, so that box must
// be painted whole: a frame drawn over a picture of noise is the same as the
// frame drawn over black, in every state.
#include <cstring>

#include "tests/render/uScreenScenes.h"

namespace {

using namespace KvTest;

struct TScene {
  const char* Name;
  void (*Play)(TReplay&);
};

TEST(Backdrop, AFrameDrawnOverNoiseIsTheFrameDrawnOverBlack) {
  const TScene Scenes[] = {
      {"title", PlayTitle},       {"corridor", PlayCorridor}, {"room", PlayRoom},
      {"computer", PlayComputer}, {"win", PlayWin},           {"game over", PlayGameOver},
  };
  for (const TScene& Scene : Scenes) {
    SCOPED_TRACE(Scene.Name);
    TReplay R;
    Scene.Play(R);
    TBitmap& Back = *R.Form().FBackBuffer;
    Clear(Back, 0x00000000);
    R.Form().RenderFrame();
    TBitmap OverBlack(Back.Width(), Back.Height());
    std::memcpy(OverBlack.Bits(), Back.Bits(),
                static_cast<std::size_t>(Back.Stride()) * Back.Height());

    // Every pixel a colour no screen draws with, in a pattern.
    for (int Y = 0; Y < Back.Height(); ++Y) {
      for (int X = 0; X < Back.Width(); ++X) {
        Back.Canvas().SetPixel(X, Y, ((X * 7 + Y * 13) & 1) ? 0x00FE01FD : 0x0001FE02);
      }
    }
    R.Form().RenderFrame();
    EXPECT_TRUE(SamePixels(Back, OverBlack)) << FirstDifference(Back, OverBlack);
  }
}

}  // namespace
