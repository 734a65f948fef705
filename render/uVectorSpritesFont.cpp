// uVectorSpritesFont -- the thirteen-segment font: the glyph table, the
// characters drawn by strokes of their own, measuring and drawing.
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "render/uVectorSprites.h"
#include "render/uVectorSpritesPixels.h"

using KvSprites::Px;

namespace {

struct TGlyph {
  char16_t Code;
  std::uint16_t Mask;
};

// The question mark is the seven-segment one (top, upper right, middle,
// lower left): a missing piece's cell must not look empty. J, Q and X are
// made of the segments too, so that no word the game shows has a hole.
constexpr TGlyph Glyphs[] = {
    {u'!', 0x0080}, {u'-', 0x0040}, {u'/', 0x0200}, {u'0', 0x003F}, {u'1', 0x0006}, {u'2', 0x005B},
    {u'3', 0x004F}, {u'4', 0x0066}, {u'5', 0x006D}, {u'6', 0x007D}, {u'7', 0x0007}, {u'8', 0x007F},
    {u'9', 0x006F}, {u'?', 0x0053}, {u'A', 0x0077}, {u'B', 0x007F}, {u'C', 0x0039}, {u'D', 0x003F},
    {u'E', 0x0079}, {u'F', 0x0071}, {u'G', 0x007D}, {u'H', 0x0076}, {u'I', 0x0080}, {u'J', 0x001E},
    {u'K', 0x1830}, {u'L', 0x0038}, {u'M', 0x00B7}, {u'N', 0x0136}, {u'O', 0x003F}, {u'P', 0x0073},
    {u'Q', 0x043F}, {u'R', 0x0473}, {u'S', 0x006D}, {u'T', 0x0081}, {u'U', 0x003E}, {u'V', 0x0222},
    {u'W', 0x00BE}, {u'X', 0x0300}, {u'Y', 0x006E}, {u'Z', 0x0209},
};

// Every glyph lies below code 128, so one small table answers each lookup.
constexpr std::array<std::uint16_t, 128> MakeMaskTable() {
  std::array<std::uint16_t, 128> Table{};
  for (const TGlyph& G : Glyphs) Table[G.Code] = G.Mask;
  return Table;
}
constexpr std::array<std::uint16_t, 128> MaskTable = MakeMaskTable();

// The copyright sign: a ring, then the letter inside, each one polyline.
struct TCellPoint {
  double X, Y;
};
constexpr TCellPoint CopyrightRing[] = {{0.2, 0}, {0.8, 0},    {1.1, 0.5},  {1.1, 1.5}, {0.8, 2},
                                        {0.2, 2}, {-0.1, 1.5}, {-0.1, 0.5}, {0.2, 0}};
constexpr TCellPoint CopyrightLetter[] = {{0.75, 0.55}, {0.3, 0.55}, {0.3, 1.45}, {0.75, 1.45}};
// The comma is the full stop's stroke, slanted down below the cell; the
// parentheses are bent like the ring, inside their cells.
constexpr TCellPoint Comma[] = {{0.55, 1.75}, {0.4, 2.1}};
constexpr TCellPoint LeftParenthesis[] = {{0.7, 0}, {0.35, 0.5}, {0.35, 1.5}, {0.7, 2}};
constexpr TCellPoint RightParenthesis[] = {{0.3, 0}, {0.65, 0.5}, {0.65, 1.5}, {0.3, 2}};

// Segment ends sit on x = 0, 0.5, 1 and y = 0, 1, 2 of the cell, so a glyph
// needs only three rounded columns and a text only three rounded rows; the
// rounding is of the very same sums as point by point.
struct TSegmentEnds {
  std::uint8_t X1, Y1, X2, Y2;  // indices: x * 2 and y
};
constexpr std::array<TSegmentEnds, 13> MakeSegmentEnds() {
  std::array<TSegmentEnds, 13> Ends{};
  for (std::size_t I = 0; I < FontSegments.size(); ++I) {
    const TFontSegment& S = FontSegments[I];
    Ends[I] = {static_cast<std::uint8_t>(S.X1 * 2), static_cast<std::uint8_t>(S.Y1),
               static_cast<std::uint8_t>(S.X2 * 2), static_cast<std::uint8_t>(S.Y2)};
  }
  return Ends;
}
constexpr std::array<TSegmentEnds, 13> SegmentEnds = MakeSegmentEnds();

char16_t CodeUnit(char16_t AUnit) { return AUnit; }
char16_t CodeUnit(char AUnit) { return static_cast<unsigned char>(AUnit); }

template <typename TChar>
double TextWidth(std::basic_string_view<TChar> AText, double ASize) {
  if (AText.empty()) return 0;
  double Width = 0;
  for (TChar Unit : AText) {
    Width += (CodeUnit(Unit) == CopyrightSign ? CopyrightAdvance : GlyphAdvance) * ASize;
  }
  return Width - 0.45 * ASize;
}

template <typename TChar>
void DrawText(TCanvas& ACanvas, std::basic_string_view<TChar> AText, TColor AColor, double AX,
              double AY, double ASize) {
  ACanvas.Pen.Color = AColor;
  ACanvas.Pen.Width = 2;
  double CX = AX;
  auto At = [&](double AU, double AV, bool AMove) {
    const int X = Px(CX + AU * ASize), Y = Px(AY + AV * ASize);
    if (AMove) {
      ACanvas.MoveTo(X, Y);
    } else {
      ACanvas.LineTo(X, Y);
    }
  };
  const int Rows[3] = {Px(AY + 0.0 * ASize), Px(AY + 1.0 * ASize), Px(AY + 2.0 * ASize)};
  int Columns[3] = {};
  auto DrawSegment = [&](int AIndex) {
    const TSegmentEnds& S = SegmentEnds[AIndex];
    ACanvas.MoveTo(Columns[S.X1], Rows[S.Y1]);
    ACanvas.LineTo(Columns[S.X2], Rows[S.Y2]);
  };
  auto Polyline = [&](const auto& APoints) {
    bool First = true;
    for (const TCellPoint& P : APoints) {
      At(P.X, P.Y, First);
      First = false;
    }
  };
  for (TChar Unit : AText) {
    const char16_t Code = FoldCase(CodeUnit(Unit));
    if (Code == CopyrightSign) {
      Polyline(CopyrightRing);
      Polyline(CopyrightLetter);
      CX += CopyrightAdvance * ASize;
    } else if (Code == u'.') {
      At(0.4, 1.8, true);
      At(0.6, 1.8, false);
      CX += GlyphAdvance * ASize;
    } else if (Code == u',') {
      Polyline(Comma);
      CX += GlyphAdvance * ASize;
    } else if (Code == u'(') {
      Polyline(LeftParenthesis);
      CX += GlyphAdvance * ASize;
    } else if (Code == u')') {
      Polyline(RightParenthesis);
      CX += GlyphAdvance * ASize;
    } else if (Code == u':') {
      // Two single pixels, not pen strokes.
      ACanvas.SetPixel(Px(CX + 0.5 * ASize), Px(AY + 0.6 * ASize), AColor);
      ACanvas.SetPixel(Px(CX + 0.5 * ASize), Px(AY + 1.4 * ASize), AColor);
      CX += ColonAdvance * ASize;
    } else {
      const std::uint16_t Mask = Code < MaskTable.size() ? MaskTable[Code] : 0;
      if (Mask != 0) {
        Columns[0] = Px(CX + 0.0 * ASize);
        Columns[1] = Px(CX + 0.5 * ASize);
        Columns[2] = Px(CX + 1.0 * ASize);
      }
      // The segments in the order of their bits, lowest first.
      for (unsigned Left = Mask; Left != 0; Left &= Left - 1) DrawSegment(std::countr_zero(Left));
      CX += GlyphAdvance * ASize;
    }
  }
}

template <typename TChar>
void DrawTextBold(TCanvas& ACanvas, std::basic_string_view<TChar> AText, TColor AShadeColor,
                  double AX, double AY, double ASize, TColor AFaceColor) {
  DrawText(ACanvas, AText, AShadeColor, AX - 1, AY, ASize);
  DrawText(ACanvas, AText, AShadeColor, AX + 1, AY, ASize);
  DrawText(ACanvas, AText, AFaceColor, AX, AY, ASize);
}

template <typename TChar>
double CentredX(std::basic_string_view<TChar> AText, double ASize) {
  return (FrameWidth - TextWidth(AText, ASize)) / 2;
}

}  // namespace

