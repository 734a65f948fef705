// uPngWriter -- a bitmap written out as a PNG file, and read back, for the
// tests and the tools that let us look at what the canvas drew. The game
// never writes files; this is not part of it.
#pragma once

#include <string>

#include "raster/uCanvas.h"

// True when the file was written, whole. It is written beside APath and
// takes its place only then: on failure (a full disk) a file already at
// APath stays as it was, and nothing is left beside it. Needs no window or
// video set-up.
bool SavePng(const TBitmap& ABitmap, const std::string& APath);

// True when the file was read: ABitmap then holds the picture at its own
// size, as 24-bit colour (an alpha channel is dropped). On failure ABitmap
// is left as it was.
bool LoadPng(const std::string& APath, TBitmap& ABitmap);
