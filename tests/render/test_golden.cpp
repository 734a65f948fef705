// Whole frames, one for each game state, against the pictures kept in
// tests/golden/, compared pixel for pixel. A picture changes only on purpose:
//
//   KV_UPDATE_GOLDEN=1 build/tests/kvtest_render --gtest_filter='*Golden*'
//
// writes this build's frames over the kept ones; look at each by eye before
// committing it. When a frame differs, the frame as drawn and a picture of
// the differences (red where they differ, the kept picture dimmed elsewhere)
// are written to <build>/golden-diff/ and named in the failure.
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "tests/render/uScreenScenes.h"
#include "tools/png/uPngWriter.h"

namespace {

using namespace KvTest;
namespace fs = std::filesystem;

struct TScene {
  const char* Name;
  void (*Play)(TReplay&);
};

// Test names and messages show the scene by its name.
void PrintTo(const TScene& AScene, std::ostream* AOut) { *AOut << AScene.Name; }

const TScene Scenes[] = {
    {"title", PlayTitle},       {"corridor", PlayCorridor}, {"room", PlayRoom},
    {"computer", PlayComputer}, {"win", PlayWin},           {"gameover", PlayGameOver},
};

// Red where the two differ, the kept picture at a quarter of its brightness
// elsewhere, so the place of a difference is easy to see.
void DrawDifferences(const TBitmap& AKept, const TBitmap& AActual, TBitmap& ADiff) {
  ADiff.SetSize(AActual.Width(), AActual.Height());
  for (int Y = 0; Y < ADiff.Height(); ++Y) {
    for (int X = 0; X < ADiff.Width(); ++X) {
      const TColor K = AKept.Pixel(X, Y);
      const TColor Shown = K == AActual.Pixel(X, Y) ? (K >> 2) & 0x003F3F3F : 0x000000FF;
      ADiff.Canvas().SetPixel(X, Y, Shown);
    }
  }
}

class Golden : public ::testing::TestWithParam<TScene> {};

TEST_P(Golden, TheFrameIsThePictureKept) {
  const TScene& Scene = GetParam();
  TReplay R;
  Scene.Play(R);
  const TBitmap& Actual = Frame(R);
  const std::string Kept = std::string(KV_SOURCE_DIR) + "/tests/golden/" + Scene.Name + ".png";

  if (std::getenv("KV_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(SavePng(Actual, Kept)) << "cannot write " << Kept;
    std::printf("wrote %s\n", Kept.c_str());
  }

  TBitmap Expected;
  ASSERT_TRUE(LoadPng(Kept, Expected))
      << "no picture " << Kept << "; make the kept pictures with KV_UPDATE_GOLDEN=1";
  ASSERT_EQ(Expected.Width(), Actual.Width());
  ASSERT_EQ(Expected.Height(), Actual.Height());
  long Differences = 0;
  for (int Y = 0; Y < Actual.Height(); ++Y) {
    for (int X = 0; X < Actual.Width(); ++X)
      Differences += Expected.Pixel(X, Y) != Actual.Pixel(X, Y);
  }
  if (Differences == 0) return;

  const fs::path Out = fs::path(KV_BINARY_DIR) / "golden-diff";
  fs::create_directories(Out);
  const std::string ActualPath = (Out / (std::string(Scene.Name) + "-actual.png")).string();
  const std::string DiffPath = (Out / (std::string(Scene.Name) + "-diff.png")).string();
  TBitmap Diff;
  DrawDifferences(Expected, Actual, Diff);
  const bool Saved = SavePng(Actual, ActualPath) && SavePng(Diff, DiffPath);
  ADD_FAILURE() << Differences << " pixels differ from " << Kept << ", the first at "
                << FirstDifference(Expected, Actual) << ".\n  frame as drawn: " << ActualPath
                << "\n  differences:    " << DiffPath << (Saved ? "" : "\n  (could not be written)")
                << "\n  if the change is meant: KV_UPDATE_GOLDEN=1 " << KV_BINARY_DIR
                << "/tests/kvtest_render --gtest_filter='*Golden*'";
}

INSTANTIATE_TEST_SUITE_P(States, Golden, ::testing::ValuesIn(Scenes),
                         [](const ::testing::TestParamInfo<TScene>& AInfo) {
                           return std::string(AInfo.param.Name);
                         });

}  // namespace
