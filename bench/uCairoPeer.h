// uCairoPeer -- a recorded frame drawn with Cairo as a C++ developer would
// reach for it: an image surface, antialiasing off, round caps on wide
// strokes. Either one call per operation, or consecutive strokes of one pen
// gathered into one path and stroked once, as text is usually drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/uCanvas.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace KvBench {

class TCairoPeer {
 public:
  TCairoPeer(int AWidth, int AHeight);
  ~TCairoPeer();
  TCairoPeer(const TCairoPeer&) = delete;
  TCairoPeer& operator=(const TCairoPeer&) = delete;

  void Draw(const std::vector<TCanvasOp>& AOps, bool ABatched);

  // 0x00RRGGBB, Stride() pixels a row.
  const std::uint32_t* Pixels();
  int Stride() const;

 private:
  void Op(const TCanvasOp& AOp);
  void Stroke(const TPen& APen);
  void Conic(const TCanvasOp& AOp);

  cairo_surface_t* FSurface;
  cairo_t* FCr;
};

}  // namespace KvBench
