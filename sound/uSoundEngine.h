// uSoundEngine -- the software synthesizer: seven voices mixed sample by
// sample into 22050 Hz mono 16-bit blocks. The engine knows no device; an
// output stream calls FillBuffer for each block it needs.
#pragma once

#include <cstdint>
#include <mutex>

#include "sound/uSoundTriggers.h"

constexpr int SampleRate = 22050;
constexpr int SoundBlockSamples = 512;

class TSoundEngine : public TSoundTriggers {
 public:
  TSoundEngine();

  // Triggers: each stores its values under FLock and returns; none touches
  // a phase or the noise generator.
  void PlayStep() override;
  void PlayJump() override;
  void PlayPlasma() override;
  void PlayZapDeath() override;
  void PlayBeep(double AFreq) override;
  void SetElevatorHum(bool AActive) override;
  void Speak(TSpeechPhrase APhrase) override;

  // Writes ACount samples and advances the voices by as many steps. Holds
  // FLock for the whole block, so a block comes from one consistent state.
  // Allocates nothing.
  void FillBuffer(std::int16_t* ABuffer, int ACount);

 private:
  std::mutex FLock;  // guards every field below
  std::uint32_t FNoiseSeed = 0x4F8E21A9u;
  double FStepEnv = 0, FStepPhase = 0;
  double FJumpEnv = 0, FJumpFreq = 0, FJumpPhase = 0;
  double FPlasmaEnv = 0, FPlasmaPhase = 0;
  double FZapEnv = 0, FZapPhase = 0;
  double FBeepEnv = 0, FBeepFreq = 0, FBeepPhase = 0;
  double FElevatorHum = 0, FElevatorPhase = 0;
  TSpeechPhrase FSpeechPhrase = spNone;
  double FSpeechTime = 0, FSpeechPhase = 0;
};
