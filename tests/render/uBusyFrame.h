// uBusyFrame -- one busy room frame of drawing, shared by the allocation
// test and the canvas benchmark: a full clear, one large box, thirty small
// boxes, ten ellipses, four hundred 2-pixel text strokes and sixty
// one-pixel ribs.
#pragma once

#include <bit>
#include <string_view>

#include "render/uVectorSprites.h"

namespace KvTest {

// Texts of 4 x 93 + 28 = 400 segment strokes.
inline constexpr std::string_view BusyTexts[] = {"KORVANDEL 0123456789", "KORVANDEL 0123456789",
                                                 "KORVANDEL 0123456789", "KORVANDEL 0123456789",
                                                 "SCORE 1"};

inline int SegmentStrokes(std::string_view AText) {
  int Count = 0;
  for (char Ch : AText) Count += std::popcount(GlyphMask(static_cast<unsigned char>(Ch)));
  return Count;
}

inline void DrawBusyFrame(TCanvas& AC, double ATime) {
  AC.Brush.Color = 0x00000000;
  AC.FillRect(0, 0, 1024, 768);
  DrawBevelBox(AC, 0x00301C14, 0x00785A46, 40, 80, 984, 720, 0x00140A06);
  for (int I = 0; I < 30; ++I) {
    const double X = 60 + (I % 10) * 92, Y = 120 + (I / 10) * 170;
    DrawBevelBox(AC, 0x00A5734B, 0x00F5C391, X, Y, X + 48, Y + 32, 0x00553723);
  }
  for (int I = 0; I < 10; ++I) {
    AC.Brush.Color = 0x00F55AB4;
    AC.Pen.Color = 0x00FFFFFF;
    AC.Pen.Width = 2;
    const int X = 80 + I * 90, Y = 600;
    if (I % 2 == 0) {
      AC.Ellipse(X - 14, Y - 30, X + 14, Y - 2);  // a round robot
    } else {
      AC.Ellipse(X - 5, Y - 5, X + 5, Y + 5);  // a head
    }
  }
  const double Sizes[] = {8, 10, 12, 14, 9};
  for (int I = 0; I < 5; ++I) {
    DrawVectorText(AC, BusyTexts[I], 0x0080FFC0, 60 + 3 * ATime, 20 + I * 30.5, Sizes[I]);
  }
  for (int I = 0; I < 4; ++I) {
    DrawPlatform(AC, 0x00A08060, 0x00C0A080, 60 + I * 240, 700 - I * 60, 310 + I * 240);
  }
}

}  // namespace KvTest
