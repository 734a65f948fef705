// uScreenBitmap -- the frame into the window's memory in one pass. The
// source byte offset of every destination column is worked out once per
// size; where the processor can reorder bytes, four destination pixels (or
// eight) come from one load of the frame's row and one byte shuffle that
// also spreads three bytes into four, and the fourth byte is or-ed in. A
// row that shows the same frame row as the one above is copied from it.
// Into memory the window kept, only the frame rows that changed since the
// last picture go again: each is compared with a copy of itself.
#include "raster/uScreenBitmap.h"

#include <algorithm>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define KV_SCREEN_X86 1
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define KV_SCREEN_WASM 1
#endif

namespace {

// The source index under the centre of destination index AIndex, for a
// destination of ADest pixels showing ASource pixels. Exact in 64 bits.
int SourceIndex(std::int64_t AIndex, std::int64_t ADest, std::int64_t ASource) {
  return static_cast<int>(((2 * AIndex + 1) * ASource) / (2 * ADest));
}

// The plain rule: one pixel, byte by byte.
inline void PutPixel(std::uint8_t* ATo, const std::uint8_t* AFrom, TPixelLayout ALayout) {
  if (ALayout == plBgr0) {
    ATo[0] = AFrom[0];
    ATo[1] = AFrom[1];
    ATo[2] = AFrom[2];
    ATo[3] = 0;
  } else {
    ATo[0] = AFrom[2];
    ATo[1] = AFrom[1];
    ATo[2] = AFrom[0];
    ATo[3] = 0xFF;
  }
}

// The fourth byte of every pixel, as the little-endian word the vector
// paths or in.
std::uint32_t FourthByteWord(TPixelLayout ALayout) { return ALayout == plRgba ? 0xFF000000u : 0; }

void FillBlack(std::uint8_t* ATo, int ACount, TPixelLayout ALayout) {
  if (ACount <= 0) return;
  if (ALayout == plBgr0) {
    std::memset(ATo, 0, 4 * static_cast<std::size_t>(ACount));
    return;
  }
  const std::uint8_t Black[4] = {0, 0, 0, 0xFF};
  std::uint32_t Word;
  std::memcpy(&Word, Black, 4);
  for (int I = 0; I < ACount; ++I) std::memcpy(ATo + 4 * static_cast<std::ptrdiff_t>(I), &Word, 4);
}

void ScalarPixels(std::uint8_t* ATo, const std::uint8_t* AFrom, const std::int32_t* AColumns,
                  int AFirst, int ALast, TPixelLayout ALayout) {
  for (int I = AFirst; I < ALast; ++I)
    PutPixel(ATo + 4 * static_cast<std::ptrdiff_t>(I), AFrom + AColumns[I], ALayout);
}

using TOrder = std::array<std::uint8_t, 16>;

#ifdef KV_SCREEN_X86
[[gnu::target("ssse3")]] inline void ShuffleGroup(std::uint8_t* ATo, const std::uint8_t* AFrom,
                                                  const TOrder& AOrder, __m128i AFourth) {
  const __m128i Source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AFrom));
  const __m128i Order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AOrder.data()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(ATo),
                   _mm_or_si128(_mm_shuffle_epi8(Source, Order), AFourth));
}

[[gnu::target("ssse3")]] void Ssse3Groups(std::uint8_t* ATo, const std::uint8_t* AFrom,
                                          const std::int32_t* AColumns, const std::int32_t* ABase,
                                          const TOrder* AOrder, int AGroups, TPixelLayout ALayout) {
  const __m128i Fourth = _mm_set1_epi32(static_cast<int>(FourthByteWord(ALayout)));
  for (int G = 0; G < AGroups; ++G) {
    if (ABase[G] < 0) {
      ScalarPixels(ATo, AFrom, AColumns, 4 * G, 4 * G + 4, ALayout);
      continue;
    }
    ShuffleGroup(ATo + 16 * static_cast<std::ptrdiff_t>(G), AFrom + ABase[G], AOrder[G], Fourth);
  }
}

