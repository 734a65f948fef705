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
#include "tests/sound/uGameWaveFormat.h"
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
};
using TWaveOutRigFactory = std::unique_ptr<TWaveOutRig> (*)();

// A client whose notification writes the block straight back, AWrites
// times in all.
struct TRewritingClient : TWaveClient {
  TWaveOut* FDevice = nullptr;
  KvWave::HWAVEOUT FHandle = nullptr;
  int FRewrites = 0;
  std::vector<KvWave::MMRESULT> FResults;

  static void Callback(KvWave::HWAVEOUT AWaveOut, KvWave::UINT AMsg, KvWave::DWORD_PTR AInstance,
                       KvWave::DWORD_PTR AParam1, KvWave::DWORD_PTR AParam2) {
    auto& Self = *reinterpret_cast<TRewritingClient*>(AInstance);
    TWaveClient::Callback(AWaveOut, AMsg, AInstance, AParam1, AParam2);
    if (AMsg != KvWave::WOM_DONE) return;
    {
      std::lock_guard Lock(Self.FLock);
      if (Self.FRewrites == 0) return;
      --Self.FRewrites;
    }
    auto* const Header = reinterpret_cast<KvWave::LPWAVEHDR>(AParam1);
    const KvWave::MMRESULT Result =
        Self.FDevice->waveOutWrite(Self.FHandle, Header, sizeof(KvWave::WAVEHDR));
    std::lock_guard Lock(Self.FLock);
    Self.FResults.push_back(Result);
  }
};

class WaveOutContract : public ::testing::TestWithParam<TWaveOutRigFactory> {
 protected:
  void SetUp() override { FRig = GetParam()(); }

  TWaveOut& Device() { return FRig->Device(); }

