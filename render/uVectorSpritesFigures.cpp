// uVectorSpritesFigures -- the robots and the furniture.
#include <cmath>

#include "render/uVectorSprites.h"
#include "render/uVectorSpritesPixels.h"

using KvSprites::Px;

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
