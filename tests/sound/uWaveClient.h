// uWaveClient -- the client every audio device's test program plays with:
// one that notes what its device sends it, from any thread, and numbered
// blocks whose samples say where they came from. The devices' promises are
// those of platform/uWaveOut.h; each device's tests hold it to them with
// these.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/uWaveOut.h"

namespace KvTest {

using TSamples = std::vector<std::int16_t>;
constexpr int WaveBlock = 512;

// Counts what the device sends: the WOM_DONE headers in the order they
// came, the openings and closings, and whether a WOM_DONE came on a thread
// other than the test's.
struct TWaveClient {
  std::mutex FLock;
  std::condition_variable FChanged;
  std::vector<const KvWave::WAVEHDR*> FDone;
  int FOpens = 0, FCloses = 0;
  bool FOnOtherThread = false;
  std::thread::id FTestThread = std::this_thread::get_id();

  static void Callback(KvWave::HWAVEOUT, KvWave::UINT AMsg, KvWave::DWORD_PTR AInstance,
                       KvWave::DWORD_PTR AParam1, KvWave::DWORD_PTR) {
    auto& Self = *reinterpret_cast<TWaveClient*>(AInstance);
    std::lock_guard Lock(Self.FLock);
    if (AMsg == KvWave::WOM_OPEN) ++Self.FOpens;
    if (AMsg == KvWave::WOM_CLOSE) ++Self.FCloses;
    if (AMsg == KvWave::WOM_DONE) {
      Self.FDone.push_back(reinterpret_cast<const KvWave::WAVEHDR*>(AParam1));
      if (std::this_thread::get_id() != Self.FTestThread) Self.FOnOtherThread = true;
    }
    Self.FChanged.notify_all();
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
};

// Block K holds K x 1000 + 1 + i at sample i: never 0, never the same twice.
struct TNumberedBlocks {
  std::vector<TSamples> FData;
  std::vector<KvWave::WAVEHDR> FHeaders;
  explicit TNumberedBlocks(int ACount, int ALength = WaveBlock)
      : FData(static_cast<std::size_t>(ACount)), FHeaders(FData.size()) {
    for (std::size_t k = 0; k < FData.size(); ++k) {
      for (int i = 0; i < ALength; ++i)
        FData[k].push_back(static_cast<std::int16_t>(int(k) * 1000 + 1 + i));
      FHeaders[k] = KvWave::WAVEHDR{};
      FHeaders[k].lpData = reinterpret_cast<char*>(FData[k].data());
      FHeaders[k].dwBufferLength = static_cast<KvWave::DWORD>(ALength * 2);
    }
  }
  KvWave::WAVEHDR* Header(std::size_t AIndex) { return &FHeaders[AIndex]; }
};

}  // namespace KvTest
