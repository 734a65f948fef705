// uVectorSprites -- primitives, font and figures over the canvas. Every
// position is real until the canvas call, where RoundEven makes it a pixel.
#include "render/uVectorSprites.h"

#include <cmath>

namespace {

int Px(double AValue) { return RoundEven(AValue); }

}  // namespace

// ---------------------------------------------------------------- primitives

void DrawGlowLine(TCanvas& ACanvas, TColor AGlowColor, TColor ACoreColor, double AX1, double AY1,
                  double AX2, double AY2, int AWidth) {
  ACanvas.Pen.Color = AGlowColor;
  ACanvas.Pen.Width = AWidth + 3;
  ACanvas.MoveTo(Px(AX1), Px(AY1));
  ACanvas.LineTo(Px(AX2), Px(AY2));
  ACanvas.Pen.Color = ACoreColor;
  ACanvas.Pen.Width = AWidth;
  ACanvas.MoveTo(Px(AX1), Px(AY1));
  ACanvas.LineTo(Px(AX2), Px(AY2));
}

void DrawBevelBox(TCanvas& ACanvas, TColor AFillColor, TColor ALightColor, double AX1, double AY1,
                  double AX2, double AY2, TColor ADarkColor) {
  const int X1 = Px(AX1), Y1 = Px(AY1), X2 = Px(AX2), Y2 = Px(AY2);
  ACanvas.Brush.Color = AFillColor;
  ACanvas.Pen.Color = AFillColor;  // width as the last drawing left it
  if (ACanvas.Pen.Width <= 2 && X1 < X2 && Y1 < Y2) {
    // An outline this thin lies wholly under the edges drawn next (or is
    // the fill's own colour on the fill), so the fill alone gives the same
    // pixels. Wider ones reach past the edges and are drawn.
    ACanvas.FillRect(X1, Y1, X2, Y2);
  } else {
    ACanvas.Rectangle(X1, Y1, X2, Y2);
  }
  ACanvas.Pen.Width = 2;
  ACanvas.Pen.Color = ALightColor;
  ACanvas.MoveTo(X1, Y2 - 1);
  ACanvas.LineTo(X1, Y1);
  ACanvas.LineTo(X2 - 1, Y1);
  ACanvas.Pen.Color = ADarkColor;
  ACanvas.MoveTo(X2 - 1, Y1);
  ACanvas.LineTo(X2 - 1, Y2 - 1);
  ACanvas.LineTo(X1, Y2 - 1);
}

void DrawPlatform(TCanvas& ACanvas, TColor ARibColor, TColor ALightColor, double AX1, double AY,
                  double AX2) {
  DrawBevelBox(ACanvas, PlatformFill, ALightColor, AX1, AY, AX2, AY + 12, PlatformDark);
  ACanvas.Pen.Color = ARibColor;
  ACanvas.Pen.Width = 1;
  for (double X = AX1 + 12; X < AX2 - 8; X += 16) {
    ACanvas.MoveTo(Px(X), Px(AY + 2));
    ACanvas.LineTo(Px(X), Px(AY + 10));
  }
}

// ---------------------------------------------------------------------- font

