// uSoundTriggers -- the seven operations through which the rules make
// sounds. The engine implements them; silence stands in where no engine
// listens, and a tap (a recorder, say) can sit in front of either.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

enum TSpeechPhrase : std::uint8_t {
  spNone = 0,
  spIntruder = 1,
  spLockdown = 2,
  spAlarm = 3,
  spDefeat = 4,
};

// The phrases' names as the code spells them, in the enumeration's order.
constexpr std::string_view PhraseNames[] = {"spNone", "spIntruder", "spLockdown", "spAlarm",
                                            "spDefeat"};

constexpr std::string_view PhraseName(TSpeechPhrase APhrase) {
  return APhrase < std::size(PhraseNames) ? PhraseNames[APhrase] : PhraseNames[spNone];
}

// False, with APhrase left alone, for a name that is not a phrase's.
constexpr bool ParsePhrase(std::string_view AName, TSpeechPhrase& APhrase) {
  for (std::size_t i = 0; i < std::size(PhraseNames); ++i) {
    if (PhraseNames[i] == AName) {
      APhrase = static_cast<TSpeechPhrase>(i);
      return true;
    }
  }
  return false;
}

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
  // ASink: the field in which the tap's owner keeps its sink, read at each
  // call, so the owner may change the sink without calling on the tap.
  void PassTo(TSoundTriggers* const* ASink) { FSink = ASink; }

 protected:
  TSoundTriggers& Next() const { return **FSink; }

 private:
  static constexpr TSoundTriggers* NoSink = &SilentSound;
  TSoundTriggers* const* FSink = &NoSink;
};
