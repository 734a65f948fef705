// Blocks: the voice state runs on across block edges, and a trigger made
// between blocks is heard from the first sample of the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/sound/uSoundFixture.h"

namespace {

template <class TSink>
void FireAll(TSink& ASink) {
  ASink.PlayStep();
  ASink.PlayJump();
  ASink.PlayPlasma();
  ASink.PlayZapDeath();
  ASink.PlayBeep(760);
  ASink.SetElevatorHum(true);
  ASink.Speak(spAlarm);
}

TEST(SoundBlocks, SplittingARenderChangesNoSample) {
  TSoundEngine Whole;
  FireAll(Whole);
  Render(Whole, 1000);  // start mid-way, with phases well off zero
  const TSamples Want = Render(Whole, 4096);

  const std::vector<std::vector<int>> Splits = {{1024, 1024, 1024, 1024},
                                                {512, 512, 512, 512, 512, 512, 512, 512},
                                                {1, 4095},
                                                {0, 4096, 0},
                                                {7, 505, 1, 3583},
                                                {645, 1, 2047, 1403}};
  for (const auto& Split : Splits) {
    SCOPED_TRACE(::testing::PrintToString(Split));
    TSoundEngine Engine;
    FireAll(Engine);
    Render(Engine, 1000);
    TSamples Got;
    for (const int Count : Split) {
      const TSamples Part = Render(Engine, Count);
      Got.insert(Got.end(), Part.begin(), Part.end());
    }
    EXPECT_EQ(FirstDifference(Got, Want), -1);
  }
}

TEST(SoundBlocks, TriggerBetweenBlocksStartsTheNextBlock) {
  struct TCase {
    const char* FName;
    void (*FEngine)(TSoundEngine&);
    void (*FRef)(KvRef::TSynth&);
  };
#define KV_CASE(NAME, CALL)                                                 \
  {                                                                         \
    NAME, [](TSoundEngine& S) { S.CALL; }, [](KvRef::TSynth& S) { S.CALL; } \
  }
  const TCase Cases[] = {
      KV_CASE("step", PlayStep()),          KV_CASE("jump", PlayJump()),
      KV_CASE("plasma", PlayPlasma()),      KV_CASE("zap", PlayZapDeath()),
      KV_CASE("beep", PlayBeep(720)),       KV_CASE("hum", SetElevatorHum(true)),
      KV_CASE("speech", Speak(spIntruder)),
  };
#undef KV_CASE
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.FName);
    TEnginePair Pair;
    EXPECT_EQ(LastNonZero(Pair.Expect(SoundBlockSamples)), -1);
    Case.FEngine(Pair.FEngine);
    Case.FRef(Pair.FRef);
    const TSamples Next = Pair.Expect(SoundBlockSamples);
    EXPECT_NE(Next[0], 0);
  }
}

TEST(SoundBlocks, HumHoldsSteadyAndStopsWithTheNextBlock) {
  TEnginePair Pair;
  for (int Block = 0; Block < 40; ++Block) {
    SCOPED_TRACE(Block);
    Pair.Trigger([](auto& S) { S.SetElevatorHum(true); });  // once a frame, as the rules do
    const TSamples Out = Pair.Expect(SoundBlockSamples);
    // A block holds two cycles of 92 Hz, so it reaches the full level,
    // 0.25 x 0.35 x 28000, and never more.
    const auto [Low, High] = std::minmax_element(Out.begin(), Out.end());
    EXPECT_GT(*High, 2400);
    EXPECT_LT(*Low, -2400);
    EXPECT_LE(*High, 2450);
    EXPECT_GE(*Low, -2450);
  }

  Pair.Trigger([](auto& S) { S.SetElevatorHum(false); });
  EXPECT_EQ(LastNonZero(Pair.Expect(SoundBlockSamples)), -1);
  Pair.Trigger([](auto& S) { S.SetElevatorHum(true); });  // its phase carries on
  Pair.Expect(SoundBlockSamples);
}

}  // namespace
