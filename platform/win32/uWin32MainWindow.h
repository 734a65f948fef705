// uWin32MainWindow -- the game's main window on Windows itself: a window
// class with the program icon, the ordinary sizeable frame around a client
// area of physical pixels, the window's messages as the form's events, and
// a picture written into a DIB section shown in one BitBlt through GetDC and
// ReleaseDC.
#pragma once

#include "platform/uMainWindow.h"
// Our seam first: <windows.h> defines its words as macros.
#include <windows.h>

#include <cstdint>
#include <string>

class TWin32Host;

class TWin32MainWindow : public TMainWindow {
 public:
  // Made hidden, 1024 by 768 inside its frame; Handle() is null when the
  // window system refused (GetLastError says why). The host's focus test
  // and close speak of it while it lives.
  TWin32MainWindow();
  ~TWin32MainWindow() override;
  TWin32MainWindow(const TWin32MainWindow&) = delete;
  TWin32MainWindow& operator=(const TWin32MainWindow&) = delete;

  void Show() override;
  void SetCaption(std::string_view ACaption) override;
  std::string Caption() const override;
  // The pictures as the window's own big and small icons; with none, the
  // window keeps its class's icon, the program file's.
  void SetIcon(const TIcon& AIcon) override;
  void SetColor(TColor AColor) override;
  void SetPosition(TPosition APosition) override { FPosition = APosition; }
  void SetClientSize(int AWidth, int AHeight) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  // A borderless popup over the whole of the window's monitor; off again,
  // the frame back and the window where and as large as it was.
  void SetFullScreen(bool AFullScreen) override;
  bool IsFullScreen() const override { return FFullScreen; }
  // The memory lent is a screen buffer of that size (a 32-bit DIB section,
  // made again only when the size changes); one BitBlt puts it on the window.
  bool LockPixels(int AWidth, int AHeight, TWindowPixels& APixels) override;
  bool BitBltRows(int AWidth, int AHeight, int ATop, int ABottom) override;

  HWND Handle() const { return FHandle; }

 private:
  static LRESULT CALLBACK WindowProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  LRESULT Handle(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  bool EnsureScreenBuffer(int AWidth, int AHeight);
  void DropIcons();

  HWND FHandle = nullptr;
  TPosition FPosition = poDesigned;
  // The client size last asked for: the system may cut a window larger than
  // the screen down to another shape before it is shown.
  int FAskedWidth = 1024;
  int FAskedHeight = 768;
  bool FFullScreen = false;
  LONG_PTR FWindowedStyle = 0;  // the frame's style, for the way back
  WINDOWPLACEMENT FWindowedPlace{};
  HBRUSH FBrush = nullptr;  // the window's colour, for erasing
  HICON FBigIcon = nullptr;
  HICON FSmallIcon = nullptr;
  // The screen buffer: a DIB section selected into a memory DC.
  HDC FMemoryDC = nullptr;
  HBITMAP FScreenBitmap = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
  std::uint8_t* FScreenBits = nullptr;
  int FScreenWidth = 0;
  int FScreenHeight = 0;
  TLendings FLendings;
  bool FLent = false;
};
