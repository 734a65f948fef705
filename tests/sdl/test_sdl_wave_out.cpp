// The audio device over SDL, heard through SDL's disk driver, which writes
// the stream to a file as it plays (paced here at 1 ms a block instead of
// 23): order, notifications, silence when dry, reset, close, the engine's
// real path sample for sample, a driver that does not exist and a machine
// with no sound card.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/uSdlHost.h"
#include "platform/sdl/uSdlWaveOut.h"
#include "sound/uSoundEngine.h"
#include "tests/sound/uGameWaveFormat.h"
#include "tests/sound/uSynthReference.h"
#include "tests/sound/uWaveClient.h"
#include "tests/sound/uWaveOutContract.h"

using namespace KvWave;

namespace {

using KvTest::GameFormat;
using KvTest::TSamples;
using TClient = KvTest::TWaveClient;
using TBlocks = KvTest::TNumberedBlocks;
constexpr int Block = KvTest::WaveBlock;

// Waits until SDL has taken ABlocks more blocks' worth of the stream (the
// limit only keeps a stalled driver from hanging the test).
void WaitForPulls(const TSdlWaveOut& ADevice, std::uint64_t ABlocks) {
  const std::uint64_t Until = ADevice.BytesOut() + ABlocks * Block * 2;
  for (int Polls = 0; ADevice.BytesOut() < Until; ++Polls) {
    ASSERT_LT(Polls, 20'000) << "the disk driver stopped";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Where the next run of ASamples starts in AStream, or -1.
long Find(const TSamples& AStream, const TSamples& ASamples, std::size_t AFrom = 0) {
  if (ASamples.size() > AStream.size()) return -1;
  for (std::size_t i = AFrom; i + ASamples.size() <= AStream.size(); ++i)
    if (std::equal(ASamples.begin(), ASamples.end(), AStream.begin() + static_cast<long>(i)))
      return static_cast<long>(i);
  return -1;
}

bool AllZero(const TSamples& AStream, std::size_t AFrom, std::size_t ATo) {
  for (std::size_t i = AFrom; i < ATo && i < AStream.size(); ++i)
    if (AStream[i] != 0) return false;
  return true;
}

// The device on the disk driver for the shared promises; while it is
// closed there is nothing to wait for.
class TSdlRig : public KvTest::TWaveOutRig {
 public:
  TSdlRig() {
    FFile = ::testing::TempDir() + "kv_disk_" + std::to_string(getpid()) + "_contract.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", FFile.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
  }
  ~TSdlRig() override { std::remove(FFile.c_str()); }
  TWaveOut& Device() override { return FDevice; }
  void PlayABlock() override {
    if (FDevice.DeviceId() != 0)
      WaitForPulls(FDevice, 1);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  std::string FFile;
  TSdlWaveOut FDevice;
};

std::unique_ptr<KvTest::TWaveOutRig> MakeSdlRig() { return std::make_unique<TSdlRig>(); }

class SdlWaveOut : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    FFile =
        ::testing::TempDir() + "kv_disk_" + std::to_string(getpid()) + "_" + Info->name() + ".raw";
    std::remove(FFile.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", FFile.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    // The disk driver announces itself on every opening.
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
  }
  void TearDown() override { std::remove(FFile.c_str()); }

  // The stream as the disk driver wrote it; SDL's sample format is ours.
  TSamples Written() const {
    std::ifstream In(FFile, std::ios::binary);
    const std::string Bytes{std::istreambuf_iterator<char>(In), {}};
    TSamples Out(Bytes.size() / 2);
    for (std::size_t i = 0; i < Out.size(); ++i)
      Out[i] = static_cast<std::int16_t>(static_cast<unsigned char>(Bytes[2 * i]) |
                                         (static_cast<unsigned char>(Bytes[2 * i + 1]) << 8));
    return Out;
  }

  HWAVEOUT Open(TSdlWaveOut& ADevice, TClient& AClient) {
    HWAVEOUT Handle = nullptr;
    const WAVEFORMATEX Format = GameFormat();
    EXPECT_EQ(ADevice.waveOutOpen(&Handle, WAVE_MAPPER, &Format,
                                  reinterpret_cast<DWORD_PTR>(&TClient::Callback),
                                  reinterpret_cast<DWORD_PTR>(&AClient), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR)
        << SDL_GetError();
    return Handle;
  }

  std::string FFile;
};

TEST_F(SdlWaveOut, BlocksPlayBackToBackInTheOrderWrittenEachWithOneNotification) {
  constexpr int Count = 8;
  TSdlWaveOut Device;
  TClient Client;
  TBlocks Blocks(Count);
  const HWAVEOUT Handle = Open(Device, Client);
  ASSERT_NE(Handle, nullptr);
  for (int k = 0; k < Count; ++k) {
    ASSERT_EQ(Device.waveOutPrepareHeader(Handle, Blocks.Header(k), sizeof(WAVEHDR)),
              MMSYSERR_NOERROR);
    ASSERT_EQ(Device.waveOutWrite(Handle, Blocks.Header(k), sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  ASSERT_TRUE(Client.WaitForDone(Count));
  WaitForPulls(Device, 2);  // some silence after them
  for (int k = 0; k < Count; ++k)
    EXPECT_EQ(Device.waveOutUnprepareHeader(Handle, Blocks.Header(k), sizeof(WAVEHDR)),
              MMSYSERR_NOERROR);
  ASSERT_EQ(Device.waveOutClose(Handle), MMSYSERR_NOERROR);

  std::vector<const WAVEHDR*> Want;
  for (int k = 0; k < Count; ++k) Want.push_back(Blocks.Header(k));
  EXPECT_EQ(Client.FDone, Want);  // once each, in order
  EXPECT_TRUE(Client.FOnOtherThread);
  EXPECT_EQ(Client.FOpens, 1);
  EXPECT_EQ(Client.FCloses, 1);

  // Silence, the eight blocks with no gap and nothing twice, silence.
  TSamples All;
  for (const TSamples& B : Blocks.FData) All.insert(All.end(), B.begin(), B.end());
  const TSamples Stream = Written();
  const long At = Find(Stream, All);
  ASSERT_GE(At, 0);
  EXPECT_TRUE(AllZero(Stream, 0, static_cast<std::size_t>(At)));
  EXPECT_TRUE(AllZero(Stream, static_cast<std::size_t>(At) + All.size(), Stream.size()));
  EXPECT_GT(Stream.size(), static_cast<std::size_t>(At) + All.size());
}

TEST_F(SdlWaveOut, AtNoVolumeABlockGoesOutSilentAndPausedNothingPlaysUntilTheRestart) {
  TSdlWaveOut Device;
  TClient Client;
  TBlocks Blocks(3);
  const HWAVEOUT Handle = Open(Device, Client);
  ASSERT_NE(Handle, nullptr);
  for (int k = 0; k < 3; ++k)
    ASSERT_EQ(Device.waveOutPrepareHeader(Handle, Blocks.Header(k), sizeof(WAVEHDR)),
              MMSYSERR_NOERROR);
  ASSERT_EQ(Device.waveOutSetVolume(Handle, 0), MMSYSERR_NOERROR);
  ASSERT_EQ(Device.waveOutWrite(Handle, Blocks.Header(0), sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  ASSERT_TRUE(Client.WaitForDone(1));
  ASSERT_EQ(Device.waveOutSetVolume(Handle, 0xFFFFFFFF), MMSYSERR_NOERROR);
  ASSERT_EQ(Device.waveOutWrite(Handle, Blocks.Header(1), sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  ASSERT_TRUE(Client.WaitForDone(2));
  ASSERT_EQ(Device.waveOutPause(Handle), MMSYSERR_NOERROR);
  ASSERT_EQ(Device.waveOutWrite(Handle, Blocks.Header(2), sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  WaitForPulls(Device, 4);
  EXPECT_EQ(Client.FDone.size(), 2u) << "a block played while paused";
  ASSERT_EQ(Device.waveOutRestart(Handle), MMSYSERR_NOERROR);
  ASSERT_TRUE(Client.WaitForDone(3));
  WaitForPulls(Device, 1);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(Device.waveOutUnprepareHeader(Handle, Blocks.Header(k), sizeof(WAVEHDR)),
              MMSYSERR_NOERROR);
  ASSERT_EQ(Device.waveOutClose(Handle), MMSYSERR_NOERROR);

  // Block 0 never heard and left as written; blocks 1 and 2 as written,
  // with at least the paused pulls' silence between them; silence elsewhere.
  for (int i = 0; i < Block; ++i) ASSERT_EQ(Blocks.FData[0][i], 1 + i) << i;
  const TSamples Stream = Written();
  EXPECT_EQ(Find(Stream, Blocks.FData[0]), -1);
  const long One = Find(Stream, Blocks.FData[1]);
  ASSERT_GE(One, 0);
  const long Two = Find(Stream, Blocks.FData[2], static_cast<std::size_t>(One));
  ASSERT_GE(Two, 0);
  EXPECT_GE(Two - One, 4 * Block);
  EXPECT_TRUE(AllZero(Stream, 0, static_cast<std::size_t>(One)));
  EXPECT_TRUE(
      AllZero(Stream, static_cast<std::size_t>(One + Block), static_cast<std::size_t>(Two)));
  EXPECT_TRUE(AllZero(Stream, static_cast<std::size_t>(Two + Block), Stream.size()));
}

TEST_F(SdlWaveOut, WhenTheQueueRunsDryItPlaysSilenceAndPicksUpTheNextBlock) {
  TSdlWaveOut Device;
  TClient Client;
  TBlocks Blocks(2);
  const HWAVEOUT Handle = Open(Device, Client);
  ASSERT_NE(Handle, nullptr);
  for (int k = 0; k < 2; ++k)
    Device.waveOutPrepareHeader(Handle, Blocks.Header(k), sizeof(WAVEHDR));

  Device.waveOutWrite(Handle, Blocks.Header(0), sizeof(WAVEHDR));
  ASSERT_TRUE(Client.WaitForDone(1));
  WaitForPulls(Device, 3);
  Device.waveOutWrite(Handle, Blocks.Header(1), sizeof(WAVEHDR));
  ASSERT_TRUE(Client.WaitForDone(2));
  WaitForPulls(Device, 1);
  ASSERT_EQ(Device.waveOutClose(Handle), MMSYSERR_NOERROR);

  const TSamples Stream = Written();
  const long First = Find(Stream, Blocks.FData[0]);
  const long Second = Find(Stream, Blocks.FData[1]);
  ASSERT_GE(First, 0);
  ASSERT_GT(Second, First);
  // Silence for the requests SDL made while nothing was queued.
  EXPECT_GE(Second - First, 4 * Block);
  EXPECT_TRUE(AllZero(Stream, 0, static_cast<std::size_t>(First)));
  EXPECT_TRUE(
      AllZero(Stream, static_cast<std::size_t>(First + Block), static_cast<std::size_t>(Second)));
  EXPECT_TRUE(AllZero(Stream, static_cast<std::size_t>(Second + Block), Stream.size()));
}

TEST_F(SdlWaveOut, ResetStopsAtOnceAndHandsBackEveryQueuedBlock) {
  constexpr int Count = 200;
  TSdlWaveOut Device;
  TClient Client;
  TBlocks Blocks(Count);
  const HWAVEOUT Handle = Open(Device, Client);
  ASSERT_NE(Handle, nullptr);
  for (int k = 0; k < Count; ++k) {
    Device.waveOutPrepareHeader(Handle, Blocks.Header(k), sizeof(WAVEHDR));
    Device.waveOutWrite(Handle, Blocks.Header(k), sizeof(WAVEHDR));
  }
  ASSERT_TRUE(Client.WaitForDone(2));

  // With SDL's thread held, what it has taken is known: the blocks it has
  // handed back, and the one it holds and plays.
  SDL_LockAudioDevice(Device.DeviceId());
  const std::size_t Taken = Client.DoneCount() + 1;
  ASSERT_EQ(Device.waveOutReset(Handle), MMSYSERR_NOERROR);
  const std::size_t DoneAtReset = Client.DoneCount();
  SDL_UnlockAudioDevice(Device.DeviceId());
  EXPECT_EQ(DoneAtReset, static_cast<std::size_t>(Count));
  EXPECT_LT(Taken, static_cast<std::size_t>(Count));
  for (int k = 0; k < Count; ++k) {
    EXPECT_EQ(Blocks.Header(k)->dwFlags, WHDR_PREPARED | WHDR_DONE) << k;
    EXPECT_EQ(Device.waveOutUnprepareHeader(Handle, Blocks.Header(k), sizeof(WAVEHDR)),
              MMSYSERR_NOERROR);
  }

  WaitForPulls(Device, 4);
  ASSERT_EQ(Device.waveOutClose(Handle), MMSYSERR_NOERROR);
  EXPECT_EQ(Client.DoneCount(), static_cast<std::size_t>(Count));  // nothing more came
  // Every block handed back once, in the order written.
  for (int k = 0; k < Count; ++k)
    EXPECT_EQ(Client.FDone[static_cast<std::size_t>(k)], Blocks.Header(k));

  // The blocks SDL took, in order and back to back; from the reset on, silence.
  const TSamples Stream = Written();
  const long At = Find(Stream, Blocks.FData[0]);
  ASSERT_GE(At, 0);
  for (std::size_t k = 0; k < Taken; ++k)
    EXPECT_EQ(Find(Stream, Blocks.FData[k], static_cast<std::size_t>(At)), At + long(k) * Block);
  EXPECT_TRUE(AllZero(Stream, static_cast<std::size_t>(At) + Taken * Block, Stream.size()));
}

TEST_F(SdlWaveOut, CloseReleasesTheDevice) {
  TSdlWaveOut Device;
  TClient Client;
  TBlocks Blocks(1);
  const HWAVEOUT Handle = Open(Device, Client);
  ASSERT_NE(Handle, nullptr);
  EXPECT_NE(Device.DeviceId(), 0u);

  // Held while in use.
  HWAVEOUT Other = nullptr;
  const WAVEFORMATEX Format = GameFormat();
  EXPECT_EQ(Device.waveOutOpen(&Other, WAVE_MAPPER, &Format, 0, 0, CALLBACK_NULL),
            MMSYSERR_ALLOCATED);
  // Not closed with a block queued.
  Device.waveOutPrepareHeader(Handle, Blocks.Header(0), sizeof(WAVEHDR));
  SDL_LockAudioDevice(Device.DeviceId());
  Device.waveOutWrite(Handle, Blocks.Header(0), sizeof(WAVEHDR));
  EXPECT_EQ(Device.waveOutClose(Handle), WAVERR_STILLPLAYING);
  EXPECT_EQ(Device.waveOutUnprepareHeader(Handle, Blocks.Header(0), sizeof(WAVEHDR)),
            WAVERR_STILLPLAYING);
  Device.waveOutReset(Handle);
  SDL_UnlockAudioDevice(Device.DeviceId());

  ASSERT_EQ(Device.waveOutClose(Handle), MMSYSERR_NOERROR);
  EXPECT_EQ(Device.DeviceId(), 0u);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // the subsystem went with it
  EXPECT_EQ(Client.FCloses, 1);
  EXPECT_EQ(Device.waveOutWrite(Handle, Blocks.Header(0), sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);

  // And it opens again, with a handle of its own.
  const HWAVEOUT Again = Open(Device, Client);
  EXPECT_NE(Again, nullptr);
  EXPECT_NE(Again, Handle);
  EXPECT_EQ(Device.waveOutClose(Handle), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(Device.waveOutClose(Again), MMSYSERR_NOERROR);
}

TEST_F(SdlWaveOut, RefusesWhatItCannotPlayBeforeItTouchesSdl) {
  struct TCase {
    const char* FName;
    void (*FEdit)(WAVEFORMATEX&, UINT&, DWORD&);
    MMRESULT FResult;
  } const Cases[] = {
      {"float samples", [](WAVEFORMATEX& F, UINT&, DWORD&) { F.wFormatTag = 3; }, WAVERR_BADFORMAT},
      {"24 bits",
       [](WAVEFORMATEX& F, UINT&, DWORD&) {
         F.wBitsPerSample = 24;
         F.nBlockAlign = 3;
       },
       WAVERR_BADFORMAT},
      {"three channels",
       [](WAVEFORMATEX& F, UINT&, DWORD&) {
         F.nChannels = 3;
         F.nBlockAlign = 6;
       },
       WAVERR_BADFORMAT},
      {"block align", [](WAVEFORMATEX& F, UINT&, DWORD&) { F.nBlockAlign = 4; }, WAVERR_BADFORMAT},
      {"no rate", [](WAVEFORMATEX& F, UINT&, DWORD&) { F.nSamplesPerSec = 0; }, WAVERR_BADFORMAT},
      {"device 3", [](WAVEFORMATEX&, UINT& Id, DWORD&) { Id = 3; }, MMSYSERR_BADDEVICEID},
      {"event callback", [](WAVEFORMATEX&, UINT&, DWORD& Flags) { Flags = 0x00050000; },
       MMSYSERR_INVALFLAG},
      {"query only", [](WAVEFORMATEX&, UINT&, DWORD& Flags) { Flags |= WAVE_FORMAT_QUERY; },
       MMSYSERR_NOERROR},
  };
  TSdlWaveOut Device;
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.FName);
    WAVEFORMATEX Format = GameFormat();
    UINT Id = WAVE_MAPPER;
    DWORD Flags = CALLBACK_NULL;
    Case.FEdit(Format, Id, Flags);
    HWAVEOUT Handle = nullptr;
    EXPECT_EQ(Device.waveOutOpen(&Handle, Id, &Format, 0, 0, Flags), Case.FResult);
    EXPECT_EQ(Handle, nullptr);
    EXPECT_EQ(Device.DeviceId(), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }
}

TEST_F(SdlWaveOut, TheEnginesBeepIsWrittenSampleForSampleAfterTheLeadingSilence) {
  // The beep of 720 Hz, worked out from its formula.
  KvRef::TSynth Ref;
  Ref.PlayBeep(720);
  TSamples Beep;
  for (int i = 0; i < 3675; ++i) Beep.push_back(Ref.Next());
  ASSERT_NE(Beep.front(), 0);

  TSdlWaveOut Device;
  std::size_t TriggeredAt = 0;
  {
    TSoundEngine Engine(&Device);
    ASSERT_NE(Engine.WaveOutHandle(), nullptr) << SDL_GetError();
    WaitForPulls(Device, 8);  // well under way
    // Held between two of SDL's requests, so the stream position is exact.
    SDL_LockAudioDevice(Device.DeviceId());
    TriggeredAt = Device.BytesOut() / 2;
    Engine.PlayBeep(720);
    SDL_UnlockAudioDevice(Device.DeviceId());
    WaitForPulls(Device, (1536 + 3675) / Block + 4);
  }
  EXPECT_EQ(Device.DeviceId(), 0u);

  const TSamples Stream = Written();
  std::size_t Heard = 0;
  while (Heard < Stream.size() && Stream[Heard] == 0) ++Heard;
  ASSERT_LT(Heard + Beep.size(), Stream.size());
  // SDL holds the block it took last; the refill that carries the beep is
  // queued behind the three others: 1536 samples on from the trigger, plus
  // whatever of the block SDL holds is still to play. The file may also hold
  // silence SDL wrote on its own, before the device was started and after
  // it was stopped, whole blocks of it; no more than that comes between.
  const std::size_t OwnSilence = Stream.size() - Device.BytesOut() / 2;
  EXPECT_GE(Heard, TriggeredAt + 3 * Block);
  EXPECT_LE(Heard, TriggeredAt + 3 * Block + OwnSilence);
  EXPECT_EQ(Heard % Block, 0u);
  const TSamples Got(Stream.begin() + static_cast<long>(Heard),
                     Stream.begin() + static_cast<long>(Heard + Beep.size()));
  EXPECT_EQ(Got, Beep);
  EXPECT_TRUE(AllZero(Stream, Heard + Beep.size(), Stream.size()));
}

TEST_F(SdlWaveOut, ADriverThatDoesNotExistLeavesTheEngineSilentAndSaysWhyOnce) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::FILE* const Report = std::tmpfile();
  ASSERT_NE(Report, nullptr);
  // SDL's own reason, as it gives it here (the device asks on a thread of
  // its own, whose error text this thread does not see).
  ASSERT_NE(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
  const std::string Reason = SDL_GetError();
  TSdlWaveOut Device(Report);
  for (int i = 0; i < 3; ++i) {
    TSoundEngine Engine(&Device);
    EXPECT_EQ(Engine.WaveOutHandle(), nullptr);
    // Triggers and synthesis go on as ever.
    Engine.PlayBeep(720);
    std::int16_t Samples[Block];
    Engine.FillBuffer(Samples, Block);
    EXPECT_NE(Samples[0], 0);
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

  std::rewind(Report);
  std::string Text;
  for (int C; (C = std::fgetc(Report)) != EOF;) Text += static_cast<char>(C);
  std::fclose(Report);
  ASSERT_FALSE(Reason.empty());
  EXPECT_EQ(Text, "No sound: " + Reason + "\n");
}

TEST_F(SdlWaveOut, NoSoundCardIsOneLineOfOursAndNothingFromTheSoundLibrary) {
  // ALSA with a configuration that names no device: a machine with no
  // sound card, on any machine. ALSA's own complaints go to standard error.
  const std::string Config = FFile + ".conf";
  std::ofstream(Config).flush();
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", Config.c_str(), 1);
  std::FILE* const Report = std::tmpfile();
  ASSERT_NE(Report, nullptr);
  ::testing::internal::CaptureStderr();
  {
    TSdlWaveOut Device(Report);
    TSoundEngine Engine(&Device);
    EXPECT_EQ(Engine.WaveOutHandle(), nullptr);
  }
  const std::string Printed = ::testing::internal::GetCapturedStderr();
  unsetenv("ALSA_CONFIG_PATH");
  std::remove(Config.c_str());
  EXPECT_EQ(Printed, "");
  std::rewind(Report);
  std::string Text;
  for (int C; (C = std::fgetc(Report)) != EOF;) Text += static_cast<char>(C);
  std::fclose(Report);
  EXPECT_EQ(Text.rfind("No sound: ", 0), 0u) << Text;
  EXPECT_EQ(std::count(Text.begin(), Text.end(), '\n'), 1) << Text;
}

TEST_F(SdlWaveOut, TheSdlHostHandsOutItsOwnDevice) {
  TSdlHost Host;
  TWaveOut* const Device = Host.WaveOut();
  ASSERT_NE(Device, nullptr);
  EXPECT_EQ(Host.WaveOut(), Device);
  TSoundEngine Engine(Device);
  EXPECT_NE(Engine.WaveOutHandle(), nullptr) << SDL_GetError();
}

}  // namespace

using KvTest::WaveOutContract;
INSTANTIATE_TEST_SUITE_P(Sdl, WaveOutContract, ::testing::Values(&MakeSdlRig));
