// uComforts -- the comfort keys, the pad's keys and the overlay.
#include "app/uComforts.h"

#include <algorithm>

#include "app/Unit1.h"
#include "platform/uVirtualKeys.h"
#include "render/uVectorSprites.h"

namespace {

// One direction of the stick: on from the engage mark out, off again only
// inside the release mark.
bool StickHeld(bool AWas, double AValue) {
  return AWas ? AValue >= StickRelease : AValue >= StickEngage;
}

// A rising edge of ADown against AHeld, which follows it.
bool Pressed(bool& AHeld, bool ADown) {
  const bool Rose = ADown && !AHeld;
  AHeld = ADown;
  return Rose;
}

}  // namespace

TPadKeys TPadReader::Read(const TGamepadState& AState) {
  FStickLeft = StickHeld(FStickLeft, -AState.LeftX);
  FStickRight = StickHeld(FStickRight, AState.LeftX);
  FStickUp = StickHeld(FStickUp, -AState.LeftY);
  FStickDown = StickHeld(FStickDown, AState.LeftY);
  TPadKeys Keys;
  Keys.Left = FStickLeft || AState.Down(pbDPadLeft);
  Keys.Right = FStickRight || AState.Down(pbDPadRight);
  Keys.Up = FStickUp || AState.Down(pbDPadUp);
  Keys.Down = FStickDown || AState.Down(pbDPadDown);
  Keys.Jump = AState.Down(pbSouth);
  Keys.Comp = AState.Down(pbBack) || AState.Down(pbNorth);
  Keys.Enter = AState.Down(pbStart);
  return Keys;
}

TComfortPresses TComfortKeys::Poll(THost& AHost, bool AGameRunning) {
  TComfortPresses Presses;
  if (!AHost.Focused()) {
    FPauseHeld = FFullScreenHeld = FMuteHeld = FStartHeld = true;
    return Presses;
  }
  // Enter is asked after only with Alt or after Alt+Enter: a host may
  // take a look at Enter as the game's wish for it (the page's touch
  // controls show their start then).
  const bool AltEnter = IsKeyDown(AHost, VK_MENU) && IsKeyDown(AHost, VK_RETURN);
  if (AltEnter) {
    FAltEnterHeld = true;
  } else if (FAltEnterHeld && !IsKeyDown(AHost, VK_RETURN)) {
    FAltEnterHeld = false;
  }

  const bool Start = AHost.Gamepad().Down(pbStart);
  const bool StartPressed = Pressed(FStartHeld, Start);
  Presses.Pause = Pressed(FPauseHeld, IsKeyDown(AHost, VK_PAUSE) || IsKeyDown(AHost, VK_F1)) ||
                  (StartPressed && AGameRunning);
  Presses.FullScreen = Pressed(FFullScreenHeld, IsKeyDown(AHost, VK_F11) || AltEnter);
  Presses.Mute = Pressed(FMuteHeld, IsKeyDown(AHost, VK_M));
  return Presses;
}

bool TComfortKeys::EnterIsGames(THost& AHost) const {
  return !FAltEnterHeld && !IsKeyDown(AHost, VK_MENU);
}

void DrawComforts(TBitmap& ATo, const TBitmap& AFrame, bool APaused, std::string_view ANotice) {
  if (ATo.Width() != AFrame.Width() || ATo.Height() != AFrame.Height()) return;
  const std::size_t Bytes = static_cast<std::size_t>(AFrame.Stride()) * AFrame.Height();
  if (APaused) {
    // A little over a third of each channel: the frame stays readable.
    const std::uint8_t* From = AFrame.Bits();
    std::uint8_t* To = ATo.Bits();
    for (std::size_t I = 0; I < Bytes; ++I) To[I] = static_cast<std::uint8_t>(From[I] * 3 / 8);
  } else {
    std::copy_n(AFrame.Bits(), Bytes, ATo.Bits());
  }
  TCanvas& Canvas = ATo.Canvas();
  if (APaused) {
    DrawVectorTextBoldCentered(Canvas, "PAUSED", 0x00A55F0F, 330, 30, 0x00FFF06E);
    DrawVectorTextCentered(Canvas, "PAUSE OR F1 - GO ON", 0x00FFFFFF, 420, 13);
  }
  if (!ANotice.empty()) {
    constexpr double Size = 10;
    const double X = AFrame.Width() - 24 - VectorTextWidth(ANotice, Size);
    DrawVectorText(Canvas, ANotice, 0x0082FF50, X, 48, Size);
  }
}
