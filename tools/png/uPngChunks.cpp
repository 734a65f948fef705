// uPngChunks -- a PNG file's chunks and their checksums, the same in every
// build: the libraries differ in what damage they let by (the imaging
// component under Wine reads a picture whose data fails its checksum), so
// each file is checked here before its decoder sees it.
#include <array>
#include <cstring>

#include "tools/png/uPngCodec.h"

namespace {

constexpr std::array<std::uint32_t, 256> CrcTable = [] {
  std::array<std::uint32_t, 256> Table{};
  for (std::uint32_t N = 0; N < 256; ++N) {
    std::uint32_t C = N;
    for (int K = 0; K < 8; ++K) C = (C & 1) != 0 ? 0xEDB88320u ^ (C >> 1) : C >> 1;
    Table[N] = C;
  }
  return Table;
}();

// A chunk's length is at most this: the format's own limit.
constexpr std::uint32_t MaxChunk = 0x7FFFFFFF;

bool Fail(std::string& AError, const char* AWhy) {
  AError = AWhy;
  return false;
}

}  // namespace

std::uint32_t PngCrc(const std::uint8_t* AData, std::size_t ASize) {
  std::uint32_t C = 0xFFFFFFFFu;
  for (std::size_t I = 0; I < ASize; ++I) C = CrcTable[(C ^ AData[I]) & 0xFF] ^ (C >> 8);
  return C ^ 0xFFFFFFFFu;
}

std::uint32_t PngBig32(const std::uint8_t* AAt) {
  return static_cast<std::uint32_t>(AAt[0]) << 24 | static_cast<std::uint32_t>(AAt[1]) << 16 |
         static_cast<std::uint32_t>(AAt[2]) << 8 | AAt[3];
}

bool ReadPngChunks(const std::uint8_t* AData, std::size_t ASize, std::vector<TPngChunk>& AChunks,
                   std::string& AError) {
  AChunks.clear();
  if (ASize < 8 || std::memcmp(AData, PngSignature, 8) != 0) return Fail(AError, "not a PNG file");
  for (std::size_t At = 8;;) {
    if (ASize - At < 12) return Fail(AError, "the file ends before its last chunk");
    const std::uint32_t Length = PngBig32(AData + At);
    if (Length > MaxChunk || Length > ASize - At - 12)
      return Fail(AError, "the file ends inside a chunk");
    TPngChunk Chunk{{}, AData + At + 8, Length};
    std::memcpy(Chunk.Type, AData + At + 4, 4);
    const bool Critical = (Chunk.Type[0] & 0x20) == 0;
    const bool Intact = PngCrc(AData + At + 4, Length + 4) == PngBig32(Chunk.Data + Length);
    At += 12 + Length;
    if (!Intact && Critical) return Fail(AError, "a chunk of the picture is damaged");
    if (!Intact) continue;
    if (AChunks.empty() && std::strcmp(Chunk.Type, "IHDR") != 0)
      return Fail(AError, "the file has no header first");
    AChunks.push_back(Chunk);
    if (std::strcmp(Chunk.Type, "IEND") == 0) return true;
  }
}
