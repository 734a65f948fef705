// uSoundTriggers -- the seven operations through which the rules make
// sounds. The engine implements them; a replay can put a recorder in front.
#pragma once

#include <cstdint>

enum TSpeechPhrase : std::uint8_t {
  spNone = 0,
  spVisitor = 1,
  spStayForever = 2,
  spDestroyHim = 3,
  spNoNoNo = 4,
};

class TSoundTriggers {
 public:
  virtual ~TSoundTriggers() = default;
  virtual void PlayStep() = 0;
  virtual void PlayJump() = 0;
  virtual void PlayPlasma() = 0;
  virtual void PlayZapDeath() = 0;
  virtual void PlayBeep(double AFreq) = 0;
  virtual void SetElevatorHum(bool AActive) = 0;
  virtual void Speak(TSpeechPhrase APhrase) = 0;
};
