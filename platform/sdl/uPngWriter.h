// uPngWriter -- a bitmap written out as a PNG file, for the tests and the
// tools that let us look at what the canvas drew. The game never writes
// files; this is not part of it.
#pragma once

#include <string>

#include "raster/uCanvas.h"

// True when the file was written. Needs no window or video set-up.
bool SavePng(const TBitmap& ABitmap, const std::string& APath);
