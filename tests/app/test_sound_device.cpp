// The window's sound engine on the host's audio device: FormCreate opens
// it, the rules' triggers are heard through it, FormDestroy closes it.
#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "platform/scripted/uFakeWaveOut.h"
#include "platform/scripted/uScriptedHost.h"
#include "platform/uVirtualKeys.h"
#include "tests/sound/uSynthReference.h"

namespace {

struct TWindow {
  TFakeWaveOut Device;
  TScriptedHost Host;
  TForm1 Form{Host};
  explicit TWindow(bool AWithDevice) {
    if (AWithDevice) Host.SetWaveOut(&Device);
    Host.SetFrequency(1000);
    Form.FormCreate();
  }
  void Frame(int AMilliseconds, int AKey = -1) {
    Host.ReleaseAllKeys();
    if (AKey >= 0) Host.SetKey(AKey, true);
    Host.Advance(AMilliseconds);
    bool Done = false;
    Form.AppIdle(Done);
  }
};

TEST(WindowSound, FormCreateOpensTheHostsDeviceAndFormDestroyClosesIt) {
  for (const bool WithDevice : {true, false}) {
    SCOPED_TRACE(WithDevice ? "with a device" : "with none");
    TWindow W(WithDevice);
    ASSERT_NE(W.Form.SoundEngine(), nullptr);
    EXPECT_EQ(W.Form.SoundEngine()->WaveOutHandle() != nullptr, WithDevice);
    EXPECT_EQ(W.Device.IsOpen(), WithDevice);
    EXPECT_EQ(W.Device.Queue().size(), WithDevice ? 4u : 0u);

    // A silent game plays as any other.
    W.Frame(20, VK_RETURN);
    W.Frame(20);
    EXPECT_EQ(W.Form.FState, gsCorridor);

    W.Form.FormDestroy();
    EXPECT_EQ(W.Form.SoundEngine(), nullptr);
    EXPECT_EQ(W.Form.FSound, &SilentSound);  // the rules' triggers go nowhere
    EXPECT_FALSE(W.Device.IsOpen());
    EXPECT_TRUE(W.Device.Queue().empty());
    W.Form.FormDestroy();  // and again, as the window's destructor does
    EXPECT_TRUE(W.Device.Faults().empty());
  }
}

TEST(WindowSound, ANewGameIsHeardThroughTheDevice) {
  TWindow W(true);
  W.Frame(20, VK_RETURN);  // the new game speaks its alert
  constexpr int Blocks = 12;
  for (int Frame = 0; Frame < Blocks; ++Frame) {
    W.Frame(23);  // about a block's time; each corridor frame keeps the hum off
    ASSERT_TRUE(W.Device.PlayNext());
  }

  // The four silent blocks queued at creation, then the greeting.
  KvRef::TSynth Ref;
  std::vector<std::int16_t> Want;
  for (int i = 0; i < 4 * SoundBlockSamples; ++i) Want.push_back(Ref.Next());
  Ref.Speak(spIntruder);
  for (int i = 4 * SoundBlockSamples; i < Blocks * SoundBlockSamples; ++i)
    Want.push_back(Ref.Next());
  EXPECT_EQ(W.Device.Played(), Want);
  EXPECT_TRUE(W.Device.Faults().empty());
}

}  // namespace
