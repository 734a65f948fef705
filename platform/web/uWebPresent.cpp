// uWebPresent -- placing and stretching the frame.
#include "platform/web/uWebPresent.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace KvWebPresent {

namespace {

// The source index under the centre of destination index AIndex. Exact in
// 64 bits.
int SourceIndex(std::int64_t AIndex, std::int64_t ADest, std::int64_t ASource) {
  return static_cast<int>(((2 * AIndex + 1) * ASource) / (2 * ADest));
}

}  // namespace

TDestRect FrameDestRect(int AClientWidth, int AClientHeight) {
  constexpr int FrameWidth = 1024, FrameHeight = 768;
  // The scale in extended precision, kept as a double; the rest in doubles.
  const double Scale =
      static_cast<double>(std::min(static_cast<long double>(AClientWidth) / FrameWidth,
                                   static_cast<long double>(AClientHeight) / FrameHeight));
  const double DrawnWidth = FrameWidth * Scale;
  const double DrawnHeight = FrameHeight * Scale;
  const double OffsetX = (AClientWidth - DrawnWidth) / 2;
  const double OffsetY = (AClientHeight - DrawnHeight) / 2;
  return {RoundEven(OffsetX), RoundEven(OffsetY), RoundEven(OffsetX + DrawnWidth),
          RoundEven(OffsetY + DrawnHeight)};
}

void StretchDraw(TBitmap& ADest, const TDestRect& ARect, const TBitmap& ASource) {
  const int DestWidth = ARect.Right - ARect.Left;
  const int DestHeight = ARect.Bottom - ARect.Top;
  if (DestWidth <= 0 || DestHeight <= 0 || ASource.Width() <= 0 || ASource.Height() <= 0) return;
  const int X0 = std::max(ARect.Left, 0), X1 = std::min(ARect.Right, ADest.Width());
  const int Y0 = std::max(ARect.Top, 0), Y1 = std::min(ARect.Bottom, ADest.Height());
  if (X0 >= X1 || Y0 >= Y1) return;

  // The source column of each destination column, worked out once a call:
  // the frame is small beside the work of the rows.
  static std::vector<std::int32_t> Columns;
  Columns.resize(static_cast<std::size_t>(X1 - X0));
  for (int X = X0; X < X1; ++X)
    Columns[static_cast<std::size_t>(X - X0)] =
        3 * SourceIndex(X - ARect.Left, DestWidth, ASource.Width());

  const std::size_t RowBytes = 3 * static_cast<std::size_t>(X1 - X0);
  int PreviousRow = -1;
  const std::uint8_t* Previous = nullptr;
  for (int Y = Y0; Y < Y1; ++Y) {
    std::uint8_t* To = ADest.ScanLine(Y) + 3 * static_cast<std::ptrdiff_t>(X0);
    const int Row = SourceIndex(Y - ARect.Top, DestHeight, ASource.Height());
    if (Row == PreviousRow) {
      std::memcpy(To, Previous, RowBytes);  // a repeated row
    } else {
      const std::uint8_t* From = ASource.ScanLine(Row);
      for (const std::int32_t Column : Columns) {
        std::memcpy(To, From + Column, 3);
        To += 3;
      }
      To -= RowBytes;
    }
    PreviousRow = Row;
    Previous = To;
  }
}

bool ComposeFrame(const TBitmap& AFrame, TBitmap& AScreen, int AClientWidth, int AClientHeight) {
  if (AClientWidth <= 0 || AClientHeight <= 0) return false;
  if (AScreen.Width() != AClientWidth || AScreen.Height() != AClientHeight)
    AScreen.SetSize(AClientWidth, AClientHeight);
  TCanvas& Canvas = AScreen.Canvas();
  Canvas.Brush.Color = 0x00000000;
  Canvas.FillRect(0, 0, AClientWidth, AClientHeight);
  StretchDraw(AScreen, FrameDestRect(AClientWidth, AClientHeight), AFrame);
  return true;
}

}  // namespace KvWebPresent
