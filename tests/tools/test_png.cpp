// The PNG files of the tests and tools, in every build: a bitmap comes back
// exactly as it went out, as 8-bit RGB; files made by hand in the format's
// other layouts read the same everywhere; and a file that is missing,
// damaged or no picture leaves the bitmap as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/uPngBytes.h"
#include "tests/uScratchFolder.h"
#include "tools/png/uPngWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace KvTest;

class Png : public ::testing::Test {
 protected:
  std::string Path(const char* AName) const { return Dir.File(AName); }

  const KvTest::TScratchFolder Dir{std::string("kvpng-") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name()};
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
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), fs::directory_iterator()), 1);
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

TColor Grey(int ALevel) { return static_cast<TColor>(ALevel * 0x010101); }
TColor Rgb(int AR, int AG, int AB) { return static_cast<TColor>(AR | AG << 8 | AB << 16); }

// The rows of an RGB picture of APixels (AWidth a row), row Y filtered
// with filter AFilters[Y], as the format defines them: each byte less its
// prediction from the byte to the left (a), above (b) and above-left (c).
std::string FilteredRgb(const std::vector<TColor>& APixels, int AWidth,
                        const std::vector<int>& AFilters) {
  const int Height = static_cast<int>(APixels.size()) / AWidth, RowBytes = 3 * AWidth;
  auto At = [&](int AX, int AY) -> int {  // byte AX of row AY; 0 outside
    if (AX < 0 || AY < 0) return 0;
    return (APixels[AY * AWidth + AX / 3] >> (8 * (AX % 3))) & 0xFF;
  };
  std::string Out;
  for (int Y = 0; Y < Height; ++Y) {
    Out += static_cast<char>(AFilters[Y]);
    for (int X = 0; X < RowBytes; ++X) {
      const int A = At(X - 3, Y), B = At(X, Y - 1), C = At(X - 3, Y - 1);
      const int P = A + B - C, PA = std::abs(P - A), PB = std::abs(P - B), PC = std::abs(P - C);
      const int Paeth = PA <= PB && PA <= PC ? A : PB <= PC ? B : C;
      const int Prediction[5] = {0, A, B, (A + B) / 2, Paeth};
      Out += static_cast<char>(At(X, Y) - Prediction[AFilters[Y]]);
    }
  }
  return Out;
}

// The seven passes of an interlaced RGB picture, each row unfiltered.
std::string InterlacedRgb(const std::vector<TColor>& APixels, int AWidth) {
  const int Height = static_cast<int>(APixels.size()) / AWidth;
  const int Passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::string Out;
  for (const auto& P : Passes) {
    if (P[0] >= AWidth) continue;  // a pass with no column has no rows either
    for (int Y = P[1]; Y < Height; Y += P[3]) {
      Out += '\0';
      for (int X = P[0]; X < AWidth; X += P[2]) {
        const TColor C = APixels[Y * AWidth + X];
        Out += Bytes({static_cast<int>(C & 0xFF), static_cast<int>(C >> 8 & 0xFF),
                      static_cast<int>(C >> 16 & 0xFF)});
      }
    }
  }
  return Out;
}

std::vector<TColor> Pattern(int AWidth, int AHeight) {
  std::vector<TColor> Out;
  for (int Y = 0; Y < AHeight; ++Y) {
    for (int X = 0; X < AWidth; ++X) Out.push_back(PatternAt(X, Y));
  }
  return Out;
}

struct TFormatCase {
  const char* Name;
  int Width;
  std::string File;
  std::vector<TColor> Expected;  // row by row
};

