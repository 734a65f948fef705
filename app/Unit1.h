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

#include "app/uComforts.h"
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

// The keys of one frame as the keyboard reader saw them: the six flags, and
// Enter and Escape where it read them.
enum TPolledKey : std::uint8_t {
  pkLeft = 1,
  pkRight = 2,
  pkUp = 4,
  pkDown = 8,
  pkJump = 16,
  pkComp = 32,
  pkEnter = 64,
  pkEscape = 128,
};

// What one frame of the game took in: the counter ticks of its step, the
// focus and the keys (TPolledKey bits) as they were read.
struct TFrameInput {
  std::int64_t Ticks = 0;
  bool Focused = true;
  std::uint8_t Keys = 0;
};

// Told of each frame of the game once it has run, and of the end of the
// run before the form frees anything.
class TFrameTap {
 public:
  virtual ~TFrameTap() = default;
  virtual void FrameRan(const TFrameInput& AInput) = 0;
  virtual void RunEnds() {}
};

class TForm1 : public TKVScreens {
 public:
  // A run with no window: the frame loop alone, as the replay tool drives it.
  explicit TForm1(THost& AHost) : FHost(&AHost) {}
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
  // Painting and resizing only show the last frame again, all of it,
  // whatever the window's memory kept: what the screen shows then is the
  // window system's.
  void FormPaint() { PresentFrame(true); }
  void FormResize() { PresentFrame(true); }
  // The window does its own buffering: nothing may paint its background.
  void WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

  // One frame. Done is always set to false: call again at once. A paused
  // frame is no frame of the game: only the window and Escape are served.
  void AppIdle(bool& Done);
  void PollInput();

  // The player's comforts (uComforts): each toggles as its key does.
  void SetPaused(bool APaused);
  void SetMuted(bool AMuted);
  void SetFullScreen(bool AFullScreen);
  bool Paused() const { return FPaused; }
  bool Muted() const { return FMuted; }
  bool FullScreen() const;
  // Full screen from the first frame on, once the window is shown.
  void StartFullScreen() { FFullScreenAtStart = true; }

  void SetCaption(std::string_view ACaption);

  // The frames from now on take their counter, keys and focus from AHost,
  // which reads the counter's frequency and a first tick afresh, as
  // FormCreate does. The sound engine keeps its device.
  void UseHost(THost& AHost);
  THost& Host() { return *FHost; }
  // ATap hears of every frame from now on (nullptr: none).
  void SetFrameTap(TFrameTap* ATap) { FFrameTap = ATap; }
  // The title screen again, as after the window opened: no game, nothing
  // of the last, the lift's hum off.
  void ReturnToTitle();

  TSoundEngine* SoundEngine() { return FSoundEngine.get(); }
  TMainWindow* Window() { return FWindow; }

  std::int64_t FLastTick = 0;
  std::int64_t FFreq = 0;

  // The window's picture, in the window's own pixel memory at the client
  // size. (The frame as drawn, FBackBuffer, belongs to the screens.)
  std::unique_ptr<TScreenBitmap> FScreenBuffer;

 private:
  // Transfers only the rows written into the window's memory, unless
  // AWholeScreen.
  void PresentFrame(bool AWholeScreen = false);
  // The comfort keys of this frame, before the game's own.
  void PollComforts(double AStep);
  bool GameRunning() const {
    return FState == gsCorridor || FState == gsRoom || FState == gsPocketComputer;
  }

  THost* FHost;
  TFrameTap* FFrameTap = nullptr;
  TFrameInput FPolled;  // the frame's input, as it is read
  TApplication* FApplication = nullptr;
  TMainWindow* FWindow = nullptr;
  std::unique_ptr<TSoundEngine> FSoundEngine;
  bool FIdleAttached = false;

  TComfortKeys FComfortKeys;
  TPadReader FPad;
  bool FPaused = false;
  bool FMuted = false;
  bool FFullScreen = false;
  bool FFullScreenAtStart = false;
  double FSoundNoticeLeft = 0;  // seconds "SOUND OFF" or "SOUND ON" still shows
  // The frame with the comforts over it, made anew when either changes.
  std::unique_ptr<TBitmap> FComfortBuffer;
  bool FComfortStale = true;
};