// Two groups to one 32-byte register: each 16-byte half shuffles on its own.
[[gnu::target("avx2")]] void Avx2Groups(std::uint8_t* ATo, const std::uint8_t* AFrom,
                                        const std::int32_t* AColumns, const std::int32_t* ABase,
                                        const TOrder* AOrder, int AGroups, TPixelLayout ALayout) {
  const int FourthWord = static_cast<int>(FourthByteWord(ALayout));
  const __m256i Fourth = _mm256_set1_epi32(FourthWord);
  int G = 0;
  for (; G + 1 < AGroups; G += 2) {
    if ((ABase[G] | ABase[G + 1]) < 0) {
      ScalarPixels(ATo, AFrom, AColumns, 4 * G, 4 * G + 8, ALayout);
      continue;
    }
    const __m128i Low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AFrom + ABase[G]));
    const __m128i High = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AFrom + ABase[G + 1]));
    const __m256i Source = _mm256_inserti128_si256(_mm256_castsi128_si256(Low), High, 1);
    const __m256i Order = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(AOrder[G].data()));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(ATo + 16 * static_cast<std::ptrdiff_t>(G)),
                        _mm256_or_si256(_mm256_shuffle_epi8(Source, Order), Fourth));
  }
  if (G < AGroups) {
    if (ABase[G] < 0) {
      ScalarPixels(ATo, AFrom, AColumns, 4 * G, 4 * G + 4, ALayout);
    } else {
      ShuffleGroup(ATo + 16 * static_cast<std::ptrdiff_t>(G), AFrom + ABase[G], AOrder[G],
                   _mm_set1_epi32(FourthWord));
    }
  }
}

bool CpuHas(const char* AFeature) {
  __builtin_cpu_init();
  if (std::strcmp(AFeature, "avx2") == 0) return __builtin_cpu_supports("avx2") != 0;
  return __builtin_cpu_supports("ssse3") != 0;
}
#endif

#ifdef KV_SCREEN_WASM
void WasmGroups(std::uint8_t* ATo, const std::uint8_t* AFrom, const std::int32_t* AColumns,
                const std::int32_t* ABase, const TOrder* AOrder, int AGroups,
                TPixelLayout ALayout) {
  // An index of 16 or more gives a zero byte, as the x86 shuffle's top bit does.
  const v128_t Fourth = wasm_i32x4_splat(static_cast<std::int32_t>(FourthByteWord(ALayout)));
  for (int G = 0; G < AGroups; ++G) {
    if (ABase[G] < 0) {
      ScalarPixels(ATo, AFrom, AColumns, 4 * G, 4 * G + 4, ALayout);
      continue;
    }
    const v128_t Source = wasm_v128_load(AFrom + ABase[G]);
    const v128_t Order = wasm_v128_load(AOrder[G].data());
    wasm_v128_store(ATo + 16 * static_cast<std::ptrdiff_t>(G),
                    wasm_v128_or(wasm_i8x16_swizzle(Source, Order), Fourth));
  }
}
#endif

}  // namespace

bool PixelPathAvailable(TPixelPath APath) {
  switch (APath) {
    case ppScalar:
      return true;
#ifdef KV_SCREEN_X86
    case ppSsse3: {
      static const bool Has = CpuHas("ssse3");
      return Has;
    }
    case ppAvx2: {
      static const bool Has = CpuHas("avx2");
      return Has;
    }
#endif
#ifdef KV_SCREEN_WASM
    case ppWasm128:
      return true;
#endif
    default:
      return false;
  }
}

TPixelPath BestPixelPath() {
  static const TPixelPath Best = [] {
    for (const TPixelPath Path : {ppAvx2, ppSsse3, ppWasm128}) {
      if (PixelPathAvailable(Path)) return Path;
    }
    return ppScalar;
  }();
  return Best;
}

TColor TScreenBitmap::Pixel(int AX, int AY) const {
  if (FPixels.Bits == nullptr || AX < 0 || AY < 0 || AX >= FPixels.Width || AY >= FPixels.Height)
    return 0;
  const std::uint8_t* P = FPixels.Bits + AY * FPixels.Pitch + 4 * static_cast<std::ptrdiff_t>(AX);
  if (FPixels.Layout == plBgr0) {
    return static_cast<TColor>(P[0]) << 16 | static_cast<TColor>(P[1]) << 8 | P[2];
  }
  return static_cast<TColor>(P[2]) << 16 | static_cast<TColor>(P[1]) << 8 | P[0];
}

