// uPngNode -- the codec of the browser build, whose tests and tools run
// under Node: the header, the rows' filters and the pixel formats here, the
// chunks in uPngChunks.cpp, the zlib streams by Node's zlib
// (library_kvpng.js).
// Writes 8-bit RGB; reads every standard format, interlaced or not.
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/png/uPngCodec.h"

extern "C" {
// Gives back a buffer that the caller must release with free, its length in AOutSize, or null on
// failure. Sizes are int, which is why callers hold them to MaxChunk.
std::uint8_t* kvpng_deflate(const std::uint8_t* AData, int ASize, int* AOutSize);
// Returns the number of bytes put into AOut; the decoder takes a negative number, or any count but
// the expected one, as damage.
int kvpng_inflate(const std::uint8_t* AData, int ASize, std::uint8_t* AOut, int AOutSize);
}

namespace {

// What goes to zlib in one call is at most this (a chunk's limit too).
constexpr std::uint32_t MaxChunk = 0x7FFFFFFF;

// Highest byte first, the order PngBig32 reads back: 13 becomes 0, 0, 0, 13.
void PutBig32(std::vector<std::uint8_t>& AOut, std::uint32_t AValue) {
  for (int Shift = 24; Shift >= 0; Shift -= 8) AOut.push_back((AValue >> Shift) & 0xFF);
}

// Appends length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data.
void PutChunk(std::vector<std::uint8_t>& AOut, const char* AType, const std::uint8_t* AData,
              std::size_t ASize) {
  PutBig32(AOut, static_cast<std::uint32_t>(ASize));
  // An index and not a pointer, because the inserts below may move the vector's storage.
  const std::size_t Start = AOut.size();
  AOut.insert(AOut.end(), AType, AType + 4);
  if (ASize > 0) AOut.insert(AOut.end(), AData, AData + ASize);
  PutBig32(AOut, PngCrc(AOut.data() + Start, AOut.size() - Start));
}

// The header's facts about the pixels.
struct THeader {
  // These stay zero until Decode fills them from the header chunk. The methods below count on a
  // type and depth that DepthAllowed has passed.
  std::uint32_t Width = 0, Height = 0;
  int Depth = 0, Type = 0;
  bool Interlaced = false;