// Every build reads them alike: grey levels stretched to 0..255, palette
// entries looked up, the alpha dropped with the colours left as stored.
std::vector<TFormatCase> FormatCases() {
  const std::string Palette = Chunk("PLTE", Bytes({255, 0, 0, 0, 128, 255, 10, 20, 30}));
  const std::vector<TColor> Filtered = Pattern(3, 5), Interlaced = Pattern(9, 9);
  return {
      {"grey, 1 bit, rows that end inside a byte",
       10,
       PngFile({10, 2, 1, 0, false}, Bytes({0, 0xAC, 0xC0, 0, 0x53, 0x00})),
       {Grey(255), Grey(0),   Grey(255), Grey(0),   Grey(255), Grey(255), Grey(0),
        Grey(0),   Grey(255), Grey(255), Grey(0),   Grey(255), Grey(0),   Grey(255),
        Grey(0),   Grey(0),   Grey(255), Grey(255), Grey(0),   Grey(0)}},
      {"grey, 2 bits",
       5,
       PngFile({5, 1, 2, 0, false}, Bytes({0, 0x1B, 0x80})),
       {Grey(0), Grey(85), Grey(170), Grey(255), Grey(170)}},
      {"grey, 4 bits",
       3,
       PngFile({3, 1, 4, 0, false}, Bytes({0, 0x0F, 0x70})),
       {Grey(0), Grey(255), Grey(7 * 17)}},
      {"palette, 4 bits",
       3,
       PngFile({3, 1, 4, 3, false}, Bytes({0, 0x20, 0x10}), Palette),
       {Rgb(10, 20, 30), Rgb(255, 0, 0), Rgb(0, 128, 255)}},
      {"palette, 8 bits",
       2,
       PngFile({2, 1, 8, 3, false}, Bytes({0, 1, 0}), Palette),
       {Rgb(0, 128, 255), Rgb(255, 0, 0)}},
      {"grey and alpha",
       2,
       PngFile({2, 1, 8, 4, false}, Bytes({0, 100, 0, 200, 255})),
       {Grey(100), Grey(200)}},
      {"colour and alpha",
       2,
       PngFile({2, 1, 8, 6, false}, Bytes({0, 10, 20, 30, 0, 40, 50, 60, 128})),
       {Rgb(10, 20, 30), Rgb(40, 50, 60)}},
      {"colour, a row of each filter", 3,
       PngFile({3, 5, 8, 2, false}, FilteredRgb(Filtered, 3, {0, 1, 2, 3, 4})), Filtered},
      {"colour, each filter on the row above another", 3,
       PngFile({3, 5, 8, 2, false}, FilteredRgb(Filtered, 3, {4, 3, 2, 1, 4})), Filtered},
      // Levels a whole number of 8-bit steps (v * 257): the imaging
      // component under Wine keeps a channel's high byte, the others round,
      // and all agree on these; none reads them as linear light.
      {"colour, 16 bits",
       2,
       PngFile({2, 1, 16, 2, false},
               Bytes({0, 0x12, 0x12, 0xFF, 0xFF, 0x01, 0x01, 0x40, 0x40, 0x80, 0x80, 0x7F, 0x7F})),
       {Rgb(0x12, 0xFF, 1), Rgb(0x40, 0x80, 0x7F)}},
      {"grey, 16 bits",
       2,
       PngFile({2, 1, 16, 0, false}, Bytes({0, 0x33, 0x33, 0xAB, 0xAB})),
       {Grey(0x33), Grey(0xAB)}},
      {"colour, interlaced", 9, PngFile({9, 9, 8, 2, true}, InterlacedRgb(Interlaced, 9)),
       Interlaced},
      {"colour, a text chunk before the data", 3,
       PngFile({3, 5, 8, 2, false}, FilteredRgb(Filtered, 3, {0, 0, 0, 0, 0}),
               Chunk("tEXt", std::string("Comment\0made by hand", 20))),
       Filtered},
  };
}

TEST_F(Png, EveryLayoutOfTheFormatReadsTheSameInEveryBuild) {
  for (const TFormatCase& C : FormatCases()) {
    SCOPED_TRACE(C.Name);
    std::ofstream(Path("f.png"), std::ios::binary) << C.File;
    TBitmap In;
    ASSERT_TRUE(LoadPng(Path("f.png"), In));
    const int Height = static_cast<int>(C.Expected.size()) / C.Width;
    ASSERT_EQ(In.Width(), C.Width);
    ASSERT_EQ(In.Height(), Height);
    for (int Y = 0; Y < Height; ++Y) {
      for (int X = 0; X < C.Width; ++X)
        EXPECT_EQ(In.Pixel(X, Y), C.Expected[Y * C.Width + X]) << X << ", " << Y;
    }
  }
}

TEST_F(Png, ADamagedFileIsRefusedInEveryBuild) {
  const TLayout Small{3, 2, 8, 2, false};
  const std::string Rows = FilteredRgb(Pattern(3, 2), 3, {0, 0});
  const std::string Good = PngFile(Small, Rows);
  std::string BadSum = Good;
  BadSum[BadSum.size() - 13] ^= 1;  // the last byte of the data's checksum
  std::string BadFilter = Rows;
  BadFilter[0] = 5;
  const struct {
    const char* Name;
    std::string File;
  } Cases[] = {
      {"cut short inside the data", Good.substr(0, Good.size() - 20)},
      {"a checksum of the data that does not match", BadSum},
      {"rows missing", PngFile(Small, Rows.substr(0, Rows.size() / 2))},
      {"a filter the format does not have", PngFile(Small, BadFilter)},
      {"a header that claims a picture larger than any taken",
       PngFile({100000, 100000, 8, 2, false}, Rows)},
      {"a palette picture with no palette", PngFile({3, 1, 8, 3, false}, Bytes({0, 0, 0, 0}))},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::ofstream(Path("d.png"), std::ios::binary) << C.File;
    TBitmap Keep(3, 2);
    Keep.Canvas().SetPixel(1, 1, 0x00123456);
    EXPECT_FALSE(LoadPng(Path("d.png"), Keep));
    EXPECT_EQ(Keep.Width(), 3);
    EXPECT_EQ(Keep.Pixel(1, 1), 0x00123456u);
  }
  // The good one reads, so it is the damage that is refused.
  std::ofstream(Path("g.png"), std::ios::binary) << Good;
  TBitmap In;
  EXPECT_TRUE(LoadPng(Path("g.png"), In));
  EXPECT_EQ(In.Pixel(2, 1), PatternAt(2, 1));
}

}  // namespace