  KvWave::HWAVEOUT Open(TWaveClient& AClient,
                        KvWave::LPWAVECALLBACK ACallback = &TWaveClient::Callback) {
    KvWave::HWAVEOUT Handle = nullptr;
    const KvWave::WAVEFORMATEX Format = GameFormat();
    EXPECT_EQ(Device().waveOutOpen(&Handle, KvWave::WAVE_MAPPER, &Format,
                                   reinterpret_cast<KvWave::DWORD_PTR>(ACallback),
                                   reinterpret_cast<KvWave::DWORD_PTR>(&AClient),
                                   KvWave::CALLBACK_FUNCTION),
              KvWave::MMSYSERR_NOERROR);
    return Handle;
  }
  void Prepare(KvWave::HWAVEOUT AHandle, TNumberedBlocks& ABlocks) {
    for (std::size_t k = 0; k < ABlocks.FHeaders.size(); ++k)
      ASSERT_EQ(Device().waveOutPrepareHeader(AHandle, ABlocks.Header(k), sizeof(KvWave::WAVEHDR)),
                KvWave::MMSYSERR_NOERROR);
  }
  void Write(KvWave::HWAVEOUT AHandle, TNumberedBlocks& ABlocks, std::size_t AFrom,
             std::size_t ATo) {
    for (std::size_t k = AFrom; k < ATo; ++k)
      ASSERT_EQ(Device().waveOutWrite(AHandle, ABlocks.Header(k), sizeof(KvWave::WAVEHDR)),
                KvWave::MMSYSERR_NOERROR);
  }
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
  void UnprepareAndClose(KvWave::HWAVEOUT AHandle, TNumberedBlocks& ABlocks) {
    for (std::size_t k = 0; k < ABlocks.FHeaders.size(); ++k)
      EXPECT_EQ(
          Device().waveOutUnprepareHeader(AHandle, ABlocks.Header(k), sizeof(KvWave::WAVEHDR)),
          KvWave::MMSYSERR_NOERROR)
          << k;
    EXPECT_EQ(Device().waveOutClose(AHandle), KvWave::MMSYSERR_NOERROR);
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
  const KvWave::HWAVEOUT Handle = Open(Client);
  ASSERT_NE(Handle, nullptr);
  Prepare(Handle, Blocks);
  Write(Handle, Blocks, 0, Count);
  ASSERT_TRUE(PlayUntilDone(Client, Count));
  PlayBlocks(3);  // dry: nothing comes twice
  for (std::size_t k = 0; k < Count; ++k)
    EXPECT_EQ(Blocks.Header(k)->dwFlags & KvWave::WHDR_DONE, KvWave::WHDR_DONE) << k;
  UnprepareAndClose(Handle, Blocks);
  EXPECT_EQ(Client.FDone, InOrder(Blocks, Count));
  EXPECT_EQ(Client.FOpens, 1);
  EXPECT_EQ(Client.FCloses, 1);
}

TEST_P(WaveOutContract, RunDryItPicksUpTheNextBlockWritten) {
  TWaveClient Client;
  TNumberedBlocks Blocks(2);
  const KvWave::HWAVEOUT Handle = Open(Client);
  ASSERT_NE(Handle, nullptr);
  Prepare(Handle, Blocks);
  Write(Handle, Blocks, 0, 1);
  ASSERT_TRUE(PlayUntilDone(Client, 1));
  PlayBlocks(4);
  EXPECT_EQ(Client.DoneCount(), 1u);
  Write(Handle, Blocks, 1, 2);
  ASSERT_TRUE(PlayUntilDone(Client, 2));
  UnprepareAndClose(Handle, Blocks);
  EXPECT_EQ(Client.FDone, InOrder(Blocks, 2));
}

TEST_P(WaveOutContract, TheNotificationMayWriteItsBlockAgainAtOnce) {
  constexpr int Rewrites = 10;
  TRewritingClient Client;
  TNumberedBlocks Blocks(2);
  Client.FDevice = &Device();
  Client.FRewrites = Rewrites;
  const KvWave::HWAVEOUT Handle = Open(Client, &TRewritingClient::Callback);
  ASSERT_NE(Handle, nullptr);
  Client.FHandle = Handle;
  Prepare(Handle, Blocks);
  Write(Handle, Blocks, 0, 2);
  ASSERT_TRUE(PlayUntilDone(Client, 2 + Rewrites));
  PlayBlocks(3);
  UnprepareAndClose(Handle, Blocks);
  EXPECT_EQ(Client.FResults, std::vector<KvWave::MMRESULT>(Rewrites, KvWave::MMSYSERR_NOERROR));
  // Still back to back, in the order written and written again.
  ASSERT_EQ(Client.FDone.size(), std::size_t{2 + Rewrites});
  for (std::size_t i = 0; i < Client.FDone.size(); ++i)
    EXPECT_EQ(Client.FDone[i], Blocks.Header(i % 2)) << i;
}

TEST_P(WaveOutContract, ResetHandsBackEveryQueuedBlockWithItsNotification) {
  constexpr std::size_t Count = 64;
  TWaveClient Client;
  TNumberedBlocks Blocks(Count);
  const KvWave::HWAVEOUT Handle = Open(Client);
  ASSERT_NE(Handle, nullptr);
  Prepare(Handle, Blocks);
  Write(Handle, Blocks, 0, Count);
  ASSERT_TRUE(PlayUntilDone(Client, 1));
  ASSERT_EQ(Device().waveOutReset(Handle), KvWave::MMSYSERR_NOERROR);
  // One notification may still be on its way from the device's thread.
  EXPECT_GE(Client.DoneCount(), Count - 1);
  ASSERT_TRUE(PlayUntilDone(Client, Count));
  PlayBlocks(3);
  for (std::size_t k = 0; k < Count; ++k)
    EXPECT_EQ(Blocks.Header(k)->dwFlags & (KvWave::WHDR_DONE | KvWave::WHDR_INQUEUE),
              KvWave::WHDR_DONE)
        << k;
  UnprepareAndClose(Handle, Blocks);
  EXPECT_EQ(Client.FDone, InOrder(Blocks, Count));  // each once, in order
}

TEST_P(WaveOutContract, PausedNothingComesBackUntilTheRestart) {
  TWaveClient Client;
  TNumberedBlocks Blocks(2);
  const KvWave::HWAVEOUT Handle = Open(Client);
  ASSERT_NE(Handle, nullptr);
  Prepare(Handle, Blocks);
  ASSERT_EQ(Device().waveOutPause(Handle), KvWave::MMSYSERR_NOERROR);
  Write(Handle, Blocks, 0, 2);
  PlayBlocks(6);
  EXPECT_EQ(Client.DoneCount(), 0u) << "a block played while paused";
  ASSERT_EQ(Device().waveOutRestart(Handle), KvWave::MMSYSERR_NOERROR);
  ASSERT_TRUE(PlayUntilDone(Client, 2));
  UnprepareAndClose(Handle, Blocks);
  EXPECT_EQ(Client.FDone, InOrder(Blocks, 2));
}

TEST_P(WaveOutContract, NothingReachesTheClientOnceCloseHasReturned) {
  TWaveClient Client;
  TNumberedBlocks Blocks(4);
  const KvWave::HWAVEOUT Handle = Open(Client);
  ASSERT_NE(Handle, nullptr);
  Prepare(Handle, Blocks);
  Write(Handle, Blocks, 0, 4);
  ASSERT_TRUE(PlayUntilDone(Client, 1));
  ASSERT_EQ(Device().waveOutReset(Handle), KvWave::MMSYSERR_NOERROR);
  ASSERT_TRUE(PlayUntilDone(Client, 4));
  UnprepareAndClose(Handle, Blocks);
  std::size_t Done = 0;
  int Closes = 0;
  {
    std::lock_guard Lock(Client.FLock);
    Done = Client.FDone.size();
    Closes = Client.FCloses;
  }
  PlayBlocks(4);
  std::lock_guard Lock(Client.FLock);
  EXPECT_EQ(Client.FDone.size(), Done);
  EXPECT_EQ(Client.FCloses, Closes);
  EXPECT_EQ(Closes, 1);
}

}  // namespace KvTest
