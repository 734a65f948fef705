// uReplay -- runs the game's own frame code from a script of held keys and
// time steps, on the scripted host, and reports the state as JSON lines.
//
// Script lines:
//   # comment                  (and blank lines) are skipped
//   N DT KEYS                  N frames; before each the counter advances by
//                              round(DT x 10^7) ticks; KEYS held during them:
//                              "-" or names joined by "+" from LEFT RIGHT UP
//                              DOWN A D W S SPACE CTRL TAB P ENTER ESC
//   focus on | focus off       the main window has or lacks the focus
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/Unit1.h"
#include "platform/scripted/uScriptedHost.h"
#include "sound/uSoundTriggers.h"

constexpr std::int64_t ReplayTicksPerSecond = 10'000'000;

// Forwards every trigger to the engine and keeps a readable log of them.
// The hum is logged only where a call changes its level.
class TTriggerRecorder : public TSoundTriggers {
 public:
  void Attach(TSoundTriggers* ATarget) { FTarget = ATarget; }
  void PlayStep() override;
  void PlayJump() override;
  void PlayPlasma() override;
  void PlayZapDeath() override;
  void PlayBeep(double AFreq) override;
  void SetElevatorHum(bool AActive) override;
  void Speak(TSpeechPhrase APhrase) override;

  std::vector<std::string> FLog;

 private:
  TSoundTriggers* FTarget = nullptr;
  bool FHumOn = false;
};

const char* PhraseName(TSpeechPhrase APhrase);
bool ParsePhrase(std::string_view AName, TSpeechPhrase& APhrase);
const char* StateName(TKVGameState AState);

class TReplay {
 public:
  // The game as the program builds it once its window exists: the title
  // state, the facility built, the counter at 0, no audio device.
  TReplay();

  // Runs one script line. Returns false with AError set on a malformed
  // line, before any frame of it runs. A frames line appends its JSON state
  // to AOutput (without a newline).
  bool RunLine(std::string_view ALine, int ALineNumber, std::string& AOutput,
               std::string& AError);

  // Runs a whole script, one JSON line per frames line to AOut, until its
  // end or until the window closes. ASound, when given, receives the engine's
  // output as raw 16-bit little-endian samples, block by block with the
  // game's time. Returns the process exit code.
  int Run(std::istream& AScript, std::ostream& AOut, std::ostream& AErr,
          std::ostream* ASound = nullptr);

  // Runs script text (lines separated by newlines), as Run does, and
  // returns its JSON lines. On a malformed line AError names it and the
  // lines run so far are returned.
  std::vector<std::string> RunText(std::string_view AScript, std::string* AError = nullptr);

  // The JSON state line for the current state.
  std::string StateJson(int ALineNumber) const;

  TForm1& Form() { return FForm; }
  // The trigger calls of the last frames line, in order.
  const std::vector<std::string>& Sounds() const { return FRecorder.FLog; }
  TScriptedHost& Host() { return FHost; }
  bool Closed() const { return FHost.Closed(); }
  std::int64_t Frames() const { return FFrames; }

 private:
  void WriteSoundBlocks();

  TScriptedHost FHost;
  TForm1 FForm;
  TTriggerRecorder FRecorder;
  std::int64_t FFrames = 0;
  std::ostream* FSoundOut = nullptr;
  std::int64_t FBlocksWritten = 0;
};
