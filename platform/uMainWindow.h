// uMainWindow -- the game's main window as the form sees it: a sizeable
// window with a caption, an icon and a client area, the events of painting,
// resizing, erasing and closing, and one block transfer of a picture
// written straight into the window's own pixel memory. Each backend makes it
// (TApplication::CreateMainWindow). Its focus and a request to close it are
// the host's (THost::Focused, THost::Close): the application hands the host
// the window it speaks of.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uForms.h"
#include "raster/uCanvas.h"
#include "raster/uScreenBitmap.h"

// A window's lendings of its pixel memory, counted, each told whether it
// is kept from the one before (TWindowPixels::Kept): the same memory,
// which the window has neither made anew nor written into meanwhile.
class TLendings {
 public:
  // APixels as lent now: numbered, and Kept set.
  void Lend(TWindowPixels& APixels) {
    APixels.Lending = ++FCount;
    APixels.Kept = FIntact && APixels.Bits == FLast.Bits && APixels.Pitch == FLast.Pitch &&
                   APixels.Width == FLast.Width && APixels.Height == FLast.Height &&
                   APixels.Layout == FLast.Layout;
    FLast = APixels;
    FIntact = true;
  }
  // The window made its memory anew or wrote into it itself.
  void Spoil() { FIntact = false; }

 private:
  std::uint64_t FCount = 0;
  TWindowPixels FLast;
  bool FIntact = false;
};

// One picture of the program icon per size, all square.
struct TIcon {
  std::vector<std::unique_ptr<TBitmap>> Images;
};

class TMainWindow {
 public:
  virtual ~TMainWindow() = default;

  // Made hidden; Show (from TApplication::Run) puts it on the screen. The
  // border is the ordinary sizeable frame: resizable and maximisable, no
  // minimum size.
  virtual void Show() = 0;

  virtual void SetCaption(std::string_view ACaption) = 0;
  virtual std::string Caption() const = 0;
  virtual void SetIcon(const TIcon& AIcon) = 0;
  // Fills the client area wherever an erase reaches it.
  virtual void SetColor(TColor AColor) = 0;
  // poScreenCenter: centred on the screen when first shown.
  virtual void SetPosition(TPosition APosition) = 0;

  // The client area in physical pixels; 0 by 0 while minimised.
  virtual void SetClientSize(int AWidth, int AHeight) = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;

  // The desktop's own full screen: borderless over the whole screen, the
  // display's mode untouched; off again, the window where and as large as
  // it was. The client size follows, with OnResize.
  virtual void SetFullScreen(bool AFullScreen) = 0;
  // As it is now, whoever changed it last (a browser has a way out of its
  // own).
  virtual bool IsFullScreen() const = 0;

  // The client area's own pixel memory, AWidth by AHeight pixels (fewer
  // where the window has fewer), for one picture to be written into before
  // BitBlt shows it. The window keeps it from frame to frame and makes it
  // anew only when the size changes; each lending is counted and says
  // whether the memory is kept from the one before (TLendings). False when
  // it has none to lend.
  virtual bool LockPixels(int AWidth, int AHeight, TWindowPixels& APixels) = 0;
  // Shows the top left AWidth by AHeight pixels of the memory LockPixels
  // lent, at (0, 0) of the client area, in one transfer that never waits for
  // the display's vertical sync; whatever the window needs for it is taken
  // and released again, also when the transfer fails. False when it failed
  // or nothing was lent.
  bool BitBlt(int AWidth, int AHeight) { return BitBltRows(AWidth, AHeight, 0, AHeight); }
  // The same for the rows ATop to ABottom - 1 of them alone, where the rest
  // is on the screen from the transfers before; none at all is a transfer
  // too, of nothing.
  virtual bool BitBltRows(int AWidth, int AHeight, int ATop, int ABottom) = 0;

  // APicture at its own size from (0, 0), black beyond it, in a client area
  // of AWidth by AHeight: the transfer above for a picture at hand.
  bool ShowPicture(const TBitmap& APicture, int AWidth, int AHeight) {
    TWindowPixels Pixels;
    if (!LockPixels(AWidth, AHeight, Pixels)) return false;
    TScreenBitmap Screen;
    Screen.Attach(Pixels);
    Screen.Compose({0, 0, APicture.Width(), APicture.Height()}, APicture);
    return BitBlt(Pixels.Width, Pixels.Height);
  }

  // Events, run by the event loop between frames, never inside one.
  std::function<void()> OnPaint;   // part of the client area needs its picture again
  std::function<void()> OnResize;  // the client size changed
  std::function<void()> OnClose;   // the window is closing
  // Sent with WM_ERASEBKGND before OnPaint; unless a handler sets Result to
  // 1, the window fills the client area with its colour first.
  std::function<void(TMessage&)> OnEraseBkgnd;
};
