// The waveOut device on winmm itself, under Wine. The test run gives the
// program either no sound device (kvtest_win32) or one that writes what it
// plays to a WAV file (kvtest_win32_capture, the Capture cases): the
// blocks as winmm hands them back and plays them, a reset from another
// thread, and the engine streaming over it, freed while it streams.
#include <gtest/gtest.h>

// clang-format off
// Before <windows.h>, whose macros would otherwise stand in for the
// device's own names in it.
#include "tests/sound/uWaveOutContract.h"
// clang-format on

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/uWin32Host.h"
#include "platform/win32/uWin32WaveOut.h"
#include "sound/uSoundEngine.h"
#include "tests/sound/uGameWaveFormat.h"
#include "tests/win32/uWaveCapture.h"

namespace {

using namespace std::chrono_literals;
// Generous: the capture device writes faster than real time, and a test
// that waits this long has failed.
constexpr auto Patience = 20s;

using KvTest::GameFormat;

// Block N's samples: 1 + (512 N + i) mod 30000, never 0, so the first
// sound in the capture marks the first block.
std::int16_t BlockSample(int ABlock, int AIndex) {
  return static_cast<std::int16_t>(1 + (512 * ABlock + AIndex) % 30000);
}

// A client of the device with four blocks: each WOM_DONE is noted (block,
// header, thread) and, until the stop flag is set, the header is filled
// with the next block and written again from inside the notification.
class TBlockClient {
 public:
  static constexpr int Blocks = 4;

  TBlockClient(TWaveOut& ADevice, int AWriteLimit) : FDevice(ADevice), FWriteLimit(AWriteLimit) {}

  KvWave::MMRESULT Open() {
    const KvWave::WAVEFORMATEX Format = GameFormat();
    return FDevice.waveOutOpen(&FHandle, WAVE_MAPPER, &Format,
                               reinterpret_cast<KvWave::DWORD_PTR>(&Callback),
                               reinterpret_cast<KvWave::DWORD_PTR>(this), CALLBACK_FUNCTION);
  }
  void Start() {
    for (int i = 0; i < Blocks; ++i) {
      FHeaders[i] = KvWave::WAVEHDR{};
      FHeaders[i].lpData = reinterpret_cast<char*>(FBuffers[i]);
      FHeaders[i].dwBufferLength = sizeof FBuffers[i];
      FDevice.waveOutPrepareHeader(FHandle, &FHeaders[i], sizeof(KvWave::WAVEHDR));
      Fill(i);
      FDevice.waveOutWrite(FHandle, &FHeaders[i], sizeof(KvWave::WAVEHDR));
    }
  }
  void Finish() {
    for (KvWave::WAVEHDR& Header : FHeaders)
      FDevice.waveOutUnprepareHeader(FHandle, &Header, sizeof(KvWave::WAVEHDR));
    EXPECT_EQ(FDevice.waveOutClose(FHandle), static_cast<KvWave::MMRESULT>(MMSYSERR_NOERROR));
    FClosed = true;
  }

  // Waits until ACount blocks have come back; false when they never did.
  bool WaitForDone(int ACount) {
    std::unique_lock Lock(FMutex);
    return FChanged.wait_for(Lock, Patience,
                             [&] { return static_cast<int>(FDone.size()) >= ACount; });
  }

  struct TDone {
    int Header;
    int Block;
    DWORD Thread;
  };
  std::vector<TDone> Done() {
    std::lock_guard Lock(FMutex);
    return FDone;
  }

  KvWave::HWAVEOUT FHandle = nullptr;
  KvWave::WAVEHDR FHeaders[Blocks] = {};
  std::atomic<bool> FStop{false};
  std::atomic<int> FNotifying{0};
  std::atomic<int> FAfterClose{0};
  std::atomic<int> FWritten{0};

 private:
  void Fill(int AHeader) {
    const int Block = FWritten++;
    FBlockOf[AHeader] = Block;
    for (int i = 0; i < 512; ++i) FBuffers[AHeader][i] = BlockSample(Block, i);
  }

  static void Callback(KvWave::HWAVEOUT AWaveOut, KvWave::UINT AMsg, KvWave::DWORD_PTR AInstance,
                       KvWave::DWORD_PTR AParam1, KvWave::DWORD_PTR) {
    auto& Self = *reinterpret_cast<TBlockClient*>(AInstance);
    if (Self.FClosed) ++Self.FAfterClose;
    if (AMsg != WOM_DONE) return;
    // Counted in before the stop flag is read, as the engine does.
    ++Self.FNotifying;
    auto* Header = reinterpret_cast<KvWave::WAVEHDR*>(AParam1);
    const int Index = static_cast<int>(Header - Self.FHeaders);
    {
      std::lock_guard Lock(Self.FMutex);
      Self.FDone.push_back({Index, Self.FBlockOf[Index], ::GetCurrentThreadId()});
    }
    Self.FChanged.notify_all();
    if (!Self.FStop && Self.FWritten < Self.FWriteLimit) {
      Self.Fill(Index);
      Self.FDevice.waveOutWrite(AWaveOut, Header, sizeof(KvWave::WAVEHDR));
    }
    --Self.FNotifying;
  }

