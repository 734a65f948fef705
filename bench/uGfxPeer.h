// uGfxPeer -- a recorded frame drawn with SDL2_gfx as an SDL game would:
// thick lines, boxes and filled ellipses through SDL's software renderer
// into a surface in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/uCanvas.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace KvBench {

class TGfxPeer {
 public:
  TGfxPeer(int AWidth, int AHeight);
  ~TGfxPeer();
  TGfxPeer(const TGfxPeer&) = delete;
  TGfxPeer& operator=(const TGfxPeer&) = delete;

  void Draw(const std::vector<TCanvasOp>& AOps);

  // 0x00RRGGBB, Stride() pixels a row.
  const std::uint32_t* Pixels() const;
  int Stride() const;

 private:
  void Op(const TCanvasOp& AOp);
  void Chord(const TCanvasOp& AOp);

  SDL_Surface* FSurface;
  SDL_Renderer* FRenderer;
};

}  // namespace KvBench
