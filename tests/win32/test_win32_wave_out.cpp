// The waveOut device on winmm itself, under Wine. The test run gives the
// program either no sound device (kvtest_win32) or one that writes what it
// plays to a WAV file (kvtest_win32_capture, the Capture cases): the
// samples of a stream its notifications refill, as winmm played them; a
// reset from another thread while they refill; and the engine streaming
// over it, freed while it streams. The promises every device keeps are the
// contract's, run on a sound device of their own (kvtest_win32_contract).
#include <gtest/gtest.h>

// clang-format off
// Before <windows.h>, whose macros would otherwise stand in for the
// device's own names in it.
#include "tests/sound/uWaveOutContract.h"
// clang-format on

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/uWin32Host.h"
#include "platform/win32/uWin32WaveOut.h"
#include "sound/uSoundEngine.h"
#include "tests/sound/uGameWaveFormat.h"
#include "tests/sound/uWaveClient.h"
#include "tests/win32/uWaveCapture.h"

namespace {

using namespace std::chrono_literals;
// Generous: the capture device writes faster than real time, and a test
// that waits this long has failed.
constexpr auto Patience = 20s;

using KvTest::GameFormat;
constexpr KvWave::MMRESULT NoError = MMSYSERR_NOERROR;  // winmm's macro, as our type
using TBlocks = KvTest::TNumberedBlocks;

// Streams numbered blocks through four headers, as the engine streams its
// own: each notification numbers its header with the next block and writes
// it again, until ALimit blocks are written or the stop flag is set.
class TStreamingClient : public KvTest::TWaveClient {
 public:
  static constexpr std::size_t Headers = 4;

  explicit TStreamingClient(std::size_t ALimit) {
    FRefill = [this, ALimit](KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader) {
      // Counted in before the stop flag is read, as the engine does.
      ++FNotifying;
      if (!FStop && FWritten < ALimit) {
        FBlocks.Number(FBlocks.IndexOf(AHeader), FWritten++);
        FDevice->waveOutWrite(AWaveOut, AHeader, sizeof(KvWave::WAVEHDR));
      }
      --FNotifying;
    };
  }
  // Opens the stream and writes blocks 0 to 3, one to a header.
  KvWave::MMRESULT Start(TWaveOut& ADevice) {
    FWritten = Headers;  // before any notification can number the next
    return Open(ADevice, FBlocks, Headers);
  }
  KvWave::MMRESULT Finish() { return UnprepareAndClose(FBlocks); }

  TBlocks FBlocks{Headers};
  std::atomic<bool> FStop{false};
  std::atomic<int> FNotifying{0};
  std::atomic<std::size_t> FWritten{0};
};

// Between the engine and the device: counts the blocks handed back and
// every notification that comes after the close has returned.
class TWatchedWaveOut : public TWaveOut {
 public:
  explicit TWatchedWaveOut(TWaveOut& AInner) : FInner(AInner) {}

  KvWave::MMRESULT waveOutOpen(KvWave::LPHWAVEOUT AWaveOut, KvWave::UINT ADeviceId,
                               KvWave::LPCWAVEFORMATEX AFormat, KvWave::DWORD_PTR ACallback,
                               KvWave::DWORD_PTR AInstance, KvWave::DWORD AOpenFlags) override {
    FCallback = reinterpret_cast<KvWave::LPWAVECALLBACK>(ACallback);
    FInstance = AInstance;
    FClosed = false;
    return FInner.waveOutOpen(AWaveOut, ADeviceId, AFormat,
                              reinterpret_cast<KvWave::DWORD_PTR>(&Relay),
                              reinterpret_cast<KvWave::DWORD_PTR>(this), AOpenFlags);
  }
  KvWave::MMRESULT waveOutPrepareHeader(KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader,
                                        KvWave::UINT ASize) override {
    return FInner.waveOutPrepareHeader(AWaveOut, AHeader, ASize);
  }
  KvWave::MMRESULT waveOutWrite(KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader,
                                KvWave::UINT ASize) override {
    return FInner.waveOutWrite(AWaveOut, AHeader, ASize);
  }
  KvWave::MMRESULT waveOutReset(KvWave::HWAVEOUT AWaveOut) override {
    return FInner.waveOutReset(AWaveOut);
  }
  KvWave::MMRESULT waveOutUnprepareHeader(KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader,
                                          KvWave::UINT ASize) override {
    return FInner.waveOutUnprepareHeader(AWaveOut, AHeader, ASize);
  }
  KvWave::MMRESULT waveOutClose(KvWave::HWAVEOUT AWaveOut) override {
    const KvWave::MMRESULT Result = FInner.waveOutClose(AWaveOut);
    if (Result == MMSYSERR_NOERROR) FClosed = true;
    return Result;
  }
  KvWave::MMRESULT waveOutPause(KvWave::HWAVEOUT AWaveOut) override {
    return FInner.waveOutPause(AWaveOut);
  }
  KvWave::MMRESULT waveOutRestart(KvWave::HWAVEOUT AWaveOut) override {
    return FInner.waveOutRestart(AWaveOut);
  }
  KvWave::MMRESULT waveOutSetVolume(KvWave::HWAVEOUT AWaveOut, KvWave::DWORD AVolume) override {
    return FInner.waveOutSetVolume(AWaveOut, AVolume);
  }

