// uWebPresent -- the main window's picture of a frame: black bars and the
// frame stretched into the middle with its aspect ratio kept, by dropping
// and repeating whole pixels.
//
// A stand-in of the web backend's own until the main window presents
// itself (TForm1::PresentFrame with the canvas's StretchDraw); the arithmetic
// is theirs, and this file goes when they come.
#pragma once

#include "raster/uCanvas.h"

namespace KvWebPresent {

struct TDestRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TDestRect&, const TDestRect&) = default;
};

// Where the frame goes in a client area of that size: as large as fits with
// its aspect ratio kept, centred, each edge rounded with halves to even.
TDestRect FrameDestRect(int AClientWidth, int AClientHeight);

// ASource scaled into ARect of ADest (clipped to it): destination pixel
// (x, y) takes the source pixel under its centre mapped back, column
// ((2(x - Left) + 1) * SourceWidth) div (2 * Width), and the same for rows.
void StretchDraw(TBitmap& ADest, const TDestRect& ARect, const TBitmap& ASource);

// AScreen at the client size (re-sized only when that changes), black, with
// AFrame stretched into its place. False, and nothing done, for an empty
// client area.
bool ComposeFrame(const TBitmap& AFrame, TBitmap& AScreen, int AClientWidth, int AClientHeight);

}  // namespace KvWebPresent
