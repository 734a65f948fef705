// The output stream over the fake device: opening, the four blocks going
// round, what a trigger does to the next block filled, the silent engine,
// and the destructor's order.
#include <gtest/gtest.h>

#include "platform/scripted/uFakeWaveOut.h"
#include "tests/sound/uSoundFixture.h"

using namespace KvWave;

namespace {

// The calls of one kind, in order, from the record.
std::vector<TFakeCallRecord> CallsOf(const TFakeWaveOut& ADevice, TFakeCall AKind) {
  std::vector<TFakeCallRecord> Out;
  for (const TFakeCallRecord& R : ADevice.Calls())
    if (R.FCall == AKind) Out.push_back(R);
  return Out;
}

std::vector<TFakeCall> Kinds(const std::vector<TFakeCallRecord>& ACalls) {
  std::vector<TFakeCall> Out;
  for (const TFakeCallRecord& R : ACalls) Out.push_back(R.FCall);
  return Out;
}

// The record from the first call of AKind onwards.
std::vector<TFakeCallRecord> CallsFrom(const TFakeWaveOut& ADevice, TFakeCall AKind) {
  const std::vector<TFakeCallRecord> All = ADevice.Calls();
  for (std::size_t i = 0; i < All.size(); ++i)
    if (All[i].FCall == AKind) return {All.begin() + static_cast<long>(i), All.end()};
  return {};
}

std::vector<const WAVEHDR*> HeaderOrder(const TSoundEngine& AEngine,
                                        std::initializer_list<int> AIndices) {
  std::vector<const WAVEHDR*> Out;
  for (const int i : AIndices) Out.push_back(&AEngine.WaveHeader(i));
  return Out;
}

TEST(SoundStream, OpensTheDefaultDeviceInTheGamesFormat) {
  TFakeWaveOut Device;
  TSoundEngine Engine(&Device);
  ASSERT_TRUE(Device.IsOpen());
  EXPECT_NE(Engine.WaveOutHandle(), nullptr);
  const WAVEFORMATEX Format = Device.Format();
  EXPECT_EQ(Format.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(Format.nChannels, 1);
  EXPECT_EQ(Format.nSamplesPerSec, 22050u);
  EXPECT_EQ(Format.nAvgBytesPerSec, 22050u * 2);
  EXPECT_EQ(Format.nBlockAlign, 2);
  EXPECT_EQ(Format.wBitsPerSample, 16);
  EXPECT_EQ(Format.cbSize, 0);
  EXPECT_TRUE(Device.Faults().empty());
}

TEST(SoundStream, TheConstructorPreparesAndQueuesFourSilentBlocksInTurn) {
  TFakeWaveOut Device;
  TSoundEngine Engine(&Device);

  // Open (with its WOM_OPEN, which the engine ignores), then each header
  // prepared and written before the next is touched.
  const std::vector<TFakeCallRecord> Calls = Device.Calls();
  ASSERT_EQ(Calls.size(), 2u + 2 * SoundBlockCount);
  EXPECT_EQ(Calls[0].FCall, fcOpen);
  EXPECT_EQ(Calls[1].FCall, fcNotify);
  EXPECT_EQ(Calls[1].FMsg, WOM_OPEN);
  for (int i = 0; i < SoundBlockCount; ++i) {
    SCOPED_TRACE(i);
    const TFakeCallRecord& Prepare = Calls[2 + 2 * static_cast<std::size_t>(i)];
    const TFakeCallRecord& Write = Calls[3 + 2 * static_cast<std::size_t>(i)];
    EXPECT_EQ(Prepare.FCall, fcPrepare);
    EXPECT_EQ(Write.FCall, fcWrite);
    EXPECT_EQ(Prepare.FHeader, &Engine.WaveHeader(i));
    EXPECT_EQ(Write.FHeader, &Engine.WaveHeader(i));

    // Entry i describes block i, 512 samples, inside the engine.
    const WAVEHDR& Header = Engine.WaveHeader(i);
    EXPECT_EQ(Header.lpData, reinterpret_cast<const char*>(Engine.WaveBuffer(i)));
    EXPECT_EQ(Header.dwBufferLength, 1024u);
    EXPECT_EQ(Header.dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
    for (int s = 0; s < SoundBlockSamples; ++s) ASSERT_EQ(Engine.WaveBuffer(i)[s], 0) << s;
  }
  EXPECT_EQ(Device.Queue(), HeaderOrder(Engine, {0, 1, 2, 3}));
}

TEST(SoundStream, TheFourFirstBlocksAdvanceTheNoise512StepsEach) {
  // A footstep mixes in the noise, so its samples show where the register
  // stands: 2048 steps on from the seed after the four silent blocks.
  TFakeWaveOut Device;
  TSoundEngine Engine(&Device);
  KvRef::TSynth Ref;
  Render(Ref, SoundBlockCount * SoundBlockSamples);

  Engine.PlayStep();
  Ref.PlayStep();
  ASSERT_TRUE(Device.PlayNext());  // block 0 has played and is filled again
  const TSamples Want = Render(Ref, SoundBlockSamples);
  const TSamples Got(Engine.WaveBuffer(0), Engine.WaveBuffer(0) + SoundBlockSamples);
  EXPECT_EQ(FirstDifference(Got, Want), -1);
}

TEST(SoundStream, EachPlayedBlockComesBackRefilledAndQueuedAgainInOrder) {
  // Triggers made between blocks, by the number of blocks played so far.
  struct TTrigger {
    int FAfter;
    void (*FEngine)(TSoundEngine&);
    void (*FRef)(KvRef::TSynth&);
  };
#define KV_AT(AFTER, CALL)                                                   \
  {                                                                          \
    AFTER, [](TSoundEngine& S) { S.CALL; }, [](KvRef::TSynth& S) { S.CALL; } \
  }
  const TTrigger Triggers[] = {
      KV_AT(0, PlayBeep(720)), KV_AT(1, SetElevatorHum(true)),  KV_AT(3, PlayStep()),
      KV_AT(3, PlayJump()),    KV_AT(5, SetElevatorHum(false)), KV_AT(6, Speak(spIntruder)),
      KV_AT(9, PlayPlasma()),  KV_AT(10, PlayZapDeath()),
  };
#undef KV_AT
  constexpr int Blocks = 14;

  TFakeWaveOut Device;
  TSoundEngine Engine(&Device);
  KvRef::TSynth Ref;
  // The blocks play in the order they were filled: four silent ones from
  // the constructor, then one refill per block played.
  TSamples Want = Render(Ref, SoundBlockCount * SoundBlockSamples);
  for (int Played = 0; Played < Blocks; ++Played) {
    SCOPED_TRACE(Played);
    for (const TTrigger& T : Triggers) {
      if (T.FAfter != Played) continue;
      T.FEngine(Engine);
      T.FRef(Ref);
    }
    ASSERT_TRUE(Device.PlayNext());
    const TSamples Refill = Render(Ref, SoundBlockSamples);
    Want.insert(Want.end(), Refill.begin(), Refill.end());

    // The block that played is queued again at the tail, from inside its
    // own notification, and the others have moved up.
    const int Done = Played % SoundBlockCount;
    const std::vector<TFakeCallRecord> Calls = Device.Calls();
    ASSERT_GE(Calls.size(), 2u);
    const TFakeCallRecord& Notify = Calls[Calls.size() - 2];
    const TFakeCallRecord& Write = Calls.back();
    EXPECT_EQ(Notify.FCall, fcNotify);
    EXPECT_EQ(Notify.FMsg, WOM_DONE);
    EXPECT_EQ(Notify.FHeader, &Engine.WaveHeader(Done));
    EXPECT_EQ(Write.FCall, fcWrite);
    EXPECT_EQ(Write.FHeader, &Engine.WaveHeader(Done));
    EXPECT_TRUE(Write.FInNotification);
    EXPECT_EQ(Device.Queue(),
              HeaderOrder(Engine, {(Done + 1) % 4, (Done + 2) % 4, (Done + 3) % 4, Done}));
  }
  // Prepared once each, for the engine's whole life.
  EXPECT_EQ(CallsOf(Device, fcPrepare).size(), 4u);

  Want.resize(static_cast<std::size_t>(Blocks * SoundBlockSamples));
  EXPECT_EQ(FirstDifference(Device.Played(), Want), -1);
  EXPECT_TRUE(Device.Faults().empty());
}

TEST(SoundStream, ATriggerIsHeardAfterTheBlockPlayingAndTheThreeQueuedBehindIt) {
  // Made the moment block 1 starts to play: block 1 plays out as it was,
  // then the three queued behind it; the refill of block 1 carries the beep.
  TFakeWaveOut Device;
  TSoundEngine Engine(&Device);
  ASSERT_TRUE(Device.PlayNext());
  const std::size_t TriggerAt = Device.Played().size();
  Engine.PlayBeep(720);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Device.PlayNext());

  const TSamples Played = Device.Played();
  std::size_t Heard = TriggerAt;
  while (Heard < Played.size() && Played[Heard] == 0) ++Heard;
  // 2048 samples, about 93 ms: the longest wait a trigger can have.
  EXPECT_EQ(Heard - TriggerAt, static_cast<std::size_t>(SoundBlockCount * SoundBlockSamples));
}

TEST(SoundStream, OtherNotificationsAndANullInstanceDoNothing) {
  TFakeWaveOut Device;
  TSoundEngine Engine(&Device);
  Engine.SetElevatorHum(true);  // a refill would change the block
  const TSamples Before(Engine.WaveBuffer(2), Engine.WaveBuffer(2) + SoundBlockSamples);
  const std::size_t Calls = Device.Calls().size();
  // The handle the engine holds, so only the message or the instance decides.
  const HWAVEOUT Handle = Engine.WaveOutHandle();
  auto* const Header = const_cast<WAVEHDR*>(&Engine.WaveHeader(2));

  struct TCase {
    UINT FMsg;
    DWORD_PTR FInstance;
  } const Cases[] = {
      {WOM_OPEN, reinterpret_cast<DWORD_PTR>(&Engine)},
      {WOM_CLOSE, reinterpret_cast<DWORD_PTR>(&Engine)},
      {WOM_DONE, 0},
      {0x3BE, reinterpret_cast<DWORD_PTR>(&Engine)},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.FMsg);
    WaveOutCallback(Handle, Case.FMsg, Case.FInstance, reinterpret_cast<DWORD_PTR>(Header), 0);
    EXPECT_EQ(Device.Calls().size(), Calls);
    const TSamples After(Engine.WaveBuffer(2), Engine.WaveBuffer(2) + SoundBlockSamples);
    EXPECT_EQ(After, Before);
  }
}

TEST(SoundStream, WithoutADeviceTheEngineIsSilentAndTheTriggersStillWork) {
  // No device at all, or one that will not open; a second engine on a
  // device already in use is one that will not open.
  struct TCase {
    const char* FName;
    MMRESULT FFail;  // MMSYSERR_NOERROR: no device given
  } const Cases[] = {
      {"no device", MMSYSERR_NOERROR},
      {"bad device id", MMSYSERR_BADDEVICEID},
      {"no driver", MMSYSERR_NODRIVER},
      {"bad format", WAVERR_BADFORMAT},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.FName);
    TFakeWaveOut Device;
    Device.FailOpen(Case.FFail);
    {
      TEnginePair Pair(Case.FFail == MMSYSERR_NOERROR ? nullptr : &Device);
      EXPECT_EQ(Pair.FEngine.WaveOutHandle(), nullptr);
      // Nothing was prepared or queued, nor filled: the voices start where
      // a fresh engine's do.
      for (int i = 0; i < SoundBlockCount; ++i) EXPECT_EQ(Pair.FEngine.WaveHeader(i).dwFlags, 0u);
      Pair.Trigger([](auto& S) { S.PlayBeep(640); });
      Pair.Trigger([](auto& S) { S.PlayStep(); });
      Pair.Expect(SoundBlockSamples);
      Pair.Trigger([](auto& S) { S.Speak(spLockdown); });
      Pair.Expect(SoundBlockSamples);
    }
    // The destructor touched no device.
    const std::vector<TFakeCall> Seen = Kinds(Device.Calls());
    if (Case.FFail == MMSYSERR_NOERROR) {
      EXPECT_TRUE(Seen.empty());
    } else {
      EXPECT_EQ(Seen, std::vector<TFakeCall>{fcOpen});
    }
  }
}

