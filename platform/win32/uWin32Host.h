// uWin32Host -- the frame loop's services straight from Windows: the
// performance counter, the asynchronous key state, Sleep, the main
// window's focus and closing, and the waveOut device.
#pragma once

#include "platform/win32/uWin32WaveOut.h"
// Our seams first: <windows.h> defines their words as macros.
#include <windows.h>
#include <xinput.h>

#include <cstdint>

#include "platform/uHost.h"

// XInput's XInputGetState, or a stand-in of a test's.
using TXInputGetState = DWORD(WINAPI*)(DWORD AUserIndex, XINPUT_STATE* AState);

class TWin32Host : public THost {
 public:
  TWin32Host() = default;
  ~TWin32Host() override;
  TWin32Host(const TWin32Host&) = delete;
  TWin32Host& operator=(const TWin32Host&) = delete;

  bool QueryPerformanceCounter(std::int64_t& ACount) override;
  bool QueryPerformanceFrequency(std::int64_t& AFreq) override;
  std::int16_t GetAsyncKeyState(int AKey) override;
  void Sleep(std::uint32_t AMilliseconds) override;
  // The main window is the foreground window: keys typed go to it.
  bool Focused() override;
  // XInput's four pads, polled as the keys are. XInput is loaded from the
  // system folder on the first poll; without it there is no pad.
  TGamepadState Gamepad() override;
  // Posts WM_CLOSE: the window closes when the message loop next runs.
  void Close() override;
  // The user's own setting (the Region settings), not the program's.
  char DecimalSeparator() override;
  // winmm's default output device; with none, it refuses to open and the
  // game is silent.
  TWaveOut* WaveOut() override { return &FWaveOut; }

  // The main window the focus test and Close speak of; none at first. The
  // application hands it over.
  void SetWindow(HWND AWindow) { FWindow = AWindow; }
  HWND Window() const { return FWindow; }
  // Polls AGetState in XInput's place from now on.
  void SetXInputGetState(TXInputGetState AGetState) {
    FXInputTried = true;
    FXInputGetState = AGetState;
  }
  // Polls between two looks at the pads that were not there.
  static constexpr int PadScanPolls = 60;

 private:
  HWND FWindow = nullptr;
  TWin32WaveOut FWaveOut;
  bool FXInputTried = false;
  HMODULE FXInput = nullptr;
  TXInputGetState FXInputGetState = nullptr;
  // A pad that is not there is slow to ask after: those are looked for
  // again only every PadScanPolls polls.
  bool FPadThere[XUSER_MAX_COUNT] = {};
  int FPollsToScan = 0;
};
