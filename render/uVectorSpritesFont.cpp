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

// One glyph's strokes and pixels, at pen position ACX, into ASink: its
// Stroke(X0, Y0, X1, Y1) draws as MoveTo and LineTo would, its Pixel(X, Y)
// as SetPixel in the text's colour. ARows are the rounded rows of the
// cell's y = 0, 1 and 2. Returns the advance in cell units.
template <typename TSink>
double DrawGlyph(TSink& ASink, char16_t ACode, double ACX, double AY, double ASize,
                 const int (&ARows)[3]) {
  auto Polyline = [&](const auto& APoints) {
    int X = 0, Y = 0;
    bool First = true;
    for (const TCellPoint& P : APoints) {
      const int NextX = Px(ACX + P.X * ASize), NextY = Px(AY + P.Y * ASize);
      if (!First) ASink.Stroke(X, Y, NextX, NextY);
      X = NextX;
      Y = NextY;
      First = false;
    }
  };
  if (ACode == CopyrightSign) {
    Polyline(CopyrightRing);
    Polyline(CopyrightLetter);
    return CopyrightAdvance;
  }
  if (ACode == u'.') {
    ASink.Stroke(Px(ACX + 0.4 * ASize), Px(AY + 1.8 * ASize), Px(ACX + 0.6 * ASize),
                 Px(AY + 1.8 * ASize));
    return GlyphAdvance;
  }
  if (ACode == u',') {
    Polyline(Comma);
    return GlyphAdvance;
  }
  if (ACode == u'(') {
    Polyline(LeftParenthesis);
    return GlyphAdvance;
  }
  if (ACode == u')') {
    Polyline(RightParenthesis);
    return GlyphAdvance;
  }
  if (ACode == u':') {
    // Two single pixels, not pen strokes.
    ASink.Pixel(Px(ACX + 0.5 * ASize), Px(AY + 0.6 * ASize));
    ASink.Pixel(Px(ACX + 0.5 * ASize), Px(AY + 1.4 * ASize));
    return ColonAdvance;
  }
  const std::uint16_t Mask = ACode < MaskTable.size() ? MaskTable[ACode] : 0;
  if (Mask == 0) return GlyphAdvance;
  const int Columns[3] = {Px(ACX + 0.0 * ASize), Px(ACX + 0.5 * ASize), Px(ACX + 1.0 * ASize)};
  // The segments in the order of their bits, lowest first.
  for (unsigned Left = Mask; Left != 0; Left &= Left - 1) {
    const TSegmentEnds& S = SegmentEnds[static_cast<std::size_t>(std::countr_zero(Left))];
    ASink.Stroke(Columns[S.X1], ARows[S.Y1], Columns[S.X2], ARows[S.Y2]);
  }
  return GlyphAdvance;
}

// A copy of the text in one sink, from its own left edge: the bold forms
// draw three copies in one pass over the text.
template <typename TSink>
struct TTextCopy {
  TSink* Sink;
  double X;  // the pen position, advanced glyph by glyph
};

template <typename TChar, typename TSink, std::size_t ACopies>
void WalkText(std::array<TTextCopy<TSink>, ACopies> ACopiesOf, std::basic_string_view<TChar> AText,
              double AY, double ASize) {
  const int Rows[3] = {Px(AY + 0.0 * ASize), Px(AY + 1.0 * ASize), Px(AY + 2.0 * ASize)};
  for (TChar Unit : AText) {
    const char16_t Code = FoldCase(CodeUnit(Unit));
    for (TTextCopy<TSink>& Copy : ACopiesOf) {
      Copy.X += DrawGlyph(*Copy.Sink, Code, Copy.X, AY, ASize, Rows) * ASize;
    }
  }
}

// The plain path: each stroke a MoveTo and a LineTo, as a recorder sees it.
struct TCanvasSink {
  TCanvas& Canvas;
  TColor Color;
  void Stroke(int AX0, int AY0, int AX1, int AY1) {
    Canvas.MoveTo(AX0, AY0);
    Canvas.LineTo(AX1, AY1);
  }
  void Pixel(int AX, int AY) { Canvas.SetPixel(AX, AY, Color); }
};

// The fast path: a text's strokes of one colour gathered, then drawn at
// once (TCanvas::Strokes); one colour's strokes and pixels land the same
// in any order. A text too long to gather goes the plain path.
struct TGatheredInk {
  static constexpr std::size_t MaxStrokes = 512, MaxPixels = 128;
  std::array<TCanvas::TStroke, MaxStrokes> Strokes;
  std::array<TPoint, MaxPixels> Pixels;
  std::size_t StrokeCount = 0, PixelCount = 0;
  bool Full = false;

  void Stroke(int AX0, int AY0, int AX1, int AY1) {
    if (StrokeCount == MaxStrokes) {
      Full = true;
      return;
    }
    Strokes[StrokeCount++] = {AX0, AY0, AX1, AY1};
  }
  void Pixel(int AX, int AY) {
    if (PixelCount == MaxPixels) {
      Full = true;
      return;
    }
    Pixels[PixelCount++] = {AX, AY};
  }
  // With the pen already at the colour and width 2.
  void Lay(TCanvas& ACanvas) const {
    ACanvas.Strokes(Strokes.data(), StrokeCount);
    for (std::size_t I = 0; I < PixelCount; ++I) {
      ACanvas.SetPixel(Pixels[I].X, Pixels[I].Y, ACanvas.Pen.Color);
    }
  }
};

template <typename TChar>
void DrawText(TCanvas& ACanvas, std::basic_string_view<TChar> AText, TColor AColor, double AX,
              double AY, double ASize) {
  ACanvas.Pen.Color = AColor;
  ACanvas.Pen.Width = 2;
  if (!ACanvas.Recording()) {
    TGatheredInk Ink;
    WalkText<TChar, TGatheredInk, 1>({{{&Ink, AX}}}, AText, AY, ASize);
    if (!Ink.Full) {
      Ink.Lay(ACanvas);
      return;
    }
  }
  TCanvasSink Sink{ACanvas, AColor};
  WalkText<TChar, TCanvasSink, 1>({{{&Sink, AX}}}, AText, AY, ASize);
}

// The shade one pixel to each side and the face on top: every shade stroke
// before every face stroke, as three plain passes would lay them.
template <typename TChar>
void DrawTextBold(TCanvas& ACanvas, std::basic_string_view<TChar> AText, TColor AShadeColor,
                  double AX, double AY, double ASize, TColor AFaceColor) {
  if (!ACanvas.Recording()) {
    TGatheredInk Shade, Face;
    WalkText<TChar, TGatheredInk, 3>({{{&Shade, AX - 1}, {&Shade, AX + 1}, {&Face, AX}}}, AText, AY,
                                     ASize);
    if (!Shade.Full && !Face.Full) {
      ACanvas.Pen.Width = 2;
      ACanvas.Pen.Color = AShadeColor;
      Shade.Lay(ACanvas);
      ACanvas.Pen.Color = AFaceColor;
      Face.Lay(ACanvas);
      return;
    }
  }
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
