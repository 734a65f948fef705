// uScreens -- the frame in the order it is drawn: later strokes cover
// earlier ones, so the order below is the picture's depth.
#include "render/uScreens.h"

#include <cmath>
#include <cstring>

#include "render/uPalette.h"
#include "render/uVectorSprites.h"

// ----------------------------------------------------------------- the texts

void FormatScore(TFixedText& AText, std::int32_t AScore) { AText.Clear().AddInt(AScore, 2); }

void FormatClock(TFixedText& AText, double ATimeLeftSeconds) {
  // Truncated towards zero to whole seconds. The clock is never negative
  // nor above six hours; anything wilder is held to a range that converts.
  double Whole = std::trunc(ATimeLeftSeconds);
  if (!(Whole > -1e15)) Whole = Whole < 0 ? -1e15 : 0;  // also NaN
  if (Whole > 1e15) Whole = 1e15;
  const auto T = static_cast<std::int64_t>(Whole);
  AText.Clear().AddInt(T / 3600).Add(":").AddInt(T % 3600 / 60, 2).Add(":").AddInt(T % 60, 2);
}

void FormatPieces(TFixedText& AText, std::int32_t AFound) {
  AText.Clear().Add("PIECES ").AddInt(AFound).Add("/").AddInt(PieceCount);
}

void FormatSnooze(TFixedText& AText, double ASeconds, char ASeparator) {
  AText.Clear().Add("ROBOTS OFFLINE: ").AddFixed1(ASeconds, ASeparator).Add("S");
}

void FormatFinalScore(TFixedText& AText, std::int32_t AScore) {
  AText.Clear().Add("FINAL SCORE: ").AddInt(AScore);
}

void FormatTurn(TFixedText& AText, std::int32_t ARotation) {
  AText.Clear().Add("R").AddInt(static_cast<std::int64_t>(ARotation) * 90);
}

// --------------------------------------------------------------- the frame

namespace {

using namespace KvPalette;

// Red, green and blue into 0x00BBGGRR.
constexpr TColor Rgb(int AR, int AG, int AB) {
  return static_cast<TColor>(AR) | static_cast<TColor>(AG) << 8 | static_cast<TColor>(AB) << 16;
}

// The banner is a NUL-terminated field; a full one without its NUL still
// ends at the field's end.
std::string_view BannerText(const char (&ABanner)[128]) {
  const void* Nul = std::memchr(ABanner, '\0', sizeof ABanner);
  const std::size_t Length =
      Nul ? static_cast<std::size_t>(static_cast<const char*>(Nul) - ABanner) : sizeof ABanner;
  return {ABanner, Length};
}

// The boxes the corridor, room and computer screens are drawn on. Each is
// filled whole, whatever pen is left (a bevel box fills its whole box).
struct TBackdrop {
  int Left, Top, Right, Bottom;
};
constexpr TBackdrop CorridorFrame = {310, 120, 714, 690};
constexpr TBackdrop RoomWall = {95, 105, 929, 695};
constexpr TBackdrop ComputerPanel = {150, 120, 874, 670};

// Black everywhere but inside the backdrop, which is painted over anyway.
void ClearAround(TCanvas& ACanvas, const TBackdrop& AB) {
  ACanvas.FillRect(0, 0, BackBufferWidth, AB.Top);
  ACanvas.FillRect(0, AB.Top, AB.Left, AB.Bottom);
  ACanvas.FillRect(AB.Right, AB.Top, BackBufferWidth, AB.Bottom);
  ACanvas.FillRect(0, AB.Bottom, BackBufferWidth, BackBufferHeight);
}

}  // namespace

void TKVScreens::RenderFrame() {
  if (!FBackBuffer) return;
  TCanvas& C = FBackBuffer->Canvas();
  C.Brush.Color = Black;
  // The screens with a backdrop need black only around it.
  if (FState == gsCorridor) {
    ClearAround(C, CorridorFrame);
  } else if (FState == gsRoom && FCurrentRoom >= 0 && FCurrentRoom < RoomCount) {
    ClearAround(C, RoomWall);
  } else if (FState == gsPocketComputer) {
    ClearAround(C, ComputerPanel);
  } else {
    C.FillRect(0, 0, BackBufferWidth, BackBufferHeight);
  }

  DrawHud(C);
  switch (FState) {
    case gsAttract:
      DrawTitle(C);
      break;
    case gsCorridor:
      DrawCorridor(C);
      break;
    case gsRoom:
      DrawRoom(C);
      break;
    case gsPocketComputer:
      DrawPocketComputer(C);
      break;
    case gsWin:
      DrawWin(C);
      break;
    case gsGameOver:
      DrawGameOver(C);
      break;
  }

  // Status banners belong to play; the computer and the still screens
  // hide them, though their time runs on.
  if (FBannerTimer > 0 && (FState == gsCorridor || FState == gsRoom)) {
    DrawVectorTextBoldCentered(C, BannerText(FStatusBanner), BannerShade, 74, 11, BannerFace);
  }
}

