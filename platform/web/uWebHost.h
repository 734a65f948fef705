// uWebHost -- the host over the page: the counter over performance.now(),
// the keys by meaning from keydown and keyup, the focus from the page's
// focus and visibility, and the page's touch controls as keys of their own.
// The browser runs the frames on its animation loop, so there is nothing to
// sleep: each frame ends by handing the page back.
#pragma once

#include "platform/uHost.h"
#include "platform/web/uWebKeys.h"
#include "platform/web/uWebWaveOut.h"

class TWebHost : public THost {
 public:
  // Counter ticks a second: microseconds of performance.now().
  static constexpr std::int64_t Frequency = 1'000'000;

  TWebHost();
  ~TWebHost() override;
  TWebHost(const TWebHost&) = delete;
  TWebHost& operator=(const TWebHost&) = delete;

  bool QueryPerformanceCounter(std::int64_t& ACount) override;
  bool QueryPerformanceFrequency(std::int64_t& AFreq) override;
  std::int16_t GetAsyncKeyState(int AKey) override;
  void Sleep(std::uint32_t AMilliseconds) override;
  // The page has the focus and is visible: a hidden or unfocused tab reads
  // as released keys.
  bool Focused() override;
  // navigator.getGamepads(), the pads in the standard mapping.
  TGamepadState Gamepad() override;
  // The main window closes when the application's loop next turns.
  void Close() override { FCloseRequested = true; }
  // The page's Web Audio; the client finds out on opening whether it has any.
  TWaveOut* WaveOut() override { return &FWaveOut; }

  // A close asked for since the last call; the loop runs the window's
  // OnClose on it.
  bool TakeClose();
  // The keys are the game's from here on: the page's events and its touch
  // controls fill the state, and the game's keys are kept from the page.
  void StartListening();
  // The game is over: the page has its keys back, every one reads as up.
  void StopListening();
  TWebKeys& Keys() { return FKeys; }
  // After each frame: the page shows its start control while the game
  // reads Enter after its key flags, which it does only where Enter would
  // start a game (the window's own keys may read Enter before, for
  // Alt+Enter).
  void EndFrame();

 private:
  TWebKeys FKeys;
  TWebWaveOut FWaveOut;
  bool FListening = false;
  bool FCloseRequested = false;
  bool FFlagsRead = false;   // Tab, the last flag's first key, read this frame
  bool FStartRead = false;   // and Enter after it
  bool FStartShown = false;  // the page's start control shown
};
