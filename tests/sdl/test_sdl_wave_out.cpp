// The audio device over SDL, heard through SDL's disk driver, which writes
// the stream to a file as it plays (paced here at 1 ms a block instead of
// 23): what the stream holds when blocks come back to back, run dry, are
// silenced, paused and reset; the device held and released; the engine's
// real path sample for sample; a driver that does not exist and a machine
// with no sound card. The promises every device keeps are the contract's,
// run here on the disk driver too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/uSdlHost.h"
#include "platform/sdl/uSdlWaveOut.h"
#include "sound/uSoundEngine.h"
#include "tests/sound/uGameWaveFormat.h"
#include "tests/sound/uWaveClient.h"
#include "tests/sound/uWaveOutContract.h"

using namespace KvWave;

namespace {

using namespace KvTest;
using TClient = TWaveClient;
using TBlocks = TNumberedBlocks;
constexpr int Block = WaveBlock;

// SDL's disk driver, writing the stream to AFile a block a millisecond.
void UseTheDiskDriver(const std::string& AFile) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", AFile.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  // The disk driver announces itself on every opening.
  SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
}

// Waits until SDL has taken ABlocks more blocks' worth of the stream (the
// limit only keeps a stalled driver from hanging the test).
void WaitForPulls(const TSdlWaveOut& ADevice, std::uint64_t ABlocks) {
  const std::uint64_t Until = ADevice.BytesOut() + ABlocks * Block * 2;
  for (int Polls = 0; ADevice.BytesOut() < Until; ++Polls) {
    ASSERT_LT(Polls, 20'000) << "the disk driver stopped";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool AllZero(const TSamples& AStream, std::size_t AFrom, std::size_t ATo) {
  return std::all_of(AStream.begin() + static_cast<long>(std::min(AFrom, AStream.size())),
                     AStream.begin() + static_cast<long>(std::min(ATo, AStream.size())),
                     [](std::int16_t S) { return S == 0; });
}

// Where each of ARuns starts in AStream, each found after the one before,
// with nothing but silence before, between and after them, and some of it
// after the last. Empty, and a failure, where that is not what was heard.
std::vector<std::size_t> Heard(const TSamples& AStream, std::initializer_list<TSamples> ARuns) {
  std::vector<std::size_t> At;
  std::size_t From = 0;
  for (const TSamples& Run : ARuns) {
    const auto Found = std::search(AStream.begin() + static_cast<long>(From), AStream.end(),
                                   Run.begin(), Run.end());
    if (Found == AStream.end()) {
      ADD_FAILURE() << "run " << At.size() << " is not in the stream after sample " << From;
      return {};
    }
    At.push_back(static_cast<std::size_t>(Found - AStream.begin()));
    if (!AllZero(AStream, From, At.back())) {
      ADD_FAILURE() << "sound between samples " << From << " and " << At.back();
      return {};
    }
    From = At.back() + Run.size();
  }
  EXPECT_TRUE(AllZero(AStream, From, AStream.size())) << "sound after sample " << From;
  EXPECT_GT(AStream.size(), From) << "no silence after the last run";
  return At;
}

// What a report file was given; the file is closed.
std::string ReadBack(std::FILE* AReport) {
  std::rewind(AReport);
  std::string Text;
  for (int C; (C = std::fgetc(AReport)) != EOF;) Text += static_cast<char>(C);
  std::fclose(AReport);
  return Text;
}

// The device on the disk driver for the shared promises; while it is
// closed there is nothing to wait for.
class TSdlRig : public KvTest::TWaveOutRig {
 public:
  TSdlRig() {
    FFile = ::testing::TempDir() + "kv_disk_" + std::to_string(getpid()) + "_contract.raw";
    UseTheDiskDriver(FFile);
  }
  ~TSdlRig() override { std::remove(FFile.c_str()); }
  TWaveOut& Device() override { return FDevice; }
  void PlayABlock() override {
    if (FDevice.DeviceId() != 0)
      WaitForPulls(FDevice, 1);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  bool HasAThreadOfItsOwn() const override { return true; }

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
    UseTheDiskDriver(FFile);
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
  // Blocks AFrom to ATo written while the device is paused, so that SDL
  // finds them all queued however slowly the test gets to write them.
  static MMRESULT WriteAtOnce(TClient& AClient, TBlocks& ABlocks, std::size_t AFrom,
                              std::size_t ATo) {
    AClient.FDevice->waveOutPause(AClient.FHandle);
    const MMRESULT Result = AClient.Write(ABlocks, AFrom, ATo);
    AClient.FDevice->waveOutRestart(AClient.FHandle);
    return Result;
  }

  std::string FFile;
};

TEST_F(SdlWaveOut, TheStreamHasTheBlocksBackToBackThenSilenceWhileTheQueueIsDry) {
  constexpr std::size_t Count = 8;
  // The client and its blocks outlive the device, which stops SDL's thread
  // as it goes when a failed case left it open.
  TClient Client;
  TBlocks Blocks(Count + 1);
  TSdlWaveOut Device;
  ASSERT_EQ(Client.Open(Device, Blocks), MMSYSERR_NOERROR) << SDL_GetError();
  ASSERT_EQ(WriteAtOnce(Client, Blocks, 0, Count), MMSYSERR_NOERROR);
  ASSERT_TRUE(Client.WaitForDone(Count));
  WaitForPulls(Device, 3);
  ASSERT_EQ(Client.Write(Blocks, Count, Count + 1), MMSYSERR_NOERROR);
  ASSERT_TRUE(Client.WaitForDone(Count + 1));
  WaitForPulls(Device, 1);
  ASSERT_EQ(Client.UnprepareAndClose(Blocks), MMSYSERR_NOERROR);

  // Silence, the eight blocks with no gap and nothing twice, silence for
  // the requests SDL made while nothing was queued, the last block, silence.
  const auto At = Heard(Written(), {TBlocks::Stream(Count), Blocks.FData[Count]});
  ASSERT_EQ(At.size(), 2u);
  EXPECT_GE(At[1] - At[0], (Count + 3) * Block);
}

TEST_F(SdlWaveOut, AtNoVolumeABlockGoesOutSilentAndPausedNothingPlaysUntilTheRestart) {
  TClient Client;
  TBlocks Blocks(3);
  TSdlWaveOut Device;
  ASSERT_EQ(Client.Open(Device, Blocks), MMSYSERR_NOERROR) << SDL_GetError();
  ASSERT_EQ(Device.waveOutSetVolume(Client.FHandle, 0), MMSYSERR_NOERROR);
  ASSERT_EQ(Client.Write(Blocks, 0, 1), MMSYSERR_NOERROR);
  ASSERT_TRUE(Client.WaitForDone(1));
  ASSERT_EQ(Device.waveOutSetVolume(Client.FHandle, 0xFFFFFFFF), MMSYSERR_NOERROR);
  ASSERT_EQ(Client.Write(Blocks, 1, 2), MMSYSERR_NOERROR);
  ASSERT_TRUE(Client.WaitForDone(2));
  ASSERT_EQ(Device.waveOutPause(Client.FHandle), MMSYSERR_NOERROR);
  ASSERT_EQ(Client.Write(Blocks, 2, 3), MMSYSERR_NOERROR);
  WaitForPulls(Device, 4);
  ASSERT_EQ(Device.waveOutRestart(Client.FHandle), MMSYSERR_NOERROR);
  ASSERT_TRUE(Client.WaitForDone(3));
  WaitForPulls(Device, 1);
  ASSERT_EQ(Client.UnprepareAndClose(Blocks), MMSYSERR_NOERROR);

  // Block 0 never heard and left as written; blocks 1 and 2 as written,
  // with at least the paused pulls' silence between them.
  EXPECT_EQ(Blocks.FData[0], TBlocks::Stream(1));
  const auto At = Heard(Written(), {Blocks.FData[1], Blocks.FData[2]});
  ASSERT_EQ(At.size(), 2u);
  EXPECT_GE(At[1] - At[0], 4u * Block);
}

TEST_F(SdlWaveOut, AResetWithSdlsThreadHeldHandsBackEveryBlockBeforeItReturns) {
  constexpr std::size_t Count = 200;
  TClient Client;
  TBlocks Blocks(Count);
  TSdlWaveOut Device;
  ASSERT_EQ(Client.Open(Device, Blocks), MMSYSERR_NOERROR) << SDL_GetError();
  ASSERT_EQ(WriteAtOnce(Client, Blocks, 0, Count), MMSYSERR_NOERROR);
  ASSERT_TRUE(Client.WaitForDone(2));

  // With SDL's thread held, what it has taken is known: the blocks it has
  // handed back, and the one it holds and plays; and no notification of
  // its own can be on its way.
  SDL_LockAudioDevice(Device.DeviceId());
  const std::size_t Taken = Client.DoneCount() + 1;
  EXPECT_EQ(Device.waveOutReset(Client.FHandle), MMSYSERR_NOERROR);
  const std::size_t DoneAtReset = Client.DoneCount();
  SDL_UnlockAudioDevice(Device.DeviceId());
  EXPECT_EQ(DoneAtReset, Count);
  EXPECT_LT(Taken, Count);
  for (std::size_t k = 0; k < Count; ++k)
    EXPECT_EQ(Blocks.Header(k)->dwFlags, WHDR_PREPARED | WHDR_DONE) << k;
  WaitForPulls(Device, 4);
  ASSERT_EQ(Client.UnprepareAndClose(Blocks), MMSYSERR_NOERROR);

  // The blocks SDL took, in order and back to back; from the reset on, silence.
  EXPECT_EQ(Heard(Written(), {TBlocks::Stream(Taken)}).size(), 1u);
}

TEST_F(SdlWaveOut, CloseReleasesTheDevice) {
  TClient Client;
  TBlocks Blocks(1);
  TSdlWaveOut Device;
  ASSERT_EQ(Client.Open(Device, Blocks), MMSYSERR_NOERROR) << SDL_GetError();
  const HWAVEOUT Handle = Client.FHandle;
  EXPECT_NE(Device.DeviceId(), 0u);

  // Held while in use.
  HWAVEOUT Other = nullptr;
  const WAVEFORMATEX Format = GameFormat();
  EXPECT_EQ(Device.waveOutOpen(&Other, WAVE_MAPPER, &Format, 0, 0, CALLBACK_NULL),
            MMSYSERR_ALLOCATED);
  // Not closed with a block queued.
  SDL_LockAudioDevice(Device.DeviceId());
  EXPECT_EQ(Client.Write(Blocks, 0, 1), MMSYSERR_NOERROR);
  EXPECT_EQ(Device.waveOutClose(Handle), WAVERR_STILLPLAYING);
  EXPECT_EQ(Device.waveOutUnprepareHeader(Handle, Blocks.Header(0), sizeof(WAVEHDR)),
            WAVERR_STILLPLAYING);
  Device.waveOutReset(Handle);
  SDL_UnlockAudioDevice(Device.DeviceId());

  ASSERT_EQ(Device.waveOutClose(Handle), MMSYSERR_NOERROR);
  EXPECT_EQ(Device.DeviceId(), 0u);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // the subsystem went with it
  EXPECT_EQ(Device.waveOutWrite(Handle, Blocks.Header(0), sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);

  // And it opens again, with a handle of its own.
  ASSERT_EQ(Client.Open(Device), MMSYSERR_NOERROR) << SDL_GetError();
  EXPECT_NE(Client.FHandle, Handle);
  EXPECT_EQ(Device.waveOutClose(Handle), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(Device.waveOutClose(Client.FHandle), MMSYSERR_NOERROR);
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
  const TSamples Beep = ReferenceBeep();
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
    WaitForPulls(Device, (3 * Block + Beep.size()) / Block + 4);
  }
  EXPECT_EQ(Device.DeviceId(), 0u);

  const TSamples Stream = Written();
  std::size_t Start = 0;
  while (Start < Stream.size() && Stream[Start] == 0) ++Start;
  ASSERT_LT(Start + Beep.size(), Stream.size());
  // SDL holds the block it took last; the refill that carries the beep is
  // queued behind the three others: 1536 samples on from the trigger, plus
  // whatever of the block SDL holds is still to play. The file may also hold
  // silence SDL wrote on its own, before the device was started and after
  // it was stopped, whole blocks of it; no more than that comes between.
  const std::size_t OwnSilence = Stream.size() - Device.BytesOut() / 2;
  EXPECT_GE(Start, TriggeredAt + 3 * Block);
  EXPECT_LE(Start, TriggeredAt + 3 * Block + OwnSilence);
  EXPECT_EQ(Start % Block, 0u);
  const TSamples Got(Stream.begin() + static_cast<long>(Start),
                     Stream.begin() + static_cast<long>(Start + Beep.size()));
  EXPECT_EQ(Got, Beep);
  EXPECT_TRUE(AllZero(Stream, Start + Beep.size(), Stream.size()));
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

  const std::string Text = ReadBack(Report);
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
  const std::string Text = ReadBack(Report);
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
