// uWebMainWindow -- the game's main window on a page: the page's canvas,
// which the page lays over its whole viewport. The client area is that box
// in device pixels, so a frame put into it pixel for pixel stays sharp on a
// screen of any pixel density; the page draws nothing of its own into it.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/uCanvas.h"

class TWebMainWindow {
 public:
  TWebMainWindow() = default;
  TWebMainWindow(const TWebMainWindow&) = delete;
  TWebMainWindow& operator=(const TWebMainWindow&) = delete;

  // The canvas's box in device pixels, as the page last laid it out; 0 by 0
  // when the page has no canvas or has hidden it.
  int ClientWidth() const;
  int ClientHeight() const;

  // Copies the top left AWidth by AHeight pixels of ASource into the canvas,
  // which takes that size, in one transfer. False when the page has no
  // canvas to draw on, or ASource is smaller than that.
  bool BitBlt(const TBitmap& ASource, int AWidth, int AHeight);

 private:
  // The picture as the page takes it: four bytes a pixel, red, green,
  // blue, opaque. Re-sized only when the size changes.
  std::vector<std::uint8_t> FRgba;
};
