// uPngLibpng -- the codec on libpng's simplified interface, over the
// bitmap's own rows: its bytes are blue, green, red, which libpng writes as
// they are. The POSIX build's.
#include <png.h>

#include <cstring>
#include <string>

#include "tools/png/uPngCodec.h"

namespace {

// Reads with the alpha, which is then dropped: the colours stay as they
// are stored, never blended onto a background.
class TLibpngFileDecoder : public TPngDecoder {
 public:
  bool Decode(const std::uint8_t* AData, std::size_t ASize, TBitmap& APicture,
              std::string& AError) const override {
    APicture.SetSize(0, 0);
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
    if (!PictureSizeTaken(Image.width, Image.height, AError)) {
      png_image_free(&Image);
      return false;
    }
    Image.format = PNG_FORMAT_BGRA;
    // Sixteen-bit channels are taken as the colours they say, scaled to
    // eight bits, as the other builds read them (not as linear light).
    Image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<png_byte> Pixels(PNG_IMAGE_SIZE(Image));
    if (png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr) == 0) {
      AError = Image.message[0] != 0 ? Image.message : "the picture could not be read";
      png_image_free(&Image);
      return false;
    }
    CopyBgra(Pixels.data(), static_cast<int>(Image.width), static_cast<int>(Image.height),
             APicture);
    return true;
  }
};

}  // namespace

bool EncodePng(const TBitmap& ABitmap, std::vector<std::uint8_t>& AFile) {
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  Image.width = static_cast<png_uint_32>(ABitmap.Width());
  Image.height = static_cast<png_uint_32>(ABitmap.Height());
  Image.format = PNG_FORMAT_BGR;
  const auto Stride = static_cast<png_int_32>(ABitmap.Stride());
  // Once for the size, once into memory of that size.
  png_alloc_size_t Size = 0;
  bool Ok =
      png_image_write_to_memory(&Image, nullptr, &Size, 0, ABitmap.Bits(), Stride, nullptr) != 0;
  if (Ok) {
    AFile.resize(Size);
    Ok = png_image_write_to_memory(&Image, AFile.data(), &Size, 0, ABitmap.Bits(), Stride,
                                   nullptr) != 0;
    AFile.resize(Size);
  }
  png_image_free(&Image);
  return Ok;
}

const TPngDecoder& PngFileDecoder() {
  static const TLibpngFileDecoder Decoder;
  return Decoder;
}
