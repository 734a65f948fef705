// uSynthReference -- a plain, voice-by-voice recomputation of the mixer's
// formulas, for comparing the engine's samples against. Each voice is its
// own small struct so a test can also run one voice alone.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "sound/uSoundTriggers.h"

namespace KvRef {

// Produces the mix one sample at a time at 22050 Hz. TSynth::Next draws one noise value, hands
// that same value to the voices in turn, sums what they return and lets ToSample clip and round
// it. Triggers make no sound themselves: they set the state that later Next calls play from. A
// trigger leaves the voice's phase where it stopped, so earlier playing affects later samples.
constexpr double Dt = 1.0 / 22050;
constexpr double Pi = std::numbers::pi;
constexpr std::uint32_t NoiseSeed = 0x4F8E21A9u;

// One shift of the 32-bit Galois register, then its low 16 bits as -1 .. 1.
struct TNoise {
  std::uint32_t FSeed = NoiseSeed;
  // The register shifts before it is read, so the seed itself is not heard: 0x4F8E21A9 becomes
  // 0xF7C710D5, whose low bits 0x10D5 (4309) give about -0.8685.
  double Next() {
    const std::uint32_t Low = FSeed & 1u;
    FSeed = FSeed >> 1;
    if (Low == 1u) FSeed = FSeed ^ 0xD0000001u;
    return double(FSeed & 0xFFFFu) / 32768 - 1;
  }
};

// Takes off one cycle at most, so a step must stay below a whole cycle. Exactly 1 and negative
// phases pass unchanged.
inline double Wrapped(double APhase) { return APhase > 1 ? APhase - 1 : APhase; }
inline double Tri(double APhase) { return 1 - 4 * std::fabs(APhase - 0.5); }

struct TStepVoice {
  double FEnv = 0, FPhase = 0;
  void Trigger() { FEnv = 0.65; }
  double Next(double ANoise) {
    // A silent voice returns before touching its phase, which freezes until the next trigger.
    if (!(FEnv > 0.001)) return 0;
    FPhase = Wrapped(FPhase + 340 * Dt);
    const double Out = (0.3 * std::sin(2 * Pi * FPhase) + 0.4 * ANoise) * FEnv * 0.22;
    FEnv = FEnv * 0.99;
    return Out;
  }
};

struct TJumpVoice {
  double FEnv = 0, FFreq = 0, FPhase = 0;
  void Trigger() {
    FEnv = 0.85;
    FFreq = 240;
  }
  double Next(double) {
    if (!(FEnv > 0.001)) return 0;
    FPhase = Wrapped(FPhase + FFreq * Dt);
    const double Out = Tri(FPhase) * FEnv * 0.22;
    // Raised after use, so the first step after a trigger is at exactly 240 Hz.
    FFreq = FFreq + 650 * Dt;
    FEnv = FEnv * 0.9991;
    return Out;
  }
};

struct TPlasmaVoice {
  double FEnv = 0, FPhase = 0;
  void Trigger() { FEnv = 0.9; }
  double Next(double ANoise) {
    if (!(FEnv > 0.001)) return 0;
    FPhase = Wrapped(FPhase + 115 * Dt);
    const double Square = FPhase < 0.5 ? 0.3 : -0.3;
    const double Out = (0.45 * ANoise + Square) * FEnv * 0.32;
    FEnv = FEnv * 0.9985;
    return Out;
  }
};

struct TZapVoice {
  double FEnv = 0, FPhase = 0;
  void Trigger() { FEnv = 1.0; }
  double Next(double ANoise) {
    if (!(FEnv > 0.001)) return 0;
    FPhase = Wrapped(FPhase + (60 + 180 * ANoise) * Dt);  // may go below 0
    // A negative phase counts as below 0.5: noise -0.5 gives -30 Hz, and from phase 0 the square
    // still plays +0.5.
    const double Square = FPhase < 0.5 ? 0.5 : -0.5;
    const double Out = (0.4 * ANoise + Square) * FEnv * 0.45;
    FEnv = FEnv * 0.9994;
    return Out;
  }
};

struct TBeepVoice {
  double FEnv = 0, FFreq = 0, FPhase = 0;
  void Trigger(double AFreq) {
    FEnv = 0.75;
    FFreq = AFreq;
  }
  double Next(double) {
    if (!(FEnv > 0.001)) return 0;
    FPhase = Wrapped(FPhase + FFreq * Dt);
    const double Out = std::sin(2 * Pi * FPhase) * FEnv * 0.22;
    FEnv = FEnv * 0.9982;
    return Out;
  }
};

struct THumVoice {
  double FLevel = 0, FPhase = 0;
  // The hum has no decay: it holds its level until switched off, then stops at once.
  void Set(bool AOn) { FLevel = AOn ? 0.25 : 0; }
  double Next(double) {
    if (!(FLevel > 0.001)) return 0;
    FPhase = Wrapped(FPhase + 92 * Dt);
    return Tri(FPhase) * FLevel * 0.35;
  }
};

struct TSpeechVoice {
  TSpeechPhrase FPhrase = spNone;
  double FTime = 0, FPhase = 0;
  void Trigger(TSpeechPhrase APhrase) {
    FPhrase = APhrase;
    FTime = 0;
  }
  double Next(double) {
    if (FPhrase == spNone) return 0;
    FTime = FTime + Dt;
    const double Length = FPhrase == spLockdown ? 1.85 : 1.35;
    // The sample that reaches the length is already silent.
    if (FTime >= Length) {
      FPhrase = spNone;
      return 0;
    }
    // Negative halves of the sine become silence, chopping the speech into bursts about 0.165 s
    // long; time and phase run on through the gaps.
    const double Gate = std::max(0.0, std::sin(19 * FTime));
    const double Pitch = 112 + 18 * std::sin(7.5 * FTime) - 22 * FTime / Length;
    FPhase = Wrapped(FPhase + Pitch * Dt);
    return (0.22 * std::sin(6 * Pi * FPhase) + 0.38 * (1 - 2 * FPhase)) * Gate;
  }
};

inline std::int16_t ToSample(double AMix) {
  // Clipping comes before the narrowing: a mix of 1.3 would scale to 36400, past 16 bits, but is
  // held to 26600.
  const double Clipped = std::min(0.95, std::max(-0.95, AMix));
  return static_cast<std::int16_t>(std::nearbyint(Clipped * 28000));  // ties to even
}

// The whole mixer, with the same trigger names as the engine.
struct TSynth {
  TNoise FNoise;
  TStepVoice FStep;
  TJumpVoice FJump;
  TPlasmaVoice FPlasma;
  TZapVoice FZap;
  TBeepVoice FBeep;
  THumVoice FHum;
  TSpeechVoice FSpeech;
  double FLastMix = 0;  // before clipping, for the clipping test

  void PlayStep() { FStep.Trigger(); }
  void PlayJump() { FJump.Trigger(); }
  void PlayPlasma() { FPlasma.Trigger(); }
  void PlayZapDeath() { FZap.Trigger(); }
  void PlayBeep(double AFreq) { FBeep.Trigger(AFreq); }
  void SetElevatorHum(bool AOn) { FHum.Set(AOn); }
  void Speak(TSpeechPhrase APhrase) { FSpeech.Trigger(APhrase); }

  std::int16_t Next() {
    // Drawn even when every voice is silent, so the noise depends on all samples rendered so far.
    const double Noise = FNoise.Next();
    double Mix = 0;
    Mix += FStep.Next(Noise);
    Mix += FJump.Next(Noise);
    Mix += FPlasma.Next(Noise);
    Mix += FZap.Next(Noise);
    Mix += FBeep.Next(Noise);
    Mix += FHum.Next(Noise);
    Mix += FSpeech.Next(Noise);
    FLastMix = Mix;
    return ToSample(Mix);
  }
};

}  // namespace KvRef
