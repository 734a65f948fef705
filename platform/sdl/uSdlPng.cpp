// uSdlPng -- libpng reads the file straight into the bitmap's
// blue-green-red rows.
#include "platform/sdl/uSdlPng.h"

#include <SDL.h>
#include <png.h>

#include <cstring>
#include <new>
#include <string>

SDL_Surface* SurfaceOver(const TBitmap& ABitmap) {
  // The bitmap's bytes are blue, green, red: the library's BGR24 order.
  return SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(ABitmap.Bits()), ABitmap.Width(), ABitmap.Height(), 24,
      static_cast<int>(ABitmap.Stride()), SDL_PIXELFORMAT_BGR24);
}

bool TSdlPngDecoder::Decode(const std::uint8_t* AData, std::size_t ASize, TBitmap& APicture,
                            std::string& AError) const {
  APicture.SetSize(0, 0);
  // libpng's own reader: it reports a fault as a message instead of
  // printing it, so the caller decides what the player sees.
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  if (ASize < 8 || png_sig_cmp(AData, 0, 8) != 0) {
    AError = "not a PNG file";
    return false;
  }
  if (png_image_begin_read_from_memory(&Image, AData, ASize) == 0) {
    AError = Image.message;
    png_image_free(&Image);
    return false;
  }
  if (Image.width > static_cast<png_uint_32>(MaxPictureSide) ||
      Image.height > static_cast<png_uint_32>(MaxPictureSide) ||
      static_cast<std::int64_t>(Image.width) * Image.height > MaxPicturePixels) {
    AError = "the picture is too large (" + std::to_string(Image.width) + " by " +
             std::to_string(Image.height) + " pixels)";
    png_image_free(&Image);
    return false;
  }
  Image.format = PNG_FORMAT_BGR;  // the bitmap's own byte order
  // Sixteen-bit channels are the colours they say, scaled to eight bits, as
  // every other build reads them; libpng would take them as linear light.
  Image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  try {
    TBitmap Decoded(static_cast<int>(Image.width), static_cast<int>(Image.height));
    if (png_image_finish_read(&Image, nullptr, Decoded.Bits(),
                              static_cast<png_int_32>(Decoded.Stride()), nullptr) == 0) {
      AError = Image.message[0] != 0 ? Image.message : "the picture could not be read";
      png_image_free(&Image);
      return false;
    }
    png_image_free(&Image);
    APicture.SetSize(Decoded.Width(), Decoded.Height());
    std::memcpy(
        APicture.Bits(), Decoded.Bits(),
        static_cast<std::size_t>(Decoded.Stride()) * static_cast<std::size_t>(Decoded.Height()));
  } catch (const std::bad_alloc&) {
    png_image_free(&Image);
    APicture.SetSize(0, 0);
    AError = "not enough memory for the picture";
    return false;
  }
  return true;
}
