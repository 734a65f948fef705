// uFrameReplay -- recording, the fill bytes and the picture comparison.
#include "bench/uFrameReplay.h"

#include <algorithm>
#include <cstring>

namespace KvBench {

// Records one frame's canvas operations and works out which bytes they write. The recorder is
// attached only while the callback draws, so the list holds that frame alone. FillRuns redraws
// such a list one operation at a time on a scratch bitmap and scans for what changed; TotalBytes
// adds up its result. CountDifferences stands apart and compares a finished bitmap with foreign
// pixels.
std::vector<TCanvasOp> RecordFrame(TBitmap& ABitmap, const std::function<void(TCanvas&)>& ADraw) {
  ABitmap.SetSize(FrameW, FrameH);
  TOpList List;
  ABitmap.Canvas().SetRecorder(&List);
  ADraw(ABitmap.Canvas());
  ABitmap.Canvas().SetRecorder(nullptr);
  return std::move(List.Ops);
}

namespace {

// Inclusive pixel bounds an operation can reach, clipped to the frame.
struct TBox {
  int X0, Y0, X1, Y1;
};

// FillRuns clears and scans only this box, so one too small would lose written bytes, while one
// too large only costs time. Pad is half the pen plus one: width 5 gives 3.
TBox Reach(const TCanvasOp& AOp) {
  const auto& A = AOp.Args;
  const int Pad = std::max(AOp.Pen.Width, 1) / 2 + 1;
  TBox B{};
  switch (AOp.Kind) {
    case okLineTo:
      B = {std::min(A[0], A[2]) - Pad, std::min(A[1], A[3]) - Pad, std::max(A[0], A[2]) + Pad,
           std::max(A[1], A[3]) + Pad};
      break;
    case okRectangle:
    case okEllipse:
    case okChord:
      B = {std::min(A[0], A[2]) - Pad, std::min(A[1], A[3]) - Pad, std::max(A[0], A[2]) + Pad,
           std::max(A[1], A[3]) + Pad};
      break;
    case okFillRect:
      B = {A[0], A[1], A[2] - 1, A[3] - 1};
      break;
    case okSetPixel:
      B = {A[0], A[1], A[0], A[1]};
      break;
  }
  // An operation wholly outside the frame ends with its bounds crossed, and FillRuns skips it: a
  // pixel at x 1030 gives X0 1030 and X1 1023.
  return {std::max(B.X0, 0), std::max(B.Y0, 0), std::min(B.X1, FrameW - 1),
          std::min(B.Y1, FrameH - 1)};
}

// A wide pen's Rectangle is its fill, then four strokes over it.
void Split(const TCanvasOp& AOp, std::vector<TCanvasOp>& AParts) {
  if (AOp.Kind != okRectangle || AOp.Pen.Width < 2) {
    AParts.push_back(AOp);
    return;
  }
  const int L = std::min(AOp.Args[0], AOp.Args[2]), R = std::max(AOp.Args[0], AOp.Args[2]);
  const int T = std::min(AOp.Args[1], AOp.Args[3]), B = std::max(AOp.Args[1], AOp.Args[3]);
  if (L == R || T == B) return;
  TCanvasOp Part = AOp;
  Part.Kind = okFillRect;
  Part.Args = {L, T, R, B};
  AParts.push_back(Part);
  Part.Kind = okLineTo;
  // R and B are exclusive, so the strokes run on the last pixels inside: 10,10 to 20,15 has its
  // far corner at 19,14. The first corner is repeated to close the outline.
  const int Corners[5][2] = {{L, T}, {R - 1, T}, {R - 1, B - 1}, {L, B - 1}, {L, T}};
  for (int I = 0; I < 4; ++I) {
    Part.Args = {Corners[I][0], Corners[I][1], Corners[I + 1][0], Corners[I + 1][1]};
    AParts.push_back(Part);
  }
}

}  // namespace

std::vector<TByteRun> FillRuns(const std::vector<TCanvasOp>& AOps) {
  std::vector<TCanvasOp> Parts;
  for (const TCanvasOp& Op : AOps) Split(Op, Parts);

  TBitmap Scratch(FrameW, FrameH);
  TCanvas& C = Scratch.Canvas();
  std::vector<TByteRun> Runs;
  for (const TCanvasOp& Op : Parts) {
    // A background none of the operation's colours can be mistaken for.
    TColor Background = 0x00010203;
    for (TColor Candidate : {0x00010203u, 0x00FCFDFEu, 0x00808182u}) {
      Background = Candidate;
      if (Candidate != Op.Pen.Color && Candidate != Op.Brush.Color && Candidate != Op.Color) break;
    }
    const TBox B = Reach(Op);
    if (B.X0 > B.X1 || B.Y0 > B.Y1) continue;
    C.Brush.Color = Background;
    // Wipes what earlier operations left in the box, so that only this one's pixels differ from
    // the background.
    C.FillRect(B.X0, B.Y0, B.X1 + 1, B.Y1 + 1);
    C.Apply(Op);
    for (int Y = B.Y0; Y <= B.Y1; ++Y) {
      for (int X = B.X0; X <= B.X1; ++X) {
        if (Scratch.Pixel(X, Y) == Background) continue;
        int End = X;
        while (End + 1 <= B.X1 && Scratch.Pixel(End + 1, Y) != Background) ++End;
        // Pixels 10 to 14 of row 2 give offset 3 * 2058 = 6174 and 15 bytes.
        const TByteRun Run{3 * (static_cast<std::size_t>(Y) * FrameW + X),
                           3 * static_cast<std::size_t>(End - X + 1)};
        // A full-width row 0 ends at byte 3072, where row 1 begins, so a fill of the whole frame
        // is one run.
        if (!Runs.empty() && Runs.back().Offset + Runs.back().Bytes == Run.Offset) {
          Runs.back().Bytes += Run.Bytes;
        } else {
          Runs.push_back(Run);
        }
        X = End;
      }
    }
  }
  return Runs;
}

// Overdrawn bytes count each time, so the sum may exceed FrameBytes.
std::size_t TotalBytes(const std::vector<TByteRun>& ARuns) {
  std::size_t Total = 0;
  for (const TByteRun& R : ARuns) Total += R.Bytes;
  return Total;
}

int CountDifferences(const TBitmap& AOurs, const std::uint32_t* APixels, int AStride) {
  int Count = 0;
  for (int Y = 0; Y < AOurs.Height(); ++Y) {
    for (int X = 0; X < AOurs.Width(); ++X) {
      const std::uint32_t P = APixels[static_cast<std::size_t>(Y) * AStride + X];
      // Swaps red and blue, since TColor has red in its low byte: 0x00123456 becomes 0x00563412.
      const TColor Theirs = (P & 0xFF) << 16 | (P & 0xFF00) | (P >> 16 & 0xFF);
      if (Theirs != AOurs.Pixel(X, Y)) ++Count;
    }
  }
  return Count;
}

}  // namespace KvBench