  TWaveOut& FDevice;
  const int FWriteLimit;
  std::int16_t FBuffers[Blocks][512] = {};
  int FBlockOf[Blocks] = {};
  std::atomic<bool> FClosed{false};
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::vector<TDone> FDone;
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

 private:
  TWin32WaveOut FDevice;
};

std::unique_ptr<KvTest::TWaveOutRig> MakeWin32Rig() { return std::make_unique<TWin32Rig>(); }

// The capture's samples from its first sound on.
std::vector<std::int16_t> FromFirstSound(const TWaveCapture& ACapture) {
  std::size_t First = 0;
  while (First < ACapture.Samples.size() && ACapture.Samples[First] == 0) ++First;
  return {ACapture.Samples.begin() + static_cast<long>(First), ACapture.Samples.end()};
}

TWaveCapture Captured() {
  const std::string Path = WaveCapturePath();
  EXPECT_FALSE(Path.empty()) << "KV_WAVE_CAPTURE names no file";
  TWaveCapture Capture = ReadWaveCapture(Path);
  EXPECT_TRUE(Capture.Read) << Path << " is no WAV file";
  return Capture;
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

TEST(Win32WaveOutCapture, BlocksPlayBackToBackAndComeBackInOrderOnWinmmsThread) {
  constexpr int Total = 64;
  {
    TWin32WaveOut Device;
    TBlockClient Client(Device, Total);
    ASSERT_EQ(Client.Open(), static_cast<KvWave::MMRESULT>(MMSYSERR_NOERROR));
    Client.Start();
    ASSERT_TRUE(Client.WaitForDone(Total)) << "only " << Client.Done().size() << " came back";
    Client.Finish();

    // One WOM_DONE per block, in the order written: the headers go round.
    const std::vector<TBlockClient::TDone> Done = Client.Done();
    ASSERT_EQ(Done.size(), static_cast<std::size_t>(Total));
    for (int k = 0; k < Total; ++k) {
      EXPECT_EQ(Done[k].Block, k);
      EXPECT_EQ(Done[k].Header, k % TBlockClient::Blocks);
      EXPECT_NE(Done[k].Thread, ::GetCurrentThreadId()) << "block " << k;
    }
    EXPECT_EQ(Client.FAfterClose, 0);
  }

  // The device got the game's format and every sample as written.
  const TWaveCapture Capture = Captured();
  EXPECT_EQ(Capture.FormatTag, 1);
  EXPECT_EQ(Capture.Channels, 1);
  EXPECT_EQ(Capture.SamplesPerSec, 22050u);
  EXPECT_EQ(Capture.BitsPerSample, 16);
  const std::vector<std::int16_t> Played = FromFirstSound(Capture);
  ASSERT_GE(Played.size(), static_cast<std::size_t>(512 * Total));
  for (int k = 0; k < Total; ++k) {
    for (int i = 0; i < 512; ++i) {
      ASSERT_EQ(Played[static_cast<std::size_t>(512 * k + i)], BlockSample(k, i))
          << "block " << k << " sample " << i;
    }
  }
  // Then silence: nothing was played twice.
  for (std::size_t i = 512 * Total; i < Played.size(); ++i) ASSERT_EQ(Played[i], 0) << i;
}

TEST(Win32WaveOutCapture, AResetFromAnotherThreadHandsBackEveryQueuedBlock) {
  TWin32WaveOut Device;
  TBlockClient Client(Device, 1 << 30);
  ASSERT_EQ(Client.Open(), static_cast<KvWave::MMRESULT>(MMSYSERR_NOERROR));
  Client.Start();
  ASSERT_TRUE(Client.WaitForDone(40));

  // The stop flag first, then a wait for a notification already past it,
  // then the reset: the notifications it causes find the flag and write
  // nothing again. (The engine's destructor goes the same way.)
  Client.FStop = true;
  while (Client.FNotifying != 0) std::this_thread::yield();
  EXPECT_EQ(Device.waveOutReset(Client.FHandle), static_cast<KvWave::MMRESULT>(MMSYSERR_NOERROR));
  const std::vector<TBlockClient::TDone> Done = Client.Done();
  EXPECT_EQ(static_cast<int>(Done.size()), Client.FWritten.load()) << "a block was kept";
  for (const KvWave::WAVEHDR& Header : Client.FHeaders) {
    EXPECT_EQ(Header.dwFlags & WHDR_INQUEUE, 0u);
    EXPECT_NE(Header.dwFlags & WHDR_DONE, 0u);
  }
  Client.Finish();
  EXPECT_EQ(Client.FAfterClose, 0);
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

  const std::vector<std::int16_t> Played = FromFirstSound(Captured());
  ASSERT_GE(Played.size(), Want.size());
  for (std::size_t i = 0; i < Want.size(); ++i) ASSERT_EQ(Played[i], Want[i]) << "sample " << i;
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
