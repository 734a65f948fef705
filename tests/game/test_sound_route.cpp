// Where the rules' triggers go: into silence while no engine is attached,
// to the engine once the window has made one, and through a tap in front of
// either, whichever comes first.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "app/Unit1.h"
#include "platform/scripted/uScriptedHost.h"

namespace {

// Counts the triggers that reach it; as a tap it passes them on.
template <typename TBase>
class TCounting : public TBase {
 public:
  void PlayStep() override {
    Passed([](TSoundTriggers& S) { S.PlayStep(); });
  }
  void PlayJump() override {
    Passed([](TSoundTriggers& S) { S.PlayJump(); });
  }
  void PlayPlasma() override {
    Passed([](TSoundTriggers& S) { S.PlayPlasma(); });
  }
  void PlayZapDeath() override {
    Passed([](TSoundTriggers& S) { S.PlayZapDeath(); });
  }
  void PlayBeep(double AFreq) override {
    Passed([=](TSoundTriggers& S) { S.PlayBeep(AFreq); });
  }
  void SetElevatorHum(bool AOn) override {
    Passed([=](TSoundTriggers& S) { S.SetElevatorHum(AOn); });
  }
  void Speak(TSpeechPhrase APhrase) override {
    Passed([=](TSoundTriggers& S) { S.Speak(APhrase); });
  }

  int FCalls = 0;

 private:
  template <typename TCall>
  void Passed(TCall ACall) {
    ++FCalls;
    if constexpr (std::is_base_of_v<TSoundTap, TBase>) ACall(this->Next());
  }
};
using TCountingSink = TCounting<TSoundTriggers>;
using TCountingTap = TCounting<TSoundTap>;

// The first frame's rules that make a sound: a new game speaks, the
// computer key beeps (and switches the hum off), a death zaps.
void PlaySomeRules(TKVSession& ASession) {
  ASession.StartNewGame();
  ASession.FKeyComp = true;
  ASession.UpdateGame(0.02);
  ASession.KillAgent();
}
constexpr int RuleCalls = 4;

TEST(SoundRoute, ASessionOnItsOwnPlaysItsRulesInSilence) {
  TKVSession Session;
  PlaySomeRules(Session);
  EXPECT_EQ(Session.FState, gsPocketComputer);
  EXPECT_TRUE(Session.FADying);
}

TEST(SoundRoute, TheTapSeesEveryTriggerAndPassesItToTheSink) {
  for (const bool TapFirst : {true, false}) {
    SCOPED_TRACE(TapFirst ? "tap, then sink" : "sink, then tap");
    TKVSession Session;
    TCountingSink Sink;
    TCountingTap Tap;
    if (TapFirst) Session.SetSoundTap(&Tap);
    Session.SetSoundSink(&Sink);
    if (!TapFirst) Session.SetSoundTap(&Tap);
    PlaySomeRules(Session);
    EXPECT_EQ(Tap.FCalls, RuleCalls);
    EXPECT_EQ(Sink.FCalls, RuleCalls);

    // Taken out, the tap hears no more.
    Session.SetSoundTap(nullptr);
    Session.KillAgent();
    Session.FADying = false;
    Session.KillAgent();
    EXPECT_EQ(Tap.FCalls, RuleCalls);
    EXPECT_EQ(Sink.FCalls, RuleCalls + 1);
  }
}

bool Silent(TSoundEngine& AEngine) {
  std::vector<std::int16_t> Block(SoundBlockSamples);
  AEngine.FillBuffer(Block.data(), SoundBlockSamples);
  for (const std::int16_t Sample : Block)
    if (Sample != 0) return false;
  return true;
}

// The tap is made after the window, so it is gone before the window frees
// its engine: freeing the engine must not call on it.
TEST(SoundRoute, ATapPutInBeforeTheWindowIsMadeStaysInFrontOfItsEngine) {
  TScriptedHost Host;
  TForm1 Form(Host);
  TCountingTap Tap;
  Form.SetSoundTap(&Tap);
  Form.FormCreate();
  ASSERT_NE(Form.SoundEngine(), nullptr);
  ASSERT_TRUE(Silent(*Form.SoundEngine()));
  Form.StartNewGame();
  EXPECT_EQ(Tap.FCalls, 1);
  EXPECT_FALSE(Silent(*Form.SoundEngine()));  // the phrase reached the engine

  // Once the engine is freed the tap passes into silence, not into it.
  Form.FormDestroy();
  EXPECT_EQ(Form.SoundEngine(), nullptr);
  Form.KillAgent();
  EXPECT_EQ(Tap.FCalls, 2);
}

}  // namespace
