// The engine across threads, as in the game: the device's thread refills
// blocks while the game thread triggers, the destructor meets a notification
// under way, and the engine is made and freed while the device streams.
// ./dev.sh tsan runs these under ThreadSanitizer; the browser build, which
// has no threads, leaves them out.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/scripted/uFakeWaveOut.h"
#include "tests/sound/uSoundFixture.h"

using namespace KvWave;

namespace {

// Plays blocks on a thread of its own, as a sound card would, until stopped.
class TPlayer {
 public:
  explicit TPlayer(TFakeWaveOut& ADevice, std::uint64_t ABlocks = ~0ull)
      : FThread([this, &ADevice, ABlocks] {
          for (std::uint64_t Played = 0; Played < ABlocks && !FStop;)
            if (ADevice.PlayNext()) {
              ++Played;
            } else {
              std::this_thread::yield();  // nothing queued
            }
          FDone = true;
        }) {}
  ~TPlayer() { Stop(); }
  bool Done() const { return FDone; }
  void Stop() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
  }

 private:
  std::atomic<bool> FStop{false}, FDone{false};
  std::thread FThread;
};

// The record from the first call of AKind onwards, by kind.
std::vector<TFakeCall> KindsFrom(const TFakeWaveOut& ADevice, TFakeCall AKind) {
  std::vector<TFakeCall> Out;
  for (const TFakeCallRecord& R : ADevice.Calls())
    if (!Out.empty() || R.FCall == AKind) Out.push_back(R.FCall);
  return Out;
}

std::size_t WritesSoFar(const TFakeWaveOut& ADevice) {
  std::size_t Count = 0;
  for (const TFakeCallRecord& R : ADevice.Calls()) Count += R.FCall == fcWrite;
  return Count;
}

TEST(SoundThreads, TheDestructorWaitsForANotificationUnderWay) {
  TFakeWaveOut Device;
  auto Engine = std::make_unique<TSoundEngine>(&Device);
  Engine->SetElevatorHum(true);  // so that a refill shows in the block

  // Block 0 plays on a thread of its own; its notification passes the test,
  // refills the block and is held in the device as it queues it again.
  Device.HoldNextRewrite();
  std::thread Notification([&] { Device.PlayNext(); });
  Device.WaitUntilHeld();

  TSoundEngine* const Raw = Engine.get();
  std::thread Destroy([&] { Engine.reset(); });
  while (Raw->WaveOutHandle() != nullptr) std::this_thread::yield();

  // A block that finishes now, after the handle was cleared, is neither
  // refilled nor queued.
  const TSamples Block1(Raw->WaveBuffer(1), Raw->WaveBuffer(1) + SoundBlockSamples);
  const std::size_t Writes = WritesSoFar(Device);
  EXPECT_TRUE(Device.PlayNext());
  EXPECT_EQ(WritesSoFar(Device), Writes);
  EXPECT_EQ(TSamples(Raw->WaveBuffer(1), Raw->WaveBuffer(1) + SoundBlockSamples), Block1);

  // The destructor must not reset while the held notification runs. A
  // destructor that did not wait would reset within moments; this waits a
  // while for that and proves nothing by passing the time.
  EXPECT_FALSE(Device.WaitForCall(fcReset, 50));
  Device.ReleaseHeld();
  Notification.join();
  Destroy.join();

  // The held block was queued before the reset, so the reset handed it
  // back with the two still queued; nothing was written after it.
  EXPECT_EQ(KindsFrom(Device, fcReset),
            (std::vector<TFakeCall>{fcReset, fcNotify, fcNotify, fcNotify, fcUnprepare, fcUnprepare,
                                    fcUnprepare, fcUnprepare, fcClose, fcNotify}));
  EXPECT_FALSE(Device.IsOpen());
  EXPECT_TRUE(Device.Faults().empty()) << ::testing::PrintToString(Device.Faults());
}

