// uSoundTriggers -- the seven operations through which the rules make
// sounds. The engine implements them; silence stands in where no engine
// listens, and a tap (a recorder, say) can sit in front of either.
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

// Takes every trigger and makes no sound: where the triggers go while no
// engine is attached, so the rules never need to ask.
class TSilentSound final : public TSoundTriggers {
 public:
  void PlayStep() override {}
  void PlayJump() override {}
  void PlayPlasma() override {}
  void PlayZapDeath() override {}
  void PlayBeep(double) override {}
  void SetElevatorHum(bool) override {}
  void Speak(TSpeechPhrase) override {}
};

// It holds no state, so one serves every session.
inline constinit TSilentSound SilentSound;

// Sees every trigger before the sink does and passes it on to it.
class TSoundTap : public TSoundTriggers {
 public:
  void PassTo(TSoundTriggers& ANext) { FNext = &ANext; }

 protected:
  TSoundTriggers& Next() const { return *FNext; }

 private:
  TSoundTriggers* FNext = &SilentSound;
};
