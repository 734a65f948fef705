// uPngWriter -- wraps the bitmap's pixels in a surface without copying them
// and lets the image library encode it.
#include "platform/sdl/uPngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

bool SavePng(const TBitmap& ABitmap, const std::string& APath) {
  if (ABitmap.Width() <= 0 || ABitmap.Height() <= 0) return false;
  // The bitmap's bytes are blue, green, red: the library's BGR24 order.
  SDL_Surface* Surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(ABitmap.Bits()), ABitmap.Width(), ABitmap.Height(), 24,
      static_cast<int>(ABitmap.Stride()), SDL_PIXELFORMAT_BGR24);
  if (Surface == nullptr) return false;
  const bool Ok = IMG_SavePNG(Surface, APath.c_str()) == 0;
  SDL_FreeSurface(Surface);
  return Ok;
}
