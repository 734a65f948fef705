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

#include "platform/uWaveOut.h"

class TSdlWaveOut : public TWaveOut {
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
  KvWave::MMRESULT waveOutPrepareHeader(KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader,
                                        KvWave::UINT ASize) override;
  KvWave::MMRESULT waveOutWrite(KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader,
                                KvWave::UINT ASize) override;
  KvWave::MMRESULT waveOutReset(KvWave::HWAVEOUT AWaveOut) override;
  KvWave::MMRESULT waveOutUnprepareHeader(KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader,
                                          KvWave::UINT ASize) override;
  KvWave::MMRESULT waveOutClose(KvWave::HWAVEOUT AWaveOut) override;

  // Bytes of the stream handed to SDL since the device opened, silence
  // included: with no conversion, the position SDL has reached.
  std::uint64_t BytesOut() const { return FBytesOut.load(); }
  // SDL's id of the open device, 0 when closed.
  std::uint32_t DeviceId() const;

 private:
  static void Pull(void* AUserData, std::uint8_t* AStream, int ALength);
  void Fill(std::uint8_t* AStream, int ALength);
  bool ValidHandle(KvWave::HWAVEOUT AWaveOut) const;
  void Report(const char* AReason);
  // Marks a chain of blocks done and sends their WOM_DONE, in order, with
  // FQueueLock released; ALock holds it on entry and exit.
  void HandBack(std::unique_lock<std::mutex>& ALock, KvWave::WAVEHDR* AChain);
  void Notify(KvWave::UINT AMsg, KvWave::WAVEHDR* AHeader);

  std::FILE* const FReport;
  bool FReported = false;

  mutable std::mutex FQueueLock;  // guards every field below
  std::uint32_t FDevice = 0;
  KvWave::HWAVEOUT FHandle = nullptr;
  std::uintptr_t FOpens = 0;
  KvWave::LPWAVECALLBACK FCallback = nullptr;
  KvWave::DWORD_PTR FInstance = 0;
  std::uint8_t FSilence = 0;
  // Blocks waiting, chained through their lpNext; the head may be part
  // sent. Blocks sent in full in the last pull wait in FSent for the next
  // one, which hands them back.
  KvWave::WAVEHDR* FHead = nullptr;
  KvWave::WAVEHDR* FTail = nullptr;
  KvWave::DWORD FHeadOffset = 0;
  KvWave::WAVEHDR* FSent = nullptr;
  KvWave::WAVEHDR* FSentTail = nullptr;
  std::atomic<std::uint64_t> FBytesOut{0};
};
