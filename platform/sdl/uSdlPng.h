// uSdlPng -- PNG decoding by libpng (the library under SDL2_image), and a
// surface over a bitmap. Needs no window or video set-up.
#pragma once

#include "platform/uPngImage.h"

class TSdlPngDecoder : public TPngDecoder {
 public:
  bool Decode(const std::uint8_t* AData, std::size_t ASize, TBitmap& APicture,
              std::string& AError) const override;
};

struct SDL_Surface;
// A surface over the bitmap's own pixels (no copy); free it before the
// bitmap changes.
SDL_Surface* SurfaceOver(const TBitmap& ABitmap);
