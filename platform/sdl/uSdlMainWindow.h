// uSdlMainWindow -- the main window over SDL2: an ordinary resizable window
// whose client area is its window surface; a frame is written straight into
// that surface and reaches the screen in one update of it, never waiting for
// the display's vertical sync.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/uMainWindow.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

class TSdlMainWindow : public TMainWindow {
 public:
  // Null Window() when SDL could not make it (SDL_GetError says why).
  TSdlMainWindow();
  ~TSdlMainWindow() override;
  TSdlMainWindow(const TSdlMainWindow&) = delete;
  TSdlMainWindow& operator=(const TSdlMainWindow&) = delete;

  void Show() override;
  void SetCaption(std::string_view ACaption) override;
  std::string Caption() const override { return FCaption; }
  void SetIcon(const TIcon& AIcon) override;
  void SetColor(TColor AColor) override { FColor = AColor; }
  void SetPosition(TPosition APosition) override { FPosition = APosition; }
  void SetClientSize(int AWidth, int AHeight) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  // SDL's desktop full screen; SDL keeps the window's place and size for
  // the way back.
  void SetFullScreen(bool AFullScreen) override;
  bool IsFullScreen() const override;
  // The window surface itself where it has four bytes a pixel as blue,
  // green, red and unused (as it has on X11); any other is converted into.
  bool LockPixels(int AWidth, int AHeight, TWindowPixels& APixels) override;
  bool BitBltRows(int AWidth, int AHeight, int ATop, int ABottom) override;

  SDL_Window* Window() const { return FWindow; }
  std::uint32_t WindowId() const { return FWindowId; }
  // One event of this window, from the application's loop.
  void HandleEvent(const SDL_Event& AEvent);

 private:
  void Erase();
  void Unlock();

  SDL_Window* FWindow = nullptr;
  std::uint32_t FWindowId = 0;
  std::string FCaption;
  TColor FColor = 0x00000000;
  TPosition FPosition = poDesigned;
  SDL_Surface* FLocked = nullptr;  // lent until the transfer
  TLendings FLendings;
  std::vector<std::uint8_t> FConverted;  // for a surface of another layout
  int FConvertedWidth = 0, FConvertedHeight = 0;
};
