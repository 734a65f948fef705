// uSdlHost -- the real host over SDL2: the high-resolution counter, the
// keyboard state by key meaning, the main window's focus and its close, the
// audio device.
#pragma once

#include <string_view>

#include "platform/sdl/uSdlWaveOut.h"
#include "platform/uHost.h"

struct _SDL_GameController;

// The virtual-key code of an SDL key code; 0 for a key the game has no
// code for.
int VirtualKeyOf(int ASdlKey);

// A locale's decimal separator (its UTF-8 text) as the one Latin-1
// character the screens draw with: a space, the font's gap, where Latin-1
// has no such character; the full stop for an empty one.
char LatinDecimalSeparator(std::string_view ARadix);

class TSdlHost : public THost {
 public:
  static constexpr int MaxPads = 4;

  TSdlHost() = default;
  ~TSdlHost() override;
  TSdlHost(const TSdlHost&) = delete;
  TSdlHost& operator=(const TSdlHost&) = delete;

  bool QueryPerformanceCounter(std::int64_t& ACount) override;
  bool QueryPerformanceFrequency(std::int64_t& AFreq) override;
  std::int16_t GetAsyncKeyState(int AKey) override;
  void Sleep(std::uint32_t AMilliseconds) override;
  bool Focused() override;
  // SDL's game controllers (its own mapping database, and SDL_GAMECONTROLLERCONFIG),
  // opened as they are plugged in and let go as they are pulled out.
  TGamepadState Gamepad() override;
  // Lets the pads go, before SDL itself goes.
  void ClosePads();
  // Posts a close request to the main window, as its close button does.
  void Close() override;
  // From the user's numeric locale, without making it the program's own:
  // nothing else the program prints follows the locale.
  char DecimalSeparator() override;
  // The default output device; SDL's audio starts when it is opened.
  TWaveOut* WaveOut() override { return &FWaveOut; }

  // The main window, by its SDL window id, whose focus counts and which
  // Close closes; the application hands it over. 0, none, means no focus.
  void SetMainWindow(std::uint32_t AWindowId) { FWindowId = AWindowId; }
  bool CloseRequested() const { return FCloseRequested; }

 private:
  std::uint32_t FWindowId = 0;
  bool FCloseRequested = false;
  bool FPadsTried = false;  // SDL's game controllers started, or refused
  bool FPadsReady = false;
  _SDL_GameController* FPads[MaxPads] = {};
  TSdlWaveOut FWaveOut;
};
