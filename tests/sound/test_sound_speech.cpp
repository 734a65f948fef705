// The speech voice: phrase lengths, restarts and silencing.
#include <gtest/gtest.h>

#include "tests/sound/uSoundFixture.h"

namespace {

using KvRef::Dt;

// Samples that sound: the time is advanced first and the sample that
// reaches the length already adds nothing.
int SpokenSamples(double ALength) {
  int Count = 0;
  for (double Time = Dt; Time < ALength; Time += Dt) ++Count;
  return Count;
}

struct TPhraseCase {
  TSpeechPhrase FPhrase;
  double FSeconds;
};

const TPhraseCase PhraseCases[] = {
    {spIntruder, 1.35}, {spLockdown, 1.85}, {spAlarm, 1.35}, {spDefeat, 1.35}};

// After the phrase ends its phase stays put, so the samples of the next
// phrase show exactly how many samples the first one ran, even where its
// gate had already closed.
TEST(SoundSpeech, PhrasesLastTheirLength) {
  for (const TPhraseCase& Case : PhraseCases) {
    SCOPED_TRACE(static_cast<int>(Case.FPhrase));
    const int Length = SpokenSamples(Case.FSeconds);
    TEnginePair Pair;
    Pair.Trigger([&](auto& S) { S.Speak(Case.FPhrase); });
    const TSamples Out = Pair.Expect(Length + 3000);
    EXPECT_LE(LastNonZero(Out), Length - 1);
    Pair.Trigger([](auto& S) { S.Speak(spIntruder); });
    Pair.Expect(4000);
  }
}

TEST(SoundSpeech, LockdownSpeaksPastTheShortLength) {
  TSoundEngine Engine;
  Engine.Speak(spLockdown);
  const TSamples Out = Render(Engine, SpokenSamples(1.85) + 1000);
  EXPECT_GT(LastNonZero(Out), SpokenSamples(1.35) + 2000);
  EXPECT_LT(LastNonZero(Out), SpokenSamples(1.85));
}

TEST(SoundSpeech, ShortPhrasesSoundAlike) {
  TSoundEngine Intruder;
  Intruder.Speak(spIntruder);
  const TSamples Want = Render(Intruder, 32000);
  ASSERT_GT(LastNonZero(Want), SpokenSamples(1.35) - 100);
  for (const TSpeechPhrase Phrase : {spAlarm, spDefeat}) {
    TSoundEngine Engine;
    Engine.Speak(Phrase);
    EXPECT_EQ(FirstDifference(Render(Engine, 32000), Want), -1) << static_cast<int>(Phrase);
  }
}

TEST(SoundSpeech, SpeakingAgainRestartsTheTime) {
  TEnginePair Pair;
  Pair.Trigger([](auto& S) { S.Speak(spIntruder); });
  Pair.Expect(20000);
  Pair.Trigger([](auto& S) { S.Speak(spLockdown); });
  const TSamples Out = Pair.Expect(SpokenSamples(1.85) + 2000);
  EXPECT_GT(LastNonZero(Out), SpokenSamples(1.35) + 2000);
}

TEST(SoundSpeech, SpeakNoneSilencesAtOnce) {
  TEnginePair Pair;
  Pair.Trigger([](auto& S) { S.Speak(spLockdown); });
  ASSERT_GE(LastNonZero(Pair.Expect(3000)), 0);
  Pair.Trigger([](auto& S) { S.Speak(spNone); });
  EXPECT_EQ(LastNonZero(Pair.Expect(SpokenSamples(1.85))), -1);
  Pair.Trigger([](auto& S) { S.Speak(spDefeat); });
  Pair.Expect(3000);
}

}  // namespace
