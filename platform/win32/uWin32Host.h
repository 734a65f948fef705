// uWin32Host -- the frame loop's services straight from Windows: the
// performance counter, the asynchronous key state, Sleep, the main
// window's focus and closing, and the waveOut device.
#pragma once

#include "platform/win32/uWin32WaveOut.h"
// Our seams first: <windows.h> defines their words as macros.
#include <windows.h>

#include <cstdint>

#include "platform/uHost.h"

class TWin32Host : public THost {
 public:
  bool QueryPerformanceCounter(std::int64_t& ACount) override;
  bool QueryPerformanceFrequency(std::int64_t& AFreq) override;
  std::int16_t GetAsyncKeyState(int AKey) override;
  void Sleep(std::uint32_t AMilliseconds) override;
  // The main window is the foreground window: keys typed go to it.
  bool Focused() override;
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

 private:
  HWND FWindow = nullptr;
  TWin32WaveOut FWaveOut;
};
