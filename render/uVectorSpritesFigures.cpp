// uVectorSpritesFigures -- the robots and the furniture, each from its own
// palette below.
#include <cmath>

#include "render/uVectorSprites.h"
#include "render/uVectorSpritesPixels.h"

using KvSprites::Px;

namespace {

// A bevelled box's three colours: its fill, the light edge left and top, the
// dark edge right and bottom.
struct TBevel {
  TColor Fill, Light, Dark;
};

void Box(TCanvas& ACanvas, const TBevel& AColors, double AX1, double AY1, double AX2, double AY2) {
  DrawBevelBox(ACanvas, AColors.Fill, AColors.Light, AX1, AY1, AX2, AY2, AColors.Dark);
}

}  // namespace

// -------------------------------------------------------------------- robots

namespace {

// Each kind has its body and accent; a switched-off robot of any kind is
// drawn in the grey pair.
struct TRobotColors {
  TColor Body, Accent;
};

constexpr TRobotColors RobotPatroller = {.Body = 0x00E1CDC3, .Accent = 0x004141FF};
constexpr TRobotColors RobotGunner = {.Body = 0x004BC3EB, .Accent = 0x00FFF55F};
constexpr TRobotColors RobotHunter = {.Body = 0x005555EB, .Accent = 0x0050F0FF};
constexpr TRobotColors RobotRoller = {.Body = 0x00F55AB4, .Accent = 0x00FFFFFF};
constexpr TRobotColors RobotSwitchedOff = {.Body = 0x006E5A50, .Accent = 0x00372D28};

constexpr TColor RollerOutline = 0x00FFFFFF;
constexpr TColor RobotBodyLight = 0x00FFFFFF;  // the body box's fill is the kind's
constexpr TColor RobotBodyDark = 0x0069554B;
constexpr TColor RobotDomeLine = 0x0078645A;
constexpr TBevel RobotBase = {.Fill = 0x005A463C, .Light = 0x00AF9182, .Dark = 0x00281E19};
constexpr TColor BeamGlow = 0x00DC6E14;
constexpr TColor BeamCore = 0x00FFFAB4;

TRobotColors RobotColors(const TRobot& ARobot) {
  if (ARobot.State == rsSwitchedOff) return RobotSwitchedOff;
  switch (ARobot.Kind) {
    case rkPatroller:
      return RobotPatroller;
    case rkGunner:
      return RobotGunner;
    case rkHunter:
      return RobotHunter;
    default:
      return RobotRoller;  // and any other byte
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
    ACanvas.Pen.Color = RollerOutline;
    ACanvas.Pen.Width = 2;
    ACanvas.Ellipse(Px(X - 14), Px(Y - 30 + Bob), Px(X + 14), Px(Y - 2 + Bob));
    ACanvas.Brush.Color = Colors.Accent;
    ACanvas.Ellipse(Px(X - 5 + 4 * Dir), Px(Y - 20 + Bob), Px(X + 5 + 4 * Dir), Px(Y - 10 + Bob));
    return;
  }

  DrawBevelBox(ACanvas, Colors.Body, RobotBodyLight, X - 13, Y - 34 + Bob, X + 13, Y - 6 + Bob,
               RobotBodyDark);
  // The dome stands on the body; its pen width is the 2 the box left.
  ACanvas.Brush.Color = Colors.Body;
  ACanvas.Pen.Color = RobotDomeLine;
  ACanvas.Chord(Px(X - 12), Px(Y - 46 + Bob), Px(X + 12), Px(Y - 24 + Bob), Px(X + 12),
                Px(Y - 34 + Bob), Px(X - 12), Px(Y - 34 + Bob));
  // The eye slot looks the robot's way and wanders with its phase.
  const double EX = X + 5 * Dir + 2 * std::sin(ARobot.AnimPhase);
  ACanvas.Brush.Color = Colors.Accent;
  ACanvas.FillRect(Px(EX - 5), Px(Y - 39 + Bob), Px(EX + 5), Px(Y - 35 + Bob));
  // The base stays on the floor.
  Box(ACanvas, RobotBase, X - 15, Y - 6, X + 15, Y);
  if (ARobot.Firing && ARobot.State == rsFiring) {
    DrawGlowLine(ACanvas, BeamGlow, BeamCore, X + 14 * Dir, Y - 24 + Bob,
                 X + Dir * ARobot.BeamLength, Y - 24 + Bob + 3 * std::sin(45 * ATime), 3);
  }
}

// ----------------------------------------------------------------- furniture

namespace {

constexpr TBevel DeskTop = {.Fill = 0x003773AF, .Light = 0x0069AFEB, .Dark = 0x0019375F};
constexpr TBevel DeskPedestal = {.Fill = 0x00285A91, .Light = 0x00508CC8, .Dark = 0x00142D50};

constexpr TBevel ShelfCase = {.Fill = 0x00234673, .Light = 0x004173AF, .Dark = 0x000F2341};
constexpr TColor ShelfBookRed = 0x004646D7;
constexpr TColor ShelfBookBlue = 0x00F5B946;
constexpr TColor ShelfBookYellow = 0x0046D7F5;
constexpr TColor ShelfBoardGlow = 0x000F2846;
constexpr TColor ShelfBoardCore = 0x00467DB4;

constexpr TBevel MainframeCabinet = {.Fill = 0x005F4637, .Light = 0x00B99178, .Dark = 0x00322319};
constexpr TColor MainframeReel = 0x00FFEB5F;
constexpr TColor MainframeLightRed = 0x005050FF;
constexpr TColor MainframeLightGreen = 0x006EFF50;

constexpr TBevel TerminalDesk = {.Fill = 0x00695041, .Light = 0x00C39B82, .Dark = 0x0037281E};
constexpr TBevel TerminalScreen = {.Fill = 0x008C5F14, .Light = 0x00FFF05F, .Dark = 0x004B2D0A};

constexpr TBevel Cabinet = {.Fill = 0x00A5734B, .Light = 0x00F5C391, .Dark = 0x00553723};

constexpr TBevel SearchBarFrame = {.Fill = 0x00000000, .Light = 0x00FFFFFF, .Dark = 0x00808080};
constexpr TColor SearchBarFill = 0x0078FF50;

}  // namespace

void DrawFurniture(TCanvas& ACanvas, const TFurniture& AFurniture, double ATime) {
  if (!AFurniture.Active) return;
  const double X = AFurniture.X;
  const double L = X - AFurniture.W * 0.5, R = X + AFurniture.W * 0.5;
  const double T = AFurniture.Y - AFurniture.H, B = AFurniture.Y;

  switch (AFurniture.Kind) {
    case fkDesk:
      Box(ACanvas, DeskTop, L, T, R, T + 8);
      Box(ACanvas, DeskPedestal, L + 4, T + 8, L + 20, B);
      Box(ACanvas, DeskPedestal, R - 20, T + 8, R - 4, B);
      break;
    case fkBookshelf:
      Box(ACanvas, ShelfCase, L, T, R, B);
      for (double Y = T + 14; Y < B - 6; Y += 16) {
        // Books set only a colour: 2 wide on the first shelf (left by the
        // case), 1 on the later ones (left by the board before).
        ACanvas.Pen.Color = ShelfBookRed;
        ACanvas.MoveTo(Px(L + 6), Px(Y - 9));
        ACanvas.LineTo(Px(L + 6), Px(Y));
        ACanvas.Pen.Color = ShelfBookBlue;
        ACanvas.MoveTo(Px(L + 12), Px(Y - 10));
        ACanvas.LineTo(Px(L + 12), Px(Y));
        ACanvas.Pen.Color = ShelfBookYellow;
        ACanvas.MoveTo(Px(R - 10), Px(Y - 8));
        ACanvas.LineTo(Px(R - 10), Px(Y));
        DrawGlowLine(ACanvas, ShelfBoardGlow, ShelfBoardCore, L + 2, Y, R - 2, Y, 1);
      }
      break;
    case fkMainframe:
      Box(ACanvas, MainframeCabinet, L, T, R, B);
      // Reels in the cabinet's fill with the width the box left.
      ACanvas.Pen.Color = MainframeReel;
      ACanvas.Ellipse(Px(X - 14), Px(T + 8), Px(X - 2), Px(T + 20));
      ACanvas.Ellipse(Px(X + 2), Px(T + 8), Px(X + 14), Px(T + 20));
      if (Frac(ATime * 4) > 0.5) {
        ACanvas.SetPixel(Px(X - 8), Px(T + 28), MainframeLightRed);
      } else {
        ACanvas.SetPixel(Px(X + 8), Px(T + 28), MainframeLightGreen);
      }
      break;
    case fkTerminal:
      Box(ACanvas, TerminalDesk, L, T + 14, R, B);
      Box(ACanvas, TerminalScreen, L + 4, T, R - 4, T + 16);
      break;
    default:  // beds, lockers and anything else: a plain cabinet
      Box(ACanvas, Cabinet, L, T, R, B);
      break;
  }

  if (!AFurniture.Searched && AFurniture.SearchProgress > 0.01) {
    Box(ACanvas, SearchBarFrame, X - 28, T - 18, X + 28, T - 9);
    ACanvas.Brush.Color = SearchBarFill;
    ACanvas.FillRect(Px(X - 26), Px(T - 16), Px(X - 26 + 52 * AFurniture.SearchProgress),
                     Px(T - 11));
  }
}
