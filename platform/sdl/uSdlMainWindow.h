// uSdlMainWindow -- the main window over SDL2: an ordinary resizable window
// whose client area is its window surface; a frame reaches the screen in one
// copy into that surface and one update of it, never waiting for the
// display's vertical sync.
#pragma once

#include <cstdint>
#include <string>

#include "platform/uMainWindow.h"

struct SDL_Window;
union SDL_Event;
class TSdlHost;

class TSdlMainWindow : public TMainWindow {
 public:
  // Null Window() when SDL could not make it (SDL_GetError says why).
  explicit TSdlMainWindow(TSdlHost& AHost);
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
  bool Focused() const override;
  void Close() override;
  bool BitBlt(const TBitmap& ASource, int AWidth, int AHeight) override;

  SDL_Window* Window() const { return FWindow; }
  std::uint32_t WindowId() const { return FWindowId; }
  // One event of this window, from the application's loop.
  void HandleEvent(const SDL_Event& AEvent);

 private:
  void Erase();

  TSdlHost& FHost;
  SDL_Window* FWindow = nullptr;
  std::uint32_t FWindowId = 0;
  std::string FCaption;
  TColor FColor = 0x00000000;
  TPosition FPosition = poDesigned;
};
