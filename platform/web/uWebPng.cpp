// uWebPng -- the page decodes into four bytes a pixel; the picture keeps
// three of them.
#include "platform/web/uWebPng.h"

#include <cstdlib>

extern "C" {
// library_kvweb.js: the picture's size into AWidth and AHeight and its
// pixels, red, green, blue, alpha, in memory it allocates for them (0 and
// the message in AError, up to AErrorSize bytes, when it cannot).
std::uint8_t* kvweb_png_decode(const std::uint8_t* AData, int ASize, int* AWidth, int* AHeight,
                               char* AError, int AErrorSize);
}

bool TWebPngDecoder::Decode(const std::uint8_t* AData, std::size_t ASize, TBitmap& APicture,
                            std::string& AError) const {
  APicture.SetSize(0, 0);
  int Width = 0, Height = 0;
  char Error[200] = {};
  std::uint8_t* Rgba = ASize > 0x7FFFFFFF ? nullptr
                                          : kvweb_png_decode(AData, static_cast<int>(ASize), &Width,
                                                             &Height, Error, sizeof Error);
  if (Rgba == nullptr || Width <= 0 || Height <= 0) {
    std::free(Rgba);
    AError = Error[0] != '\0' ? Error : "not a picture the browser can read";
    return false;
  }
  APicture.SetSize(Width, Height);
  const std::uint8_t* From = Rgba;
  for (int Y = 0; Y < Height; ++Y) {
    std::uint8_t* To = APicture.ScanLine(Y);
    for (int X = 0; X < Width; ++X, From += 4, To += 3) {
      To[0] = From[2];
      To[1] = From[1];
      To[2] = From[0];
    }
  }
  std::free(Rgba);
  return true;
}
