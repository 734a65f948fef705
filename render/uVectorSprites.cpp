// uVectorSprites -- the three composite primitives. The font is in
// uVectorSpritesFont.cpp, the agent in uVectorSpritesAgent.cpp, the robots
// and furniture in uVectorSpritesFigures.cpp. Every position is real until
// the canvas call, where RoundEven makes it a pixel.
#include "render/uVectorSprites.h"

#include "render/uVectorSpritesPixels.h"

using KvSprites::Px;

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
