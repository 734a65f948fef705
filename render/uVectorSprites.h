// uVectorSprites -- everything the screens draw with: the three composite
// primitives, the thirteen-segment font, and the figures of the agent, the
// robots and the furniture. All of it goes through the canvas's pen and
// brush; positions stay real until the moment they are handed to the
// canvas, where RoundEven turns them into pixels.
//
// The canvas state is part of the contract: each procedure leaves the pen
// and brush as its last step set them, and some steps deliberately draw
// with a width left behind by the step before (noted where it happens).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "raster/uCanvas.h"
#include "world/uTypesAndConfig.h"

// ---------------------------------------------------------------- primitives

// A stroke AWidth + 3 wide in AGlowColor under one AWidth wide in
// ACoreColor. Leaves the pen at ACoreColor, width AWidth.
void DrawGlowLine(TCanvas& ACanvas, TColor AGlowColor, TColor ACoreColor, double AX1, double AY1,
                  double AX2, double AY2, int AWidth);

// A filled box, outlined in the fill colour with whatever pen width is left
// over, then a 2-pixel light edge left and top and a dark one right and
// bottom. Leaves the brush at AFillColor, the pen at ADarkColor, width 2.
void DrawBevelBox(TCanvas& ACanvas, TColor AFillColor, TColor ALightColor, double AX1, double AY1,
                  double AX2, double AY2, TColor ADarkColor);

// A floor strip 12 pixels tall with its top at AY and a one-pixel rib every
// 16 pixels. Leaves the pen at ARibColor, width 1, the brush at the strip's
// fill.
void DrawPlatform(TCanvas& ACanvas, TColor ARibColor, TColor ALightColor, double AX1, double AY,
                  double AX2);

constexpr TColor PlatformFill = 0x00442A1C;
constexpr TColor PlatformDark = 0x0020120C;

// ---------------------------------------------------------------------- font
//
// A character is a cell 1 unit wide and 2 tall, one unit being ASize
// pixels; its segments are stroked with a 2-pixel pen. Text is taken one
// code unit at a time: UTF-16 code units, or the bytes of a narrow string
// read as Latin-1 (so "\xA9" is the copyright sign there).

struct TFontSegment {
  double X1, Y1, X2, Y2;  // cell units
};

inline constexpr std::array<TFontSegment, 13> FontSegments = {{
    {0, 0, 1, 0},      // 0 top bar
    {1, 0, 1, 1},      // 1 upper right
    {1, 1, 1, 2},      // 2 lower right
    {0, 2, 1, 2},      // 3 bottom bar
    {0, 1, 0, 2},      // 4 lower left
    {0, 0, 0, 1},      // 5 upper left
    {0, 1, 1, 1},      // 6 middle bar
    {0.5, 0, 0.5, 2},  // 7 full-height centre line
    {0, 0, 1, 2},      // 8 diagonal, top-left to bottom-right
    {1, 0, 0, 2},      // 9 diagonal, top-right to bottom-left
    {0.5, 1, 1, 2},    // 10 half diagonal, centre to bottom-right
    {0, 1, 1, 0},      // 11 middle-left to top-right
    {0, 1, 1, 2},      // 12 middle-left to bottom-right
}};

constexpr char16_t CopyrightSign = 169;
constexpr double GlyphAdvance = 1.45;  // cell units, every other character
constexpr double CopyrightAdvance = 1.55;
constexpr double ColonAdvance = 1.15;  // drawn; measured as GlyphAdvance
constexpr double FrameWidth = 1024;    // what the centred forms centre on

// a..z become A..Z; nothing else changes.
constexpr char16_t FoldCase(char16_t ACode) {
  return ACode >= u'a' && ACode <= u'z' ? static_cast<char16_t>(ACode & ~0x20) : ACode;
}

// Bit i set: segment i is drawn. 0 for anything without a glyph, and for
// the characters drawn by strokes of their own (copyright sign, full stop,
// comma, colon, parentheses).
std::uint16_t GlyphMask(char16_t ACode);

double VectorTextWidth(std::u16string_view AText, double ASize);
double VectorTextWidth(std::string_view AText, double ASize);

// AX is the left edge of the first cell, AY the top of the cells. Leaves the
// pen at AColor, width 2, also for an empty text.
void DrawVectorText(TCanvas& ACanvas, std::u16string_view AText, TColor AColor, double AX,
                    double AY, double ASize);
void DrawVectorText(TCanvas& ACanvas, std::string_view AText, TColor AColor, double AX, double AY,
                    double ASize);

// The text in AShadeColor one pixel to either side, then in AFaceColor on top.
void DrawVectorTextBold(TCanvas& ACanvas, std::u16string_view AText, TColor AShadeColor, double AX,
                        double AY, double ASize, TColor AFaceColor);
void DrawVectorTextBold(TCanvas& ACanvas, std::string_view AText, TColor AShadeColor, double AX,
                        double AY, double ASize, TColor AFaceColor);

// Centred on the frame's width by the measured width. Colons measure wider
// than they draw, so texts with colons sit a little left of the centre.
void DrawVectorTextCentered(TCanvas& ACanvas, std::u16string_view AText, TColor AColor, double AY,
                            double ASize);
void DrawVectorTextCentered(TCanvas& ACanvas, std::string_view AText, TColor AColor, double AY,
                            double ASize);
void DrawVectorTextBoldCentered(TCanvas& ACanvas, std::u16string_view AText, TColor AShadeColor,
                                double AY, double ASize, TColor AFaceColor);
void DrawVectorTextBoldCentered(TCanvas& ACanvas, std::string_view AText, TColor AShadeColor,
                                double AY, double ASize, TColor AFaceColor);

// ------------------------------------------------------------------- figures

// How the agent is to be drawn. Written with designated initializers, so
// each value names what it is; a field left out is right-facing, zero or off.
struct TAgentPose {
  int Facing = +1;         // -1 mirrors the figure
  bool Walking = false;    // the legs and arms swing with WalkPhase; else the fixed stance
  double X = 0, Y = 0;     // horizontal centre and feet level
  bool Jumping = false;    // the somersault, turned by Facing * JumpAngle
  bool Searching = false;  // one arm working; not while Jumping
  bool Dying = false;      // blinks white nine times a second
  double WalkPhase = 0;    // radians
  double JumpAngle = 0;    // radians
  double Time = 0;         // the animation clock, seconds
};

// The agent with its feet at Y, centred on X. Somersault when Jumping
// (rotated about the body's centre, 24 pixels above the feet), else
// searching when Searching, else walking or standing. Leaves the brush at
// the head's fill, the pen at its outline, width 2.
void DrawAgent(TCanvas& ACanvas, const TAgentPose& APose);

// One robot of a room, nothing if the slot is not Active. A roller is round;
// the others are boxes with a dome, a roving eye, a base and, while firing,
// the plasma beam. Switched off, any kind is grey and still.
void DrawRobot(TCanvas& ACanvas, const TRobot& ARobot, double ATime);

// One piece of furniture, nothing if the slot is not Active, with the search
// bar above it while a search is under way.
void DrawFurniture(TCanvas& ACanvas, const TFurniture& AFurniture, double ATime);
