// uWebMainWindow -- the canvas's size, the transfer into it, and the page's
// title and icon.
#include "platform/web/uWebMainWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// As the top byte of a little-endian word, alpha lands fourth in memory, after red, green and
// blue.
constexpr std::uint32_t Opaque = 0xFF000000u;
}  // namespace

extern "C" {
// library_kvweb.js
void kvweb_canvas_size(int* AWidth, int* AHeight);
int kvweb_canvas_put(const std::uint8_t* ARgba, int AWidth, int AHeight, int ATop, int ABottom);
void kvweb_canvas_show();
void kvweb_set_title(const char* ATitle);
void kvweb_set_icon(const std::uint8_t* ARgba, int AWidth, int AHeight);
void kvweb_fullscreen(int AOn);
int kvweb_is_fullscreen();
}

// The page is asked on every call and nothing is cached, so two calls may differ if the canvas
// changes in between.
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

// Reads three bytes a pixel and writes four, with no padding between output rows. The bitmap must
// be at least AWidth by AHeight. AOut keeps its memory when the size is unchanged, which spares
// repeated calls an allocation.
void ToRgba(const TBitmap& ASource, int AWidth, int AHeight, std::vector<std::uint8_t>& AOut) {
  const std::size_t Size = 4 * static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight);
  if (AOut.size() != Size) AOut.resize(Size);
  std::uint8_t* To = AOut.data();
  for (int Y = 0; Y < AHeight; ++Y) {
    const std::uint8_t* From = ASource.ScanLine(Y);
    int X = 0;
    // Four pixels at a time: three words of blue, green, red in, four of
    // red, green, blue, opaque out (the words little-endian, as wasm's are).
    for (; X + 4 <= AWidth; X += 4, From += 12, To += 16) {
      // From low byte to high, W0 holds B0 G0 R0 B1, W1 holds G1 R1 B2 G2 and W2 holds R2 B3 G3
      // R3. A first pixel of bytes 10 20 30 (hex) becomes the word 0xFF102030, stored as 30 20 10
      // FF.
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
    // Takes the pixels left over from the groups of four: of a row of 10, the last 2.
    for (; X < AWidth; ++X, From += 3, To += 4) {
      To[0] = From[2];
      To[1] = From[1];
      To[2] = From[0];
      To[3] = 0xFF;
    }
  }
}

void TWebMainWindow::Show() { kvweb_canvas_show(); }

void TWebMainWindow::SetCaption(std::string_view ACaption) {
  // The string view need not end in a NUL, so the title is passed from the stored copy.
  FCaption = ACaption;
  kvweb_set_title(FCaption.c_str());
}

void TWebMainWindow::SetIcon(const TIcon& AIcon) {
  // The page shows one picture: the one nearest the 32 pixels a tab shows.
  const TBitmap* Best = nullptr;
  for (const auto& Image : AIcon.Images) {
    if (!Image || Image->Width() <= 0 || Image->Height() <= 0) continue;
    // Only widths are compared, and a tie keeps the earlier image: of 16 and 48, whichever comes
    // first.
    if (Best == nullptr || std::abs(Image->Width() - 32) < std::abs(Best->Width() - 32))
      Best = Image.get();
  }
  if (Best == nullptr) return;
  std::vector<std::uint8_t> Rgba;
  ToRgba(*Best, Best->Width(), Best->Height(), Rgba);
  kvweb_set_icon(Rgba.data(), Best->Width(), Best->Height());
}

void TWebMainWindow::SetFullScreen(bool AFullScreen) { kvweb_fullscreen(AFullScreen ? 1 : 0); }

bool TWebMainWindow::IsFullScreen() const { return kvweb_is_fullscreen() != 0; }

void TWebMainWindow::CheckSize() {
  const int Width = ClientWidth(), Height = ClientHeight();
  if (Width == FLastWidth && Height == FLastHeight) return;
  // A negative FLastWidth means no size has been recorded yet; the first one is stored without
  // calling OnResize.
  const bool First = FLastWidth < 0;
  FLastWidth = Width;
  FLastHeight = Height;
  if (!First && OnResize) OnResize();
}

bool TWebMainWindow::LockPixels(int AWidth, int AHeight, TWindowPixels& APixels) {
  // Cleared before the checks, so that after a refused lock BitBltRows refuses too.
  FLentWidth = FLentHeight = 0;
  if (AWidth <= 0 || AHeight <= 0) return false;
  const std::size_t Size = 4 * static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight);
  if (FRgba.size() != Size) FRgba.resize(Size);
  APixels = {FRgba.data(), 4 * static_cast<std::ptrdiff_t>(AWidth), AWidth, AHeight, plRgba};
  FLendings.Lend(APixels);
  FLentWidth = AWidth;
  FLentHeight = AHeight;
  return true;
}

bool TWebMainWindow::BitBltRows(int AWidth, int AHeight, int ATop, int ABottom) {
  const int LentWidth = FLentWidth, LentHeight = FLentHeight;
  // Each lending is good for one transfer: a second call fails until LockPixels has run again.
  FLentWidth = FLentHeight = 0;
  // The page takes whole rows of the memory lent, at its own size.
  if (AWidth != LentWidth || AHeight != LentHeight || AWidth <= 0 || AHeight <= 0) return false;
  // Bottom is clamped from Top upwards, so the range never turns negative. At height 768, rows -5
  // to 900 become 0 to 768, and 500 to 300 becomes the empty range 500 to 500.
  const int Top = std::clamp(ATop, 0, AHeight), Bottom = std::clamp(ABottom, Top, AHeight);
  return kvweb_canvas_put(FRgba.data(), AWidth, AHeight, Top, Bottom) != 0;
}
