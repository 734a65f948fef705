// The envelope voices, the noise register, clipping and rounding, checked
// against samples computed here from the mixer's formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/sound/uSoundFixture.h"

namespace {

using KvRef::Dt;
using KvRef::Pi;

enum TVoiceKind { vkStep, vkJump, vkPlasma, vkZap, vkBeep };

template <class TSink>
void Fire(TSink& ASink, TVoiceKind AKind) {
  switch (AKind) {
    case vkStep:
      ASink.PlayStep();
      break;
    case vkJump:
      ASink.PlayJump();
      break;
    case vkPlasma:
      ASink.PlayPlasma();
      break;
    case vkZap:
      ASink.PlayZapDeath();
      break;
    case vkBeep:
      ASink.PlayBeep(720);
      break;
  }
}

struct TEnvelopeCase {
  TVoiceKind FKind;
  const char* FName;
  double FStart, FFactor;
  int FSoundsFor;  // samples, as the voice table gives them
};

const TEnvelopeCase EnvelopeCases[] = {
    {vkStep, "footstep", 0.65, 0.99, 645},   {vkJump, "jump", 0.85, 0.9991, 7492},
    {vkPlasma, "plasma", 0.9, 0.9985, 4532}, {vkZap, "zap", 1.0, 0.9994, 11510},
    {vkBeep, "beep", 0.75, 0.9982, 3675},
};

// Samples a voice sounds: it is computed while its envelope is above 0.001
// and the envelope decays once per computed sample.
int SoundingSamples(double AStart, double AFactor) {
  int Count = 0;
  for (double Env = AStart; Env > 0.001; Env *= AFactor) ++Count;
  return Count;
}

TEST(SoundEngine, SilentEngineWritesZeros) {
  TSoundEngine Engine;
  const TSamples Out = Render(Engine, 3 * SampleRate);
  EXPECT_EQ(LastNonZero(Out), -1);
}

// The noise register steps on silent samples too, so the first footstep
// sample depends on how much silence came before it.
TEST(SoundEngine, FirstFootstepSampleFollowsTheFormula) {
  std::set<int> Seen;
  for (const int Silent : {0, 1, 2, 511, 512, 4000}) {
    SCOPED_TRACE(Silent);
    TSoundEngine Engine;
    ASSERT_EQ(LastNonZero(Render(Engine, Silent)), -1);
    Engine.PlayStep();
    const std::int16_t Got = Render(Engine, 1)[0];

    std::uint32_t Seed = 0x4F8E21A9u;
    double Noise = 0;
    for (int i = 0; i <= Silent; ++i) {
      const bool Low = Seed & 1u;
      Seed >>= 1;
      if (Low) Seed ^= 0xD0000001u;
      Noise = (Seed & 0xFFFFu) / 32768.0 - 1;
    }
    const double Mix = (0.3 * std::sin(2 * Pi * (340 * Dt)) + 0.4 * Noise) * 0.65 * 0.22;
    const int Want = static_cast<int>(std::nearbyint(Mix * 28000));
    EXPECT_EQ(Got, Want);
    Seen.insert(Want);
  }
  EXPECT_GT(Seen.size(), 3u) << "the silent lead-in should change the noise heard";
}

TEST(SoundEngine, FillOfZeroChangesNothing) {
  TSoundEngine Engine;
  std::int16_t Sentinel[2] = {12345, -12345};
  Engine.FillBuffer(Sentinel, 0);
  EXPECT_EQ(Sentinel[0], 12345);
  EXPECT_EQ(Sentinel[1], -12345);

  // Empty fills between blocks neither advance the noise nor any voice.
  TEnginePair Pair;
  Pair.Trigger([](auto& S) {
    S.PlayStep();
    S.PlayJump();
    S.PlayPlasma();
    S.PlayZapDeath();
    S.PlayBeep(640);
    S.SetElevatorHum(true);
    S.Speak(spIntruder);
  });
  for (int Block = 0; Block < 20; ++Block) {
    Pair.FEngine.FillBuffer(Sentinel, 0);
    Pair.FEngine.FillBuffer(nullptr, 0);
    Pair.Expect(97);
  }
}

// Each voice alone, from a trigger until well after it falls silent, then
// triggered again: its phase carries on from where it stopped, so a voice
// that ran one sample too many or too few shows after the second trigger.
TEST(SoundEngine, EnvelopeVoicesSoundForTheirLength) {
  for (const TEnvelopeCase& Case : EnvelopeCases) {
    SCOPED_TRACE(Case.FName);
    const int Length = SoundingSamples(Case.FStart, Case.FFactor);
    EXPECT_EQ(Length, Case.FSoundsFor);

    TEnginePair Pair;
    Pair.Expect(100);
    Pair.Trigger([&](auto& S) { Fire(S, Case.FKind); });
    const TSamples Out = Pair.Expect(Length + 2000);
    // The last few samples of a fading voice may round to 0.
    EXPECT_LE(LastNonZero(Out), Length - 1);
    EXPECT_GE(LastNonZero(Out), Length - 10);

    Pair.Trigger([&](auto& S) { Fire(S, Case.FKind); });
    Pair.Expect(3000);
  }
}

TEST(SoundEngine, RetriggerReplacesTheEnvelope) {
  for (const TEnvelopeCase& Case : EnvelopeCases) {
    SCOPED_TRACE(Case.FName);
    TEnginePair Pair;
    Pair.Trigger([&](auto& S) { Fire(S, Case.FKind); });
    Pair.Expect(300);
    Pair.Trigger([&](auto& S) { Fire(S, Case.FKind); });
    Pair.Trigger([&](auto& S) { Fire(S, Case.FKind); });
    const TSamples Out = Pair.Expect(Case.FSoundsFor + 100);
    // Restarted, not stacked: it ends one length after the last trigger.
    EXPECT_LE(LastNonZero(Out), Case.FSoundsFor - 1);
  }

  // A new beep takes the new pitch.
  TEnginePair Pair;
  Pair.Trigger([](auto& S) { S.PlayBeep(580); });
  Pair.Expect(200);
  Pair.Trigger([](auto& S) { S.PlayBeep(980); });
  Pair.Expect(4000);
}

// The triangle crosses zero upwards at phase 0.25 of each cycle; the phase
// after n samples is the sum of 240 + 650 x dt x j over j < n, times dt.
TEST(SoundEngine, JumpPitchRisesFrom240By650PerSecond) {
  TSoundEngine Engine;
  Engine.PlayJump();
  const TSamples Out = Render(Engine, 8000);
  auto Phase = [](double ASamples) {
    return 240 * ASamples * Dt + 325 * Dt * Dt * ASamples * (ASamples - 1);
  };

  std::vector<double> Crossings;            // in samples since the trigger
  for (std::size_t i = 1; i < 7492; ++i) {  // while it sounds
    if (Out[i - 1] < 0 && Out[i] >= 0) {
      const double Frac = -Out[i - 1] / double(Out[i] - Out[i - 1]);
      Crossings.push_back(double(i) + Frac);  // output i is the (i+1)-th step
    }
  }
  const double LastPhase = Phase(7492);
  const auto Cycles = static_cast<std::size_t>(std::floor(LastPhase - 0.25) + 1);
  ASSERT_NEAR(double(Crossings.size()), double(Cycles), 1.0);
  for (std::size_t k = 0; k < Crossings.size(); ++k)
    EXPECT_NEAR(Phase(Crossings[k]), double(k) + 0.25, 0.05) << "cycle " << k;

  // Near the end it sounds at about 461 Hz.
  EXPECT_NEAR(240 + 650 * 7492 * Dt, 461, 0.5);
  ASSERT_GE(Crossings.size(), 6u);
  const double Span = Crossings.back() - Crossings[Crossings.size() - 6];
  const double Mid = (Crossings.back() + Crossings[Crossings.size() - 6]) / 2;
  EXPECT_NEAR(5 / (Span * Dt), 240 + 650 * Mid * Dt, 5.0);
  EXPECT_GT(5 / (Span * Dt), 440);
}

// The zap's pitch is 60 + 180 x noise, so it steps backwards when noise is
// below -1/3; a phase below 0 is not wrapped and plays the upper half.
TEST(SoundEngine, ZapPhaseBelowZeroPlaysTheUpperHalf) {
  KvRef::TNoise Noise;
  int Silent = 0;
  double N = Noise.Next();
  for (; N >= -1.0 / 3; N = Noise.Next()) ++Silent;

  TSoundEngine Engine;
  Render(Engine, Silent);
  Engine.PlayZapDeath();
  const std::int16_t Got = Render(Engine, 1)[0];

  const double Phase = (60 + 180 * N) * Dt;
  ASSERT_LT(Phase, 0);
  const auto Want = static_cast<int>(std::nearbyint((0.4 * N + 0.5) * 1.0 * 0.45 * 28000));
  const auto IfWrapped = static_cast<int>(std::nearbyint((0.4 * N - 0.5) * 1.0 * 0.45 * 28000));
  ASSERT_NE(Want, IfWrapped);
  EXPECT_EQ(Got, Want);
}

// Exact halves do occur: the zap's first sample is built from a noise value
// with few bits. Those samples must go to the even neighbour.
TEST(SoundEngine, HalfwaySamplesRoundToEven) {
  KvRef::TNoise Noise;
  int Found = 0;
  for (int Silent = 0; Silent < 200000 && Found < 3; ++Silent) {
    KvRef::TZapVoice Zap;
    Zap.Trigger();
    const double Scaled = Zap.Next(Noise.Next()) * 28000;
    if (Scaled - std::floor(Scaled) != 0.5) continue;
    const double Even = std::nearbyint(Scaled);
    if (Even == std::round(Scaled)) continue;  // halves away from zero agree here
    SCOPED_TRACE(Silent);
    ++Found;
    TSoundEngine Engine;
    Render(Engine, Silent);
    Engine.PlayZapDeath();
    EXPECT_EQ(Render(Engine, 1)[0], static_cast<int>(Even)) << "exact " << Scaled;
  }
  EXPECT_GT(Found, 0);
}

TEST(SoundEngine, AllVoicesClipAtTheLimitWithoutWrapping) {
  // Every envelope restarted each block; now and then the voices line up
  // to well past the limit (past the 16-bit range, unclipped).
  TEnginePair Pair;
  int High = 0, Low = 0;
  double Loudest = 0;
  for (int Block = 0; Block < 200; ++Block) {
    Pair.Trigger([](auto& S) {
      S.PlayStep();
      S.PlayJump();
      S.PlayPlasma();
      S.PlayZapDeath();
      S.PlayBeep(880);
      S.SetElevatorHum(true);
    });
    if (Block % 40 == 0) Pair.Trigger([](auto& S) { S.Speak(spLockdown); });
    const TSamples Got = Render(Pair.FEngine, 512);
    for (const std::int16_t Sample : Got) {
      const std::int16_t Want = Pair.FRef.Next();
      const double Mix = Pair.FRef.FLastMix;
      Loudest = std::max(Loudest, std::fabs(Mix));
      ASSERT_EQ(Sample, Want);
      ASSERT_LE(std::abs(Sample), 26600);
      if (Mix > 0.95) {
        ASSERT_EQ(Sample, 26600) << Mix;
        ++High;
      }
      if (Mix < -0.95) {
        ASSERT_EQ(Sample, -26600) << Mix;
        ++Low;
      }
    }
  }
  EXPECT_GT(Loudest * 28000, 32767);
  EXPECT_GT(High, 0);
  EXPECT_GT(Low, 0);
}

}  // namespace
