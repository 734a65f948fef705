// uCanvasFill -- long runs of a colour whose three bytes differ: a room's
// wall, a box's fill. Blocks of the pattern are laid one after another,
// the last one flush with the end (the pattern repeats every three bytes,
// so the overlap writes the same bytes again). Where the processor has
// 32-byte stores the bitmap takes them at twice the rate of 16-byte ones,
// as fast as a memset of the same bytes; elsewhere 16-byte stores do.
#include <cstring>

#include "raster/uCanvasRuns.h"

namespace {

using TVector16 = std::uint8_t __attribute__((vector_size(16)));
using TVector32 = std::uint8_t __attribute__((vector_size(32)));

// Three vectors make a block that starts on a pixel: 16 or 32 pixels.
// Held in registers; read through the pattern pointer, they could be
// stored over by AP as far as the compiler knows, and be read again for
// every block.
template <typename TVector>
inline void LayBlocks(std::uint8_t* AP, std::uint8_t* AEnd, const std::uint8_t* APattern) {
  constexpr int Bytes = sizeof(TVector);
  TVector A, B, C;
  std::memcpy(&A, APattern, Bytes);
  std::memcpy(&B, APattern + Bytes, Bytes);
  std::memcpy(&C, APattern + 2 * Bytes, Bytes);
  auto Put = [&](std::uint8_t* AAt) {
    std::memcpy(AAt, &A, Bytes);
    std::memcpy(AAt + Bytes, &B, Bytes);
    std::memcpy(AAt + 2 * Bytes, &C, Bytes);
  };
  for (; AP + 3 * Bytes <= AEnd; AP += 3 * Bytes) Put(AP);
  if (AP < AEnd) Put(AEnd - 3 * Bytes);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2")]] void LayWideBlocks(std::uint8_t* AP, std::uint8_t* AEnd,
                                           const std::uint8_t* APattern) {
  LayBlocks<TVector32>(AP, AEnd, APattern);
}

bool HaveWideStores() {
  static const bool Have = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return Have;
}
#endif

}  // namespace

namespace KvRaster {

void FillLong(std::uint8_t* AP, std::int64_t ACount, const std::uint8_t* APattern) {
  std::uint8_t* End = AP + 3 * ACount;
#if defined(__x86_64__) || defined(__i386__)
  if (ACount >= 32 && HaveWideStores()) {
    LayWideBlocks(AP, End, APattern);
    return;
  }
#endif
  LayBlocks<TVector16>(AP, End, APattern);
}

}  // namespace KvRaster