std::uint16_t GlyphMask(char16_t ACode) {
  const char16_t Code = FoldCase(ACode);
  return Code < MaskTable.size() ? MaskTable[Code] : 0;
}

double VectorTextWidth(std::u16string_view AText, double ASize) { return TextWidth(AText, ASize); }
double VectorTextWidth(std::string_view AText, double ASize) { return TextWidth(AText, ASize); }

void DrawVectorText(TCanvas& ACanvas, std::u16string_view AText, TColor AColor, double AX,
                    double AY, double ASize) {
  DrawText(ACanvas, AText, AColor, AX, AY, ASize);
}
void DrawVectorText(TCanvas& ACanvas, std::string_view AText, TColor AColor, double AX, double AY,
                    double ASize) {
  DrawText(ACanvas, AText, AColor, AX, AY, ASize);
}

void DrawVectorTextBold(TCanvas& ACanvas, std::u16string_view AText, TColor AShadeColor, double AX,
                        double AY, double ASize, TColor AFaceColor) {
  DrawTextBold(ACanvas, AText, AShadeColor, AX, AY, ASize, AFaceColor);
}
void DrawVectorTextBold(TCanvas& ACanvas, std::string_view AText, TColor AShadeColor, double AX,
                        double AY, double ASize, TColor AFaceColor) {
  DrawTextBold(ACanvas, AText, AShadeColor, AX, AY, ASize, AFaceColor);
}

void DrawVectorTextCentered(TCanvas& ACanvas, std::u16string_view AText, TColor AColor, double AY,
                            double ASize) {
  DrawText(ACanvas, AText, AColor, CentredX(AText, ASize), AY, ASize);
}
void DrawVectorTextCentered(TCanvas& ACanvas, std::string_view AText, TColor AColor, double AY,
                            double ASize) {
  DrawText(ACanvas, AText, AColor, CentredX(AText, ASize), AY, ASize);
}

void DrawVectorTextBoldCentered(TCanvas& ACanvas, std::u16string_view AText, TColor AShadeColor,
                                double AY, double ASize, TColor AFaceColor) {
  DrawTextBold(ACanvas, AText, AShadeColor, CentredX(AText, ASize), AY, ASize, AFaceColor);
}
void DrawVectorTextBoldCentered(TCanvas& ACanvas, std::string_view AText, TColor AShadeColor,
                                double AY, double ASize, TColor AFaceColor) {
  DrawTextBold(ACanvas, AText, AShadeColor, CentredX(AText, ASize), AY, ASize, AFaceColor);
}
