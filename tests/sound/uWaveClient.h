// uWaveClient -- the client every audio device's test program plays with:
// one that notes what its device sends it, from any thread, and numbered
// blocks whose samples say where they came from. The devices' promises are
// those of platform/uWaveOut.h; each device's tests hold it to them with
// these.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/uWaveOut.h"
#include "tests/sound/uGameWaveFormat.h"
#include "tests/sound/uSynthReference.h"

namespace KvTest {

using TSamples = std::vector<std::int16_t>;
constexpr int WaveBlock = 512;

// Blocks that, played one after another, count up from 1: sample i of
// block K (of L samples) is 1 + (K L + i) mod 30000. Never silence, and no
// sample the same as another within 30000, so a sample heard says which
// block it came from and where.
struct TNumberedBlocks {
  std::vector<TSamples> FData;
  std::vector<KvWave::WAVEHDR> FHeaders;
  int FLength;

  explicit TNumberedBlocks(int ACount, int ALength = WaveBlock)
      : FData(static_cast<std::size_t>(ACount)), FHeaders(FData.size()), FLength(ALength) {
    for (std::size_t k = 0; k < FData.size(); ++k) {
      FData[k].resize(static_cast<std::size_t>(ALength));
      Number(k, k);
      FHeaders[k] = KvWave::WAVEHDR{};
      FHeaders[k].lpData = reinterpret_cast<char*>(FData[k].data());
      FHeaders[k].dwBufferLength = static_cast<KvWave::DWORD>(ALength * 2);
    }
  }
  static std::int16_t Sample(std::size_t ABlock, int AIndex, int ALength = WaveBlock) {
    return static_cast<std::int16_t>(
        1 +
        (ABlock * static_cast<std::size_t>(ALength) + static_cast<std::size_t>(AIndex)) % 30000);
  }
  // The first ABlocks blocks one after another, as they are to be heard.
  static TSamples Stream(std::size_t ABlocks, int ALength = WaveBlock) {
    TSamples Out;
    for (std::size_t k = 0; k < ABlocks; ++k)
      for (int i = 0; i < ALength; ++i) Out.push_back(Sample(k, i, ALength));
    return Out;
  }
  // Header AHeader's buffer now holds block ABlock: a client that streams
  // through a few headers numbers each again as it writes it again.
  void Number(std::size_t AHeader, std::size_t ABlock) {
    for (int i = 0; i < FLength; ++i)
      FData[AHeader][static_cast<std::size_t>(i)] = Sample(ABlock, i, FLength);
  }
  KvWave::WAVEHDR* Header(std::size_t AIndex) { return &FHeaders[AIndex]; }
  std::size_t IndexOf(const KvWave::WAVEHDR* AHeader) const {
    return static_cast<std::size_t>(AHeader - FHeaders.data());
  }
};

// Notes what the device sends: the WOM_DONE headers in the order they
// came, the openings and closings, and how many WOM_DONE came on the
// test's own thread. It opens its stream in the game's format and plays
// numbered blocks on it; each call gives the first result that was not
// MMSYSERR_NOERROR.
struct TWaveClient {
  std::mutex FLock;
  std::condition_variable FChanged;
  std::vector<const KvWave::WAVEHDR*> FDone;
  int FOpens = 0, FCloses = 0;
  std::size_t FDoneOnTestThread = 0;
  std::thread::id FTestThread = std::this_thread::get_id();
  // Called for each WOM_DONE once it is noted, on the thread it came on and
  // with no lock held, so that it may write the block again at once.
  std::function<void(KvWave::HWAVEOUT, KvWave::LPWAVEHDR)> FRefill;

  TWaveOut* FDevice = nullptr;
  KvWave::HWAVEOUT FHandle = nullptr;