TEST(SoundThreads, ATriggerStormWhileBlocksAreRendered) {
  constexpr std::uint64_t Blocks = 1500;
  TFakeWaveOut Device;
  TSoundEngine Engine(&Device);
  long Storms = 0;
  {
    TPlayer Player(Device, Blocks);
    for (; !Player.Done(); ++Storms) {
      Engine.PlayStep();
      Engine.PlayJump();
      Engine.PlayPlasma();
      Engine.PlayZapDeath();
      Engine.PlayBeep(500 + Storms % 500);
      Engine.SetElevatorHum(Storms % 3 != 0);
      Engine.Speak(static_cast<TSpeechPhrase>(Storms % 5));
    }
  }
  EXPECT_GT(Storms, 0);

  // Every block that played was refilled on the player's thread and queued
  // again behind the other three.
  std::vector<const WAVEHDR*> Writes;
  for (const TFakeCallRecord& R : Device.Calls()) {
    if (R.FCall != fcWrite) continue;
    EXPECT_EQ(R.FInNotification, Writes.size() >= SoundBlockCount);
    Writes.push_back(R.FHeader);
  }
  ASSERT_EQ(Writes.size(), SoundBlockCount + Blocks);
  for (std::size_t i = 0; i < Writes.size(); ++i)
    ASSERT_EQ(Writes[i], &Engine.WaveHeader(static_cast<int>(i % SoundBlockCount))) << i;

  // All voices at once clip; nothing ever wraps past the limit.
  const TSamples Played = Device.Played();
  const auto [Low, High] = std::minmax_element(Played.begin(), Played.end());
  EXPECT_LE(*High, 26600);
  EXPECT_GE(*Low, -26600);

  // Once the held voices are off, everything dies away: the longest
  // envelope, the zap's, sounds for 11510 samples (22.5 blocks), so the
  // 24th block filled after it is all silence; four were queued before.
  Engine.SetElevatorHum(false);
  Engine.Speak(spNone);
  constexpr int ZapSamples = 11510;
  for (int i = 0; i < ZapSamples / SoundBlockSamples + 2 + SoundBlockCount; ++i)
    ASSERT_TRUE(Device.PlayNext());
  const TSamples Tail = Device.Played();
  EXPECT_TRUE(std::all_of(Tail.end() - SoundBlockSamples, Tail.end(),
                          [](std::int16_t S) { return S == 0; }));
  EXPECT_TRUE(Device.Faults().empty());
}

TEST(SoundThreads, RepeatedTriggersFromTheGameThreadLeaveEveryBlockExact) {
  // A trigger called again with the same values changes nothing after its
  // first call, so however the storm falls between blocks, the stream is
  // known sample for sample: four silent blocks, then the hum.
  constexpr std::uint64_t Blocks = 400;
  TFakeWaveOut Device;
  TSoundEngine Engine(&Device);
  Engine.SetElevatorHum(true);
  {
    TPlayer Player(Device, Blocks);
    while (!Player.Done()) {
      Engine.SetElevatorHum(true);
      Engine.Speak(spNone);
    }
  }
  KvRef::TSynth Ref;
  TSamples Want = Render(Ref, SoundBlockCount * SoundBlockSamples);
  Ref.SetElevatorHum(true);
  const TSamples Hum = Render(Ref, (Blocks - SoundBlockCount) * SoundBlockSamples);
  Want.insert(Want.end(), Hum.begin(), Hum.end());
  EXPECT_EQ(FirstDifference(Device.Played(), Want), -1);
}

TEST(SoundThreads, EnginesMadeAndFreedWhileTheyStream) {
  constexpr int Lives = 300;
  TFakeWaveOut Device;
  {
    TPlayer Player(Device);
    for (int Life = 0; Life < Lives; ++Life) {
      auto Engine = std::make_unique<TSoundEngine>(&Device);
      ASSERT_NE(Engine->WaveOutHandle(), nullptr);
      Engine->PlayBeep(880);
      Engine->SetElevatorHum(Life % 2 == 0);
      // Let a few blocks go round, none at all in some lives.
      const std::uint64_t Until = Device.PlayedCount() + static_cast<std::uint64_t>(Life % 7);
      while (Device.PlayedCount() < Until) std::this_thread::yield();
      Engine.reset();
      ASSERT_FALSE(Device.IsOpen());
    }
  }
  EXPECT_TRUE(Device.Faults().empty()) << ::testing::PrintToString(Device.Faults());

  // In every life: nothing written once the reset has begun, and nothing
  // at all between the close's own notification and the next opening.
  enum { lsStreaming, lsReset, lsClosed } State = lsClosed;
  int Opens = 0;
  for (const TFakeCallRecord& R : Device.Calls()) {
    if (R.FCall == fcOpen) {
      EXPECT_EQ(State, lsClosed);
      State = lsStreaming;
      ++Opens;
      continue;
    }
    ASSERT_NE(State, lsClosed) << "a call after the close, in life " << Opens;
    if (R.FCall == fcReset) State = lsReset;
    if (State == lsReset) {
      EXPECT_NE(R.FCall, fcWrite) << "a write after the reset, in life " << Opens;
    }
    if (R.FCall == fcNotify && R.FMsg == WOM_CLOSE) State = lsClosed;
  }
  EXPECT_EQ(Opens, Lives);
}

}  // namespace
