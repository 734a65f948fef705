// Unit1 -- the main window's side of a run: the frame loop, keyboard
// sampling, the presentation of each frame in the window, and the ownership
// of the sound engine and the two bitmaps. It derives from the session (by
// way of its screens) so that one object holds the whole run, and it reaches the operating system
// only through a THost, a TMainWindow and the TApplication, so the same
// frame code runs in the program, in the replay tool and in tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/uApplication.h"
#include "platform/uHost.h"
#include "platform/uMainWindow.h"
#include "raster/uCanvas.h"
#include "raster/uScreenBitmap.h"
#include "render/uScreens.h"
#include "sound/uSoundEngine.h"

// True when the most significant bit of the key's 16-bit state is set.
bool IsKeyDown(THost& AHost, int AKey);

constexpr double MaxFrameStep = 0.05;

// Where the frame goes in a client area of that size: as large as fits with
// its aspect ratio kept, centred, each edge rounded with halves to even.
TRect FrameDestRect(int AClientWidth, int AClientHeight);

// What FormCreate's caption says before the start-up sequence gives the
// window its title and version.
inline constexpr std::string_view FormCaption =
    "KORVANDEL - every line drawn and every sound made while you play";

class TForm1 : public TKVScreens {
 public:
  // A run with no window: the frame loop alone, as the replay tool drives it.
  explicit TForm1(THost& AHost) : FHost(AHost) {}
  // The program's main form on its window: the form's own settings (caption,
  // client size, colour, position, icon) applied and its events attached.
  TForm1(TApplication& AApplication, TMainWindow& AWindow);
  ~TForm1() { FormDestroy(); }
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Window creation: bitmaps, clock, sound engine, title state, facility,
  // and the frame loop on the application's idle event.
  void FormCreate();
  // Detaches the frame loop, frees the engine, then the bitmaps; safe to
  // call twice.
  void FormDestroy();
  // Painting and resizing only show the last frame again.
  void FormPaint() { PresentFrame(); }
  void FormResize() { PresentFrame(); }
  // The window does its own buffering: nothing may paint its background.
  void WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

  // One frame. Done is always set to false: call again at once.
  void AppIdle(bool& Done);
  void PollInput();

  void SetCaption(std::string_view ACaption);

  TSoundEngine* SoundEngine() { return FSoundEngine.get(); }
  TMainWindow* Window() { return FWindow; }

  std::int64_t FLastTick = 0;
  std::int64_t FFreq = 0;

  // The window's picture, in the window's own pixel memory at the client
  // size. (The frame as drawn, FBackBuffer, belongs to the screens.)
  std::unique_ptr<TScreenBitmap> FScreenBuffer;

 private:
  void PresentFrame();

  THost& FHost;
  TApplication* FApplication = nullptr;
  TMainWindow* FWindow = nullptr;
  std::unique_ptr<TSoundEngine> FSoundEngine;
  bool FIdleAttached = false;
};
