// uWebSplashWindow -- the splash screen on a page: a box of the window's
// size in CSS pixels, or as much of it as the viewport holds with its shape
// kept, centred over the page, drawn in device pixels. The picture is
// scaled smoothly into its place; the text line is drawn by the browser in
// the label's font, or the nearest sans-serif it has. Shown
// modally: the call waits (the program is built with Asyncify for this one
// path), while the page goes on handling its events, until a handler or the
// timer sets ModalResult.
#pragma once

#include "platform/uSplashWindow.h"

class TWebSplashWindow : public TSplashWindow {
 public:
  // With ASkip (a game played again from the page's closing line), the
  // window is never shown: ShowModal returns mrOk at once.
  explicit TWebSplashWindow(bool ASkip = false) : FSkip(ASkip) {}
  TModalResult ShowModal() override;

 private:
  bool FSkip;
};
