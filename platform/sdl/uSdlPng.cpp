// uSdlPng -- the library reads the file; the picture is converted to the
// bitmap's blue-green-red bytes row by row.
#include "platform/sdl/uSdlPng.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

SDL_Surface* SurfaceOver(const TBitmap& ABitmap) {
  // The bitmap's bytes are blue, green, red: the library's BGR24 order.
  return SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(ABitmap.Bits()), ABitmap.Width(), ABitmap.Height(), 24,
      static_cast<int>(ABitmap.Stride()), SDL_PIXELFORMAT_BGR24);
}

bool TSdlPngDecoder::Decode(const std::uint8_t* AData, std::size_t ASize, TBitmap& APicture,
                            std::string& AError) const {
  APicture.SetSize(0, 0);
  SDL_RWops* Stream = SDL_RWFromConstMem(AData, static_cast<int>(ASize));
  if (Stream == nullptr) {
    AError = SDL_GetError();
    return false;
  }
  if (IMG_isPNG(Stream) == 0) {
    SDL_RWclose(Stream);
    AError = "not a PNG file";
    return false;
  }
  SDL_Surface* Loaded = IMG_LoadPNG_RW(Stream);
  SDL_RWclose(Stream);
  if (Loaded == nullptr) {
    AError = IMG_GetError();
    if (AError.empty()) AError = "the PNG data could not be decoded";
    return false;
  }
  // Transparency is dropped, not blended over anything.
  SDL_SetSurfaceBlendMode(Loaded, SDL_BLENDMODE_NONE);
  SDL_Surface* Converted = SDL_ConvertSurfaceFormat(Loaded, SDL_PIXELFORMAT_BGR24, 0);
  SDL_FreeSurface(Loaded);
  if (Converted == nullptr) {
    AError = SDL_GetError();
    return false;
  }
  APicture.SetSize(Converted->w, Converted->h);
  const bool Locked = SDL_MUSTLOCK(Converted) == 0 || SDL_LockSurface(Converted) == 0;
  if (Locked) {
    for (int Y = 0; Y < Converted->h; ++Y) {
      std::memcpy(APicture.ScanLine(Y),
                  static_cast<const std::uint8_t*>(Converted->pixels) + Y * Converted->pitch,
                  static_cast<std::size_t>(APicture.Stride()));
    }
    if (SDL_MUSTLOCK(Converted)) SDL_UnlockSurface(Converted);
  } else {
    AError = SDL_GetError();
    APicture.SetSize(0, 0);
  }
  SDL_FreeSurface(Converted);
  return Locked;
}
