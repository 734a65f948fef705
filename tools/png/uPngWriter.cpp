// uPngWriter -- the files themselves, the same in every build: the picture
// encoded in memory by the build's library (uPngCodec) and written beside
// its target before it takes the target's place; read back whole, its
// chunks checked (uPngChunks), and handed to the build's decoder.
#include "tools/png/uPngWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "tools/png/uPngCodec.h"

#ifdef _WIN32
#include <io.h>
#endif

namespace {

// A new file of its own beside the target, open for writing: its name in
// ATemporary (a template that mkstemp fills in).
FILE* OpenBeside(std::string& ATemporary) {
  const int Fd = ::mkstemp(ATemporary.data());
  if (Fd < 0) return nullptr;
#ifdef _WIN32
  // Bytes as they are: no line ends made of the picture's 0x0A bytes.
  if (::_setmode(Fd, _O_BINARY) < 0) {
    ::close(Fd);
    std::remove(ATemporary.c_str());
    return nullptr;
  }
#else
  // mkstemp makes the file for its owner alone: the picture gets the
  // permissions any new file of the tool gets.
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  if (::fchmod(Fd, 0666 & ~Mask) != 0) {
    ::close(Fd);
    std::remove(ATemporary.c_str());
    return nullptr;
  }
#endif
  FILE* const File = ::fdopen(Fd, "wb");
  if (File == nullptr) {
    ::close(Fd);
    std::remove(ATemporary.c_str());
  }
  return File;
}

// AData into AFile; false when any write, the flush or the close fails.
// The file is closed either way.
bool WriteAll(const std::vector<std::uint8_t>& AData, FILE* AFile) {
  bool Ok = std::fwrite(AData.data(), 1, AData.size(), AFile) == AData.size();
  Ok = std::fflush(AFile) == 0 && std::ferror(AFile) == 0 && Ok;
  return std::fclose(AFile) == 0 && Ok;
}

}  // namespace

bool PictureSizeTaken(std::uint64_t AWidth, std::uint64_t AHeight, std::string& AError) {
  if (AWidth > 0 && AHeight > 0 && AWidth <= static_cast<std::uint64_t>(MaxPictureSide) &&
      AHeight <= static_cast<std::uint64_t>(MaxPictureSide) &&
      AWidth * AHeight <= static_cast<std::uint64_t>(MaxPicturePixels))
    return true;
  AError = "a picture of " + std::to_string(AWidth) + " by " + std::to_string(AHeight) +
           " pixels is not taken";
  return false;
}

void CopyBgra(const std::uint8_t* ABgra, int AWidth, int AHeight, TBitmap& APicture) {
  APicture.SetSize(AWidth, AHeight);
  for (int Y = 0; Y < AHeight; ++Y) {
    std::uint8_t* To = APicture.ScanLine(Y);
    for (int X = 0; X < AWidth; ++X, ABgra += 4, To += 3) std::memcpy(To, ABgra, 3);
  }
}

bool SavePng(const TBitmap& ABitmap, const std::string& APath) {
  if (ABitmap.Width() <= 0 || ABitmap.Height() <= 0) return false;
  std::vector<std::uint8_t> Data;
  try {
    if (!EncodePng(ABitmap, Data)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Written beside the target under a name of its own and put in the
  // target's place only once whole: a disk that fills up midway leaves the
  // picture that was there before as it was (a truncated one was reported
  // written, and replaced committed pictures).
  const std::filesystem::path Target(APath);
  const std::filesystem::path Folder = Target.has_parent_path() ? Target.parent_path() : ".";
  // (Appended, not added up: g++ 12 at -O3 warns falsely of overlapping
  // copies in "." + name, and warnings are errors.)
  std::string Name = ".";
  Name.append(Target.filename().string()).append(".XXXXXX");
  std::string Temporary = (Folder / Name).string();
  FILE* const File = OpenBeside(Temporary);
  if (File == nullptr) return false;
  // The filesystem's rename replaces a file already there on Windows too,
  // where the C library's refuses.
  std::error_code Error;
  const bool Written = WriteAll(Data, File);
  if (Written) std::filesystem::rename(Temporary, Target, Error);
  if (!Written || Error) {
    std::remove(Temporary.c_str());
    return false;
  }
  return true;
}

namespace {

// The build's decoder, after the checks every build makes alike.
class TCheckedDecoder : public TPngDecoder {
 public:
  bool Decode(const std::uint8_t* AData, std::size_t ASize, TBitmap& APicture,
              std::string& AError) const override {
    APicture.SetSize(0, 0);
    std::vector<TPngChunk> Chunks;
    return ReadPngChunks(AData, ASize, Chunks, AError) &&
           PngFileDecoder().Decode(AData, ASize, APicture, AError);
  }
};

}  // namespace

bool LoadPng(const std::string& APath, TBitmap& ABitmap) {
  const TCheckedDecoder Decoder;
  TPngImage Image(Decoder);
  if (!Image.LoadFromFile(APath)) return false;
  ABitmap.Assign(Image.Picture());
  return true;
}
