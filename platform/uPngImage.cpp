// uPngImage -- the bytes of a PNG from a resource or a file, handed to the
// backend's decoder.
#include "platform/uPngImage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "platform/uResources.h"

// Both loaders hand bytes in memory to Load, which runs the decoder and settles FPicture and
// FError together. A stream gives what lies between its position and its end, and the position
// stays where it was. Every failure leaves FPicture empty and a reason in FError.
bool TPngImage::LoadFromStream(TResourceStream& AStream) {
  const std::size_t Start = AStream.Position();
  return Load(AStream.Memory() + Start, AStream.Size() - Start);
}

bool TPngImage::LoadFromFile(const std::string& APath) {
  constexpr const char* TooLargeText = "the file is larger than any picture the game takes";
  std::error_code SizeError;
  const std::uintmax_t Size = std::filesystem::file_size(APath, SizeError);
  // Only a shortcut: when the size cannot be told, reading goes on and the loop below keeps the
  // limit.
  if (!SizeError && Size > MaxPngFileBytes) {
    FPicture.SetSize(0, 0);
    FError = TooLargeText;
    return false;
  }
  std::FILE* File = std::fopen(APath.c_str(), "rb");
  if (File == nullptr) {
    FPicture.SetSize(0, 0);
    FError = std::strerror(errno);
    return false;
  }
  std::vector<std::uint8_t> Data;
  std::uint8_t Chunk[65536];
  std::size_t Got = 0;
  bool TooLarge = false, NoMemory = false;
  try {
    while (!TooLarge && (Got = std::fread(Chunk, 1, sizeof Chunk, File)) > 0) {
      Data.insert(Data.end(), Chunk, Chunk + Got);
      // Tested after the append, so Data overshoots the limit by one chunk at most; a file of
      // exactly the limit passes.
      TooLarge = Data.size() > MaxPngFileBytes;
    }
  } catch (const std::bad_alloc&) {
    // Caught here so that File is still closed below.
    NoMemory = true;
  }
  // fread gives 0 at the end and on an error alike; ferror tells them apart, and must be asked
  // before fclose.
  const bool ReadFailed = std::ferror(File) != 0;
  std::fclose(File);
  if (ReadFailed || TooLarge || NoMemory) {
    FPicture.SetSize(0, 0);
    // A file that grows while it is read is cut short too.
    FError = TooLarge   ? TooLargeText
             : NoMemory ? "not enough memory to read the file"
                        : "the file could not be read";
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