void TKVScreens::DrawHud(TCanvas& ACanvas) {
  FormatScore(FText, FScore);
  DrawVectorTextBold(ACanvas, FText.View(), ScoreShade, 36, 18, 15, ScoreFace);
  FormatClock(FText, FTimeLeftSeconds);
  DrawVectorTextBoldCentered(ACanvas, FText.View(), ClockShade, 18, 15, ClockFace);
  FormatPieces(FText, CountFoundPieces());
  DrawVectorText(ACanvas, FText.View(), PiecesText, 809, 20, 11);
  if (FSnoozeTimer > 0) {
    FormatSnooze(FText, FSnoozeTimer, FDecimalSeparator);
    DrawVectorTextCentered(ACanvas, FText.View(), SnoozeText, 56, 10);
  }
}

void TKVScreens::DrawTitle(TCanvas& ACanvas) {
  DrawVectorTextBoldCentered(ACanvas, "KORVANDEL", TitleShade, 210, 24, TitleFace);
  DrawVectorTextCentered(ACanvas, "INTRUDER ALERT! THE ROBOTS ARE WAITING...", AlertText, 295,
                         10.5);
  // Somersaulting on the spot, clockwise at 6 radians a second.
  DrawAgent(ACanvas, {.Facing = 1,
                      .X = 512,
                      .Y = 415,
                      .Jumping = true,
                      .JumpAngle = 6 * FGameTime,
                      .Time = FGameTime});
  if (PromptVisible(FGameTime)) {
    DrawVectorTextCentered(ACanvas, "PRESS ENTER OR SPACE", White, 485, 14);
  }
  DrawVectorTextCentered(ACanvas,
                         "FIND ALL 12 PUZZLE PIECES - ALIGN IN COMPUTER - UNLOCK MASTER LOCK",
                         GoalText, 635, 9.5);
  // The credit's face breathes between half and full brightness.
  const double K = std::sin(3 * FGameTime) * 0.25 + 0.75;
  const TColor Face = Rgb(RoundEven(190 * K), RoundEven(230 * K), RoundEven(255 * K));
  DrawVectorTextBoldCentered(ACanvas, CreditLine, CreditShade, 712, 11.5, Face);
}

void TKVScreens::DrawWin(TCanvas& ACanvas) {
  DrawVectorTextBoldCentered(ACanvas, "LOCK OPEN! MISSION ACCOMPLISHED!", WinShade, 290, 18,
                             WinFace);
  FormatFinalScore(FText, FScore);
  DrawVectorTextCentered(ACanvas, FText.View(), White, 365, 15);
  if (PromptVisible(FGameTime)) {
    DrawVectorTextCentered(ACanvas, "PRESS ENTER TO PLAY AGAIN", PlayAgainText, 440, 13);
  }
}

void TKVScreens::DrawGameOver(TCanvas& ACanvas) {
  DrawVectorTextBoldCentered(ACanvas, "SEALED IN! - TIME EXPIRED", SealedShade, 300, 18,
                             SealedFace);
  if (PromptVisible(FGameTime)) {
    DrawVectorTextCentered(ACanvas, "PRESS ENTER TO TRY AGAIN", White, 385, 13);
  }
}

void TKVScreens::DrawCorridor(TCanvas& ACanvas) {
  const double E = FCorridorElevY;
  DrawBevelBox(ACanvas, CorridorDark, CorridorLight, CorridorFrame.Left, CorridorFrame.Top,
               CorridorFrame.Right, CorridorFrame.Bottom, CorridorFill);
  DrawBevelBox(ACanvas, ShaftDark, ShaftLight, 455, 130, 569, 680, ShaftFill);  // shaft
  for (int K = 0; K < 3; ++K) {
    const double Y = LiftStops[K];
    DrawPlatform(ACanvas, StopGlow, StopCore, 315, Y, 455);
    DrawPlatform(ACanvas, StopGlow, StopCore, 569, Y, 709);
    const TRoomData& Left = FRooms[2 * K];
    const TRoomData& Right = FRooms[2 * K + 1];
    DrawVectorText(ACanvas, Left.Name, Left.AccentCore, 115, Y - 16, 7.5);
    DrawVectorText(ACanvas, Right.Name, Right.AccentCore, 729, Y - 16, 7.5);
  }
  DrawBevelBox(ACanvas, CarDark, CarLight, 468, E - 58, 556, E + 8, CarFill);  // car
  DrawPlatform(ACanvas, CarFloorGlow, CarFloorCore, 468, E, 556);
  // Always the walking pose: in the corridor the agent only walks.
  DrawAgent(ACanvas, {.Facing = FAFacing,
                      .Walking = true,
                      .X = FAX,
                      .Y = FAY,
                      .WalkPhase = FAWalkPhase,
                      .Time = FGameTime});
  DrawVectorTextCentered(ACanvas,
                         "UP/DOWN - LIFT   LEFT/RIGHT - ENTER ROOM   TAB - POCKET COMPUTER",
                         HelpText, 715, 9.5);
}

