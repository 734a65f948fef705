// uFakeWaveOut -- an audio device for tests and tools. It keeps every call
// made to it and what it played, and plays a block only when the test says
// so: PlayNext takes the head of the queue and sends its WOM_DONE on the
// calling thread, so a test can walk the four blocks round one at a time,
// or call it from a thread of its own to stream.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/uWaveOut.h"

enum TFakeCall : std::uint8_t {
  fcOpen,
  fcPrepare,
  fcWrite,
  fcReset,
  fcUnprepare,
  fcClose,
  fcPause,
  fcRestart,
  fcSetVolume,
  fcNotify,  // a notification the device sent
};

struct TFakeCallRecord {
  TFakeCall FCall;
  const KvWave::WAVEHDR* FHeader;  // null where the call has none
  KvWave::UINT FMsg;               // the notification, for fcNotify
  bool FInNotification;            // made from inside one of the device's notifications
};

class TFakeWaveOut : public TWaveOut {
 public:
  TFakeWaveOut() = default;
  TFakeWaveOut(const TFakeWaveOut&) = delete;
  TFakeWaveOut& operator=(const TFakeWaveOut&) = delete;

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
  KvWave::MMRESULT waveOutPause(KvWave::HWAVEOUT AWaveOut) override;
  KvWave::MMRESULT waveOutRestart(KvWave::HWAVEOUT AWaveOut) override;
  KvWave::MMRESULT waveOutSetVolume(KvWave::HWAVEOUT AWaveOut, KvWave::DWORD AVolume) override;

  // Every later waveOutOpen fails with AResult (MMSYSERR_NOERROR: opens again).
  void FailOpen(KvWave::MMRESULT AResult);

  // The head block has played: it leaves the queue, its samples are kept
  // as written and as heard (at the device's volume), and its WOM_DONE goes
  // out on this thread. False when nothing is queued or the device is
  // paused.
  bool PlayNext();

  // Off: nothing is kept, so a test can count the client's allocations.
  void SetRecording(bool AOn);

  bool IsOpen() const;
  KvWave::WAVEFORMATEX Format() const;  // as last opened
  std::vector<const KvWave::WAVEHDR*> Queue() const;
  std::vector<TFakeCallRecord> Calls() const;
  std::vector<std::int16_t> Played() const;   // every played block, in order, as heard
  std::vector<std::int16_t> Written() const;  // the same blocks as the client wrote them
  bool Paused() const;
  KvWave::DWORD Volume() const;
  std::uint64_t PlayedCount() const;        // blocks played, kept or not
  std::vector<std::string> Faults() const;  // misuses of the device seen so far

  // Keeping a notification in flight: the next waveOutWrite made from
  // inside a notification waits in the device until ReleaseHeld.
  void HoldNextRewrite();
  void WaitUntilHeld();
  void ReleaseHeld();
  // Waits up to AMilliseconds for a call of the kind to be made.
  bool WaitForCall(TFakeCall ACall, int AMilliseconds);

 private:
  bool ValidHandle(KvWave::HWAVEOUT AWaveOut);
  void Record(TFakeCall ACall, const KvWave::WAVEHDR* AHeader, KvWave::UINT AMsg = 0);
  void Fault(const char* AWhat);
  // Sends a notification with FStateLock released; ALock holds it on entry and exit.
  void Notify(std::unique_lock<std::mutex>& ALock, KvWave::UINT AMsg, KvWave::WAVEHDR* AHeader);

  mutable std::mutex FStateLock;
  std::condition_variable FChanged;
  bool FOpen = false;
  KvWave::MMRESULT FOpenResult = KvWave::MMSYSERR_NOERROR;
  KvWave::HWAVEOUT FHandle = nullptr;
  std::uintptr_t FOpens = 0;
  KvWave::WAVEFORMATEX FFormat{};
  KvWave::LPWAVECALLBACK FCallback = nullptr;
  KvWave::DWORD_PTR FInstance = 0;
  // The queue runs through the headers' own lpNext, so writing allocates nothing.
  KvWave::WAVEHDR* FHead = nullptr;
  KvWave::WAVEHDR* FTail = nullptr;
  int FInFlight = 0;  // notifications being sent
  std::uint64_t FPlayedCount = 0;
  bool FRecording = true;
  std::vector<TFakeCallRecord> FCalls;
  std::vector<std::int16_t> FPlayed;
  std::vector<std::int16_t> FWritten;
  bool FPaused = false;
  KvWave::DWORD FVolume = 0xFFFFFFFF;
  std::vector<std::string> FFaults;
  bool FHoldArmed = false, FHolding = false, FReleased = false;
};
