// uSplashWindow -- the splash screen's window and its three controls: a
// picture, a line of text and a timer. The controls are plain descriptions
// owned by the form that shows them; the backend's window draws them and
// runs their events while it is shown modally.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/uForms.h"
#include "raster/uCanvas.h"

// A picture filling the client area (it is aligned to the whole client).
class TImage {
 public:
  TBitmap Picture;  // empty: nothing drawn
  bool Stretch = false;
  bool Proportional = false;
  std::function<void()> OnClick;

  // A copy of APicture's pixels; an empty one clears the picture.
  void AssignPicture(const TBitmap& APicture);

  // Where the picture goes in a client area of the given size, always at the
  // top left: its own size; with Stretch, the whole client; with
  // Proportional as well, as large as fits with its aspect ratio kept.
  // Proportional alone only shrinks a picture larger than the client. The
  // longer side is fitted first and the other one truncated, so a picture of
  // nearly the client's shape fills it.
  TRect PictureRect(int AClientWidth, int AClientHeight) const;
};

// A line of text in a box, over whatever is below it when Transparent.
class TLabel {
 public:
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  std::string Caption;  // UTF-8
  TFont Font;
  TAlignment Alignment = taLeftJustify;  // across the box; the line sits at its top
  bool Transparent = false;
  std::function<void()> OnClick;
};

// Fires OnTimer every Interval milliseconds while Enabled, counted from the
// moment the window showing it appears.
class TTimer {
 public:
  std::uint32_t Interval = 1000;
  bool Enabled = true;
  std::function<void()> OnTimer;
};

class TSplashWindow {
 public:
  virtual ~TSplashWindow() = default;

  // A borderless window that stays on top of the others, centred on the
  // screen, filled with Color, of this client size in physical pixels.
  int ClientWidth = 0;
  int ClientHeight = 0;
  TColor Color = 0x00000000;

  // What it shows, the picture below the text; null for none.
  TImage* Image = nullptr;
  TLabel* Label = nullptr;
  TTimer* Timer = nullptr;

  // Every key going down while the window is active, as a virtual-key code
  // (the window sees the keys before any control).
  std::function<void(int AKey)> OnKeyDown;
  // A click on the window outside the controls.
  std::function<void()> OnClick;

  // Where a click at (AX, AY), in client pixels, goes: to the label when it
  // lies in the label's box and the label takes clicks, else to the picture,
  // which covers the whole client area, else to the window itself. Every
  // backend's window sends its clicks here.
  void RouteClick(int AX, int AY);

  // Setting it to anything but mrNone ends ShowModal.
  TModalResult ModalResult = mrNone;

  // Shows the window and runs its events and its timer until ModalResult is
  // set (closing it otherwise sets mrCancel), then hides it. Returns
  // ModalResult.
  virtual TModalResult ShowModal() = 0;
};
