// uSdlMainWindow -- sizes are physical pixels: where the window system
// counts in larger units (a scaled desktop), sizes are converted by the
// window's own ratio of pixels to units.
#include "platform/sdl/uSdlMainWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/uSdlPng.h"
#include "platform/uWindowFit.h"

TSdlMainWindow::TSdlMainWindow() {
  FWindow = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (FWindow == nullptr) return;
  FWindowId = SDL_GetWindowID(FWindow);
}

TSdlMainWindow::~TSdlMainWindow() {
  if (FWindow == nullptr) return;
  SDL_DestroyWindow(FWindow);
}

namespace {

// Room a window manager's frame may take, beyond which a window surely fits.
constexpr int FrameAllowance = 96;
// How long a window manager may take to tell the frame of a new window.
constexpr Uint32 FrameWaitMs = 500;

bool UsableArea(SDL_Window* AWindow, TRect& AArea) {
  SDL_Rect Usable{};
  const int Display = SDL_GetWindowDisplayIndex(AWindow);
  if (SDL_GetDisplayUsableBounds(Display < 0 ? 0 : Display, &Usable) != 0 || Usable.w <= 0 ||
      Usable.h <= 0)
    return false;
  AArea = {Usable.x, Usable.y, Usable.x + Usable.w, Usable.y + Usable.h};
  return true;
}

TRect Borders(SDL_Window* AWindow) {
  TRect B;
  if (SDL_GetWindowBordersSize(AWindow, &B.Top, &B.Left, &B.Bottom, &B.Right) != 0) return {};
  return B;
}

// Fits the window into the usable area of its screen, centred, with the
// frame as the window manager has told it so far. Sizes in the window
// system's units.
void PlaceOnScreen(SDL_Window* AWindow, int AClientWidth, int AClientHeight) {
  TRect Usable;
  if (!UsableArea(AWindow, Usable)) {
    SDL_SetWindowPosition(AWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  const TWindowFit Fit = FitWindow(AClientWidth, AClientHeight, Borders(AWindow), Usable);
  int Width = 0, Height = 0;
  SDL_GetWindowSize(AWindow, &Width, &Height);
  if (Width != Fit.Client.Width() || Height != Fit.Client.Height())
    SDL_SetWindowSize(AWindow, Fit.Client.Width(), Fit.Client.Height());
  // SDL places the client area; the frame goes around it.
  SDL_SetWindowPosition(AWindow, Fit.Client.Left, Fit.Client.Top);
}

// The frame is known only once the window manager has taken the window
// on, a little after it is shown. Waited for only where it matters: on a
// screen too small for the window and any frame. (What comes meanwhile
// stays queued for the event loop.)
void AwaitFrame(SDL_Window* AWindow, int AClientWidth, int AClientHeight) {
  TRect Usable;
  if (!UsableArea(AWindow, Usable) || (AClientWidth + FrameAllowance <= Usable.Width() &&
                                       AClientHeight + FrameAllowance <= Usable.Height()))
    return;
  const Uint32 Start = SDL_GetTicks();
  while (Borders(AWindow) == TRect{} && SDL_GetTicks() - Start < FrameWaitMs) {
    SDL_PumpEvents();
    SDL_Delay(5);
  }
}

}  // namespace

void TSdlMainWindow::Show() {
  if (FWindow == nullptr) return;
  int Width = 0, Height = 0;
  SDL_GetWindowSize(FWindow, &Width, &Height);
  if (FPosition == poScreenCenter) PlaceOnScreen(FWindow, Width, Height);
  SDL_ShowWindow(FWindow);
  if (FPosition == poScreenCenter) {
    // Again with the frame, which only a shown window has; a window that
    // fits keeps the size asked for.
    AwaitFrame(FWindow, Width, Height);
    PlaceOnScreen(FWindow, Width, Height);
  }
  SDL_RaiseWindow(FWindow);
}

void TSdlMainWindow::SetCaption(std::string_view ACaption) {
  FCaption = ACaption;
  if (FWindow != nullptr) SDL_SetWindowTitle(FWindow, FCaption.c_str());
}

void TSdlMainWindow::SetIcon(const TIcon& AIcon) {
  // The window system takes one picture; the largest scales down best.
  const TBitmap* Largest = nullptr;
  for (const auto& Image : AIcon.Images) {
    if (Image && (Largest == nullptr || Image->Width() > Largest->Width())) Largest = Image.get();
  }
  if (FWindow == nullptr || Largest == nullptr || Largest->Width() == 0) return;
  if (SDL_Surface* Surface = SurfaceOver(*Largest)) {
    SDL_SetWindowIcon(FWindow, Surface);
    SDL_FreeSurface(Surface);
  }
}

void TSdlMainWindow::SetClientSize(int AWidth, int AHeight) {
  if (FWindow == nullptr) return;
  int Units = 0, UnitsHigh = 0, Pixels = 0, PixelsHigh = 0;
  SDL_GetWindowSize(FWindow, &Units, &UnitsHigh);
  SDL_GetWindowSizeInPixels(FWindow, &Pixels, &PixelsHigh);
  if (Units > 0 && Pixels > 0 && Pixels != Units) {
    AWidth = std::max(1, AWidth * Units / Pixels);
    AHeight = std::max(1, AHeight * UnitsHigh / std::max(PixelsHigh, 1));
  }
  SDL_SetWindowSize(FWindow, AWidth, AHeight);
}

int TSdlMainWindow::ClientWidth() const {
  if (FWindow == nullptr || (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_MINIMIZED) != 0) return 0;
  int W = 0, H = 0;
  SDL_GetWindowSizeInPixels(FWindow, &W, &H);
  return W;
}

int TSdlMainWindow::ClientHeight() const {
  if (FWindow == nullptr || (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_MINIMIZED) != 0) return 0;
  int W = 0, H = 0;
  SDL_GetWindowSizeInPixels(FWindow, &W, &H);
  return H;
}

void TSdlMainWindow::SetFullScreen(bool AFullScreen) {
  if (FWindow == nullptr) return;
  SDL_SetWindowFullscreen(FWindow, AFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool TSdlMainWindow::IsFullScreen() const {
  return FWindow != nullptr && (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool TSdlMainWindow::LockPixels(int AWidth, int AHeight, TWindowPixels& APixels) {
  Unlock();
  if (FWindow == nullptr) return false;
  SDL_Surface* Target = SDL_GetWindowSurface(FWindow);
  if (Target == nullptr) return false;
  const int W = std::min(AWidth, Target->w), H = std::min(AHeight, Target->h);
  if (W <= 0 || H <= 0) return false;
  if (Target->format->format == SDL_PIXELFORMAT_RGB888) {
    // The usual surface: four bytes a pixel, blue, green, red, unused. The
    // picture goes straight into it.
    if (SDL_MUSTLOCK(Target) && SDL_LockSurface(Target) != 0) return false;
    FLocked = Target;
    // SDL makes the surface anew after a resize, without the mark of ours
    // the old one had.
    if (Target->userdata != this) {
      Target->userdata = this;
      FLendings.Spoil();
    }
    APixels = {static_cast<std::uint8_t*>(Target->pixels), Target->pitch, W, H, plBgr0};
    FLendings.Lend(APixels);
    return true;
  }
  // Any other surface gets the picture converted from a buffer of ours.
  const std::size_t Bytes = 4 * static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  if (FConverted.size() != Bytes) FConverted.resize(Bytes);
  APixels = {FConverted.data(), 4 * static_cast<std::ptrdiff_t>(W), W, H, plBgr0};
  FLendings.Lend(APixels);
  FConvertedWidth = W;
  FConvertedHeight = H;
  return true;
}

void TSdlMainWindow::Unlock() {
  if (FLocked != nullptr && SDL_MUSTLOCK(FLocked)) SDL_UnlockSurface(FLocked);
  FLocked = nullptr;
}

bool TSdlMainWindow::BitBltRows(int AWidth, int AHeight, int ATop, int ABottom) {
  const bool Direct = FLocked != nullptr;
  Unlock();
  const bool Converted = FConvertedWidth > 0;
  const int ConvertedWidth = FConvertedWidth, ConvertedHeight = FConvertedHeight;
  FConvertedWidth = FConvertedHeight = 0;
  if (FWindow == nullptr || AWidth <= 0 || AHeight <= 0 || (!Direct && !Converted)) return false;
  SDL_Surface* Target = SDL_GetWindowSurface(FWindow);
  if (Target == nullptr) return false;
  int W = std::min(AWidth, Target->w), H = std::min(AHeight, Target->h);
  int Result = 0;
  if (!Direct) {
    W = std::min(W, ConvertedWidth);
    H = std::min(H, ConvertedHeight);
    if (SDL_MUSTLOCK(Target) && SDL_LockSurface(Target) != 0) return false;
    Result = SDL_ConvertPixels(W, H, SDL_PIXELFORMAT_RGB888, FConverted.data(), 4 * ConvertedWidth,
                               Target->format->format, Target->pixels, Target->pitch);
    if (SDL_MUSTLOCK(Target)) SDL_UnlockSurface(Target);
  }
  // The one transfer to the screen; made also when the conversion failed,
  // and when no row changed (of no rectangle then).
  const int Top = std::clamp(ATop, 0, H), Bottom = std::clamp(ABottom, Top, H);
  const SDL_Rect Area{0, Top, W, Bottom - Top};
  const bool Updated = SDL_UpdateWindowSurfaceRects(FWindow, &Area, Bottom > Top ? 1 : 0) == 0;
  return Result == 0 && Updated;
}

void TSdlMainWindow::Erase() {
  TMessage Message{WM_ERASEBKGND, 0};
  if (OnEraseBkgnd) OnEraseBkgnd(Message);
  if (Message.Result != 0) return;
  SDL_Surface* Target = SDL_GetWindowSurface(FWindow);
  if (Target == nullptr) return;
  SDL_FillRect(
      Target, nullptr,
      SDL_MapRGB(Target->format, FColor & 0xFF, (FColor >> 8) & 0xFF, (FColor >> 16) & 0xFF));
  FLendings.Spoil();
  SDL_UpdateWindowSurface(FWindow);
}

void TSdlMainWindow::HandleEvent(const SDL_Event& AEvent) {
  if (AEvent.type != SDL_WINDOWEVENT) return;
  switch (AEvent.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
      Erase();
      if (OnPaint) OnPaint();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      if (OnResize) OnResize();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (OnClose) OnClose();
      break;
    default:
      break;
  }
}
