// uPngWriter -- libpng's simplified interface over the bitmap's own rows:
// its bytes are blue, green, red, which libpng writes and reads as they are.
#include "tools/png/uPngWriter.h"

#include <png.h>

#include <cstring>
#include <vector>

bool SavePng(const TBitmap& ABitmap, const std::string& APath) {
  if (ABitmap.Width() <= 0 || ABitmap.Height() <= 0) return false;
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  Image.width = static_cast<png_uint_32>(ABitmap.Width());
  Image.height = static_cast<png_uint_32>(ABitmap.Height());
  Image.format = PNG_FORMAT_BGR;
  const bool Ok = png_image_write_to_file(&Image, APath.c_str(), 0, ABitmap.Bits(),
                                          static_cast<png_int_32>(ABitmap.Stride()), nullptr) != 0;
  png_image_free(&Image);
  return Ok;
}

bool LoadPng(const std::string& APath, TBitmap& ABitmap) {
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&Image, APath.c_str()) == 0) return false;
  // With its alpha, which is then dropped: the colours stay as they are
  // stored, never blended onto a background.
  Image.format = PNG_FORMAT_BGRA;
  std::vector<png_byte> Pixels(PNG_IMAGE_SIZE(Image));
  if (png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr) == 0) {
    png_image_free(&Image);
    return false;
  }
  const int W = static_cast<int>(Image.width), H = static_cast<int>(Image.height);
  ABitmap.SetSize(W, H);
  for (int Y = 0; Y < H; ++Y) {
    const png_byte* From = Pixels.data() + static_cast<std::size_t>(Y) * 4 * W;
    std::uint8_t* To = ABitmap.ScanLine(Y);
    for (int X = 0; X < W; ++X, From += 4, To += 3) std::memcpy(To, From, 3);
  }
  return true;
}
