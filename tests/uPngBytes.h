// uPngBytes -- PNG files made by hand, byte by byte, as the format lays
// them out: for tests of what a decoder makes of each layout, and of a
// damaged or lying file. The rows go into the zlib stream as they are, in
// stored blocks, which need no compressor.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace KvTest {

inline std::string Big32(std::uint32_t AValue) {
  return {static_cast<char>(AValue >> 24), static_cast<char>(AValue >> 16),
          static_cast<char>(AValue >> 8), static_cast<char>(AValue)};
}

inline std::uint32_t Crc32(const std::string& AData) {
  std::uint32_t C = 0xFFFFFFFFu;
  for (const unsigned char Byte : AData) {
    C ^= Byte;
    for (int K = 0; K < 8; ++K) C = (C & 1) != 0 ? 0xEDB88320u ^ (C >> 1) : C >> 1;
  }
  return ~C;
}

inline std::string Chunk(const std::string& AType, const std::string& AData) {
  return Big32(static_cast<std::uint32_t>(AData.size())) + AType + AData +
         Big32(Crc32(AType + AData));
}

inline std::string StoredZlib(const std::string& ARaw) {
  std::string Out = "\x78\x01";
  std::size_t At = 0;
  do {
    const std::size_t N = std::min<std::size_t>(65535, ARaw.size() - At);
    Out += static_cast<char>(At + N == ARaw.size() ? 1 : 0);  // the last block, stored
    Out += {static_cast<char>(N), static_cast<char>(N >> 8), static_cast<char>(~N),
            static_cast<char>(~N >> 8)};
    Out += ARaw.substr(At, N);
    At += N;
  } while (At < ARaw.size());
  std::uint32_t A = 1, B = 0;
  for (const unsigned char Byte : ARaw) A = (A + Byte) % 65521, B = (B + A) % 65521;
  return Out + Big32(B << 16 | A);
}

struct TLayout {
  std::uint32_t Width, Height;
  int Depth, Type;
  bool Interlaced;
};

inline std::string Header(const TLayout& AL) {
  return Big32(AL.Width) + Big32(AL.Height) +
         std::string{static_cast<char>(AL.Depth), static_cast<char>(AL.Type), 0, 0,
                     static_cast<char>(AL.Interlaced ? 1 : 0)};
}

// The file of the given layout and rows (each with its filter byte in
// front); AOthers are chunks put before the picture's data.
inline std::string PngFile(const TLayout& ALayout, const std::string& ARows,
                           const std::string& AOthers = "") {
  return std::string("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", Header(ALayout)) + AOthers +
         Chunk("IDAT", StoredZlib(ARows)) + Chunk("IEND", "");
}

inline std::string Bytes(std::initializer_list<int> AValues) {
  std::string Out;
  for (const int V : AValues) Out += static_cast<char>(V);
  return Out;
}

inline std::vector<std::uint8_t> AsBytes(const std::string& AFile) {
  return {AFile.begin(), AFile.end()};
}

// A header claiming AWidth by AHeight 8-bit RGB pixels, then an empty data
// stream and the end: no pixels at all.
inline std::vector<std::uint8_t> HeaderOnlyPng(std::uint32_t AWidth, std::uint32_t AHeight) {
  return AsBytes(PngFile({AWidth, AHeight, 8, 2, false}, ""));
}

}  // namespace KvTest
