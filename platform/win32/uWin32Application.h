// uWin32Application -- the application object on Windows itself: the
// program's message loop, which runs the idle event whenever the queue is
// empty, the main and splash windows, COM for the imaging component, PNG
// decoding by it, and the program file's own resources.
#pragma once

#include "platform/uApplication.h"
#include "platform/win32/uWin32Host.h"
#include "platform/win32/uWin32Png.h"
#include "platform/win32/uWin32Resources.h"

class TWin32Application : public TApplication {
 public:
  TWin32Application();
  ~TWin32Application() override;
  TWin32Application(const TWin32Application&) = delete;
  TWin32Application& operator=(const TWin32Application&) = delete;

  // COM on this thread, and a screen to put windows on.
  bool Initialize() override;
  std::string ErrorText() const override { return FError; }
  // PeekMessage until the queue is empty, then the idle event; WaitMessage
  // when it says it is done. WM_QUIT ends it as Terminate does.
  void Run() override;

  THost& Host() override { return FHost; }
  std::unique_ptr<TMainWindow> CreateMainWindow() override;
  std::unique_ptr<TSplashWindow> CreateSplashWindow() override;
  const TPngDecoder& PngDecoder() const override { return FPng; }
  // Read from the program file with FindResource when the object is made.
  const TResourceModule& HInstance() const override { return FResources.Module(); }
  std::string ExeName() const override;

 private:
  TWin32Host FHost;
  TWicPngDecoder FPng;
  TWin32ResourceModule FResources;
  std::string FError;
  bool FCom = false;
};
