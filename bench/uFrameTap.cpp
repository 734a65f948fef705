// uFrameTap -- counts the frames a program shows through SDL's window
// surface, for the real-program benchmark (bench/real_program.sh), which
// loads it into the game with LD_PRELOAD. Each SDL_UpdateWindowSurfaceRects
// adds one to an 8-byte counter in the file KV_FRAME_TAP names, which the
// script reads while the game runs; the call itself goes on to SDL.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

using TUpdate = int (*)(SDL_Window*, const SDL_Rect*, int);

std::atomic<std::uint64_t>* Counter() {
  static std::atomic<std::uint64_t>* Mapped = []() -> std::atomic<std::uint64_t>* {
    const char* Path = std::getenv("KV_FRAME_TAP");
    if (Path == nullptr) return nullptr;
    const int File = ::open(Path, O_RDWR | O_CREAT, 0600);
    if (File < 0) return nullptr;
    if (::ftruncate(File, sizeof(std::uint64_t)) != 0) {
      ::close(File);
      return nullptr;
    }
    void* Memory =
        ::mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, File, 0);
    ::close(File);
    return Memory == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(Memory);
  }();
  return Mapped;
}

}  // namespace

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* AWindow, const SDL_Rect* ARects,
                                            int ACount) {
  static const auto Next =
      reinterpret_cast<TUpdate>(::dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
  if (std::atomic<std::uint64_t>* Frames = Counter()) Frames->fetch_add(1);
  return Next != nullptr ? Next(AWindow, ARects, ACount) : -1;
}
