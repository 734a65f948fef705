// uCanvasStretch -- StretchDraw by dropping and repeating whole pixels.
// At large window sizes this is the biggest single cost of a frame, so the
// source column of every destination column is worked out once per size,
// a destination row whose source row is the same as the row above is
// copied from there whole, and where the processor can reorder bytes four
// destination pixels are fetched with one load and one byte shuffle.
#include <algorithm>
#include <cstring>

#include "raster/uCanvas.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <tmmintrin.h>
#define KV_STRETCH_SHUFFLE 1
#endif

namespace {

// The source index under the centre of destination index AIndex, for a
// destination of ADest pixels showing ASource pixels. Exact in 64 bits.
int SourceIndex(std::int64_t AIndex, std::int64_t ADest, std::int64_t ASource) {
  return static_cast<int>(((2 * AIndex + 1) * ASource) / (2 * ADest));
}

// Pixels AFirst..ALast-1 of a row from the column table. With AWide, four
// bytes at a time, the fourth overwritten by the next pixel; the row's last
// pixel always goes three at a time.
inline void CopyPixels(std::uint8_t* ATo, const std::uint8_t* AFrom, const std::int32_t* AColumns,
                       int AFirst, int ALast, bool AWide) {
  std::uint8_t* D = ATo + 3 * static_cast<std::ptrdiff_t>(AFirst);
  int I = AFirst;
  if (AWide) {
    for (; I < ALast - 1; ++I, D += 3) {
      std::uint32_t Pixel;
      std::memcpy(&Pixel, AFrom + AColumns[I], 4);
      std::memcpy(D, &Pixel, 4);
    }
  }
  for (; I < ALast; ++I, D += 3) std::memcpy(D, AFrom + AColumns[I], 3);
}

#ifdef KV_STRETCH_SHUFFLE
// Groups of four pixels, twelve bytes each, by one unaligned 16-byte load,
// a byte shuffle and a 16-byte store whose last four bytes the next group
// overwrites. Stops at the first group that does not fit in one load;
// returns the first pixel it did not do.
__attribute__((target("ssse3"))) int ShufflePixels(std::uint8_t* ATo, const std::uint8_t* AFrom,
                                                   const std::int32_t* ABase,
                                                   const std::array<std::uint8_t, 16>* AOrder,
                                                   int AGroups) {
  int G = 0;
  for (; G < AGroups && ABase[G] >= 0; ++G) {
    const __m128i Source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AFrom + ABase[G]));
    const __m128i Order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AOrder[G].data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ATo + 12 * static_cast<std::ptrdiff_t>(G)),
                     _mm_shuffle_epi8(Source, Order));
  }
  return 4 * G;
}

bool CanShuffle() {
  static const bool Can = __builtin_cpu_supports("ssse3") != 0;
  return Can;
}
#endif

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
  const int Count = X1 - X0;
  const std::size_t RowBytes = 3 * static_cast<std::size_t>(Count);
  const bool SameWidth = DestWidth == SourceWidth && X0 == ARect.Left;

  if (SameWidth && DestHeight == SourceHeight && Count == FWidth && FStride == ASource.Stride()) {
    // Scale 1 across the whole surface: the rows lie back to back on both
    // sides, and one copy of the block lets the library choose its way.
    std::memcpy(FBits + Y0 * FStride, ASource.ScanLine(Y0 - ARect.Top),
                RowBytes * static_cast<std::size_t>(Y1 - Y0));
    return;
  }

  if (SourceWidth != FStretchSourceWidth || ARect.Left != FStretchLeft ||
      ARect.Right != FStretchRight || X0 != FStretchFirst ||
      FStretchColumns.size() != static_cast<std::size_t>(Count)) {
    FStretchColumns.resize(static_cast<std::size_t>(Count));
    for (int X = X0; X < X1; ++X) {
      FStretchColumns[static_cast<std::size_t>(X - X0)] =
          3 * SourceIndex(X - ARect.Left, DestWidth, SourceWidth);
    }
    // Groups whose 16-byte store stays inside the row's own pixels.
    const int Groups = Count >= 6 ? (3 * Count - 16) / 12 + 1 : 0;
    FStretchGroupBase.assign(static_cast<std::size_t>(Groups), -1);
    FStretchGroupOrder.assign(static_cast<std::size_t>(Groups), {});
    for (int G = 0; G < Groups; ++G) {
      const std::size_t First = static_cast<std::size_t>(4 * G);
      const std::int32_t Base = FStretchColumns[First];
      if (FStretchColumns[First + 3] + 3 - Base > 16) break;  // too far apart for one load
      FStretchGroupBase[static_cast<std::size_t>(G)] = Base;
      auto& Order = FStretchGroupOrder[static_cast<std::size_t>(G)];
      for (int J = 0; J < 12; ++J) {
        Order[static_cast<std::size_t>(J)] =
            static_cast<std::uint8_t>(FStretchColumns[First + J / 3] - Base + J % 3);
      }
      for (int J = 12; J < 16; ++J) Order[static_cast<std::size_t>(J)] = 0x80;
    }
    FStretchSourceWidth = SourceWidth;
    FStretchLeft = ARect.Left;
    FStretchRight = ARect.Right;
    FStretchFirst = X0;
  }

  const std::int32_t* Columns = FStretchColumns.data();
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
      // Loads that reach past a pixel stay inside the picture except on its
      // last row, which goes three bytes at a time; a 16-byte load also
      // stops short of the picture's end, which a narrow picture reaches
      // from the rows above it too.
      const bool LastRow = SourceRow == SourceHeight - 1;
      int Done = 0;
#ifdef KV_STRETCH_SHUFFLE
      if (!LastRow && CanShuffle()) {
        const std::ptrdiff_t BytesLeft = (SourceHeight - SourceRow) * ASource.Stride();
        int Groups = static_cast<int>(FStretchGroupBase.size());
        while (Groups > 0 &&
               FStretchColumns[static_cast<std::size_t>(4 * (Groups - 1))] + 16 > BytesLeft)
          --Groups;
        Done = ShufflePixels(To, From, FStretchGroupBase.data(), FStretchGroupOrder.data(), Groups);
      }
#endif
      CopyPixels(To, From, Columns, Done, Count, !LastRow);
    }
    PreviousSourceRow = SourceRow;
    Previous = To;
  }
}
