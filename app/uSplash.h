// uSplash -- the splash screen shown before the game window opens: the
// splash picture with the title and version in a line near its bottom edge,
// for a few seconds or until the player dismisses it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/uApplication.h"
#include "platform/uSplashWindow.h"

constexpr int SplashWidth = 960;
constexpr int SplashHeight = 540;
constexpr TColor SplashTextColor = 0x00FFF55A;

// The splash picture: the program's resource "SPLASH_IMG", else the file
// splash.png in the folder of the program file, else none. A picture that
// cannot be decoded counts as none, with one line on standard error naming
// it and the decoder's message (or that line, without its newline, in
// AComplaint when one is given). APicture is left empty for none.
enum TSplashSource { ssNone, ssResource, ssFile };
TSplashSource LoadSplashPicture(const TApplication& AApplication, TBitmap& APicture,
                                std::string* AComplaint = nullptr);

// The folder part of a path, with its trailing separator; empty for none.
std::string ExtractFilePath(std::string_view APath);

class TSplashForm {
 public:
  static std::unique_ptr<TSplashForm> CreateSplash(TApplication& AApplication,
                                                   std::string_view AGameTitle,
                                                   std::string_view AVersion,
                                                   std::uint32_t ADurationMs);
  TModalResult ShowModal() { return FWindow->ShowModal(); }

  TSplashWindow& Window() { return *FWindow; }
  const TImage& Image() const { return *FImage; }
  const TLabel& LblTitle() const { return *FLblTitle; }
  const TTimer& Timer() const { return *FTimer; }

 private:
  explicit TSplashForm(std::unique_ptr<TSplashWindow> AWindow) : FWindow(std::move(AWindow)) {}
  // The timer, a click and the three closing keys all end it alike.
  void TimerHandler() { Finish(); }
  void ClickHandler() { Finish(); }
  void KeyHandler(int AKey);
  void Finish();

  std::unique_ptr<TSplashWindow> FWindow;
  std::unique_ptr<TImage> FImage;
  std::unique_ptr<TLabel> FLblTitle;
  std::unique_ptr<TTimer> FTimer;
};

// Shows the splash screen modally and returns when it has closed.
void ShowSplash(TApplication& AApplication, std::string_view AGameTitle, std::string_view AVersion,
                std::uint32_t ADurationMs);
