// uScreens -- the frame in the order it is drawn: later strokes cover
// earlier ones, so the order below is the picture's depth.
#include "render/uScreens.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "render/uVectorSprites.h"

// ----------------------------------------------------------------- the texts

TFixedText& TFixedText::Add(std::string_view AText) {
  const std::size_t Room = Capacity - FLength;
  const std::size_t N = AText.size() < Room ? AText.size() : Room;
  std::memcpy(FText + FLength, AText.data(), N);
  FLength += N;
  FText[FLength] = '\0';
  return *this;
}

TFixedText& TFixedText::AddInt(std::int64_t AValue, int AMinDigits) {
  // The magnitude as unsigned, so that the most negative value has one too.
  const std::uint64_t Magnitude =
      AValue < 0 ? 0 - static_cast<std::uint64_t>(AValue) : static_cast<std::uint64_t>(AValue);
  char Digits[24];
  const auto [End, Ec] = std::to_chars(Digits, Digits + sizeof Digits, Magnitude);
  (void)Ec;  // twenty digits always fit
  const int Count = static_cast<int>(End - Digits);
  if (AValue < 0) Add("-");
  for (int I = Count; I < AMinDigits; ++I) Add("0");
  return Add(std::string_view(Digits, static_cast<std::size_t>(Count)));
}

TFixedText& TFixedText::AddFixed1(double AValue, char ASeparator) {
  // Worked out exactly from the double's own bits, as the C library's
  // printf does, but the same on every library (not all of them format
  // doubles by to_chars) and never with the library's locale.
  if (std::isnan(AValue)) return Add("NAN");
  if (std::signbit(AValue)) {
    Add("-");
    AValue = -AValue;
  }
  if (std::isinf(AValue)) return Add("INF");
  constexpr double Whole53 = 9007199254740992.0;  // 2^53: from here on every double is whole
  constexpr double LargestShown = 9223372036854775807.0;  // no countdown comes near
  std::int64_t Whole = 0;
  int Tenth = 0;
  if (AValue >= Whole53) {
    Whole = AValue < LargestShown ? static_cast<std::int64_t>(AValue) : INT64_MAX;
  } else {
    const double Floor = std::floor(AValue);
    Whole = static_cast<std::int64_t>(Floor);
    const double Fraction = AValue - Floor;  // exact
    int Exp = 0;
    const double Mantissa = std::frexp(Fraction, &Exp);
    // Fraction = N / 2^Shift with N < 2^53. Below 2^-10 it is far under
    // the 0.05 that would round up, and the shift would outgrow 63 bits.
    if (Fraction > 0 && Exp >= -10) {
      const auto N = static_cast<std::uint64_t>(std::ldexp(Mantissa, 53));
      const int Shift = 53 - Exp;
      const std::uint64_t Tens = 10 * N;  // below 2^57
      const std::uint64_t Rest = Tens & ((std::uint64_t{1} << Shift) - 1);
      const std::uint64_t Half = std::uint64_t{1} << (Shift - 1);
      Tenth = static_cast<int>(Tens >> Shift);
      if (Rest > Half || (Rest == Half && Tenth % 2 == 1)) ++Tenth;  // a half to even
      if (Tenth == 10) {
        Tenth = 0;
        ++Whole;
      }
    }
  }
  AddInt(Whole);
  const char Tail[2] = {ASeparator, static_cast<char>('0' + Tenth)};
  return Add(std::string_view(Tail, 2));
}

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

constexpr TColor White = 0x00FFFFFF;
constexpr TColor Black = 0x00000000;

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
    DrawVectorTextBoldCentered(C, BannerText(FStatusBanner), 0x008C4B0F, 74, 11, 0x0078F0FF);
  }
}

void TKVScreens::DrawHud(TCanvas& ACanvas) {
  FormatScore(FText, FScore);
  DrawVectorTextBold(ACanvas, FText.View(), 0x00915A0F, 36, 18, 15, 0x00FFF06E);
  FormatClock(FText, FTimeLeftSeconds);
  DrawVectorTextBoldCentered(ACanvas, FText.View(), 0x00191996, 18, 15, 0x005F5FFF);
  FormatPieces(FText, CountFoundPieces());
  DrawVectorText(ACanvas, FText.View(), 0x004BE6FF, 809, 20, 11);
  if (FSnoozeTimer > 0) {
    FormatSnooze(FText, FSnoozeTimer, FDecimalSeparator);
    DrawVectorTextCentered(ACanvas, FText.View(), 0x0082FF50, 56, 10);
  }
}

void TKVScreens::DrawTitle(TCanvas& ACanvas) {
  DrawVectorTextBoldCentered(ACanvas, "KORVANDEL", 0x00A55F0F, 210, 24, 0x00FFF06E);
  DrawVectorTextCentered(ACanvas, "INTRUDER ALERT! THE ROBOTS ARE WAITING...", 0x006E6EFF, 295,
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
                         0x00FACD96, 635, 9.5);
  // The credit's face breathes between half and full brightness.
  const double K = std::sin(3 * FGameTime) * 0.25 + 0.75;
  const TColor Face = Rgb(RoundEven(190 * K), RoundEven(230 * K), RoundEven(255 * K));
  DrawVectorTextBoldCentered(ACanvas, CreditLine, 0x00734B19, 712, 11.5, Face);
}

