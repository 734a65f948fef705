// uSdlHost -- the real host over SDL2: the high-resolution counter, the
// keyboard state by key meaning, the main window's focus.
#pragma once

#include "platform/uHost.h"

struct SDL_Window;

class TSdlHost : public THost {
 public:
  bool QueryPerformanceCounter(std::int64_t& ACount) override;
  bool QueryPerformanceFrequency(std::int64_t& AFreq) override;
  std::int16_t GetAsyncKeyState(int AKey) override;
  void Sleep(std::uint32_t AMilliseconds) override;
  bool Focused() override;
  void Close() override { FCloseRequested = true; }

  // The window whose focus counts; none yet means no focus.
  void SetMainWindow(SDL_Window* AWindow) { FWindow = AWindow; }
  bool CloseRequested() const { return FCloseRequested; }

 private:
  SDL_Window* FWindow = nullptr;
  bool FCloseRequested = false;
};
