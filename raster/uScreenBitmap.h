// uScreenBitmap -- the window's picture: four bytes a pixel, in memory the
// window lends for one frame and in the window's own byte order. The frame
// goes in by one pass over it: black where the frame does not reach, and
// where it does the frame stretched by whole pixels, under the rule of
// StretchDraw in uCanvas.h. Every pixel is written at most once; where the
// window kept its memory since the last frame, what is already there stays:
// the bars and the rows of frame rows that did not change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/uCanvas.h"

// The byte order of a window's pixels.
enum TPixelLayout : std::uint8_t {
  plBgr0,  // blue, green, red, 0: a 32-bit surface of X11 or Windows
  plRgba,  // red, green, blue, 255: a page's ImageData
};

// Memory a window lends: Height rows of Width pixels, Pitch bytes from the
// start of a row to the next.
struct TWindowPixels {
  std::uint8_t* Bits = nullptr;
  std::ptrdiff_t Pitch = 0;
  int Width = 0;
  int Height = 0;
  TPixelLayout Layout = plBgr0;
  // The window's count of its lendings, this one included.
  std::uint64_t Lending = 0;
  // The same memory as at the lending before, holding untouched what was
  // written into it then; false for memory made anew or written over by
  // the window itself.
  bool Kept = false;
};

// The ways the stretch can run. The best one the processor has is taken
// once, at start-up; the others stay for tests and benchmarks to force.
enum TPixelPath : std::uint8_t {
  ppScalar,   // one pixel at a time, byte by byte: the plain rule
  ppSsse3,    // four pixels by one 16-byte byte shuffle
  ppAvx2,     // eight pixels by one 32-byte byte shuffle
  ppWasm128,  // four pixels by one wasm swizzle
};

bool PixelPathAvailable(TPixelPath APath);
TPixelPath BestPixelPath();

class TScreenBitmap {
 public:
  // The window's memory for this frame; the size follows it.
  void Attach(const TWindowPixels& APixels) { FPixels = APixels; }

  int Width() const { return FPixels.Width; }
  int Height() const { return FPixels.Height; }
  TPixelLayout Layout() const { return FPixels.Layout; }
  // 0x00BBGGRR of one pixel; 0 outside.
  TColor Pixel(int AX, int AY) const;

  // Black everywhere but ADest; AFrame stretched into ADest, clipped to the
  // memory, the mapping that of the whole rectangle. Where this bitmap
  // wrote the window's last lending, the memory was kept and ADest and the
  // frame's size are as then, only the rows of frame rows that changed are
  // written. Allocates only when the frame's size, ADest's columns, the
  // width or the layout changed.
  void Compose(const TRect& ADest, const TBitmap& AFrame);
  // The rows of the memory the last Compose wrote, [Top, Bottom); all
  // columns count as written. Empty when nothing changed.
  int FirstRowWritten() const { return FWrittenTop; }
  int EndRowWritten() const { return FWrittenBottom; }

  // Only a path the processor has; others are ignored.
  void ForcePath(TPixelPath APath) {
    if (PixelPathAvailable(APath)) FPath = APath;
  }
  TPixelPath Path() const { return FPath; }

 private:
  void BuildMap(const TRect& ADest, int ASourceWidth, int AFirst, int ACount);
  int GroupsInside(std::ptrdiff_t ABytesLeft) const;
  void StretchRow(std::uint8_t* ATo, const std::uint8_t* AFrom, std::ptrdiff_t ABytesLeft) const;
  bool HoldsLastCompose(const TRect& ADest, const TBitmap& AFrame) const;

  TWindowPixels FPixels;
  TPixelPath FPath = BestPixelPath();

  // The column map of the last size: the source byte offset of each
  // destination column shown, and for each group of four such columns the
  // offset and the byte order that make their sixteen bytes from one
  // 16-byte load (offset -1: the four lie wider apart than that).
  struct TMapKey {
    int SourceWidth = -1, Left = 0, Right = 0, First = 0, Count = 0;
    TPixelLayout Layout = plBgr0;
    friend bool operator==(const TMapKey&, const TMapKey&) = default;
  };
  TMapKey FKey;
  std::vector<std::int32_t> FColumns;
  std::vector<std::int32_t> FGroupBase;
  std::vector<std::array<std::uint8_t, 16>> FGroupOrder;

  // What the last Compose left in the memory: the lending it wrote, where
  // the frame went, and the frame's pixels then, rows back to back (only
  // the rows shown are up to date).
  TWindowPixels FShownPixels;
  TRect FShownDest;
  int FShownWidth = 0, FShownHeight = 0;
  std::vector<std::uint8_t> FShown;
  std::size_t FShownOffset = 0;  // where in FShown the first row lies
  int FWrittenTop = 0, FWrittenBottom = 0;
};
