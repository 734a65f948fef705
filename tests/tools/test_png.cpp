// The PNG files of the tests and tools: a bitmap comes back exactly as it
// went out, as 8-bit RGB, and a file that is missing or no picture leaves
// the bitmap as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/png/uPngWriter.h"

namespace {

namespace fs = std::filesystem;

class Png : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() /
          ("kvpng-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string Path(const char* AName) const { return (Dir / AName).string(); }

  fs::path Dir;
};

// Every pixel different from its neighbours, in all three channels.
TColor PatternAt(int AX, int AY) {
  return static_cast<TColor>((AX * 37 + AY * 11) & 0xFF) |
         static_cast<TColor>((AX * 5 + AY * 83) & 0xFF) << 8 |
         static_cast<TColor>((AX * 131 + AY * 7 + 1) & 0xFF) << 16;
}

TEST_F(Png, ABitmapComesBackExactly) {
  TBitmap Out(37, 11);  // an odd width: three bytes a pixel, rows unpadded
  for (int Y = 0; Y < Out.Height(); ++Y) {
    for (int X = 0; X < Out.Width(); ++X) Out.Canvas().SetPixel(X, Y, PatternAt(X, Y));
  }
  ASSERT_TRUE(SavePng(Out, Path("p.png")));
  TBitmap In;
  ASSERT_TRUE(LoadPng(Path("p.png"), In));
  ASSERT_EQ(In.Width(), 37);
  ASSERT_EQ(In.Height(), 11);
  for (int Y = 0; Y < In.Height(); ++Y) {
    for (int X = 0; X < In.Width(); ++X) {
      ASSERT_EQ(In.Pixel(X, Y), PatternAt(X, Y)) << X << ", " << Y;
    }
  }
}

TEST_F(Png, APictureWrittenOverAnotherTakesItsPlaceAndLeavesNothingBeside) {
  TBitmap First(4, 4), Second(6, 2);
  Second.Canvas().SetPixel(5, 1, 0x00ABCDEF);
  ASSERT_TRUE(SavePng(First, Path("p.png")));
  ASSERT_TRUE(SavePng(Second, Path("p.png")));
  TBitmap In;
  ASSERT_TRUE(LoadPng(Path("p.png"), In));
  EXPECT_EQ(In.Width(), 6);
  EXPECT_EQ(In.Height(), 2);
  EXPECT_EQ(In.Pixel(5, 1), 0x00ABCDEFu);
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);
}

TEST_F(Png, TheFileIsEightBitRgb) {
  TBitmap Out(5, 3);
  ASSERT_TRUE(SavePng(Out, Path("h.png")));
  std::ifstream File(Path("h.png"), std::ios::binary);
  unsigned char Head[26] = {};
  File.read(reinterpret_cast<char*>(Head), sizeof Head);
  ASSERT_TRUE(File);
  // The header chunk: width and height big-endian, then depth and type.
  EXPECT_EQ(Head[19], 5);
  EXPECT_EQ(Head[23], 3);
  EXPECT_EQ(Head[24], 8);  // bits per channel
  EXPECT_EQ(Head[25], 2);  // colour type 2: RGB, no alpha
}

TEST_F(Png, AMissingOrBrokenFileLeavesTheBitmapAsItWas) {
  TBitmap Keep(3, 2);
  Keep.Canvas().SetPixel(1, 1, 0x00123456);
  EXPECT_FALSE(LoadPng(Path("missing.png"), Keep));
  std::ofstream(Path("junk.png")) << "not a picture at all";
  EXPECT_FALSE(LoadPng(Path("junk.png"), Keep));
  EXPECT_EQ(Keep.Width(), 3);
  EXPECT_EQ(Keep.Height(), 2);
  EXPECT_EQ(Keep.Pixel(1, 1), 0x00123456u);
  EXPECT_FALSE(SavePng(TBitmap(), Path("empty.png")));
}

}  // namespace
