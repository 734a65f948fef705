// PNG pictures through the Windows Imaging Component: the golden frames,
// written on Linux, read back pixel for pixel as the Windows build draws
// the same scenes; the splash picture at its size; what is not a PNG, or a
// damaged one, refused with a message and an empty picture.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/win32/uWin32Png.h"
#include "tests/render/uScreenScenes.h"

namespace {

using namespace KvTest;

std::string ReadFile(const std::string& APath) {
  std::ifstream In(APath, std::ios::binary);
  EXPECT_TRUE(In) << APath;
  return {std::istreambuf_iterator<char>(In), {}};
}

bool Decode(const std::string& ABytes, TBitmap& APicture, std::string& AError) {
  return TWicPngDecoder().Decode(reinterpret_cast<const std::uint8_t*>(ABytes.data()),
                                 ABytes.size(), APicture, AError);
}

struct TScene {
  const char* Name;
  void (*Play)(TReplay&);
};

TEST(WicPng, TheGoldenFramesReadBackAsTheFramesThisBuildDraws) {
  const TScene Scenes[] = {
      {"title", PlayTitle},       {"corridor", PlayCorridor}, {"room", PlayRoom},
      {"computer", PlayComputer}, {"win", PlayWin},           {"gameover", PlayGameOver},
  };
  for (const TScene& Scene : Scenes) {
    SCOPED_TRACE(Scene.Name);
    TBitmap Kept;
    std::string Error;
    ASSERT_TRUE(Decode(
        ReadFile(std::string(KV_SOURCE_DIR) + "/tests/golden/" + Scene.Name + ".png"), Kept, Error))
        << Error;
    TReplay R;
    Scene.Play(R);
    const TBitmap& Drawn = Frame(R);
    ASSERT_EQ(Kept.Width(), Drawn.Width());
    ASSERT_EQ(Kept.Height(), Drawn.Height());
    EXPECT_TRUE(SameIn(Kept, Drawn, 0, 0, Drawn.Width(), Drawn.Height()));
  }
}

TEST(WicPng, TheSplashPictureIsItsFullSize) {
  TBitmap Picture;
  std::string Error;
  ASSERT_TRUE(Decode(ReadFile(std::string(KV_SOURCE_DIR) + "/assets/splash.png"), Picture, Error))
      << Error;
  EXPECT_EQ(Picture.Width(), 1672);
  EXPECT_EQ(Picture.Height(), 941);
}

TEST(WicPng, WhatIsNoGoodPngIsRefusedWithAMessage) {
  const std::string Png = ReadFile(std::string(KV_SOURCE_DIR) + "/tests/golden/title.png");
  const std::string Bmp = "BM" + std::string(60, '\0');
  struct TCase {
    const char* What;
    std::string Bytes;
  } const Cases[] = {
      {"nothing", ""},
      {"text", "not a picture at all"},
      {"a PNG cut short", Png.substr(0, Png.size() / 3)},
      {"only the signature", Png.substr(0, 8)},
      {"a bitmap header", Bmp},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TBitmap Picture(4, 4);
    std::string Error;
    EXPECT_FALSE(Decode(C.Bytes, Picture, Error));
    EXPECT_FALSE(Error.empty());
    EXPECT_EQ(Picture.Width(), 0);
    EXPECT_EQ(Picture.Height(), 0);
  }
}

}  // namespace
