// uHost -- the operating-system services the frame loop and the sound
// engine rely on, and nothing more. The game is written against this; the
// SDL backend runs the real program, the scripted backend runs tests and
// tools with no window.
#pragma once

#include <cstdint>

#include "platform/uGamepad.h"

class TWaveOut;

class THost {
 public:
  virtual ~THost() = default;

  // The high-resolution counter, in ticks of QueryPerformanceFrequency.
  virtual bool QueryPerformanceCounter(std::int64_t& ACount) = 0;
  virtual bool QueryPerformanceFrequency(std::int64_t& AFreq) = 0;

  // Most significant bit of the 16-bit result set: AKey (a virtual-key
  // code) is down at the moment of the call.
  virtual std::int16_t GetAsyncKeyState(int AKey) = 0;

  virtual void Sleep(std::uint32_t AMilliseconds) = 0;

  // The main window has the keyboard focus. The one focus test: the window
  // itself has none.
  virtual bool Focused() = 0;

  // The gamepads the platform knows, as one: each button down on any of
  // them, the stick of the first. Nothing pressed when there is none.
  virtual TGamepadState Gamepad() { return {}; }

  // Asks the main window to close, as its close button does: its OnClose
  // runs when the event loop next turns, not inside this call, and the
  // program ends.
  virtual void Close() = 0;

  // The user's decimal separator for numbers on screen, as one Latin-1
  // character, read once at start-up. A host that knows no locale keeps
  // the full stop.
  virtual char DecimalSeparator() { return '.'; }

  // The audio output device, owned by the host; null when there is none,
  // and the game is then silent.
  virtual TWaveOut* WaveOut() { return nullptr; }
};
