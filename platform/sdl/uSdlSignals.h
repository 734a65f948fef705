// uSdlSignals -- SIGTERM and SIGINT, heard at every moment. While one of
// the program's event loops reads SDL's events, SDL turns them into its
// quit event, which closes the windows as the desktop's close does. At any
// other moment (a start held up inside a library: the display's
// authority file, fontconfig) nobody would read that event, and the signal
// ends the program at once, as it ends a program that does not catch it.
#pragma once

// Puts our handlers in place, with SDL's own behind them. Called once,
// before SDL is initialised; SDL then leaves them alone.
void InstallQuitSignals();

// For its lifetime, an event loop reads SDL's events: a quit signal becomes
// SDL's quit event.
class TQuitSignalsHeard {
 public:
  TQuitSignalsHeard();
  ~TQuitSignalsHeard();
  TQuitSignalsHeard(const TQuitSignalsHeard&) = delete;
  TQuitSignalsHeard& operator=(const TQuitSignalsHeard&) = delete;
};

// Once SDL talks to an X server: losing it ends the program at once with
// one line and status 1. X's own handler would end it through exit(),
// whose destructors call SDL on the dead connection and hang or abort.
void EndOnLostDisplay();
