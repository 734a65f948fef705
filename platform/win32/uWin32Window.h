// uWin32Window -- the game's main window on Windows itself: a window class
// with the program icon, a sizeable frame around a client area centred on
// the screen, and the presentation of a finished picture in one BitBlt.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

class TBitmap;

class TWin32Window {
 public:
  // Registers the class (once) and creates the window hidden, its client
  // area AClientWidth by AClientHeight, centred on the screen.
  TWin32Window(int AClientWidth, int AClientHeight);
  ~TWin32Window();
  TWin32Window(const TWin32Window&) = delete;
  TWin32Window& operator=(const TWin32Window&) = delete;

  HWND Handle() const { return FHandle; }
  void Show();
  void SetCaption(const std::wstring& ACaption);
  std::wstring Caption() const;

  // The client area now; 0 by 0 while minimised.
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int AWidth, int AHeight);

  // Copies the top left AWidth by AHeight pixels of ASource to the client
  // area at (0, 0): the rows go into a screen-compatible bitmap of that
  // size, then one BitBlt to the window's device context (GetDC, released
  // again also when the transfer fails). False when it failed.
  bool BitBlt(const TBitmap& ASource, int AWidth, int AHeight);

  // Run from the message loop between frames.
  std::function<void()> OnPaint;
  std::function<void()> OnResize;
  std::function<void()> OnClose;

 private:
  static LRESULT CALLBACK WindowProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  LRESULT Handle(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  bool EnsureScreenBitmap(int AWidth, int AHeight);

  HWND FHandle = nullptr;
  // The screen buffer: a DIB section in a memory DC, re-made only when the
  // size changes.
  HDC FMemoryDC = nullptr;
  HBITMAP FScreenBitmap = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
  std::uint8_t* FScreenBits = nullptr;
  int FScreenWidth = 0;
  int FScreenHeight = 0;
};