  bool WaitForDone(int ACount) {
    std::unique_lock Lock(FMutex);
    return FChanged.wait_for(Lock, Patience, [&] { return FDone >= ACount; });
  }
  int Done() {
    std::lock_guard Lock(FMutex);
    return FDone;
  }
  int AfterClose() const { return FAfterClose; }

 private:
  static void Relay(KvWave::HWAVEOUT AWaveOut, KvWave::UINT AMsg, KvWave::DWORD_PTR AInstance,
                    KvWave::DWORD_PTR AParam1, KvWave::DWORD_PTR AParam2) {
    auto& Self = *reinterpret_cast<TWatchedWaveOut*>(AInstance);
    if (Self.FClosed) ++Self.FAfterClose;
    if (AMsg == WOM_DONE) {
      std::lock_guard Lock(Self.FMutex);
      ++Self.FDone;
    }
    Self.FChanged.notify_all();
    Self.FCallback(AWaveOut, AMsg, Self.FInstance, AParam1, AParam2);
  }

  TWaveOut& FInner;
  KvWave::LPWAVECALLBACK FCallback = nullptr;
  KvWave::DWORD_PTR FInstance = 0;
  std::atomic<bool> FClosed{false};
  std::atomic<int> FAfterClose{0};
  std::mutex FMutex;
  std::condition_variable FChanged;
  int FDone = 0;
};

// The device on winmm for the shared promises, run with a sound device of
// its own (kvtest_win32_contract): winmm plays on its own thread, given
// about a block's time.
class TWin32Rig : public KvTest::TWaveOutRig {
 public:
  TWaveOut& Device() override { return FDevice; }
  void PlayABlock() override { std::this_thread::sleep_for(25ms); }
  bool HasAThreadOfItsOwn() const override { return true; }

