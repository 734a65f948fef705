// uSdlWaveOut -- the audio device over SDL2. Written blocks wait in a queue
// that SDL's audio callback drains, block after block; SDL converts the
// stream to whatever the sound card takes. A block counts as played once
// SDL asks for the samples after it, and its WOM_DONE then goes out on
// SDL's audio thread, before that request is filled, so a block the client
// queues again from its notification follows on without a gap.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "platform/uWaveQueue.h"

// True once SDL's audio has been given up on: an open or a close waited on
// a sound server that did not answer. SDL's audio is then never touched
// again in this program, nor shut down at its end (that would wait too).
bool SdlAudioStranded();

class TSdlWaveOut : public TWaveQueue {
 public:
  // AReport gets one line naming SDL's reason the first time the device
  // cannot be opened, and nothing else ever.
  explicit TSdlWaveOut(std::FILE* AReport = stderr) : FReport(AReport) {}
  ~TSdlWaveOut() override;
  TSdlWaveOut(const TSdlWaveOut&) = delete;
  TSdlWaveOut& operator=(const TSdlWaveOut&) = delete;

  // Opens SDL's audio subsystem and its default device; the close releases
  // both. Neither waits more than a few seconds on a sound server that does
  // not answer: the open then fails, and the close lets the device go,
  // with the client's blocks handed back all the same.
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
  // SDL's close of the device, waited for a few seconds; false when it was
  // given up on (Pull then only writes silence).
  bool CloseDevice(std::uint32_t ADevice);

  std::FILE* const FReport;
  bool FReported = false;

  mutable std::mutex FQueueLock;  // guards the queue and every field below
  std::uint32_t FDevice = 0;
  std::uint8_t FSilence = 0;
  bool FSixteenBit = false;  // the stream's samples, which the volume scales
  bool FPulling = false;     // a pull is running, its notifications too
  std::condition_variable FPullEnded;
  bool FAbandoned = false;
  std::atomic<std::uint64_t> FBytesOut{0};
};