void TScreenBitmap::BuildMap(const TRect& ADest, int ASourceWidth, int AFirst, int ACount) {
  const TPixelLayout Layout = FPixels.Layout;
  FColumns.resize(static_cast<std::size_t>(ACount));
  for (int I = 0; I < ACount; ++I) {
    FColumns[static_cast<std::size_t>(I)] =
        3 * SourceIndex(AFirst + I - ADest.Left, ADest.Width(), ASourceWidth);
  }
  const int Groups = ACount / 4;
  FGroupBase.assign(static_cast<std::size_t>(Groups), -1);
  FGroupOrder.assign(static_cast<std::size_t>(Groups), {});
  for (int G = 0; G < Groups; ++G) {
    const std::int32_t* Four = &FColumns[static_cast<std::size_t>(4 * G)];
    const std::int32_t Base = Four[0];
    if (Four[3] + 3 - Base > 16) continue;  // too far apart for one load
    FGroupBase[static_cast<std::size_t>(G)] = Base;
    TOrder& Order = FGroupOrder[static_cast<std::size_t>(G)];
    for (int J = 0; J < 4; ++J) {
      const int At = Four[J] - Base;
      // The frame's bytes are blue, green, red.
      const int Blue = Layout == plBgr0 ? 0 : 2;
      Order[static_cast<std::size_t>(4 * J + Blue)] = static_cast<std::uint8_t>(At);
      Order[static_cast<std::size_t>(4 * J + 1)] = static_cast<std::uint8_t>(At + 1);
      Order[static_cast<std::size_t>(4 * J + 2 - Blue)] = static_cast<std::uint8_t>(At + 2);
      Order[static_cast<std::size_t>(4 * J + 3)] = 0x80;  // a zero byte, the fourth or-ed in
    }
  }
}

int TScreenBitmap::GroupsInside(std::ptrdiff_t ABytesLeft) const {
  // Columns only grow, so the groups whose 16-byte load stays inside the
  // frame come first; only the rows near its end cut the list short.
  int Groups = static_cast<int>(FGroupBase.size());
  while (Groups > 0 && FColumns[static_cast<std::size_t>(4 * (Groups - 1))] + 16 > ABytesLeft)
    --Groups;
  return Groups;
}

void TScreenBitmap::StretchRow(std::uint8_t* ATo, const std::uint8_t* AFrom,
                               std::ptrdiff_t ABytesLeft) const {
  const int Count = static_cast<int>(FColumns.size());
  const TPixelLayout Layout = FPixels.Layout;
  // A load reaches up to 13 bytes past a group's last pixel, into the rows
  // below: never past the frame's last byte.
  const int Groups = GroupsInside(ABytesLeft);
  int Done = 0;
  switch (FPath) {
#ifdef KV_SCREEN_X86
    case ppSsse3:
      Ssse3Groups(ATo, AFrom, FColumns.data(), FGroupBase.data(), FGroupOrder.data(), Groups,
                  Layout);
      Done = 4 * Groups;
      break;
    case ppAvx2:
      Avx2Groups(ATo, AFrom, FColumns.data(), FGroupBase.data(), FGroupOrder.data(), Groups,
                 Layout);
      Done = 4 * Groups;
      break;
#endif
#ifdef KV_SCREEN_WASM
    case ppWasm128:
      WasmGroups(ATo, AFrom, FColumns.data(), FGroupBase.data(), FGroupOrder.data(), Groups,
                 Layout);
      Done = 4 * Groups;
      break;
#endif
    default:
      break;
  }
  ScalarPixels(ATo, AFrom, FColumns.data(), Done, Count, Layout);
}

bool TScreenBitmap::HoldsLastCompose(const TRect& ADest, const TBitmap& AFrame) const {
  const TWindowPixels& Now = FPixels;
  const TWindowPixels& Then = FShownPixels;
  return Now.Kept && Then.Bits != nullptr && Now.Lending == Then.Lending + 1 &&
         Now.Bits == Then.Bits && Now.Pitch == Then.Pitch && Now.Width == Then.Width &&
         Now.Height == Then.Height && Now.Layout == Then.Layout && ADest == FShownDest &&
         AFrame.Width() == FShownWidth && AFrame.Height() == FShownHeight;
}

