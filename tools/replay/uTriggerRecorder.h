// uTriggerRecorder -- a tap in front of the sound sink that writes down
// every trigger call with the frame it came in, and passes it on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/uSoundTriggers.h"

struct TTriggerCall {
  std::int64_t Frame;  // frames run before the one it came in: 0 for the first
  std::string Text;    // "PlayStep", "PlayBeep(720)", "SetElevatorHum(true)", "Speak(spIntruder)"
  bool Repeats;        // a hum call that leaves the hum as it was
};

class TTriggerRecorder : public TSoundTap {
 public:
  // AFrames: the count of frames run so far, read at each call.
  explicit TTriggerRecorder(const std::int64_t& AFrames) : FFrames(AFrames) {}

  void PlayStep() override;
  void PlayJump() override;
  void PlayPlasma() override;
  void PlayZapDeath() override;
  void PlayBeep(double AFreq) override;
  void SetElevatorHum(bool AActive) override;
  void Speak(TSpeechPhrase APhrase) override;

  const std::vector<TTriggerCall>& Calls() const { return FCalls; }
  // Forgets the calls so far; the hum's level is still known.
  void Clear() { FCalls.clear(); }

 private:
  void Add(std::string AText, bool ARepeats = false);

  const std::int64_t& FFrames;
  std::vector<TTriggerCall> FCalls;
  bool FHumOn = false;
};
