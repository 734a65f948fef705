// The segment font: measuring, the A:B case, the colon's single pixels,
// folding of lower case, blank characters, the letters and signs made last,
// the bold and centred forms.
#include <cmath>
#include <string>
#include <vector>

#include "render/uVectorSprites.h"
#include "tests/render/uRenderTestKit.h"

namespace {

using namespace KvTest;

class FontTest : public ::testing::Test {
 protected:
  FontTest() : Bitmap(1024, 64), C(Bitmap.Canvas()) { Clear(Bitmap); }

  template <typename TText>
  TPixelSet Draw(TText AText, double AX, double AY, double ASize) {
    Clear(Bitmap);
    DrawVectorText(C, AText, Ink, AX, AY, ASize);
    return PixelsOf(Bitmap, Ink);
  }

  TBitmap Bitmap;
  TCanvas& C;
};

TEST(FontMeasure, WidthsOfTexts) {
  const struct {
    std::u16string Text;
    double Size, Width;
  } Cases[] = {
      {u"", 10, 0},
      {u"A", 10, 10},
      {u"\u00A9", 10, 11},
      {u"A:B", 10, 39},
      {u"::", 10, 24.5},
      {u"  ", 8, 2 * 1.45 * 8 - 0.45 * 8},
      {u"\u00A9\u00A9", 20, 2 * 31 - 9},
      {u"abc", 12, 3 * 1.45 * 12 - 0.45 * 12},
  };
  for (const auto& K : Cases) {
    EXPECT_NEAR(VectorTextWidth(K.Text, K.Size), K.Width, 1e-9)
        << std::string(K.Text.begin(), K.Text.end());
  }
  EXPECT_NEAR(VectorTextWidth("A:B", 10), 39, 1e-9);
  EXPECT_NEAR(VectorTextWidth("\xA9", 10), 11, 1e-9);  // Latin-1 copyright sign
}

TEST_F(FontTest, TheColonCaseAColonB) {
  const TPixelSet Ink10 = Draw("A:B", 0, 20, 10);
  // The colon: single pixels at x = 14.5 + 5 = 19.5, rounded to 20, and
  // rows 20 + 6 and 20 + 14; nothing else between the letters.
  TPixelSet Between;
  for (auto [X, Y] : Ink10) {
    if (X >= 12 && X <= 23) Between.insert({X, Y});
  }
  EXPECT_EQ(Between, (TPixelSet{{20, 26}, {20, 34}}));
  // A starts at 0: its left side is the stroke along column 0.
  EXPECT_TRUE(Ink10.count({0, 25}));
  EXPECT_TRUE(Ink10.count({10, 25}));
  // B starts at 14.5 + 11.5 = 26: its left side along column 26, its right
  // side along 36.
  EXPECT_TRUE(Ink10.count({26, 25}));
  EXPECT_TRUE(Ink10.count({25, 25}));
  EXPECT_FALSE(Ink10.count({24, 25}));
  EXPECT_TRUE(Ink10.count({36, 25}));
  EXPECT_FALSE(Ink10.count({37, 25}));
}

TEST_F(FontTest, ColonPixelsAreNotStrokes) {
  const TPixelSet Dots = Draw(":", 100, 10, 20);
  EXPECT_EQ(Dots, (TPixelSet{{110, 22}, {110, 38}}));
  EXPECT_EQ(C.Pen.Width, 2);  // the pen is still set for the next character
}

TEST_F(FontTest, FullStopIsOneShortStroke) {
  // (0.4, 1.8) to (0.6, 1.8) at size 10: columns 54 to 56, row 28, as a
  // 2-pixel stroke.
  const TBounds B = BoundsOf(Draw(".", 50, 10, 10));
  EXPECT_EQ(B.Left, 53);
  EXPECT_EQ(B.Right, 56);
  EXPECT_EQ(B.Top, 27);
  EXPECT_EQ(B.Bottom, 28);
}

TEST_F(FontTest, LowerCaseDrawsAsUpperCase) {
  EXPECT_EQ(Draw("abc", 10, 10, 12), Draw("ABC", 10, 10, 12));
  EXPECT_EQ(Draw(u"the quick brown fox jumps over a lazy dog", 4, 4, 6),
            Draw(u"THE QUICK BROWN FOX JUMPS OVER A LAZY DOG", 4, 4, 6));
  for (char16_t Ch = u'a'; Ch <= u'z'; ++Ch) {
    EXPECT_EQ(GlyphMask(Ch), GlyphMask(static_cast<char16_t>(Ch - 32)));
  }
  // Only a to z fold: code 224 is no glyph, and neither is its neighbour 192.
  EXPECT_TRUE(Draw(u"\u00E0\u00C0", 10, 10, 12).empty());
}

TEST_F(FontTest, CharactersWithoutAGlyphDrawNothingAndAdvance) {
  const TPixelSet Spaced = Draw("A B", 10, 10, 10);
  for (char Blank : std::string(" ;'+=")) {
    const std::string Text = std::string("A") + Blank + "B";
    EXPECT_EQ(Draw(Text, 10, 10, 10), Spaced) << Text;
    EXPECT_NEAR(VectorTextWidth(Text, 10), VectorTextWidth("A B", 10), 1e-9);
    EXPECT_EQ(GlyphMask(static_cast<unsigned char>(Blank)), 0) << Blank;
  }
  EXPECT_TRUE(Draw(u"\u4E00\uFFFF ", 10, 10, 10).empty());
}

TEST_F(FontTest, TheQuestionMarkIsTopUpperRightMiddleAndLowerLeft) {
  // At size 20 from (100, 10) the cell's columns are 100, 110, 120 and its
  // rows 10, 30, 50; a 2-pixel stroke also covers the column or row before.
  const TPixelSet Ink20 = Draw("?", 100, 10, 20);
  const struct {
    int X, Y;
    bool Drawn;
  } Probes[] = {
      {110, 10, true},  {120, 20, true},  {110, 30, true},  {100, 40, true},   // 0 1 6 4
      {100, 20, false}, {120, 40, false}, {110, 50, false}, {110, 20, false},  // 5 2 3 7
  };
  for (const auto& P : Probes) {
    EXPECT_EQ(Ink20.count({P.X, P.Y}) == 1, P.Drawn) << P.X << ", " << P.Y;
  }
  EXPECT_EQ(Draw(u"?", 100, 10, 20), Ink20);
  // It advances like any glyph: what follows it sits where it sits after A.
  Clear(Bitmap);
  DrawVectorText(C, "?-", Ink, 100, 10, 20);
  TPixelSet Bar;
  for (auto [X, Y] : PixelsOf(Bitmap, Ink)) {
    if (X > 125) Bar.insert({X, Y});
  }
  const TPixelSet Dash = Draw("-", 100 + 1.45 * 20, 10, 20);
  EXPECT_EQ(Bar, Dash);
  EXPECT_NEAR(VectorTextWidth("?", 20), 20, 1e-9);
}

// Where each of them puts ink, in cell units: at size 20 from (100, 10) a
// cell point (u, v) is the pixel (100 + 20u, 10 + 20v), and the ink's
// bounds are those of the strokes' ends, widened by the pen up and left.
TEST_F(FontTest, TheLateGlyphsLightTheirStrokes) {
  struct TCell {
    double U, V;
  };
  const struct {
    char Ch;
    std::vector<TCell> Lit, Dark;
    double Left, Top, Right, Bottom;
  } Cases[] = {
      // Right side, bottom, lower left; no top, upper left or middle.
      {'J', {{1, 0.5}, {1, 1.5}, {0.5, 2}, {0, 1.5}}, {{0.5, 0}, {0, 0.5}, {0.5, 1}}, 0, 0, 1, 2},
      // The ring of O with a tail from the middle to the lower right corner.
      {'Q',
       {{0.5, 0}, {1, 0.5}, {1, 1.5}, {0.5, 2}, {0, 1.5}, {0, 0.5}, {0.75, 1.5}},
       {{0.25, 1}, {0.5, 0.5}, {0.25, 1.5}},
       0,
       0,
       1,
       2},
      // Both long diagonals, crossing in the middle; no side, top or bottom.
      {'X',
       {{0.25, 0.5}, {0.75, 0.5}, {0.5, 1}, {0.25, 1.5}, {0.75, 1.5}},
       {{0.5, 0}, {0, 1}, {1, 1}, {0.5, 2}},
       0,
       0,
       1,
       2},
      // The full stop's place and below the cell, slanting to the left.
      {',', {{0.55, 1.75}, {0.4, 2.1}}, {{0.5, 1}, {0.7, 1.75}, {0.25, 2.1}}, 0.4, 1.75, 0.55, 2.1},
      // Bent out to the left, open to the right, and the mirror of it.
      {'(',
       {{0.7, 0}, {0.35, 0.5}, {0.35, 1}, {0.35, 1.5}, {0.7, 2}},
       {{0.65, 1}, {0.5, 1}, {0.3, 0}},
       0.35,
       0,
       0.7,
       2},
      {')',
       {{0.3, 0}, {0.65, 0.5}, {0.65, 1}, {0.65, 1.5}, {0.3, 2}},
       {{0.35, 1}, {0.5, 1}, {0.7, 0}},
       0.3,
       0,
       0.65,
       2},
  };
  auto Pixel = [](TCell P) {
    return std::pair<int, int>{static_cast<int>(std::lround(100 + 20 * P.U)),
                               static_cast<int>(std::lround(10 + 20 * P.V))};
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(std::string(1, K.Ch));
    const TPixelSet Glyph = Draw(std::string(1, K.Ch), 100, 10, 20);
    for (const TCell& P : K.Lit) EXPECT_EQ(Glyph.count(Pixel(P)), 1u) << P.U << ", " << P.V;
    for (const TCell& P : K.Dark) EXPECT_EQ(Glyph.count(Pixel(P)), 0u) << P.U << ", " << P.V;
    const TBounds B = BoundsOf(Glyph);
    EXPECT_EQ(B.Left, Pixel({K.Left, K.Top}).first - 1);
    EXPECT_EQ(B.Top, Pixel({K.Left, K.Top}).second - 1);
    EXPECT_EQ(B.Right, Pixel({K.Right, K.Bottom}).first);
    EXPECT_EQ(B.Bottom, Pixel({K.Right, K.Bottom}).second);
    EXPECT_EQ(Draw(std::u16string(1, K.Ch), 100, 10, 20), Glyph);
  }
  EXPECT_EQ(Draw("jqx", 100, 10, 20), Draw("JQX", 100, 10, 20));
}

// They were blank before and keep the advance and measure of one: no text
// moves, and what follows one sits where it sits after a space.
TEST_F(FontTest, TheLateGlyphsAdvanceLikeAnyOther) {
  const TPixelSet Spaced = Draw("A B", 10, 10, 20);
  for (const char Ch : std::string("JQX,()")) {
    const std::string Text = std::string("A") + Ch + "B";
    TPixelSet Want = Spaced;
    const TPixelSet Alone = Draw(std::string(1, Ch), 10 + 1.45 * 20, 10, 20);
    Want.insert(Alone.begin(), Alone.end());
    EXPECT_EQ(Draw(Text, 10, 10, 20), Want) << Text;
    EXPECT_NEAR(VectorTextWidth(Text, 20), VectorTextWidth("A B", 20), 1e-9) << Text;
    EXPECT_NEAR(VectorTextWidth(std::string(1, Ch), 20), 20, 1e-9) << Ch;
    EXPECT_NEAR(VectorTextWidth(std::u16string(1, Ch) + u"\u00A9", 20), 1.45 * 20 + 1.1 * 20, 1e-9)
        << Ch;
  }
}

TEST(FontGlyphs, SharedShapes) {
  EXPECT_EQ(GlyphMask(u'B'), GlyphMask(u'8'));
  EXPECT_EQ(GlyphMask(u'D'), GlyphMask(u'0'));
  EXPECT_EQ(GlyphMask(u'O'), GlyphMask(u'0'));
  EXPECT_EQ(GlyphMask(u'G'), GlyphMask(u'6'));
  EXPECT_EQ(GlyphMask(u'S'), GlyphMask(u'5'));
  EXPECT_EQ(GlyphMask(u'I'), GlyphMask(u'!'));
  EXPECT_EQ(GlyphMask(u'R'), 0x0473);
  EXPECT_EQ(GlyphMask(u'K'), 0x1830);
  EXPECT_EQ(GlyphMask(u'.'), 0);
  EXPECT_EQ(GlyphMask(u':'), 0);
  EXPECT_EQ(GlyphMask(CopyrightSign), 0);
}

TEST_F(FontTest, EachSegmentGoesWhereTheCellSays) {
  // One glyph per segment kind, at size 20 from (100, 10): the ink's bounds
  // are the segment's ends, widened by the 2-pixel pen up and left.
  const struct {
    char16_t Ch;
    int Left, Top, Right, Bottom;
  } Cases[] = {
      {u'-', 99, 29, 120, 30},  // 6: the middle bar
      {u'1', 119, 9, 120, 50},  // 1 and 2: the right side
      {u'I', 109, 9, 110, 50},  // 7: the centre line
      {u'L', 99, 9, 120, 50},   // 3, 4, 5
      {u'/', 99, 9, 120, 50},   // 9: the long diagonal
  };
  for (const auto& K : Cases) {
    Clear(Bitmap);
    DrawVectorText(C, std::u16string(1, K.Ch), Ink, 100, 10, 20);
    const TBounds B = BoundsOf(PixelsOf(Bitmap, Ink));
    EXPECT_EQ(B.Left, K.Left) << static_cast<char>(K.Ch);
    EXPECT_EQ(B.Top, K.Top) << static_cast<char>(K.Ch);
    EXPECT_EQ(B.Right, K.Right) << static_cast<char>(K.Ch);
    EXPECT_EQ(B.Bottom, K.Bottom) << static_cast<char>(K.Ch);
  }
}

TEST_F(FontTest, CopyrightSignReachesOutsideItsCell) {
  const TBounds B = BoundsOf(Draw(u"\u00A9", 50, 10, 20));
  EXPECT_EQ(B.Left, 47);   // x = 50 - 2, widened by the pen
  EXPECT_EQ(B.Right, 72);  // x = 50 + 22
  EXPECT_EQ(B.Top, 9);
  EXPECT_EQ(B.Bottom, 50);
  EXPECT_EQ(Draw("\xA9", 50, 10, 20), Draw(u"\u00A9", 50, 10, 20));
}

TEST_F(FontTest, EmptyTextStillSetsThePen) {
  C.Pen.Color = 0x00123456;
  C.Pen.Width = 7;
  DrawVectorText(C, u"", Ink, 10, 10, 10);
  EXPECT_EQ(C.Pen.Color, Ink);
  EXPECT_EQ(C.Pen.Width, 2);
  EXPECT_TRUE(Drawn(Bitmap).empty());
}

TEST_F(FontTest, TheLastStrokeLeavesTheCurrentPosition) {
  DrawVectorText(C, "1", Ink, 0, 0, 10);  // segment 2 ends at (10, 20)
  EXPECT_EQ(C.PenPos().X, 10);
  EXPECT_EQ(C.PenPos().Y, 20);
}

TEST_F(FontTest, NarrowAndWideTextsDrawAlike) {
  EXPECT_EQ(Draw("SCORE 0120 - LIFT 3/4!", 10, 10, 8), Draw(u"SCORE 0120 - LIFT 3/4!", 10, 10, 8));
}

TEST_F(FontTest, BoldWithOneColourIsTwoPixelsWider) {
  const TBounds Plain = BoundsOf(Draw("I", 50, 10, 10));
  Clear(Bitmap);
  DrawVectorTextBold(C, "I", Ink, 50, 10, 10, Ink);
  const TBounds Bold = BoundsOf(PixelsOf(Bitmap, Ink));
  EXPECT_EQ(Bold.Right - Bold.Left, Plain.Right - Plain.Left + 2);
  EXPECT_EQ(Bold.Bottom - Bold.Top, Plain.Bottom - Plain.Top);

  const TBounds PlainBar = BoundsOf(Draw("-", 50, 10, 10));
  Clear(Bitmap);
  DrawVectorTextBold(C, "-", Ink, 50, 10, 10, Ink);
  const TBounds BoldBar = BoundsOf(PixelsOf(Bitmap, Ink));
  EXPECT_EQ(BoldBar.Right - BoldBar.Left, PlainBar.Right - PlainBar.Left + 2);
  EXPECT_EQ(BoldBar.Bottom - BoldBar.Top, PlainBar.Bottom - PlainBar.Top);
}

TEST_F(FontTest, BoldFaceIsOnTopWithTheShadeBesideIt) {
  // At size 20 every point is whole, so no half rounds away from the
  // one-pixel offsets.
  constexpr TColor Shade = 0x00202080;
  const TPixelSet Plain = Draw("KORVANDEL", 40, 10, 20);
  Clear(Bitmap);
  DrawVectorTextBold(C, "KORVANDEL", Shade, 40, 10, 20, Ink);
  EXPECT_EQ(PixelsOf(Bitmap, Ink), Plain);
  for (auto [X, Y] : PixelsOf(Bitmap, Shade)) {
    EXPECT_TRUE(Plain.count({X - 1, Y}) || Plain.count({X + 1, Y})) << X << "," << Y;
  }
  EXPECT_FALSE(PixelsOf(Bitmap, Shade).empty());
  EXPECT_EQ(C.Pen.Color, Ink);
}

TEST_F(FontTest, CentringUsesTheMeasuredWidthOnTheFrame) {
  const TPixelSet Direct =
      Draw("PRESS ENTER", (1024 - VectorTextWidth("PRESS ENTER", 12)) / 2, 10, 12);
  Clear(Bitmap);
  DrawVectorTextCentered(C, "PRESS ENTER", Ink, 10, 12);
  EXPECT_EQ(PixelsOf(Bitmap, Ink), Direct);
  const TBounds B = BoundsOf(Direct);
  // From 419 to 605: even about the frame's middle, but for the pen's
  // extra column on the left.
  EXPECT_EQ(B.Left, 418);
  EXPECT_EQ(B.Right, 605);

  // Colons measure wider than they draw: the text sits left of centre.
  Clear(Bitmap);
  DrawVectorTextCentered(C, "A:B", Ink, 10, 10);  // starts at (1024 - 39) / 2 = 492.5
  EXPECT_EQ(Bitmap.Pixel(512, 16), Ink);          // colon at 492.5 + 19.5 = 512
  const TBounds AB = BoundsOf(PixelsOf(Bitmap, Ink));
  EXPECT_LT(AB.Left + AB.Right, 418 + 605);

  Clear(Bitmap);
  DrawVectorTextBoldCentered(C, "PRESS ENTER", 0x00202080, 10, 12, Ink);
  EXPECT_EQ(PixelsOf(Bitmap, Ink), Direct);
}

}  // namespace

