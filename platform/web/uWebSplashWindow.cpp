// uWebSplashWindow -- the page keeps the splash screen's events in a queue;
// the modal loop takes them between short waits, and fires the timer when
// it is due.
#include "platform/web/uWebSplashWindow.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/web/uWebKeys.h"
#include "platform/web/uWebMainWindow.h"

extern "C" {
// library_kvweb.js
void kvweb_splash_show(int AWidth, int AHeight, int AColor, const std::uint8_t* ARgba,
                       int APictureWidth, int APictureHeight, int APlaceLeft, int APlaceTop,
                       int APlaceWidth, int APlaceHeight, const char* AText, const char* AFont,
                       int ASize, int ABold, int ATextColor, int AAlignment, int ALeft, int ATop,
                       int ABoxWidth, int ABoxHeight);
// The next event: 0 none, 1 a key going down (its key and code), 2 a click
// at (AX, AY) in the window's client area.
int kvweb_splash_event(char* AKey, char* ACode, int ASize, int* AX, int* AY);
void kvweb_splash_hide();
}

namespace {

// Between two looks at the queue and the timer: short beside a key press.
constexpr double PollMs = 15;

}  // namespace

TModalResult TWebSplashWindow::ShowModal() {
  if (FSkip) {
    ModalResult = mrOk;
    return ModalResult;
  }
  ModalResult = mrNone;
  std::vector<std::uint8_t> Rgba;
  TRect Place;
  int PictureWidth = 0, PictureHeight = 0;
  if (Image != nullptr && Image->Picture.Width() > 0) {
    PictureWidth = Image->Picture.Width();
    PictureHeight = Image->Picture.Height();
    ToRgba(Image->Picture, PictureWidth, PictureHeight, Rgba);
    Place = Image->PictureRect(ClientWidth, ClientHeight);
  }
  const bool HasText = Label != nullptr && !Label->Caption.empty();
  kvweb_splash_show(
      ClientWidth, ClientHeight, static_cast<int>(Color), Rgba.empty() ? nullptr : Rgba.data(),
      PictureWidth, PictureHeight, Place.Left, Place.Top, Place.Width(), Place.Height(),
      HasText ? Label->Caption.c_str() : "", HasText ? Label->Font.Name.c_str() : "",
      HasText ? Label->Font.Size : 0, HasText && Label->Font.Bold ? 1 : 0,
      HasText ? static_cast<int>(Label->Font.Color) : 0,
      HasText ? static_cast<int>(Label->Alignment) : 0, HasText ? Label->Left : 0,
      HasText ? Label->Top : 0, HasText ? Label->Width : 0, HasText ? Label->Height : 0);

  double TimerStart = emscripten_get_now();
  while (ModalResult == mrNone) {
    char Key[32] = {}, Code[32] = {};
    int X = 0, Y = 0;
    const int Event = kvweb_splash_event(Key, Code, sizeof Key, &X, &Y);
    if (Event == 1) {
      if (const int VirtualKey = TWebKeys::VirtualKey(Key, Code); VirtualKey != 0 && OnKeyDown)
        OnKeyDown(VirtualKey);
      continue;
    }
    if (Event == 2) {
      RouteClick(X, Y);
      continue;
    }
    double Wait = PollMs;
    if (Timer != nullptr && Timer->Enabled) {
      const double Due = TimerStart + std::max<std::uint32_t>(Timer->Interval, 1);
      const double Now = emscripten_get_now();
      if (Now >= Due) {
        TimerStart = Due;
        if (Timer->OnTimer) Timer->OnTimer();
        continue;
      }
      Wait = std::min(Wait, Due - Now);
    } else {
      TimerStart = emscripten_get_now();
    }
    // The page runs its events meanwhile.
    emscripten_sleep(static_cast<unsigned>(std::max(1.0, Wait)));
  }
  kvweb_splash_hide();
  return ModalResult;
}
