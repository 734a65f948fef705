// uPngBytes -- PNG files made byte by byte, for tests of what a decoder
// does with a damaged or lying one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KvTest {

// The signature and a header chunk claiming AWidth by AHeight RGB pixels,
// then an empty data stream and the end: no pixels at all.
inline std::vector<std::uint8_t> HeaderOnlyPng(std::uint32_t AWidth, std::uint32_t AHeight) {
  auto Crc = [](const std::uint8_t* AData, std::size_t ASize) {
    std::uint32_t C = 0xFFFFFFFFu;
    for (std::size_t I = 0; I < ASize; ++I) {
      C ^= AData[I];
      for (int K = 0; K < 8; ++K) C = (C >> 1) ^ (0xEDB88320u & (0u - (C & 1u)));
    }
    return ~C;
  };
  std::vector<std::uint8_t> Png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto Put32 = [&Png](std::uint32_t AValue) {
    for (int Shift = 24; Shift >= 0; Shift -= 8) Png.push_back((AValue >> Shift) & 0xFF);
  };
  auto Chunk = [&](const char* AType, const std::vector<std::uint8_t>& ABody) {
    Put32(static_cast<std::uint32_t>(ABody.size()));
    const std::size_t Start = Png.size();
    Png.insert(Png.end(), AType, AType + 4);
    Png.insert(Png.end(), ABody.begin(), ABody.end());
    Put32(Crc(Png.data() + Start, Png.size() - Start));
  };
  std::vector<std::uint8_t> Header;
  for (const std::uint32_t V : {AWidth, AHeight}) {
    for (int Shift = 24; Shift >= 0; Shift -= 8) Header.push_back((V >> Shift) & 0xFF);
  }
  Header.insert(Header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, no interlace
  Chunk("IHDR", Header);
  Chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  Chunk("IEND", {});
  return Png;
}

}  // namespace KvTest