void TKVScreens::DrawWin(TCanvas& ACanvas) {
  DrawVectorTextBoldCentered(ACanvas, "LOCK OPEN! MISSION ACCOMPLISHED!", 0x0037730F, 290, 18,
                             0x0091FF5F);
  FormatFinalScore(FText, FScore);
  DrawVectorTextCentered(ACanvas, FText.View(), White, 365, 15);
  if (PromptVisible(FGameTime)) {
    DrawVectorTextCentered(ACanvas, "PRESS ENTER TO PLAY AGAIN", 0x005AEBFF, 440, 13);
  }
}

void TKVScreens::DrawGameOver(TCanvas& ACanvas) {
  DrawVectorTextBoldCentered(ACanvas, "SEALED IN! - TIME EXPIRED", 0x00141496, 300, 18, 0x005555FF);
  if (PromptVisible(FGameTime)) {
    DrawVectorTextCentered(ACanvas, "PRESS ENTER TO TRY AGAIN", White, 385, 13);
  }
}

void TKVScreens::DrawCorridor(TCanvas& ACanvas) {
  const double E = FCorridorElevY;
  DrawBevelBox(ACanvas, 0x0022140E, 0x00C3783C, CorridorFrame.Left, CorridorFrame.Top,
               CorridorFrame.Right, CorridorFrame.Bottom, 0x00140C08);
  DrawBevelBox(ACanvas, 0x00160C08, 0x008C5028, 455, 130, 569, 680, 0x000C0604);  // shaft
  for (int K = 0; K < 3; ++K) {
    const double Y = LiftStops[K];
    DrawPlatform(ACanvas, 0x00A0550F, 0x00FFD755, 315, Y, 455);
    DrawPlatform(ACanvas, 0x00A0550F, 0x00FFD755, 569, Y, 709);
    const TRoomData& Left = FRooms[2 * K];
    const TRoomData& Right = FRooms[2 * K + 1];
    DrawVectorText(ACanvas, Left.Name, Left.AccentCore, 115, Y - 16, 7.5);
    DrawVectorText(ACanvas, Right.Name, Right.AccentCore, 729, Y - 16, 7.5);
  }
  DrawBevelBox(ACanvas, 0x00553723, 0x00FFE178, 468, E - 58, 556, E + 8, 0x002D190F);  // car
  DrawPlatform(ACanvas, 0x00146E96, 0x0050E1FF, 468, E, 556);
  // Always the walking pose: in the corridor the agent only walks.
  DrawAgent(ACanvas, {.Facing = FAFacing,
                      .Walking = true,
                      .X = FAX,
                      .Y = FAY,
                      .WalkPhase = FAWalkPhase,
                      .Time = FGameTime});
  DrawVectorTextCentered(ACanvas,
                         "UP/DOWN - LIFT   LEFT/RIGHT - ENTER ROOM   TAB - POCKET COMPUTER",
                         0x00F5C891, 715, 9.5);
}

void TKVScreens::DrawRoom(TCanvas& ACanvas) {
  if (FCurrentRoom < 0 || FCurrentRoom >= RoomCount) return;
  const TRoomData& R = FRooms[FCurrentRoom];
  DrawBevelBox(ACanvas, R.WallColor, R.AccentCore, RoomWall.Left, RoomWall.Top, RoomWall.Right,
               RoomWall.Bottom, 0x00120A08);
  const double DoorX = R.EntryLeft ? 95 : 912;
  DrawBevelBox(ACanvas, 0x00915F14, 0x00FFF56E, DoorX, R.EntryY - 64, DoorX + 17, R.EntryY,
               0x0046280A);
  // Cables and cars first: the platforms pass in front of them.
  for (const TElevator& L : R.Elevators) {
    if (!L.Active) continue;
    DrawGlowLine(ACanvas, 0x004B2814, 0x00A56937, L.X, L.MinY, L.X, L.MaxY, 1);
    DrawPlatform(ACanvas, 0x00146996, 0x004BDCFF, L.X - L.W * 0.5, L.Y, L.X + L.W * 0.5);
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
                         0x00F5C891, 715, 9.5);
}

void TKVScreens::DrawPocketComputer(TCanvas& ACanvas) {
  DrawBevelBox(ACanvas, 0x002C1A10, 0x00FFE15F, ComputerPanel.Left, ComputerPanel.Top,
               ComputerPanel.Right, ComputerPanel.Bottom, 0x00160C08);
  DrawVectorTextBoldCentered(ACanvas, "POCKET COMPUTER - SECURITY PASSWORDS", 0x0096550F, 148, 12,
                             0x00FFF06E);
  for (int I = 0; I < PieceCount; ++I) {
    const double CX = 250 + 175 * (I % 4), CY = 250 + 125 * (I / 4);
    const TColor Light = I == FSelectedPiece ? White : 0x00915F37;
    DrawBevelBox(ACanvas, 0x001C100A, Light, CX - 60, CY - 40, CX + 60, CY + 40, 0x000E0805);
    const TPuzzlePiece& P = FPieces[I];
    if (P.Found) {
      DrawBevelBox(ACanvas, P.Color, White, CX - 42, CY - 24, CX + 42, CY + 24, 0x003C281E);
      if (P.Rotation == 0 && !P.Flipped) {
        DrawVectorText(ACanvas, "OK", Black, CX - 14, CY - 8, 8);
      } else {
        FormatTurn(FText, P.Rotation);
        DrawVectorText(ACanvas, FText.View(), Black, CX - 18, CY - 8, 8);
      }
    } else {
      DrawVectorText(ACanvas, "?", 0x00825F46, CX - 6, CY - 10, 10);
    }
  }
  DrawVectorTextCentered(ACanvas, "ARROWS - SELECT   SPACE - ROTATE PIECE   TAB - EXIT COMPUTER",
                         0x005FEBFF, 625, 9.5);
}
