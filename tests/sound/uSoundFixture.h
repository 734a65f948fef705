// uSoundFixture -- the engine and the reference mixer driven side by side.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sound/uSoundEngine.h"
#include "tests/sound/uSynthReference.h"

using TSamples = std::vector<std::int16_t>;

inline TSamples Render(TSoundEngine& AEngine, int ACount) {
  TSamples Out(static_cast<std::size_t>(ACount));
  AEngine.FillBuffer(Out.data(), ACount);
  return Out;
}

inline TSamples Render(KvRef::TSynth& ASynth, int ACount) {
  TSamples Out;
  for (int i = 0; i < ACount; ++i) Out.push_back(ASynth.Next());
  return Out;
}

// Index of the first sample where the two differ, or -1.
inline long FirstDifference(const TSamples& AGot, const TSamples& AWant) {
  if (AGot.size() != AWant.size()) return 0;
  for (std::size_t i = 0; i < AGot.size(); ++i)
    if (AGot[i] != AWant[i]) return static_cast<long>(i);
  return -1;
}

inline int LastNonZero(const TSamples& ASamples) {
  for (int i = static_cast<int>(ASamples.size()) - 1; i >= 0; --i)
    if (ASamples[static_cast<std::size_t>(i)] != 0) return i;
  return -1;
}

// Triggers go to both; each Expect renders a block from both and compares
// sample for sample.
struct TEnginePair {
  explicit TEnginePair(TWaveOut* ADevice = nullptr) : FEngine(ADevice) {}

  TSoundEngine FEngine;
  KvRef::TSynth FRef;
  long FRendered = 0;

  template <class TFn>
  void Trigger(TFn AFn) {
    AFn(FEngine);
    AFn(FRef);
  }

  TSamples Expect(int ACount) {
    const TSamples Got = Render(FEngine, ACount);
    const TSamples Want = Render(FRef, ACount);
    const long At = FirstDifference(Got, Want);
    EXPECT_EQ(At, -1) << "first difference at sample " << FRendered + At << ": engine "
                      << (At >= 0 ? Got[static_cast<std::size_t>(At)] : 0) << ", formula "
                      << (At >= 0 ? Want[static_cast<std::size_t>(At)] : 0);
    FRendered += ACount;
    return Got;
  }
};
