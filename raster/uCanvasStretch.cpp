// uCanvasStretch -- StretchDraw by dropping and repeating whole pixels.
// At large window sizes this is the biggest single cost of a frame, so the
// source column of every destination column is worked out once per size,
// and a destination row whose source row is the same as the row above is
// copied from there whole.
#include <algorithm>
#include <cstring>

#include "raster/uCanvas.h"

namespace {

// The source index under the centre of destination index AIndex, for a
// destination of ADest pixels showing ASource pixels. Exact in 64 bits.
int SourceIndex(std::int64_t AIndex, std::int64_t ADest, std::int64_t ASource) {
  return static_cast<int>(((2 * AIndex + 1) * ASource) / (2 * ADest));
}

}  // namespace

void TCanvas::StretchDraw(const TRect& ARect, const TBitmap& ASource) {
  const int DestWidth = ARect.Width();
  const int DestHeight = ARect.Height();
  const int SourceWidth = ASource.Width();
  const int SourceHeight = ASource.Height();
  if (DestWidth <= 0 || DestHeight <= 0 || SourceWidth <= 0 || SourceHeight <= 0) return;

  // Clipped to this surface; the mapping stays that of the whole rectangle.
  const int X0 = std::max(ARect.Left, 0);
  const int X1 = std::min(ARect.Right, FWidth);
  const int Y0 = std::max(ARect.Top, 0);
  const int Y1 = std::min(ARect.Bottom, FHeight);
  if (X0 >= X1 || Y0 >= Y1) return;

  if (SourceWidth != FStretchSourceWidth || ARect.Left != FStretchLeft ||
      ARect.Right != FStretchRight || X0 != FStretchFirst ||
      FStretchColumns.size() != static_cast<std::size_t>(X1 - X0)) {
    FStretchColumns.resize(static_cast<std::size_t>(X1 - X0));
    for (int X = X0; X < X1; ++X) {
      FStretchColumns[static_cast<std::size_t>(X - X0)] =
          3 * SourceIndex(X - ARect.Left, DestWidth, SourceWidth);
    }
    FStretchSourceWidth = SourceWidth;
    FStretchLeft = ARect.Left;
    FStretchRight = ARect.Right;
    FStretchFirst = X0;
  }

  const std::size_t RowBytes = 3 * static_cast<std::size_t>(X1 - X0);
  const bool SameWidth = DestWidth == SourceWidth && X0 == ARect.Left;
  const std::int32_t* Columns = FStretchColumns.data();
  const int Count = X1 - X0;
  int PreviousSourceRow = -1;
  std::uint8_t* Previous = nullptr;
  for (int Y = Y0; Y < Y1; ++Y) {
    std::uint8_t* To = FBits + Y * FStride + 3 * static_cast<std::ptrdiff_t>(X0);
    const int SourceRow = SourceIndex(Y - ARect.Top, DestHeight, SourceHeight);
    if (SourceRow == PreviousSourceRow) {
      std::memcpy(To, Previous, RowBytes);
    } else if (SameWidth) {
      std::memcpy(To, ASource.ScanLine(SourceRow), RowBytes);
    } else {
      const std::uint8_t* From = ASource.ScanLine(SourceRow);
      std::uint8_t* D = To;
      for (int I = 0; I < Count; ++I, D += 3) {
        const std::uint8_t* S = From + Columns[I];
        D[0] = S[0];
        D[1] = S[1];
        D[2] = S[2];
      }
    }
    PreviousSourceRow = SourceRow;
    Previous = To;
  }
}
