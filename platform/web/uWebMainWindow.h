// uWebMainWindow -- the game's main window on a page: the page's canvas,
// which the page lays over its whole viewport. The client area is that box
// in device pixels, so a frame put into it pixel for pixel stays sharp on a
// screen of any pixel density. The page has no window frame: the caption is
// the page's title, the icon its favicon, and the size is the viewport's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/uMainWindow.h"

class TWebMainWindow : public TMainWindow {
 public:
  TWebMainWindow() = default;
  TWebMainWindow(const TWebMainWindow&) = delete;
  TWebMainWindow& operator=(const TWebMainWindow&) = delete;

  // Shows the canvas, which the page keeps hidden until then, and gives it
  // the keyboard.
  void Show() override;
  void SetCaption(std::string_view ACaption) override;
  std::string Caption() const override { return FCaption; }
  void SetIcon(const TIcon& AIcon) override;
  void SetColor(TColor AColor) override { FColor = AColor; }
  // Where and how large the window is, is the page's to say.
  void SetPosition(TPosition) override {}
  void SetClientSize(int, int) override {}

  // The canvas's box in device pixels, as the page last laid it out; 0 by 0
  // when the page has no canvas or has hidden it.
  int ClientWidth() const override;
  int ClientHeight() const override;
  // The page's Fullscreen API on the canvas. The browser may refuse, and
  // has its own way out (Escape, mostly), which leaves the game running.
  void SetFullScreen(bool AFullScreen) override;
  bool IsFullScreen() const override;

  // The memory lent is the picture as the page's ImageData takes it: four
  // bytes a pixel, red, green, blue, opaque, at the client size. BitBlt puts
  // it into the canvas, which takes that size, in one transfer; false when
  // the page has no canvas to draw on, or the size is not the one lent.
  bool LockPixels(int AWidth, int AHeight, TWindowPixels& APixels) override;
  bool BitBltRows(int AWidth, int AHeight, int ATop, int ABottom) override;

  // From the application's loop, between frames: a close asked for, and
  // OnResize when the client size has changed since the last turn.
  void CheckSize();

 private:
  std::string FCaption;
  TColor FColor = 0x00000000;
  int FLastWidth = -1, FLastHeight = -1;
  // The picture as the page takes it; re-sized only when the size changes.
  std::vector<std::uint8_t> FRgba;
  TLendings FLendings;
  int FLentWidth = 0, FLentHeight = 0;
};

// ASource's top left AWidth by AHeight pixels, four bytes a pixel as the
// page takes them, into AOut (re-sized only when the size changes).
void ToRgba(const TBitmap& ASource, int AWidth, int AHeight, std::vector<std::uint8_t>& AOut);
