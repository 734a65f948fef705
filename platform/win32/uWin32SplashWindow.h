// uWin32SplashWindow -- the splash screen as a real window of its own: a
// borderless popup that stays on top of the others, centred on the screen,
// its picture scaled into place by GDI and its line of text drawn by GDI in
// the label's font (the font mapper standing in where the face is
// missing); its own modal message loop runs the timer, the keys and the
// clicks until the form ends it.
#pragma once

#include "platform/uSplashWindow.h"
// Our seam first: <windows.h> defines its words as macros.
#include <windows.h>

class TApplication;

class TWin32SplashWindow : public TSplashWindow {
 public:
  // ASkipTaskbar: the window carries no taskbar button of its own.
  TWin32SplashWindow(TApplication& AApplication, bool ASkipTaskbar)
      : FApplication(AApplication), FSkipTaskbar(ASkipTaskbar) {}
  ~TWin32SplashWindow() override;
  TWin32SplashWindow(const TWin32SplashWindow&) = delete;
  TWin32SplashWindow& operator=(const TWin32SplashWindow&) = delete;

  TModalResult ShowModal() override;

  // While shown: the window, and what it shows composed once.
  HWND Handle() const { return FHandle; }

 private:
  static LRESULT CALLBACK WindowProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  LRESULT Handle(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  bool Compose();
  void DrawPicture();
  void DrawLabel();
  void Release();

  TApplication& FApplication;
  bool FSkipTaskbar;
  HWND FHandle = nullptr;
  HDC FMemoryDC = nullptr;
  HBITMAP FPicture = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
};
