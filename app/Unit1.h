// Unit1 -- the main window's side of a run: the frame loop, keyboard
// sampling and the ownership of the sound engine. It derives from the
// session so that one object holds the whole run, and it reaches the
// operating system only through a THost, so the same frame code runs in
// the program, in the replay tool and in tests.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uHost.h"
#include "render/uScreens.h"
#include "sound/uSoundEngine.h"

// True when the most significant bit of the key's 16-bit state is set.
bool IsKeyDown(THost& AHost, int AKey);

constexpr double MaxFrameStep = 0.05;

class TForm1 : public TKVScreens {
 public:
  explicit TForm1(THost& AHost) : FHost(AHost) {}
  ~TForm1() { FormDestroy(); }
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Window creation: back buffer, clock, sound engine, title state, facility.
  void FormCreate();
  // Frees the engine, then the back buffer; safe to call twice.
  void FormDestroy();

  // One frame. Done is always set to false: call again at once.
  void AppIdle(bool& Done);
  void PollInput();

  TSoundEngine* SoundEngine() { return FSoundEngine.get(); }

  std::int64_t FLastTick = 0;
  std::int64_t FFreq = 0;

 private:
  // The window's presentation attaches here.
  void PresentFrame() {}

  THost& FHost;
  std::unique_ptr<TSoundEngine> FSoundEngine;
  bool FIdleAttached = false;
};