 private:
  TWin32WaveOut FDevice;
};

std::unique_ptr<KvTest::TWaveOutRig> MakeWin32Rig() { return std::make_unique<TWin32Rig>(); }

// What the capture device wrote, in the game's format.
TWaveCapture Captured() {
  const std::string Path = WaveCapturePath();
  EXPECT_FALSE(Path.empty()) << "KV_WAVE_CAPTURE names no file";
  TWaveCapture Capture = ReadWaveCapture(Path);
  EXPECT_TRUE(Capture.Read) << Path << " is no WAV file";
  EXPECT_EQ(Capture.FormatTag, 1);
  EXPECT_EQ(Capture.Channels, 1);
  EXPECT_EQ(Capture.SamplesPerSec, 22050u);
  EXPECT_EQ(Capture.BitsPerSample, 16);
  return Capture;
}

// Whether the capture holds AWant's samples, every one in its order, with
// nothing between them but the silence Wine put in (see Hear).
::testing::AssertionResult HeardWhole(const TWaveCapture& ACapture,
                                      const std::vector<std::int16_t>& AWant, THearing& AHearing) {
  AHearing = Hear(ACapture.Samples, AWant);
  if (AHearing.FSaid == AWant.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "heard " << AHearing.FSaid << " of the " << AWant.size()
         << " samples in order; the next was due at sample " << AHearing.FAt << " of the "
         << ACapture.Samples.size() << " played, after " << AHearing.FSilence
         << " samples of silence in " << AHearing.FGaps << " gaps";
}

}  // namespace

// --- No sound device ------------------------------------------------------

TEST(Win32WaveOut, WithNoDeviceWinmmRefusesTheOpenAndTheEngineIsSilent) {
  ASSERT_TRUE(WaveCapturePath().empty()) << "this test wants a run with no sound device";
  TWin32WaveOut Device;
  const KvWave::WAVEFORMATEX Format = GameFormat();
  KvWave::HWAVEOUT Handle = nullptr;
  EXPECT_EQ(Device.waveOutOpen(&Handle, WAVE_MAPPER, &Format, 0, 0, CALLBACK_NULL),
            static_cast<KvWave::MMRESULT>(MMSYSERR_BADDEVICEID));
  EXPECT_EQ(Handle, nullptr);

  // The host hands out the same device every time; the engine opening it
  // stays silent, and its triggers and synthesis work all the same.
  TWin32Host Host;
  ASSERT_NE(Host.WaveOut(), nullptr);
  EXPECT_EQ(Host.WaveOut(), Host.WaveOut());
  TSoundEngine Engine(Host.WaveOut());
  EXPECT_EQ(Engine.WaveOutHandle(), nullptr);
  Engine.Speak(spIntruder);
  std::int16_t Block[512];
  Engine.FillBuffer(Block, 512);
  EXPECT_NE(Block[0], 0);
}

TEST(Win32WaveOut, RefusesNotificationsItCannotHandOn) {
  // An event, a thread or a window in place of a function: the seam's
  // clients speak only of functions.
  TWin32WaveOut Device;
  const KvWave::WAVEFORMATEX Format = GameFormat();
  for (const DWORD Kind : {CALLBACK_EVENT, CALLBACK_THREAD, CALLBACK_WINDOW}) {
    KvWave::HWAVEOUT Handle = nullptr;
    EXPECT_EQ(Device.waveOutOpen(&Handle, WAVE_MAPPER, &Format, 0, 0, Kind),
              static_cast<KvWave::MMRESULT>(MMSYSERR_INVALFLAG))
        << std::hex << Kind;
  }
}

// --- A device that writes what it plays -----------------------------------

TEST(Win32WaveOutCapture, AStreamItsNotificationsRefillIsPlayedSampleForSample) {
  constexpr std::size_t Total = 64;
  {
    // The client outlives the device, whose end resets and closes a stream
    // a failed case left open.
    TStreamingClient Client(Total);
    TWin32WaveOut Device;
    ASSERT_EQ(Client.Start(Device), NoError);
    ASSERT_TRUE(Client.WaitForDone(Total)) << "only " << Client.DoneCount() << " came back";
    EXPECT_EQ(Client.Finish(), NoError);
  }

  // Every sample as written and then silence: nothing was played twice.
  const TWaveCapture Capture = Captured();
  THearing Heard;
  ASSERT_TRUE(HeardWhole(Capture, TBlocks::Stream(Total), Heard));
  for (std::size_t i = Heard.FAt; i < Capture.Samples.size(); ++i)
    ASSERT_EQ(Capture.Samples[i], 0) << i;
}

TEST(Win32WaveOutCapture, AResetFromAnotherThreadWhileTheNotificationsRefillHandsBackAll) {
  TStreamingClient Client(SIZE_MAX);
  TWin32WaveOut Device;
  ASSERT_EQ(Client.Start(Device), NoError);
  ASSERT_TRUE(Client.WaitForDone(40));

  // The stop flag first, then a wait for a notification already past it,
  // then the reset: the notifications it causes find the flag and write
  // nothing again. (The engine's destructor goes the same way.)
  Client.FStop = true;
  while (Client.FNotifying != 0) std::this_thread::yield();
  EXPECT_EQ(Device.waveOutReset(Client.FHandle), NoError);
  for (const KvWave::WAVEHDR& Header : Client.FBlocks.FHeaders)
    EXPECT_EQ(Header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
  EXPECT_TRUE(Client.WaitForDone(Client.FWritten)) << "a block was kept";
  EXPECT_EQ(Client.Finish(), NoError);
}

TEST(Win32WaveOutCapture, TheEngineStreamsTheSpeechSampleForSample) {
  // Roughly two seconds of sound after the speech starts, plus the queue.
  constexpr int SpeechBlocks = 2 * 22050 / 512;
  {
    TWin32WaveOut Device;
    TWatchedWaveOut Watched(Device);
    TSoundEngine Engine(&Watched);
    ASSERT_NE(Engine.WaveOutHandle(), nullptr);
    ASSERT_TRUE(Watched.WaitForDone(8));
    Engine.Speak(spIntruder);
    const int From = Watched.Done();
    ASSERT_TRUE(Watched.WaitForDone(From + SoundBlockCount + SpeechBlocks));
  }

  // The speech from silence, as the synthesizer makes it on its own.
  TSoundEngine Reference;
  Reference.Speak(spIntruder);
  std::vector<std::int16_t> Want(512 * SpeechBlocks);
  Reference.FillBuffer(Want.data(), static_cast<int>(Want.size()));
  ASSERT_NE(Want[0], 0);
  THearing Heard;
  EXPECT_TRUE(HeardWhole(Captured(), Want, Heard));
}

TEST(Win32WaveOutCapture, EnginesFreedWhileTheyStreamStopAtOnce) {
  // Each engine is freed while winmm's thread may be refilling a block; the
  // destructor waits for that one, and nothing reaches the engine after
  // the close. Ten in a row also show the device's streams are released.
  TWin32WaveOut Device;
  for (int Run = 0; Run < 10; ++Run) {
    SCOPED_TRACE(Run);
    TWatchedWaveOut Watched(Device);
    {
      TSoundEngine Engine(&Watched);
      ASSERT_NE(Engine.WaveOutHandle(), nullptr);
      for (int k = 0; k < 20; ++k) {
        Engine.PlayBeep(440 + 40 * k);
        Engine.PlayStep();
      }
      ASSERT_TRUE(Watched.WaitForDone(6 + Run));
    }
    EXPECT_EQ(Watched.AfterClose(), 0);
  }
}

using KvTest::WaveOutContract;
INSTANTIATE_TEST_SUITE_P(Win32, WaveOutContract, ::testing::Values(&MakeWin32Rig));