namespace {

struct TGlyph {
  char16_t Code;
  std::uint16_t Mask;
};

constexpr TGlyph Glyphs[] = {
    {u'!', 0x0080}, {u'-', 0x0040}, {u'/', 0x0200}, {u'0', 0x003F}, {u'1', 0x0006}, {u'2', 0x005B},
    {u'3', 0x004F}, {u'4', 0x0066}, {u'5', 0x006D}, {u'6', 0x007D}, {u'7', 0x0007}, {u'8', 0x007F},
    {u'9', 0x006F}, {u'A', 0x0077}, {u'B', 0x007F}, {u'C', 0x0039}, {u'D', 0x003F}, {u'E', 0x0079},
    {u'F', 0x0071}, {u'G', 0x007D}, {u'H', 0x0076}, {u'I', 0x0080}, {u'K', 0x1830}, {u'L', 0x0038},
    {u'M', 0x00B7}, {u'N', 0x0136}, {u'O', 0x003F}, {u'P', 0x0073}, {u'R', 0x0473}, {u'S', 0x006D},
    {u'T', 0x0081}, {u'U', 0x003E}, {u'V', 0x0222}, {u'W', 0x00BE}, {u'Y', 0x006E}, {u'Z', 0x0209},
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
      for (int I = 0; I < 13; ++I) {
        if (Mask & (1u << I)) DrawSegment(I);
      }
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

// --------------------------------------------------------------------- agent

namespace {

constexpr TColor AgentLimb = 0x0073D741;
constexpr TColor AgentLimbBlink = 0x00FFFFFF;
constexpr TColor AgentHeadFill = 0x00A0CDFF;
constexpr TColor AgentHeadFillBlink = 0x00FFF578;
constexpr TColor AgentHeadLine = 0x00285A96;
constexpr TColor AgentHeadLineBlink = 0x00FFFFFF;
constexpr TColor AgentLeg = 0x00D76E2D;       // somersault and searching
constexpr TColor AgentBackLeg = 0x00AF501E;   // walking
constexpr TColor AgentBackArm = 0x0055A528;   // walking
constexpr TColor AgentFrontLeg = 0x00FA913C;  // walking

}  // namespace

void DrawAgent(TCanvas& ACanvas, int AFacing, bool AWalking, double AX, double AY, bool AJumping,
               bool ASearching, bool ADying, double AWalkPhase, double AJumpAngle, double ATime) {
  const bool Blink = ADying && Frac(ATime * 18) > 0.5;
  const TColor Limb = Blink ? AgentLimbBlink : AgentLimb;
  const TColor HeadFill = Blink ? AgentHeadFillBlink : AgentHeadFill;
  const TColor HeadLine = Blink ? AgentHeadLineBlink : AgentHeadLine;

  const double PivotY = AY - 24;
  const double Theta = AJumping ? AFacing * AJumpAngle : 0.0;
  const double Cos = std::cos(Theta), Sin = std::sin(Theta);
  auto TransformPoint = [&](double ALX, double ALY, double& ASX, double& ASY) {
    const double FX = AFacing * ALX;
    ASX = FX * Cos - ALY * Sin + AX;
    ASY = FX * Sin + ALY * Cos + PivotY;
  };
  auto DrawLimb = [&](TColor AColor, int AWidth, double ALX1, double ALY1, double ALX2,
                      double ALY2) {
    double SX, SY;
    ACanvas.Pen.Color = AColor;
    ACanvas.Pen.Width = AWidth;
    TransformPoint(ALX1, ALY1, SX, SY);
    ACanvas.MoveTo(Px(SX), Px(SY));
    TransformPoint(ALX2, ALY2, SX, SY);
    ACanvas.LineTo(Px(SX), Px(SY));
  };

  double HeadLX, HeadLY;
  if (AJumping) {
    DrawLimb(Limb, 6, 0, -8, 0, 5);      // torso
    DrawLimb(AgentLeg, 4, 0, 5, 8, 2);   // thigh
    DrawLimb(AgentLeg, 4, 8, 2, 4, 11);  // shin
    DrawLimb(Limb, 4, 0, -5, 9, -2);     // arm
    HeadLX = 2;
    HeadLY = -13;
  } else if (ASearching) {
    const double S = 3 * std::sin(16 * ATime) - 4;
    DrawLimb(AgentLeg, 4, -2, 4, -4, 24);
    DrawLimb(AgentLeg, 4, 2, 4, 4, 24);
    DrawLimb(Limb, 6, 0, -10, 0, 5);  // torso
    DrawLimb(Limb, 4, 0, -7, 11, S);  // working arm
    HeadLX = 2;
    HeadLY = -16;
  } else {
    const double L = AWalking ? 9 * std::sin(AWalkPhase) : 6.0;
    const double A = AWalking ? -8 * std::sin(AWalkPhase) : -6.0;
    DrawLimb(AgentBackLeg, 4, 0, 4, -L, 24);
    DrawLimb(AgentBackArm, 4, 0, -7, -A, 3);
    DrawLimb(Limb, 7, 0, -10, 0, 5);  // torso
    DrawLimb(AgentFrontLeg, 4, 0, 4, L, 24);
    DrawLimb(Limb, 4, 0, -7, A, 3);  // front arm
    HeadLX = 1;
    HeadLY = -16;
  }

  double HX, HY;
  TransformPoint(HeadLX, HeadLY, HX, HY);
  ACanvas.Brush.Color = HeadFill;
  ACanvas.Pen.Color = HeadLine;
  ACanvas.Pen.Width = 2;
  ACanvas.Ellipse(Px(HX - 5), Px(HY - 5), Px(HX + 5), Px(HY + 5));
}

// -------------------------------------------------------------------- robots

namespace {

struct TRobotColors {
  TColor Body, Accent;
};

TRobotColors RobotColors(const TRobot& ARobot) {
  if (ARobot.State == rsSwitchedOff) return {0x006E5A50, 0x00372D28};
  switch (ARobot.Kind) {
    case rkPatroller:
      return {0x00E1CDC3, 0x004141FF};
    case rkGunner:
      return {0x004BC3EB, 0x00FFF55F};
    case rkHunter:
      return {0x005555EB, 0x0050F0FF};
    default:
      return {0x00F55AB4, 0x00FFFFFF};  // rkRoller, and any other byte
  }
}

}  // namespace

void DrawRobot(TCanvas& ACanvas, const TRobot& ARobot, double ATime) {
  if (!ARobot.Active) return;
  const TRobotColors Colors = RobotColors(ARobot);
  const double X = ARobot.X, Y = ARobot.Y;
  const double Dir = ARobot.Dir;
  // Robots at different places bob out of step; a switched-off one is still.
  const double Bob = ARobot.State == rsSwitchedOff ? 0.0 : 2 * std::sin(10 * ATime + 0.05 * X);

  if (ARobot.Kind == rkRoller) {  // the round one: no base, no beam
    ACanvas.Brush.Color = Colors.Body;
    ACanvas.Pen.Color = 0x00FFFFFF;
    ACanvas.Pen.Width = 2;
    ACanvas.Ellipse(Px(X - 14), Px(Y - 30 + Bob), Px(X + 14), Px(Y - 2 + Bob));
    ACanvas.Brush.Color = Colors.Accent;
    ACanvas.Ellipse(Px(X - 5 + 4 * Dir), Px(Y - 20 + Bob), Px(X + 5 + 4 * Dir), Px(Y - 10 + Bob));
    return;
  }

  DrawBevelBox(ACanvas, Colors.Body, 0x00FFFFFF, X - 13, Y - 34 + Bob, X + 13, Y - 6 + Bob,
               0x0069554B);
  // The dome stands on the body; its pen width is the 2 the box left.
  ACanvas.Brush.Color = Colors.Body;
  ACanvas.Pen.Color = 0x0078645A;
  ACanvas.Chord(Px(X - 12), Px(Y - 46 + Bob), Px(X + 12), Px(Y - 24 + Bob), Px(X + 12),
                Px(Y - 34 + Bob), Px(X - 12), Px(Y - 34 + Bob));
  // The eye slot looks the robot's way and wanders with its phase.
  const double EX = X + 5 * Dir + 2 * std::sin(ARobot.AnimPhase);
  ACanvas.Brush.Color = Colors.Accent;
  ACanvas.FillRect(Px(EX - 5), Px(Y - 39 + Bob), Px(EX + 5), Px(Y - 35 + Bob));
  // The base stays on the floor.
  DrawBevelBox(ACanvas, 0x005A463C, 0x00AF9182, X - 15, Y - 6, X + 15, Y, 0x00281E19);
  if (ARobot.Firing && ARobot.State == rsFiring) {
    DrawGlowLine(ACanvas, 0x00DC6E14, 0x00FFFAB4, X + 14 * Dir, Y - 24 + Bob,
                 X + Dir * ARobot.BeamLength, Y - 24 + Bob + 3 * std::sin(45 * ATime), 3);
  }
}

// ----------------------------------------------------------------- furniture

void DrawFurniture(TCanvas& ACanvas, const TFurniture& AFurniture, double ATime) {
  if (!AFurniture.Active) return;
  const double X = AFurniture.X;
  const double L = X - AFurniture.W * 0.5, R = X + AFurniture.W * 0.5;
  const double T = AFurniture.Y - AFurniture.H, B = AFurniture.Y;

  switch (AFurniture.Kind) {
    case fkDesk:
      DrawBevelBox(ACanvas, 0x003773AF, 0x0069AFEB, L, T, R, T + 8, 0x0019375F);
      DrawBevelBox(ACanvas, 0x00285A91, 0x00508CC8, L + 4, T + 8, L + 20, B, 0x00142D50);
      DrawBevelBox(ACanvas, 0x00285A91, 0x00508CC8, R - 20, T + 8, R - 4, B, 0x00142D50);
      break;
    case fkBookshelf:
      DrawBevelBox(ACanvas, 0x00234673, 0x004173AF, L, T, R, B, 0x000F2341);
      for (double Y = T + 14; Y < B - 6; Y += 16) {
        // Books set only a colour: 2 wide on the first shelf (left by the
        // case), 1 on the later ones (left by the board before).
        ACanvas.Pen.Color = 0x004646D7;
        ACanvas.MoveTo(Px(L + 6), Px(Y - 9));
        ACanvas.LineTo(Px(L + 6), Px(Y));
        ACanvas.Pen.Color = 0x00F5B946;
        ACanvas.MoveTo(Px(L + 12), Px(Y - 10));
        ACanvas.LineTo(Px(L + 12), Px(Y));
        ACanvas.Pen.Color = 0x0046D7F5;
        ACanvas.MoveTo(Px(R - 10), Px(Y - 8));
        ACanvas.LineTo(Px(R - 10), Px(Y));
        DrawGlowLine(ACanvas, 0x000F2846, 0x00467DB4, L + 2, Y, R - 2, Y, 1);
      }
      break;
    case fkMainframe:
      DrawBevelBox(ACanvas, 0x005F4637, 0x00B99178, L, T, R, B, 0x00322319);
      // Reels in the cabinet's fill with the width the box left.
      ACanvas.Pen.Color = 0x00FFEB5F;
      ACanvas.Ellipse(Px(X - 14), Px(T + 8), Px(X - 2), Px(T + 20));
      ACanvas.Ellipse(Px(X + 2), Px(T + 8), Px(X + 14), Px(T + 20));
      if (Frac(ATime * 4) > 0.5) {
        ACanvas.SetPixel(Px(X - 8), Px(T + 28), 0x005050FF);
      } else {
        ACanvas.SetPixel(Px(X + 8), Px(T + 28), 0x006EFF50);
      }
      break;
    case fkTerminal:
      DrawBevelBox(ACanvas, 0x00695041, 0x00C39B82, L, T + 14, R, B, 0x0037281E);
      DrawBevelBox(ACanvas, 0x008C5F14, 0x00FFF05F, L + 4, T, R - 4, T + 16, 0x004B2D0A);
      break;
    default:  // beds, lockers and anything else: a plain cabinet
      DrawBevelBox(ACanvas, 0x00A5734B, 0x00F5C391, L, T, R, B, 0x00553723);
      break;
  }

  if (!AFurniture.Searched && AFurniture.SearchProgress > 0.01) {
    DrawBevelBox(ACanvas, 0x00000000, 0x00FFFFFF, X - 28, T - 18, X + 28, T - 9, 0x00808080);
    ACanvas.Brush.Color = 0x0078FF50;
    ACanvas.FillRect(Px(X - 26), Px(T - 16), Px(X - 26 + 52 * AFurniture.SearchProgress),
                     Px(T - 11));
  }
}