namespace {

// A recorder that keeps nothing: with it attached the font takes its plain
// path, every stroke a MoveTo and a LineTo.
struct TIgnore : TCanvasRecorder {
  void Record(const TCanvasOp&) override {}
};

// The gathered path against the plain one: the same pixels, pen and current
// position, for plain and bold text, over sizes whose halves round either
// way, positions on and off the bitmap, texts with every kind of character
// and one too long to gather, and colours that are and are not uniform.
TEST(FontPaths, GatheredStrokesDrawWhatThePlainStrokesDraw) {
  std::string Long;
  for (int I = 0; I < 12; ++I) Long += "WMB8 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string Texts[] = {
      "KORVANDEL",
      "TIME 05:59:07 SCORE 1200",
      "(J, Q, X?) -/!. MISSION ACCOMPLISHED",
      std::string("\xA9 2026 LOCK OPEN"),
      "",
      Long,
  };
  const double Sizes[] = {2, 3, 7.5, 11, 11.5, 15, 24};
  const struct {
    double X, Y;
  } Places[] = {{10, 4}, {10.5, 3.5}, {-25.5, 2}, {990.5, 30}, {300, -12.5}};
  const struct {
    TColor Shade, Face;
  } Colours[] = {{0x008C4B0F, 0x0078F0FF}, {0x00808080, 0x00808080}, {0x00123456, 0x00FFFFFF}};
  TIgnore Ignore;
  for (const std::string& Text : Texts) {
    for (const double Size : Sizes) {
      for (const auto& At : Places) {
        for (const auto& Colour : Colours) {
          for (const bool Bold : {false, true}) {
            SCOPED_TRACE(Text.substr(0, 20) + " size " + std::to_string(Size) + " at " +
                         std::to_string(At.X) + "," + std::to_string(At.Y) + (Bold ? " bold" : ""));
            TBitmap Plain(1024, 64), Fast(1024, 64);
            Clear(Plain);
            Clear(Fast);
            for (TBitmap* B : {&Plain, &Fast}) {
              TCanvas& C = B->Canvas();
              C.Pen.Width = 5;  // the font sets its own width
              C.MoveTo(7, 7);
              if (B == &Plain) C.SetRecorder(&Ignore);
              if (Bold) {
                DrawVectorTextBold(C, Text, Colour.Shade, At.X, At.Y, Size, Colour.Face);
              } else {
                DrawVectorText(C, Text, Colour.Face, At.X, At.Y, Size);
              }
              C.SetRecorder(nullptr);
            }
            ASSERT_TRUE(SamePixels(Plain, Fast)) << FirstDifference(Plain, Fast);
            const TCanvas &P = Plain.Canvas(), &F = Fast.Canvas();
            ASSERT_EQ(F.PenPos().X, P.PenPos().X);
            ASSERT_EQ(F.PenPos().Y, P.PenPos().Y);
            ASSERT_EQ(F.Pen.Color, P.Pen.Color);
            ASSERT_EQ(F.Pen.Width, P.Pen.Width);
          }
        }
      }
    }
  }
}

}  // namespace
