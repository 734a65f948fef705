// uScratchFolder -- a new folder of a test's own under the temporary folder,
// removed with the object. Its name is drawn at random until it is one no
// other has: a process id does not tell runs apart under Node, where every
// program has the same one, and another build may run the same test at once.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace KvTest {

class TScratchFolder {
 public:
  explicit TScratchFolder(const std::string& APrefix) {
    std::random_device Random;
    do {
      FPath = std::filesystem::temp_directory_path() / (APrefix + "-" + std::to_string(Random()));
    } while (!std::filesystem::create_directories(FPath));
  }
  ~TScratchFolder() {
    std::error_code Ignored;
    std::filesystem::remove_all(FPath, Ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  std::string File(const std::string& AName) const { return (FPath / AName).string(); }

 private:
  std::filesystem::path FPath;
};

}  // namespace KvTest
