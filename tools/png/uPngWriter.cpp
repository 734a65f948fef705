// uPngWriter -- libpng's simplified interface over the bitmap's own rows:
// its bytes are blue, green, red, which libpng writes and reads as they are.
// Only where there is libpng: the POSIX build.
#include "tools/png/uPngWriter.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// The picture into AFile; false when libpng or any write, the flush or the
// close fails. The file is closed either way.
bool WritePicture(const TBitmap& ABitmap, FILE* AFile) {
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  Image.width = static_cast<png_uint_32>(ABitmap.Width());
  Image.height = static_cast<png_uint_32>(ABitmap.Height());
  Image.format = PNG_FORMAT_BGR;
  bool Ok = png_image_write_to_stdio(&Image, AFile, 0, ABitmap.Bits(),
                                     static_cast<png_int_32>(ABitmap.Stride()), nullptr) != 0;
  png_image_free(&Image);
  Ok = std::fflush(AFile) == 0 && std::ferror(AFile) == 0 && Ok;
  return std::fclose(AFile) == 0 && Ok;
}

}  // namespace

bool SavePng(const TBitmap& ABitmap, const std::string& APath) {
  if (ABitmap.Width() <= 0 || ABitmap.Height() <= 0) return false;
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
  const int Fd = ::mkstemp(Temporary.data());
  if (Fd < 0) return false;
  // mkstemp makes the file for its owner alone: the picture gets the
  // permissions any new file of the tool gets.
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  FILE* const File = ::fchmod(Fd, 0666 & ~Mask) == 0 ? ::fdopen(Fd, "wb") : nullptr;
  if (File == nullptr) ::close(Fd);
  if (File == nullptr || !WritePicture(ABitmap, File) ||
      std::rename(Temporary.c_str(), APath.c_str()) != 0) {
    std::remove(Temporary.c_str());
    return false;
  }
  return true;
}

bool LoadPng(const std::string& APath, TBitmap& ABitmap) {
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&Image, APath.c_str()) == 0) return false;
  // With its alpha, which is then dropped: the colours stay as they are
  // stored, never blended onto a background.
  Image.format = PNG_FORMAT_BGRA;
  std::vector<png_byte> Pixels(PNG_IMAGE_SIZE(Image));
  if (png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr) == 0) {
    png_image_free(&Image);
    return false;
  }
  const int W = static_cast<int>(Image.width), H = static_cast<int>(Image.height);
  ABitmap.SetSize(W, H);
  for (int Y = 0; Y < H; ++Y) {
    const png_byte* From = Pixels.data() + static_cast<std::size_t>(Y) * 4 * W;
    std::uint8_t* To = ABitmap.ScanLine(Y);
    for (int X = 0; X < W; ++X, From += 4, To += 3) std::memcpy(To, From, 3);
  }
  return true;
}
