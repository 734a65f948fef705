// uPngImage -- the bytes of a PNG from a resource or a file, handed to the
// backend's decoder.
#include "platform/uPngImage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/uResources.h"

bool TPngImage::LoadFromStream(TResourceStream& AStream) {
  const std::size_t Start = AStream.Position();
  return Load(AStream.Memory() + Start, AStream.Size() - Start);
}

bool TPngImage::LoadFromFile(const std::string& APath) {
  std::FILE* File = std::fopen(APath.c_str(), "rb");
  if (File == nullptr) {
    FPicture.SetSize(0, 0);
    FError = std::strerror(errno);
    return false;
  }
  std::vector<std::uint8_t> Data;
  std::uint8_t Chunk[65536];
  std::size_t Got = 0;
  while ((Got = std::fread(Chunk, 1, sizeof Chunk, File)) > 0) {
    Data.insert(Data.end(), Chunk, Chunk + Got);
  }
  const bool ReadFailed = std::ferror(File) != 0;
  std::fclose(File);
  if (ReadFailed) {
    FPicture.SetSize(0, 0);
    FError = "the file could not be read";
    return false;
  }
  return Load(Data.data(), Data.size());
}

bool TPngImage::Load(const std::uint8_t* AData, std::size_t ASize) {
  FError.clear();
  if (FDecoder.Decode(AData, ASize, FPicture, FError)) return true;
  FPicture.SetSize(0, 0);
  if (FError.empty()) FError = "not a picture";
  return false;
}