void TScreenBitmap::Compose(const TRect& ADest, const TBitmap& AFrame) {
  FWrittenTop = FWrittenBottom = 0;
  const int W = FPixels.Width, H = FPixels.Height;
  if (FPixels.Bits == nullptr || W <= 0 || H <= 0) return;
  const int SourceWidth = AFrame.Width(), SourceHeight = AFrame.Height();
  // The part of the rectangle inside the memory; none when there is
  // nothing to show, and then all is black.
  int X0 = std::max(ADest.Left, 0), X1 = std::min(ADest.Right, W);
  int Y0 = std::max(ADest.Top, 0), Y1 = std::min(ADest.Bottom, H);
  if (X0 >= X1 || Y0 >= Y1 || SourceWidth <= 0 || SourceHeight <= 0) X0 = X1 = Y0 = Y1 = 0;
  const TPixelLayout Layout = FPixels.Layout;
  if (X1 > X0) {
    const TMapKey Key{SourceWidth, ADest.Left, ADest.Right, X0, X1 - X0, Layout};
    if (!(Key == FKey)) {
      BuildMap(ADest, SourceWidth, X0, X1 - X0);
      FKey = Key;
    }
  }
  // Memory that still holds the last picture keeps its bars, and the rows
  // of every frame row as it was then; a frame row is compared with its
  // copy once, however many rows show it.
  const bool Known = HoldsLastCompose(ADest, AFrame);
  const std::size_t SourceBytes = 3 * static_cast<std::size_t>(SourceWidth);
  const std::size_t ShownBytes = SourceBytes * static_cast<std::size_t>(SourceHeight);
  if (FShown.size() != ShownBytes + 4096) {
    // The copy starts half a page away from the frame's bytes: copies
    // between addresses a whole number of pages apart ran markedly slower
    // on the processors measured.
    FShown.resize(ShownBytes + 4096);
    const std::uintptr_t Gap = (reinterpret_cast<std::uintptr_t>(AFrame.Bits()) -
                                reinterpret_cast<std::uintptr_t>(FShown.data())) &
                               4095;
    FShownOffset = (Gap + 2048) & 4095;
  }
  int PreviousRow = -1;
  bool RowChanged = true;
  int Top = H, Bottom = 0;
  for (int Y = 0; Y < H; ++Y) {
    std::uint8_t* Row = FPixels.Bits + Y * FPixels.Pitch;
    if (Y < Y0 || Y >= Y1) {
      if (!Known) FillBlack(Row, W, Layout);
      continue;
    }
    const int SourceRow = SourceIndex(Y - ADest.Top, ADest.Height(), SourceHeight);
    if (SourceRow != PreviousRow) {
      const std::uint8_t* From = AFrame.ScanLine(SourceRow);
      std::uint8_t* Copy =
          FShown.data() + FShownOffset + static_cast<std::size_t>(SourceRow) * SourceBytes;
      // Without the last picture every row goes, and the frame is copied
      // whole afterwards.
      if (Known) {
        RowChanged = std::memcmp(From, Copy, SourceBytes) != 0;
        if (RowChanged) std::memcpy(Copy, From, SourceBytes);
      }
    }
    if (!RowChanged) {
      PreviousRow = SourceRow;
      continue;
    }
    Top = std::min(Top, Y);
    Bottom = Y + 1;
    if (!Known) FillBlack(Row, X0, Layout);
    std::uint8_t* Stretched = Row + 4 * static_cast<std::ptrdiff_t>(X0);
    if (SourceRow == PreviousRow) {
      // A repeated row: the one above, still in the caches, copied whole.
      std::memcpy(Stretched, Stretched - FPixels.Pitch, 4 * static_cast<std::size_t>(X1 - X0));
    } else {
      StretchRow(Stretched, AFrame.ScanLine(SourceRow),
                 (SourceHeight - SourceRow) * AFrame.Stride());
    }
    PreviousRow = SourceRow;
    if (!Known) FillBlack(Row + 4 * static_cast<std::ptrdiff_t>(X1), W - X1, Layout);
  }
  if (!Known) {
    Top = 0;
    Bottom = H;
  }
  if (Top < Bottom) {
    FWrittenTop = Top;
    FWrittenBottom = Bottom;
  }
  if (!Known && ShownBytes > 0)
    std::memcpy(FShown.data() + FShownOffset, AFrame.Bits(), ShownBytes);
  FShownPixels = FPixels;
  FShownDest = ADest;
  FShownWidth = SourceWidth;
  FShownHeight = SourceHeight;
}