  // Types 0 (grey) and 3 (palette) have one channel, 4 (grey with alpha) two, 2 (RGB) three.
  // Everything else counts as four, which is right only because type 6 is the one left after
  // DepthAllowed.
  int Channels() const { return Type == 0 || Type == 3 ? 1 : Type == 4 ? 2 : Type == 2 ? 3 : 4; }
  int BitsPerPixel() const { return Depth * Channels(); }
  // The filters work on whole bytes: a pixel's, or one for smaller pixels.
  int FilterStep() const { return BitsPerPixel() < 8 ? 1 : BitsPerPixel() / 8; }
  // Rounds up to whole bytes, without the filter byte: 9 pixels of 1 bit give (9 + 7) / 8 = 2.
  std::size_t RowBytes(std::uint32_t AWidth) const {
    return (static_cast<std::size_t>(AWidth) * BitsPerPixel() + 7) / 8;
  }
};

// Must pass before Sample runs: it keeps out a depth of 0, by which Sample would divide, and the
// types that Channels would miscount.
bool DepthAllowed(int AType, int ADepth) {
  switch (AType) {
    case 0:
      return ADepth == 1 || ADepth == 2 || ADepth == 4 || ADepth == 8 || ADepth == 16;
    case 3:
      return ADepth == 1 || ADepth == 2 || ADepth == 4 || ADepth == 8;
    case 2:
    case 4:
    case 6:
      return ADepth == 8 || ADepth == 16;
    default:
      return false;
  }
}

// The seven passes of an interlaced picture: where each starts, and its step.
struct TPass {
  int X0, Y0, DX, DY;
};
constexpr TPass Adam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
// A picture without interlacing is treated as a single pass that takes every pixel, so the same
// loops serve both kinds.
constexpr TPass WholePicture[1] = {{0, 0, 1, 1}};

// How many pixels a pass takes along one side, rounded up: size 5, start 4, step 8 gives (5 - 4 +
// 7) / 8 = 1. At size 4 that pass is empty, and the test keeps the unsigned subtraction from
// wrapping for smaller sizes.
std::uint32_t PassSize(std::uint32_t ASize, int AStart, int AStep) {
  return ASize > static_cast<std::uint32_t>(AStart) ? (ASize - AStart + AStep - 1) / AStep : 0;
}

// Picks whichever of left, above and above-left is nearest to AA + AB - AC. With 50, 60 and 50 the
// estimate is 60, so above wins. Ties go to left, then above; another order would restore wrong
// bytes.
int Paeth(int AA, int AB, int AC) {
  const int P = AA + AB - AC;
  const int PA = std::abs(P - AA), PB = std::abs(P - AB), PC = std::abs(P - AC);
  return PA <= PB && PA <= PC ? AA : PB <= PC ? AB : AC;
}

// Undoes a row's filter in place, against the row above (nullptr above the
// first row of a pass). False for a filter the format does not have.
bool Unfilter(int AFilter, std::uint8_t* ARow, const std::uint8_t* AAbove, std::size_t ASize,
              int AStep) {
  // Must run from left to right: A is read from this same row and has to be restored already, as
  // the row above must be.
  for (std::size_t I = 0; I < ASize; ++I) {
    const int A = I >= static_cast<std::size_t>(AStep) ? ARow[I - AStep] : 0;
    const int B = AAbove != nullptr ? AAbove[I] : 0;
    const int C = AAbove != nullptr && I >= static_cast<std::size_t>(AStep) ? AAbove[I - AStep] : 0;
    int Add = 0;
    switch (AFilter) {
      case 0:
        Add = 0;
        break;
      case 1:
        Add = A;
        break;
      case 2:
        Add = B;
        break;
      case 3:
        // The sum is an int, so 200 and 100 average to 150 instead of wrapping at 255.
        Add = (A + B) / 2;
        break;
      case 4:
        Add = Paeth(A, B, C);
        break;
      default:
        // An unknown filter is refused at the first byte, before the row is changed.
        return false;
    }
    // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
    ARow[I] = static_cast<std::uint8_t>(ARow[I] + Add);
  }
  return true;
}

// Sample AIndex of a row, scaled to 8 bits.
int Sample(const THeader& AHeader, const std::uint8_t* ARow, std::size_t AIndex, bool AScale) {
  switch (AHeader.Depth) {
    case 16: {
      const int Value = ARow[2 * AIndex] << 8 | ARow[2 * AIndex + 1];
      // Adding half the divisor rounds to nearest: 32768 becomes 128, where plain division would
      // give 127.
      return (Value * 255 + 32767) / 65535;
    }
    case 8:
      return ARow[AIndex];
    default: {
      const int PerByte = 8 / AHeader.Depth;
      // The leftmost sample sits in the highest bits. At depth 2, sample 5 is in byte 1 with a
      // shift of 8 - 2 * 2 = 4; a grey value of 2 there becomes 2 * 255 / 3 = 170.
      const int Shift = 8 - AHeader.Depth * (1 + static_cast<int>(AIndex % PerByte));
      const int Value = ARow[AIndex / PerByte] >> Shift & ((1 << AHeader.Depth) - 1);
      // Palette indices stay as they are; grey levels stretch to 0..255.
      return AScale ? Value * 255 / ((1 << AHeader.Depth) - 1) : Value;
    }
  }
}

// A row's pixels as blue, green, red into ATo, every AStep pixels.
void PutRow(const THeader& AHeader, const std::uint8_t* ARow, std::uint32_t AWidth,
            const std::vector<std::uint8_t>& APalette, std::uint8_t* ATo, int AStep) {
  const int N = AHeader.Channels();
  for (std::uint32_t X = 0; X < AWidth; ++X, ATo += 3 * AStep) {
    // Counts samples, not bytes; Sample turns it into a byte position for the depth.
    const std::size_t At = static_cast<std::size_t>(X) * N;
    if (AHeader.Type == 3) {
      const std::size_t Entry = 3 * static_cast<std::size_t>(Sample(AHeader, ARow, At, false));
      // An index past the palette's end is black.
      const bool Known = Entry + 2 < APalette.size();
      // The palette stores red, green, blue and the bitmap blue, green, red, so the entry is read
      // backwards.
      ATo[0] = Known ? APalette[Entry + 2] : 0;
      ATo[1] = Known ? APalette[Entry + 1] : 0;
      ATo[2] = Known ? APalette[Entry] : 0;
    } else if (N <= 2) {  // grey, with or without alpha
      ATo[0] = ATo[1] = ATo[2] = static_cast<std::uint8_t>(Sample(AHeader, ARow, At, true));
    } else {
      // The same turn of the colour order. A fourth sample, the alpha, is not read, so colours are
      // not blended.
      ATo[0] = static_cast<std::uint8_t>(Sample(AHeader, ARow, At + 2, true));
      ATo[1] = static_cast<std::uint8_t>(Sample(AHeader, ARow, At + 1, true));
      ATo[2] = static_cast<std::uint8_t>(Sample(AHeader, ARow, At, true));
    }
  }
}

// Holds no state of its own, so the one instance in PngFileDecoder can serve every call.
class TNodePngDecoder : public TPngDecoder {
 public:
  bool Decode(const std::uint8_t* AData, std::size_t ASize, TBitmap& APicture,
              std::string& AError) const override {
    // Emptied first and filled only at the very end of Inflate, so a failed read leaves no
    // half-made picture.
    APicture.SetSize(0, 0);
    std::vector<TPngChunk> Chunks;
    if (!ReadPngChunks(AData, ASize, Chunks, AError)) return false;
    THeader Header;
    std::vector<std::uint8_t> Palette, Compressed;
    for (const TPngChunk& C : Chunks) {
      const std::string Name = C.Type;
      const std::uint8_t* Body = C.Data;
      if (Name == "IHDR") {
        // ReadPngChunks has made sure that a header comes first; this catches a second one, and a
        // size under which the reads up to Body[12] would leave the chunk.
        if (&C != &Chunks.front() || C.Size != 13) return Fail(AError, "a damaged header");
        Header.Width = PngBig32(Body);
        Header.Height = PngBig32(Body + 4);
        Header.Depth = Body[8];
        Header.Type = Body[9];
        Header.Interlaced = Body[12] == 1;
        if (!DepthAllowed(Header.Type, Header.Depth) || Body[10] != 0 || Body[11] != 0 ||
            Body[12] > 1)
          return Fail(AError, "a format the PNG standard does not have");
        // Checked before any memory is taken for the size the header claims.
        if (!PictureSizeTaken(Header.Width, Header.Height, AError)) return false;
      } else if (Name == "PLTE") {
        if (C.Size % 3 != 0 || C.Size > 3 * 256) return Fail(AError, "a damaged palette");
        Palette.assign(Body, Body + C.Size);
      } else if (Name == "IDAT") {
        // The data chunks are pieces of a single zlib stream, so they are joined in file order
        // before unpacking.
        Compressed.insert(Compressed.end(), Body, Body + C.Size);
      } else if ((Name[0] & 0x20) == 0 && Name != "IEND") {
        // A capital first letter (bit 0x20 clear) marks a chunk the picture depends on. Others,
        // such as gamma or transparency, are passed over.
        return Fail(AError, "a chunk " + Name + " that the picture cannot be read without");
      }
    }
    if (Header.Type == 3 && Palette.empty()) return Fail(AError, "a picture with no palette");
    if (Compressed.empty() || Compressed.size() > MaxChunk) return Fail(AError, "no picture data");
    return Inflate(Header, Compressed, Palette, APicture, AError);
  }