TEST(SoundStream, ASecondEngineOnADeviceInUseIsSilentAndLeavesTheFirstAlone) {
  TFakeWaveOut Device;
  TSoundEngine First(&Device);
  {
    TSoundEngine Second(&Device);
    EXPECT_EQ(Second.WaveOutHandle(), nullptr);
  }
  EXPECT_TRUE(Device.IsOpen());
  EXPECT_EQ(Device.Queue(), HeaderOrder(First, {0, 1, 2, 3}));
  EXPECT_TRUE(Device.PlayNext());
  EXPECT_TRUE(Device.Faults().empty());
}

TEST(SoundStream, TheDestructorResetsUnpreparesAndCloses) {
  for (const int Played : {0, 1, 6}) {
    SCOPED_TRACE(Played);
    TFakeWaveOut Device;
    std::vector<const WAVEHDR*> Headers, Queued;
    {
      TSoundEngine Engine(&Device);
      Engine.SetElevatorHum(true);
      for (int i = 0; i < Played; ++i) ASSERT_TRUE(Device.PlayNext());
      Headers = HeaderOrder(Engine, {0, 1, 2, 3});
      Queued = Device.Queue();
    }
    // The reset hands back the four blocks in queue order; their
    // notifications neither refill nor queue. Then each header is
    // unprepared and the device closed.
    const std::vector<TFakeCallRecord> Tail = CallsFrom(Device, fcReset);
    std::vector<TFakeCall> WantKinds{fcReset,     fcNotify,    fcNotify,    fcNotify,
                                     fcNotify,    fcUnprepare, fcUnprepare, fcUnprepare,
                                     fcUnprepare, fcClose,     fcNotify};
    EXPECT_EQ(Kinds(Tail), WantKinds);
    ASSERT_EQ(Tail.size(), WantKinds.size());
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Tail[1 + static_cast<std::size_t>(i)].FMsg, WOM_DONE);
      EXPECT_EQ(Tail[1 + static_cast<std::size_t>(i)].FHeader, Queued[static_cast<std::size_t>(i)]);
      EXPECT_EQ(Tail[5 + static_cast<std::size_t>(i)].FHeader,
                Headers[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(Tail.back().FMsg, WOM_CLOSE);
    EXPECT_FALSE(Device.IsOpen());
    EXPECT_TRUE(Device.Queue().empty());
    EXPECT_EQ(Device.PlayedCount(), static_cast<std::uint64_t>(Played));
    EXPECT_TRUE(Device.Faults().empty()) << ::testing::PrintToString(Device.Faults());
  }
}

}  // namespace
