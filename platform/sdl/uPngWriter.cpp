// uPngWriter -- wraps the bitmap's pixels in a surface without copying them
// and lets the image library encode it.
#include "platform/sdl/uPngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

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

bool LoadPng(const std::string& APath, TBitmap& ABitmap) {
  SDL_Surface* Loaded = IMG_Load(APath.c_str());
  if (Loaded == nullptr) return false;
  // Whatever the file holds, turned into the bitmap's own byte order.
  SDL_Surface* Pixels = SDL_ConvertSurfaceFormat(Loaded, SDL_PIXELFORMAT_BGR24, 0);
  SDL_FreeSurface(Loaded);
  if (Pixels == nullptr) return false;
  const bool Ok = SDL_LockSurface(Pixels) == 0;
  if (Ok) {
    ABitmap.SetSize(Pixels->w, Pixels->h);
    const auto* From = static_cast<const std::uint8_t*>(Pixels->pixels);
    for (int Y = 0; Y < Pixels->h; ++Y) {
      std::memcpy(ABitmap.ScanLine(Y), From + static_cast<std::ptrdiff_t>(Y) * Pixels->pitch,
                  static_cast<std::size_t>(ABitmap.Stride()));
    }
    SDL_UnlockSurface(Pixels);
  }
  SDL_FreeSurface(Pixels);
  return Ok;
}