 private:
  static bool Fail(std::string& AError, const std::string& AWhy) {
    AError = AWhy;
    return false;
  }

  static bool Inflate(const THeader& AHeader, const std::vector<std::uint8_t>& ACompressed,
                      const std::vector<std::uint8_t>& APalette, TBitmap& APicture,
                      std::string& AError) {
    const TPass* Passes = AHeader.Interlaced ? Adam7 : WholePicture;
    const int PassCount = AHeader.Interlaced ? 7 : 1;
    std::uint64_t Expected = 0;
    for (int P = 0; P < PassCount; ++P) {
      const std::uint32_t W = PassSize(AHeader.Width, Passes[P].X0, Passes[P].DX);
      const std::uint32_t H = PassSize(AHeader.Height, Passes[P].Y0, Passes[P].DY);
      // Each row has one filter byte before its pixels. A pass with no columns has no rows in the
      // data either: a 1 by 1 interlaced RGB picture of 8 bits needs only 4 bytes, all from the
      // first pass.
      if (W > 0) Expected += static_cast<std::uint64_t>(H) * (1 + AHeader.RowBytes(W));
    }
    // Keeps the size within the int that kvpng_inflate takes.
    if (Expected > MaxChunk) return Fail(AError, "the picture is too large");
    std::vector<std::uint8_t> Raw(Expected);
    const int Got = kvpng_inflate(ACompressed.data(), static_cast<int>(ACompressed.size()),
                                  Raw.data(), static_cast<int>(Raw.size()));
    if (Got < 0 || static_cast<std::uint64_t>(Got) != Expected)
      return Fail(AError, "the picture's data is damaged");

    TBitmap Decoded(static_cast<int>(AHeader.Width), static_cast<int>(AHeader.Height));
    // Runs on through all passes without being reset, since their rows follow one another in the
    // data.
    std::uint8_t* Row = Raw.data();
    for (int P = 0; P < PassCount; ++P) {
      const TPass& Pass = Passes[P];
      const std::uint32_t W = PassSize(AHeader.Width, Pass.X0, Pass.DX);
      const std::uint32_t H = PassSize(AHeader.Height, Pass.Y0, Pass.DY);
      // Must match the test used for Expected, or Row would move past bytes that are not there.
      if (W == 0) continue;
      const std::size_t Bytes = AHeader.RowBytes(W);
      // Starts afresh for each pass: a pass's first row is not filtered against the pass before
      // it.
      const std::uint8_t* Above = nullptr;
      for (std::uint32_t Y = 0; Y < H; ++Y, Row += 1 + Bytes) {
        if (!Unfilter(Row[0], Row + 1, Above, Bytes, AHeader.FilterStep()))
          return Fail(AError, "the picture's data is damaged");
        // Set after Unfilter, so the next row works against restored bytes.
        Above = Row + 1;
        // In the sixth pass (start 1, 0 and steps 2, 2) row Y = 1 goes to picture row 2, starting
        // at byte 3, which is pixel 1.
        std::uint8_t* To = Decoded.ScanLine(static_cast<int>(Pass.Y0 + Y * Pass.DY)) + 3 * Pass.X0;
        PutRow(AHeader, Row + 1, W, APalette, To, Pass.DX);
      }
    }
    APicture.Assign(Decoded);
    return true;
  }
};

}  // namespace

