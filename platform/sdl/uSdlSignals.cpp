// uSdlSignals -- SDL's handler only notes a quit for its next pump of
// events; ours passes the signal on to it while a loop pumps, and otherwise
// lets the signal take its default course.
#include "platform/sdl/uSdlSignals.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int QuitSignals[] = {SIGTERM, SIGINT};

std::atomic<int> Listening{0};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

// SDL's handler, found by letting SDL install it once; null if it did not.
using THandler = void (*)(int);
std::atomic<THandler> SdlHandler{nullptr};

void OnQuitSignal(int ASignal);

void Install(int ASignal, THandler AHandler) {
  struct sigaction Action {};
  Action.sa_handler = AHandler;
  sigemptyset(&Action.sa_mask);
  sigaction(ASignal, &Action, nullptr);
}

void OnQuitSignal(int ASignal) {
  const THandler Sdl = SdlHandler.load();
  if (Listening.load() > 0 && Sdl != nullptr) {
    Sdl(ASignal);
    // SDL's handler puts itself back in place: ours goes back over it.
    Install(ASignal, &OnQuitSignal);
    return;
  }
  // Blocked while this runs, it comes again as soon as this returns.
  Install(ASignal, SIG_DFL);
  raise(ASignal);
}

[[noreturn]] int OnDisplayLost(void* /*ADisplay*/) {
  const char* const Name = std::getenv("DISPLAY");
  std::fprintf(stderr, "korvandel: lost the connection to the display %s; the game has ended\n",
               Name != nullptr ? Name : "");
  // Nothing more runs: every later call to the window system would fail.
  _exit(1);
}

}  // namespace

void InstallQuitSignals() {
  // A signal the player's shell ignores (SIGINT for a job in the
  // background) stays ignored, as SDL leaves it too.
  bool Default[std::size(QuitSignals)] = {};
  for (std::size_t I = 0; I < std::size(QuitSignals); ++I) {
    struct sigaction Before {};
    sigaction(QuitSignals[I], nullptr, &Before);
    Default[I] = Before.sa_handler == SIG_DFL;
  }
  // SDL puts its handler in place of a default one when its events start.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    for (std::size_t I = 0; I < std::size(QuitSignals); ++I) {
      struct sigaction Sdl {};
      sigaction(QuitSignals[I], nullptr, &Sdl);
      if (Default[I] && Sdl.sa_handler != SIG_DFL && Sdl.sa_handler != SIG_IGN)
        SdlHandler = Sdl.sa_handler;
    }
  }
  for (std::size_t I = 0; I < std::size(QuitSignals); ++I)
    if (Default[I]) Install(QuitSignals[I], &OnQuitSignal);
}

TQuitSignalsHeard::TQuitSignalsHeard() { ++Listening; }
TQuitSignalsHeard::~TQuitSignalsHeard() { --Listening; }

void EndOnLostDisplay() {
  // The library SDL opens for X, opened first (the same one, shared): its
  // handler is in place before SDL's first connection.
  void* const X11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (X11 == nullptr) return;  // SDL will say why it has no display
  // A request written to a server that died after the library last looked
  // would end the program by SIGPIPE, in silence: ignored, the write fails
  // and the handler below says so.
  struct sigaction Ignore {};
  Ignore.sa_handler = SIG_IGN;
  sigemptyset(&Ignore.sa_mask);
  sigaction(SIGPIPE, &Ignore, nullptr);
  using TIOHandler = int (*)(void*);
  using TSetHandler = TIOHandler (*)(TIOHandler);
  if (auto* const Set = reinterpret_cast<TSetHandler>(dlsym(X11, "XSetIOErrorHandler"))) {
    Set(&OnDisplayLost);
  }
}
