// uCairoPeer -- a recorded frame drawn with Cairo as a C++ developer would
// reach for it: an image surface, antialiasing off, round caps on wide
// strokes. Either one call per operation, or consecutive strokes of one pen
// gathered into one path and stroked once, as text is usually drawn. Or as
// a developer who knows the scene would: every box, pixel and axis-aligned
// stroke of one or two pixels as the pixel-aligned rectangle it covers,
// consecutive ones of one colour in one path filled once (or filled by
// pixman_image_fill_boxes straight into the surface's pixels), the other
// strokes batched.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/uCanvas.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
typedef union pixman_image pixman_image_t;

namespace KvBench {

enum TCairoWay {
  cwPerCall,      // one Cairo call per operation
  cwBatched,      // strokes of one pen in one path
  cwBoxes,        // batched, and boxes of one colour in one path
  cwPixmanBoxes,  // batched, and boxes of one colour by one pixman fill
};

// A pixel-aligned box: columns X..X+W-1, rows Y..Y+H-1.
struct TPeerBox {
  int X, Y, W, H;
};

class TCairoPeer {
 public:
  TCairoPeer(int AWidth, int AHeight);
  ~TCairoPeer();
  TCairoPeer(const TCairoPeer&) = delete;
  TCairoPeer& operator=(const TCairoPeer&) = delete;

  void Draw(const std::vector<TCanvasOp>& AOps, TCairoWay AWay);

  // 0x00RRGGBB, Stride() pixels a row.
  const std::uint32_t* Pixels();
  int Stride() const;

 private:
  void Op(const TCanvasOp& AOp);
  void Stroke(const TPen& APen);
  void Conic(const TCanvasOp& AOp);
  void AddBox(TColor AColor, const TPeerBox& ABox, TCairoWay AWay);
  void FlushBoxes(TCairoWay AWay);

  cairo_surface_t* FSurface;
  cairo_t* FCr;
  pixman_image_t* FPixman;  // over the surface's own pixels
  // The run of boxes of one colour gathered so far.
  TColor FBoxColor = 0;
  std::vector<TPeerBox> FBoxes;
  std::vector<std::int32_t> FPixmanBoxes;  // x1, y1, x2, y2 each
};

}  // namespace KvBench
