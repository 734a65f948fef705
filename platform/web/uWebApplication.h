// uWebApplication -- the application object on a page. The page owns the
// event loop: Run shows the main window and hands the frames to the
// browser's animation loop, and returns; the forms live on until Terminate
// ends the loop, which then frees them and leaves the page its closing line,
// from which the player can start a new one: the page then makes a new
// application, which skips the splash screen, and runs the program again.
#pragma once

#include <string>

#include "platform/uApplication.h"
#include "platform/web/uWebHost.h"
#include "platform/web/uWebPng.h"

class TWebMainWindow;

class TWebApplication : public TApplication {
 public:
  // With ASkipSplash, the splash screen closes as soon as it is shown.
  explicit TWebApplication(const TResourceModule& AResources, bool ASkipSplash = false)
      : FResources(AResources), FSkipSplash(ASkipSplash) {}
  ~TWebApplication() override;
  TWebApplication(const TWebApplication&) = delete;
  TWebApplication& operator=(const TWebApplication&) = delete;

  // A page can always show the game.
  bool Initialize() override { return true; }
  std::string ErrorText() const override { return FError; }
  void Run() override;

  THost& Host() override { return FHost; }
  // The page has one canvas: one main window.
  std::unique_ptr<TMainWindow> CreateMainWindow() override;
  std::unique_ptr<TSplashWindow> CreateSplashWindow() override;
  const TPngDecoder& PngDecoder() const override { return FPng; }
  const TResourceModule& HInstance() const override { return FResources; }
  TWebHost& WebHost() { return FHost; }
  // The program in the module's own file system, where nothing lies beside it.
  std::string ExeName() const override { return "/korvandel"; }

 private:
  static void Turn(void* AApplication);
  void End();

  const TResourceModule& FResources;
  const bool FSkipSplash;
  TWebHost FHost;
  TWebPngDecoder FPng;
  std::string FError;
  bool FWindowMade = false;
  bool FEnded = false;
};