void TKVScreens::DrawRoom(TCanvas& ACanvas) {
  if (FCurrentRoom < 0 || FCurrentRoom >= RoomCount) return;
  const TRoomData& R = FRooms[FCurrentRoom];
  DrawBevelBox(ACanvas, R.WallColor, R.AccentCore, RoomWall.Left, RoomWall.Top, RoomWall.Right,
               RoomWall.Bottom, WallFill);
  const double DoorX = R.EntryLeft ? 95 : 912;
  DrawBevelBox(ACanvas, DoorDark, DoorLight, DoorX, R.EntryY - 64, DoorX + 17, R.EntryY, DoorFill);
  // Cables and cars first: the platforms pass in front of them.
  for (const TElevator& L : R.Elevators) {
    if (!L.Active) continue;
    DrawGlowLine(ACanvas, CableGlow, CableCore, L.X, L.MinY, L.X, L.MaxY, 1);
    DrawPlatform(ACanvas, LiftGlow, LiftCore, L.X - L.W * 0.5, L.Y, L.X + L.W * 0.5);
  }
  for (const TPlatform& P : R.Platforms) {
    if (P.Active) DrawPlatform(ACanvas, R.AccentGlow, R.AccentCore, P.X1, P.Y, P.X2);
  }
  for (const TFurniture& F : R.Furniture) {
    if (F.Active) DrawFurniture(ACanvas, F, FGameTime);
  }
  for (const TRobot& Bot : R.Robots) {
    if (Bot.Active) DrawRobot(ACanvas, Bot, FGameTime);
  }
  // On the ground the legs swing; in the air the stance holds.
  DrawAgent(ACanvas, {.Facing = FAFacing,
                      .Walking = FAOnGround,
                      .X = FAX,
                      .Y = FAY,
                      .Jumping = FAJumping,
                      .Searching = FASearching,
                      .Dying = FADying,
                      .WalkPhase = FAWalkPhase,
                      .JumpAngle = FAJumpAngle,
                      .Time = FGameTime});
  DrawVectorTextCentered(ACanvas,
                         "UP AT OBJECT - SEARCH   SPACE - SOMERSAULT JUMP   TAB - COMPUTER",
                         HelpText, 715, 9.5);
}

void TKVScreens::DrawPocketComputer(TCanvas& ACanvas) {
  DrawBevelBox(ACanvas, PanelDark, PanelLight, ComputerPanel.Left, ComputerPanel.Top,
               ComputerPanel.Right, ComputerPanel.Bottom, PanelFill);
  DrawVectorTextBoldCentered(ACanvas, "POCKET COMPUTER - SECURITY PASSWORDS", PanelTitleShade, 148,
                             12, PanelTitleFace);
  for (int I = 0; I < PieceCount; ++I) {
    const double CX = 250 + 175 * (I % 4), CY = 250 + 125 * (I / 4);
    const TColor Light = I == FSelectedPiece ? White : SlotLight;
    DrawBevelBox(ACanvas, SlotDark, Light, CX - 60, CY - 40, CX + 60, CY + 40, SlotFill);
    const TPuzzlePiece& P = FPieces[I];
    if (P.Found) {
      DrawBevelBox(ACanvas, P.Color, White, CX - 42, CY - 24, CX + 42, CY + 24, PieceFill);
      if (P.Rotation == 0 && !P.Flipped) {
        DrawVectorText(ACanvas, "OK", Black, CX - 14, CY - 8, 8);
      } else {
        FormatTurn(FText, P.Rotation);
        DrawVectorText(ACanvas, FText.View(), Black, CX - 18, CY - 8, 8);
      }
    } else {
      DrawVectorText(ACanvas, "?", UnknownText, CX - 6, CY - 10, 10);
    }
  }
  DrawVectorTextCentered(ACanvas, "ARROWS - SELECT   SPACE - ROTATE PIECE   TAB - EXIT COMPUTER",
                         PanelHelpText, 625, 9.5);
}
