// uFrameReplay -- a frame recorded once as the canvas's operations, and what
// the benchmarks derive from it: the bytes its fills write (the floor a
// memset sets) and how far another rasterizer's picture of it is from ours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "raster/uCanvas.h"

namespace KvBench {

constexpr int FrameW = 1024, FrameH = 768;
constexpr std::size_t FrameBytes = 3u * FrameW * FrameH;

struct TOpList : TCanvasRecorder {
  std::vector<TCanvasOp> Ops;
  void Record(const TCanvasOp& AOp) override { Ops.push_back(AOp); }
};

// Draws one frame into ABitmap (1024 by 768, cleared to black first) with a
// recorder attached, and returns what it saw.
std::vector<TCanvasOp> RecordFrame(TBitmap& ABitmap, const std::function<void(TCanvas&)>& ADraw);

// Bytes of the frame written by one stretch of one operation.
struct TByteRun {
  std::size_t Offset, Bytes;
};

// Every stretch of bytes each operation writes, in drawing order, overdraw
// included: found by drawing each operation alone on a background of a
// colour it does not use. A wide-pen Rectangle counts as its fill and its
// four strokes, which overlap. Stretches that meet in memory are one.
std::vector<TByteRun> FillRuns(const std::vector<TCanvasOp>& AOps);
std::size_t TotalBytes(const std::vector<TByteRun>& ARuns);

// The floor: as many bytes as the fills write, memset in whole sweeps over
// the frame, the first from its start.
inline void MemsetBytes(std::uint8_t* AFrame, std::size_t ABytes) {
  for (std::size_t N; ABytes > 0; ABytes -= N) {
    N = ABytes < FrameBytes ? ABytes : FrameBytes;
    std::memset(AFrame, 0x5A, N);
  }
}

// The same bytes where the fills put them: each stretch a memset of its
// own, so short stretches pay for a call each.
inline void MemsetRuns(std::uint8_t* AFrame, const std::vector<TByteRun>& ARuns) {
  for (const TByteRun& R : ARuns) std::memset(AFrame + R.Offset, 0x5A, R.Bytes);
}

// Pixels where a 32-bit 0x00RRGGBB picture (AStride pixels a row) differs
// from ours.
int CountDifferences(const TBitmap& AOurs, const std::uint32_t* APixels, int AStride);

}  // namespace KvBench
