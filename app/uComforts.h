// uComforts -- what the window offers a player beside the game: a pause, a
// full screen, the sound off, a gamepad. All of it sits on keys the game
// never reads (Pause, F1, F11, Alt+Enter, M) or comes in through the game's
// own key flags (the pad), so a player who leaves them alone plays the
// game frame for frame as it is. Every backend only reports the keys, the
// pad and the window; what they mean is decided here, once.
#pragma once

#include <string_view>

#include "platform/uGamepad.h"
#include "platform/uHost.h"
#include "raster/uCanvas.h"

// The stick counts as a direction from this far out of its range, and
// keeps counting until it comes back inside the release mark.
constexpr double StickEngage = 0.35;
constexpr double StickRelease = 0.25;

// How long "SOUND OFF" or "SOUND ON" stays on screen, in seconds.
constexpr double SoundNoticeSeconds = 1.0;

// The pad as the game's keys for one frame.
struct TPadKeys {
  bool Left = false, Right = false, Up = false, Down = false;
  bool Jump = false;   // south (A)
  bool Comp = false;   // back, and north (Y)
  bool Enter = false;  // start
};

// Reads the pad each frame, the stick with its dead zone and hysteresis.
class TPadReader {
 public:
  TPadKeys Read(const TGamepadState& AState);
  // No focus: the stick counts as centred again.
  void Release() { FStickLeft = FStickRight = FStickUp = FStickDown = false; }

 private:
  bool FStickLeft = false, FStickRight = false, FStickUp = false, FStickDown = false;
};

// The comforts pressed in one frame.
struct TComfortPresses {
  bool Pause = false;
  bool FullScreen = false;
  bool Mute = false;
};

// The keys of the comforts, each of which acts once per press and only
// while the window has the focus.
class TComfortKeys {
 public:
  // AGameRunning: Start on the pad pauses only in play (elsewhere it is
  // Enter and starts a game).
  TComfortPresses Poll(THost& AHost, bool AGameRunning);
  // Enter is the game's unless it came with Alt, until it is let go.
  bool EnterIsGames(THost& AHost) const;

 private:
  // Down at the last poll; a key held while the focus was away counts as
  // held, so it acts only once it has been seen up.
  bool FPauseHeld = false;
  bool FFullScreenHeld = false;
  bool FMuteHeld = false;
  bool FStartHeld = false;
  bool FAltEnterHeld = false;
};

// The picture the window shows over a frame: AFrame dimmed with the pause's
// two lines when APaused, and ANotice (if any) small in the top right corner.
void DrawComforts(TBitmap& ATo, const TBitmap& AFrame, bool APaused, std::string_view ANotice);
