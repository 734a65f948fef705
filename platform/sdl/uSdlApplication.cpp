// uSdlApplication -- the loop handles every waiting event before it fires
// the idle event, and sleeps in the window system only when the idle
// handler has said it is done.
#include "platform/sdl/uSdlApplication.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/sdl/uSdlMainWindow.h"
#include "platform/sdl/uSdlSignals.h"
#include "platform/sdl/uSdlSplashWindow.h"

TSdlApplication::~TSdlApplication() {
  FHost.SetMainWindow(0);
  FreeForms();
  FHost.ClosePads();
  if (TTF_WasInit() != 0) TTF_Quit();
  // Shutting down audio that a sound server holds would wait on it for
  // ever: then the end of the process takes SDL down instead.
  if (FVideo && !SdlAudioStranded()) SDL_Quit();
}

bool TSdlApplication::Initialize() {
  // The program has its own entry point; SDL is told it needs no other.
  SDL_SetMainReady();
  // Unless the player names a video driver, only a real desktop will do:
  // SDL would otherwise fall back to drawing into memory, unseen.
  const bool DriverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  // A Wayland display named relative to XDG_RUNTIME_DIR cannot be reached
  // without it (and the Wayland library would say so in a line of its own).
  const char* const WaylandName = std::getenv("WAYLAND_DISPLAY");
  const bool Wayland = WaylandName != nullptr &&
                       (WaylandName[0] == '/' || std::getenv("XDG_RUNTIME_DIR") != nullptr);
  const bool X11 = std::getenv("DISPLAY") != nullptr;
  const std::string Needs = "the game needs a graphical desktop (an X11 or Wayland display)";
  if (!DriverChosen && !Wayland && !X11) {
    const char* const Why = WaylandName != nullptr
                                ? "DISPLAY is not set, and WAYLAND_DISPLAY cannot be reached "
                                  "without XDG_RUNTIME_DIR"
                                : "neither DISPLAY nor WAYLAND_DISPLAY is set";
    FError = std::string("cannot open a window: no display (") + Why + "); " + Needs;
    return false;
  }
  if (!DriverChosen && !Wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  InstallQuitSignals();
  if (X11) EndOnLostDisplay();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    FError = std::string("cannot open a window (") + SDL_GetError() + "); " + Needs;
    return false;
  }
  FVideo = true;
  const std::string Driver = SDL_GetCurrentVideoDriver();
  if (!DriverChosen && (Driver == "offscreen" || Driver == "dummy")) {
    FError = "cannot open a window: no display; " + Needs;
    return false;
  }
  // On X11 a window's surface goes to the server as a shared image, not
  // through an OpenGL texture: the software GL of a machine without a
  // graphics driver crashed on a window of 32767 by 32767, and the frame
  // is drawn in software anyway. The player's own setting still wins.
  if (Driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetNumVideoDisplays() < 1) {
    FError = "cannot open a window: the window system reports no screen; " + Needs;
    return false;
  }
  return true;
}

std::unique_ptr<TMainWindow> TSdlApplication::CreateMainWindow() {
  auto Window = std::make_unique<TSdlMainWindow>();
  if (Window->Window() == nullptr) {
    FError = std::string("cannot open the game window (") + SDL_GetError() + ")";
    return nullptr;
  }
  // The first window made is the main one, the host's.
  if (MainWindow() == nullptr) FHost.SetMainWindow(Window->WindowId());
  return Window;
}

std::unique_ptr<TSplashWindow> TSdlApplication::CreateSplashWindow() {
  return std::make_unique<TSdlSplashWindow>(*this, MainFormOnTaskBar);
}

std::string TSdlApplication::ExeName() const {
  std::error_code Error;
  const std::filesystem::path Self = std::filesystem::read_symlink("/proc/self/exe", Error);
  if (!Error) return Self.string();
  // Where the link is missing the folder is still known.
  std::string Path;
  if (char* Base = SDL_GetBasePath()) {
    Path = std::string(Base) + "korvandel";
    SDL_free(Base);
  }
  return Path;
}

void TSdlApplication::Dispatch(const SDL_Event& AEvent) {
  auto* Main = static_cast<TSdlMainWindow*>(MainWindow());
  if (Main == nullptr) return;
  if (AEvent.type == SDL_QUIT) {
    // The last window going or an interrupt: the main window closes.
    if (Main->OnClose) Main->OnClose();
    return;
  }
  if (AEvent.type == SDL_WINDOWEVENT && AEvent.window.windowID == Main->WindowId()) {
    Main->HandleEvent(AEvent);
  }
}

void TSdlApplication::Run() {
  const TQuitSignalsHeard Heard;
  if (TMainWindow* Main = MainWindow(); Main != nullptr && !Terminated()) Main->Show();
  SDL_Event Event;
  while (!Terminated() && MainWindow() != nullptr) {
    if (SDL_PollEvent(&Event) != 0) {
      Dispatch(Event);
      continue;
    }
    bool Done = true;
    if (OnIdle) OnIdle(Done);
    if (Done && !Terminated() && SDL_WaitEvent(&Event) != 0) Dispatch(Event);
  }
  FHost.SetMainWindow(0);
  FreeForms();
}
