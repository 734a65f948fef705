// uWebMainWindow -- the canvas's size and the transfer into it.
#include "platform/web/uWebMainWindow.h"

#include <cstring>

namespace {
constexpr std::uint32_t Opaque = 0xFF000000u;
}  // namespace

extern "C" {
// library_kvweb.js
void kvweb_canvas_size(int* AWidth, int* AHeight);
int kvweb_canvas_put(const std::uint8_t* ARgba, int AWidth, int AHeight);
}

int TWebMainWindow::ClientWidth() const {
  int Width = 0, Height = 0;
  kvweb_canvas_size(&Width, &Height);
  return Width;
}

int TWebMainWindow::ClientHeight() const {
  int Width = 0, Height = 0;
  kvweb_canvas_size(&Width, &Height);
  return Height;
}

bool TWebMainWindow::BitBlt(const TBitmap& ASource, int AWidth, int AHeight) {
  if (AWidth <= 0 || AHeight <= 0 || AWidth > ASource.Width() || AHeight > ASource.Height())
    return false;
  const std::size_t Size = 4 * static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight);
  if (FRgba.size() != Size) FRgba.resize(Size);
  std::uint8_t* To = FRgba.data();
  for (int Y = 0; Y < AHeight; ++Y) {
    const std::uint8_t* From = ASource.ScanLine(Y);
    int X = 0;
    // Four pixels at a time: three words of blue, green, red in, four of
    // red, green, blue, opaque out (the words little-endian, as wasm's are).
    for (; X + 4 <= AWidth; X += 4, From += 12, To += 16) {
      std::uint32_t W0, W1, W2;
      std::memcpy(&W0, From, 4);
      std::memcpy(&W1, From + 4, 4);
      std::memcpy(&W2, From + 8, 4);
      const std::uint32_t Out[4] = {
          Opaque | ((W0 >> 16) & 0xFF) | (W0 & 0xFF00) | ((W0 & 0xFF) << 16),
          Opaque | ((W1 >> 8) & 0xFF) | ((W1 & 0xFF) << 8) | ((W0 >> 24) << 16),
          Opaque | (W2 & 0xFF) | ((W1 >> 24) << 8) | (((W1 >> 16) & 0xFF) << 16),
          Opaque | (W2 >> 24) | (((W2 >> 16) & 0xFF) << 8) | (((W2 >> 8) & 0xFF) << 16),
      };
      std::memcpy(To, Out, 16);
    }
    for (; X < AWidth; ++X, From += 3, To += 4) {
      To[0] = From[2];
      To[1] = From[1];
      To[2] = From[0];
      To[3] = 0xFF;
    }
  }
  return kvweb_canvas_put(FRgba.data(), AWidth, AHeight) != 0;
}
