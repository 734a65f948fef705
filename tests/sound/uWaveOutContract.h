// uWaveOutContract -- the promises of platform/uWaveOut.h, written once and
// held against every audio device: each device's test program includes
// this and instantiates WaveOutContract with a factory of its own, which
// makes the device and says how to let it play.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/uWaveOut.h"
#include "tests/sound/uWaveClient.h"

namespace KvTest {

// A device under test, with the means to let it play.
class TWaveOutRig {
 public:
  virtual ~TWaveOutRig() = default;
  virtual TWaveOut& Device() = 0;
  // About one block's worth of playing: a device the test drives plays it
  // here, one with a thread of its own is given the time.
  virtual void PlayABlock() = 0;
  // Whether the device plays on a thread of its own, and so sends its
  // WOM_DONE from there; a device the test drives sends them from the
  // test's thread.
  virtual bool HasAThreadOfItsOwn() const = 0;
};
using TWaveOutRigFactory = std::unique_ptr<TWaveOutRig> (*)();

class WaveOutContract : public ::testing::TestWithParam<TWaveOutRigFactory> {
 protected:
  void SetUp() override { FRig = GetParam()(); }

  TWaveOut& Device() { return FRig->Device(); }

  // Plays until AClient has ACount blocks back; false if it never does
  // (the limit only keeps a stalled device from hanging the test).
  bool PlayUntilDone(TWaveClient& AClient, std::size_t ACount) {
    for (int Blocks = 0; AClient.DoneCount() < ACount; ++Blocks) {
      if (Blocks == 20'000) return false;
      FRig->PlayABlock();
    }
    return true;
  }
  void PlayBlocks(int ACount) {
    for (int i = 0; i < ACount; ++i) FRig->PlayABlock();
  }
  static std::vector<const KvWave::WAVEHDR*> InOrder(TNumberedBlocks& ABlocks, std::size_t ATo) {
    std::vector<const KvWave::WAVEHDR*> Want;
    for (std::size_t k = 0; k < ATo; ++k) Want.push_back(ABlocks.Header(k));
    return Want;
  }

  std::unique_ptr<TWaveOutRig> FRig;
};

TEST_P(WaveOutContract, QueuedBlocksComeBackInTheOrderWrittenEachWithOneNotification) {
  constexpr std::size_t Count = 8;
  TWaveClient Client;
  TNumberedBlocks Blocks(Count);
  ASSERT_EQ(Client.Open(Device(), Blocks, Count), KvWave::MMSYSERR_NOERROR);
  ASSERT_TRUE(PlayUntilDone(Client, Count));
  PlayBlocks(3);  // dry: nothing comes twice
  for (std::size_t k = 0; k < Count; ++k)
    EXPECT_EQ(Blocks.Header(k)->dwFlags & KvWave::WHDR_DONE, KvWave::WHDR_DONE) << k;
  EXPECT_EQ(Client.UnprepareAndClose(Blocks), KvWave::MMSYSERR_NOERROR);
  EXPECT_EQ(Client.FDone, InOrder(Blocks, Count));
  EXPECT_EQ(Client.FDoneOnTestThread, FRig->HasAThreadOfItsOwn() ? 0 : Count);
  EXPECT_EQ(Client.FOpens, 1);
  EXPECT_EQ(Client.FCloses, 1);
}

TEST_P(WaveOutContract, RunDryItPicksUpTheNextBlockWritten) {
  TWaveClient Client;
  TNumberedBlocks Blocks(2);
  ASSERT_EQ(Client.Open(Device(), Blocks, 1), KvWave::MMSYSERR_NOERROR);
  ASSERT_TRUE(PlayUntilDone(Client, 1));
  PlayBlocks(4);
  EXPECT_EQ(Client.DoneCount(), 1u);
  ASSERT_EQ(Client.Write(Blocks, 1, 2), KvWave::MMSYSERR_NOERROR);
  ASSERT_TRUE(PlayUntilDone(Client, 2));
  EXPECT_EQ(Client.UnprepareAndClose(Blocks), KvWave::MMSYSERR_NOERROR);
  EXPECT_EQ(Client.FDone, InOrder(Blocks, 2));
}

TEST_P(WaveOutContract, TheNotificationMayWriteItsBlockAgainAtOnce) {
  constexpr std::size_t Rewrites = 10;
  TWaveClient Client;
  std::vector<KvWave::MMRESULT> Results;
  Client.FRefill = [&](KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader) {
    {
      std::lock_guard Lock(Client.FLock);
      if (Client.FDone.size() > Rewrites) return;
    }
    const KvWave::MMRESULT Result = Device().waveOutWrite(AWaveOut, AHeader, sizeof(*AHeader));
    std::lock_guard Lock(Client.FLock);
    Results.push_back(Result);
  };
  TNumberedBlocks Blocks(2);
  ASSERT_EQ(Client.Open(Device(), Blocks, 2), KvWave::MMSYSERR_NOERROR);
  ASSERT_TRUE(PlayUntilDone(Client, 2 + Rewrites));
  PlayBlocks(3);
  EXPECT_EQ(Client.UnprepareAndClose(Blocks), KvWave::MMSYSERR_NOERROR);
  std::lock_guard Lock(Client.FLock);
  EXPECT_EQ(Results, std::vector<KvWave::MMRESULT>(Rewrites, KvWave::MMSYSERR_NOERROR));
  // Still back to back, in the order written and written again.
  ASSERT_EQ(Client.FDone.size(), 2 + Rewrites);
  for (std::size_t i = 0; i < Client.FDone.size(); ++i)
    EXPECT_EQ(Client.FDone[i], Blocks.Header(i % 2)) << i;
}

TEST_P(WaveOutContract, ResetHandsBackEveryQueuedBlockAndNothingComesOnceCloseHasReturned) {
  constexpr std::size_t Count = 64;
  TWaveClient Client;
  TNumberedBlocks Blocks(Count);
  ASSERT_EQ(Client.Open(Device(), Blocks, Count), KvWave::MMSYSERR_NOERROR);
  ASSERT_TRUE(PlayUntilDone(Client, 1));
  ASSERT_EQ(Device().waveOutReset(Client.FHandle), KvWave::MMSYSERR_NOERROR);
  // One notification may still be on its way from the device's thread.
  EXPECT_GE(Client.DoneCount(), Count - 1);
  ASSERT_TRUE(PlayUntilDone(Client, Count));
  PlayBlocks(3);
  for (std::size_t k = 0; k < Count; ++k)
    EXPECT_EQ(Blocks.Header(k)->dwFlags & (KvWave::WHDR_DONE | KvWave::WHDR_INQUEUE),
              KvWave::WHDR_DONE)
        << k;
  EXPECT_EQ(Client.UnprepareAndClose(Blocks), KvWave::MMSYSERR_NOERROR);
  EXPECT_EQ(Client.FDone, InOrder(Blocks, Count));  // each once, in order
  EXPECT_EQ(Client.FCloses, 1);
  PlayBlocks(4);
  std::lock_guard Lock(Client.FLock);
  EXPECT_EQ(Client.FDone.size(), Count);
  EXPECT_EQ(Client.FCloses, 1);
}

TEST_P(WaveOutContract, PausedNothingComesBackUntilTheRestart) {
  TWaveClient Client;
  TNumberedBlocks Blocks(2);
  ASSERT_EQ(Client.Open(Device(), Blocks), KvWave::MMSYSERR_NOERROR);
  ASSERT_EQ(Device().waveOutPause(Client.FHandle), KvWave::MMSYSERR_NOERROR);
  ASSERT_EQ(Client.Write(Blocks, 0, 2), KvWave::MMSYSERR_NOERROR);
  PlayBlocks(6);
  EXPECT_EQ(Client.DoneCount(), 0u) << "a block played while paused";
  ASSERT_EQ(Device().waveOutRestart(Client.FHandle), KvWave::MMSYSERR_NOERROR);
  ASSERT_TRUE(PlayUntilDone(Client, 2));
  EXPECT_EQ(Client.UnprepareAndClose(Blocks), KvWave::MMSYSERR_NOERROR);
  EXPECT_EQ(Client.FDone, InOrder(Blocks, 2));
}

}  // namespace KvTest