bool EncodePng(const TBitmap& ABitmap, std::vector<std::uint8_t>& AFile) {
  const int W = ABitmap.Width(), H = ABitmap.Height();
  const std::size_t RowBytes = 1 + 3 * static_cast<std::size_t>(W);
  // A 100 by 50 picture takes 301 * 50 = 15050 bytes. One too large for the int passed to zlib is
  // refused before AFile is touched.
  if (static_cast<std::uint64_t>(RowBytes) * H > MaxChunk) return false;
  // Each row unfiltered (its filter byte 0), red, green, blue.
  std::vector<std::uint8_t> Raw(RowBytes * H);
  for (int Y = 0; Y < H; ++Y) {
    const std::uint8_t* From = ABitmap.ScanLine(Y);
    std::uint8_t* To = Raw.data() + Y * RowBytes;
    *To++ = 0;
    for (int X = 0; X < W; ++X, From += 3, To += 3) {
      To[0] = From[2];
      To[1] = From[1];
      To[2] = From[0];
    }
  }
  int Size = 0;
  std::uint8_t* Compressed = kvpng_deflate(Raw.data(), static_cast<int>(Raw.size()), &Size);
  if (Compressed == nullptr) return false;
  AFile.assign(PngSignature, PngSignature + 8);
  // Bytes 10 to 12 stay zero: the standard compression and filter methods, and no interlacing, as
  // Decode expects.
  std::uint8_t Header[13] = {};
  for (int I = 0; I < 4; ++I) {
    Header[I] = (static_cast<std::uint32_t>(W) >> (24 - 8 * I)) & 0xFF;
    Header[4 + I] = (static_cast<std::uint32_t>(H) >> (24 - 8 * I)) & 0xFF;
  }
  Header[8] = 8;  // bits per channel
  Header[9] = 2;  // RGB
  PutChunk(AFile, "IHDR", Header, sizeof Header);
  PutChunk(AFile, "IDAT", Compressed, static_cast<std::size_t>(Size));
  // PutChunk has copied the bytes into AFile, so the buffer can go.
  std::free(Compressed);
  PutChunk(AFile, "IEND", nullptr, 0);
  return true;
}

const TPngDecoder& PngFileDecoder() {
  static const TNodePngDecoder Decoder;
  return Decoder;
}
