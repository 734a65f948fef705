// uPngCodec -- what each build's PNG library does for uPngWriter: a bitmap
// made into the bytes of a PNG file, and the decoder such bytes go to. One
// implementation a build, on the library its platform has: libpng, the
// Windows Imaging Component, or (in the browser build, whose tests and tools
// run under Node) our own chunks and filters over Node's zlib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/uPngImage.h"
#include "raster/uCanvas.h"

// The whole file of an 8-bit RGB PNG of the bitmap (not empty) in AFile;
// false when the library fails.
bool EncodePng(const TBitmap& ABitmap, std::vector<std::uint8_t>& AFile);

// The decoder LoadPng hands a file's bytes to; it needs no window.
const TPngDecoder& PngFileDecoder();

// What the decoders share (uPngWriter.cpp).
// True for a picture within the limits of uPngImage.h; else false with
// AError saying its size.
bool PictureSizeTaken(std::uint64_t AWidth, std::uint64_t AHeight, std::string& AError);
// Rows of four bytes a pixel, blue, green, red, alpha, into APicture at
// that size, the alpha dropped: the colours stay as they are stored.
void CopyBgra(const std::uint8_t* ABgra, int AWidth, int AHeight, TBitmap& APicture);

// The file's structure, which every build checks alike before its decoder
// sees the file (uPngChunks.cpp).
inline constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
struct TPngChunk {
  char Type[5];  // with a 0 after the four letters
  const std::uint8_t* Data;
  std::uint32_t Size;
};
// The chunks of a whole file from its header up to its end chunk, in order;
// a damaged chunk the picture can do without is left out. False with AError
// set when the signature is wrong, the file ends inside a chunk or before
// its end chunk, the header is not the first chunk, or a chunk the picture
// needs is damaged (its checksum does not match).
bool ReadPngChunks(const std::uint8_t* AData, std::size_t ASize, std::vector<TPngChunk>& AChunks,
                   std::string& AError);
// The format's checksum (CRC-32) of ASize bytes.
std::uint32_t PngCrc(const std::uint8_t* AData, std::size_t ASize);
std::uint32_t PngBig32(const std::uint8_t* AAt);
