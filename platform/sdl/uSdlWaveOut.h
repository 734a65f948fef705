// uSdlWaveOut -- the audio device over SDL2. Written blocks wait in a queue
// that SDL's audio callback drains, block after block; SDL converts the
// stream to whatever the sound card takes. A block counts as played once
// SDL asks for the samples after it, and its WOM_DONE then goes out on
// SDL's audio thread, before that request is filled, so a block the client
// queues again from its notification follows on without a gap.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "platform/uWaveQueue.h"

class TSdlWaveOut : public TWaveQueue {
 public:
  // AReport gets one line naming SDL's reason the first time the device
  // cannot be opened, and nothing else ever.
  explicit TSdlWaveOut(std::FILE* AReport = stderr) : FReport(AReport) {}
  ~TSdlWaveOut() override;
  TSdlWaveOut(const TSdlWaveOut&) = delete;
  TSdlWaveOut& operator=(const TSdlWaveOut&) = delete;

  // Opens SDL's audio subsystem and its default device; the close releases both.
  KvWave::MMRESULT waveOutOpen(KvWave::LPHWAVEOUT AWaveOut, KvWave::UINT ADeviceId,
                               KvWave::LPCWAVEFORMATEX AFormat, KvWave::DWORD_PTR ACallback,
                               KvWave::DWORD_PTR AInstance, KvWave::DWORD AOpenFlags) override;
  KvWave::MMRESULT waveOutClose(KvWave::HWAVEOUT AWaveOut) override;

  // Bytes of the stream handed to SDL since the device opened, silence
  // included: with no conversion, the position SDL has reached.
  std::uint64_t BytesOut() const { return FBytesOut.load(); }
  // SDL's id of the open device, 0 when closed.
  std::uint32_t DeviceId() const;

 private:
  // SDL's thread pulls while the client writes.
  void LockQueue() override { FQueueLock.lock(); }
  void UnlockQueue() override { FQueueLock.unlock(); }
  static void Pull(void* AUserData, std::uint8_t* AStream, int ALength);
  void Fill(std::uint8_t* AStream, int ALength);
  void Report(const char* AReason);

  std::FILE* const FReport;
  bool FReported = false;

  mutable std::mutex FQueueLock;  // guards the queue and every field below
  std::uint32_t FDevice = 0;
  std::uint8_t FSilence = 0;
  std::atomic<std::uint64_t> FBytesOut{0};
};
