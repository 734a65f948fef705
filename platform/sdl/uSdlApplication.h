// uSdlApplication -- the application object over SDL2: one event loop for
// the main window, the splash screen's modal loop, PNG decoding and the
// program's path.
#pragma once

#include "platform/sdl/uSdlHost.h"
#include "platform/sdl/uSdlPng.h"
#include "platform/uApplication.h"

class TSdlApplication : public TApplication {
 public:
  explicit TSdlApplication(const TResourceModule& AResources) : FResources(AResources) {}
  ~TSdlApplication() override;
  TSdlApplication(const TSdlApplication&) = delete;
  TSdlApplication& operator=(const TSdlApplication&) = delete;

  bool Initialize() override;
  std::string ErrorText() const override { return FError; }
  void Run() override;

  THost& Host() override { return FHost; }
  std::unique_ptr<TMainWindow> CreateMainWindow() override;
  std::unique_ptr<TSplashWindow> CreateSplashWindow() override;
  const TPngDecoder& PngDecoder() const override { return FPng; }
  const TResourceModule& HInstance() const override { return FResources; }
  std::string ExeName() const override;

 private:
  void Dispatch(const union SDL_Event& AEvent);

  const TResourceModule& FResources;
  TSdlHost FHost;
  TSdlPngDecoder FPng;
  std::string FError;
  bool FVideo = false;
};
