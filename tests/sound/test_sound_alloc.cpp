// FillBuffer runs on the audio thread and must not allocate. Every global
// allocation of this test program goes through the counter of uCountingNew.
#include <gtest/gtest.h>

#include "platform/scripted/uFakeWaveOut.h"
#include "sound/uSoundEngine.h"
#include "tests/uCountingNew.h"

using KvTest::GAllocations;

namespace {

void* volatile GKeep = nullptr;

TEST(SoundAlloc, FillBufferAllocatesNothing) {
  // The counter does see allocations.
  const long Before = GAllocations.load();
  GKeep = ::operator new(16);
  ::operator delete(GKeep);
  ASSERT_GT(GAllocations.load(), Before);

  TSoundEngine Engine;
  std::int16_t Block[SoundBlockSamples];
  const long Start = GAllocations.load();
  for (int i = 0; i < 200; ++i) {
    if (i % 20 == 0) {
      Engine.PlayStep();
      Engine.PlayJump();
      Engine.PlayPlasma();
      Engine.PlayZapDeath();
      Engine.PlayBeep(980);
      Engine.SetElevatorHum(i % 40 == 0);
      Engine.Speak(i % 40 == 0 ? spLockdown : spDefeat);
    }
    Engine.FillBuffer(Block, SoundBlockSamples);
  }
  EXPECT_EQ(GAllocations.load() - Start, 0);
}

TEST(SoundAlloc, StreamingAllocatesNothing) {
  // The blocks and headers are the engine's own and the device's queue runs
  // through the headers: the refill on each notification allocates nothing.
  TFakeWaveOut Device;
  Device.SetRecording(false);
  TSoundEngine Engine(&Device);
  const long Start = GAllocations.load();
  for (int i = 0; i < 200; ++i) {
    if (i % 10 == 0) {
      Engine.PlayBeep(580);
      Engine.PlayStep();
      Engine.Speak(spIntruder);
    }
    ASSERT_TRUE(Device.PlayNext());
  }
  EXPECT_EQ(GAllocations.load() - Start, 0);
  EXPECT_EQ(Device.PlayedCount(), 200u);
}

}  // namespace
