// uPngImage -- a picture read from PNG data. The decoding itself is the
// backend's (TPngDecoder); reading a file or a resource and keeping the
// decoder's message are the same everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "raster/uCanvas.h"

class TResourceStream;

// The largest picture a decoder takes: a header that claims more is
// refused before anything is allocated for it, so a few damaged bytes
// cannot ask for gigabytes. An 8K picture (7680 by 4320) still fits.
inline constexpr int MaxPictureSide = 16384;
inline constexpr std::int64_t MaxPicturePixels = std::int64_t{1} << 25;
// A file is read whole before it is decoded, so a larger one is refused
// while it is read: more than such a picture takes even stored without
// compression at 16 bits a channel with alpha.
inline constexpr std::size_t MaxPngFileBytes = std::size_t{320} << 20;

class TPngDecoder {
 public:
  virtual ~TPngDecoder() = default;
  // Decodes a whole PNG file held in memory into APicture (24-bit; any
  // transparency is dropped). False with AError set when the data is not a
  // picture it can read, also one above the limits above or too large for
  // the memory there is; APicture is then empty.
  virtual bool Decode(const std::uint8_t* AData, std::size_t ASize, TBitmap& APicture,
                      std::string& AError) const = 0;
};

class TPngImage {
 public:
  explicit TPngImage(const TPngDecoder& ADecoder) : FDecoder(ADecoder) {}

  // False when the data could not be read or decoded; ErrorText says why
  // and the picture stays empty.
  bool LoadFromStream(TResourceStream& AStream);
  bool LoadFromFile(const std::string& APath);

  const TBitmap& Picture() const { return FPicture; }
  bool Empty() const { return FPicture.Width() == 0 || FPicture.Height() == 0; }
  const std::string& ErrorText() const { return FError; }

 private:
  bool Load(const std::uint8_t* AData, std::size_t ASize);

  const TPngDecoder& FDecoder;
  TBitmap FPicture;
  std::string FError;
};