  static void Callback(KvWave::HWAVEOUT AWaveOut, KvWave::UINT AMsg, KvWave::DWORD_PTR AInstance,
                       KvWave::DWORD_PTR AParam1, KvWave::DWORD_PTR) {
    auto& Self = *reinterpret_cast<TWaveClient*>(AInstance);
    {
      std::lock_guard Lock(Self.FLock);
      if (AMsg == KvWave::WOM_OPEN) ++Self.FOpens;
      if (AMsg == KvWave::WOM_CLOSE) ++Self.FCloses;
      if (AMsg == KvWave::WOM_DONE) {
        Self.FDone.push_back(reinterpret_cast<const KvWave::WAVEHDR*>(AParam1));
        if (std::this_thread::get_id() == Self.FTestThread) ++Self.FDoneOnTestThread;
      }
      Self.FChanged.notify_all();
    }
    if (AMsg == KvWave::WOM_DONE && Self.FRefill)
      Self.FRefill(AWaveOut, reinterpret_cast<KvWave::LPWAVEHDR>(AParam1));
  }

  KvWave::MMRESULT Open(TWaveOut& ADevice) {
    FDevice = &ADevice;
    const KvWave::WAVEFORMATEX Format = GameFormat();
    return ADevice.waveOutOpen(
        &FHandle, KvWave::WAVE_MAPPER, &Format, reinterpret_cast<KvWave::DWORD_PTR>(&Callback),
        reinterpret_cast<KvWave::DWORD_PTR>(this), KvWave::CALLBACK_FUNCTION);
  }
  // Opens, prepares every one of ABlocks and writes the first AWrite.
  KvWave::MMRESULT Open(TWaveOut& ADevice, TNumberedBlocks& ABlocks, std::size_t AWrite = 0) {
    KvWave::MMRESULT Result = Open(ADevice);
    if (Result == KvWave::MMSYSERR_NOERROR) Result = Each(ABlocks, &TWaveOut::waveOutPrepareHeader);
    return Result != KvWave::MMSYSERR_NOERROR ? Result : Write(ABlocks, 0, AWrite);
  }
  // Blocks AFrom to ATo (not included) of ABlocks.
  KvWave::MMRESULT Write(TNumberedBlocks& ABlocks, std::size_t AFrom, std::size_t ATo) {
    return Each(ABlocks, &TWaveOut::waveOutWrite, AFrom, ATo);
  }
  KvWave::MMRESULT UnprepareAndClose(TNumberedBlocks& ABlocks) {
    const KvWave::MMRESULT Result = Each(ABlocks, &TWaveOut::waveOutUnprepareHeader);
    const KvWave::MMRESULT Closed = FDevice->waveOutClose(FHandle);
    return Result != KvWave::MMSYSERR_NOERROR ? Result : Closed;
  }

  std::size_t DoneCount() {
    std::lock_guard Lock(FLock);
    return FDone.size();
  }
  // Guarded against a hang only; the wait is for an event, not a time.
  bool WaitForDone(std::size_t ACount) {
    std::unique_lock Lock(FLock);
    return FChanged.wait_for(Lock, std::chrono::seconds(20),
                             [&] { return FDone.size() >= ACount; });
  }

 private:
  using TOperation = KvWave::MMRESULT (TWaveOut::*)(KvWave::HWAVEOUT, KvWave::LPWAVEHDR,
                                                    KvWave::UINT);
  KvWave::MMRESULT Each(TNumberedBlocks& ABlocks, TOperation AOperation, std::size_t AFrom = 0,
                        std::size_t ATo = SIZE_MAX) {
    KvWave::MMRESULT Result = KvWave::MMSYSERR_NOERROR;
    for (std::size_t k = AFrom; k < ATo && k < ABlocks.FHeaders.size(); ++k) {
      const KvWave::MMRESULT One =
          (FDevice->*AOperation)(FHandle, ABlocks.Header(k), sizeof(KvWave::WAVEHDR));
      if (Result == KvWave::MMSYSERR_NOERROR) Result = One;
    }
    return Result;
  }
};

// The engine's beep of 720 Hz as its formula makes it, for as long as it
// sounds (while its envelope, 0.75 decaying by 0.9982 a sample, is above
// 0.001): what a device must play of it sample for sample.
inline TSamples ReferenceBeep() {
  KvRef::TSynth Ref;
  Ref.PlayBeep(720);
  TSamples Beep;
  for (double Env = 0.75; Env > 0.001; Env *= 0.9982) Beep.push_back(Ref.Next());
  return Beep;
}

}  // namespace KvTest
