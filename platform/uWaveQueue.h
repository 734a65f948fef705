// uWaveQueue -- what every audio device over a pull of its own keeps alike:
// the client's handle and callback, the header checks, the queue of written
// blocks chained through their lpNext, and their hand-back with WOM_DONE
// once played or reset. A device adds its own opening and closing and its
// pull, which drains the queue through Peek and Consume.
//
// A device whose pull runs on a thread of its own overrides LockQueue and
// UnlockQueue; the queue is then never locked while a notification runs,
// so the client may write from its notification at once.
#pragma once

#include <cstdint>

#include "platform/uWaveOut.h"

class TWaveQueue : public TWaveOut {
 public:
  KvWave::MMRESULT waveOutPrepareHeader(KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader,
                                        KvWave::UINT ASize) final;
  KvWave::MMRESULT waveOutWrite(KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader,
                                KvWave::UINT ASize) final;
  KvWave::MMRESULT waveOutReset(KvWave::HWAVEOUT AWaveOut) final;
  KvWave::MMRESULT waveOutUnprepareHeader(KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader,
                                          KvWave::UINT ASize) final;
  // A paused queue gives its pull nothing (the pull plays silence) and
  // keeps its blocks where they were; the volume is the pull's to apply.
  KvWave::MMRESULT waveOutPause(KvWave::HWAVEOUT AWaveOut) final;
  KvWave::MMRESULT waveOutRestart(KvWave::HWAVEOUT AWaveOut) final;
  KvWave::MMRESULT waveOutSetVolume(KvWave::HWAVEOUT AWaveOut, KvWave::DWORD AVolume) final;

 protected:
  // Whom the notifications go to, as it stood when taken.
  struct TClient {
    KvWave::LPWAVECALLBACK FCallback = nullptr;
    KvWave::HWAVEOUT FHandle = nullptr;
    KvWave::DWORD_PTR FInstance = 0;
    void Send(KvWave::UINT AMsg, KvWave::DWORD_PTR AParam = 0) const;
  };

  // Holds the queue's lock for a scope.
  class TLock {
   public:
    explicit TLock(TWaveQueue& AQueue) : FQueue(AQueue) { FQueue.LockQueue(); }
    ~TLock() { FQueue.UnlockQueue(); }
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

   private:
    TWaveQueue& FQueue;
  };

  TWaveQueue() = default;
  ~TWaveQueue() override = default;
  TWaveQueue(const TWaveQueue&) = delete;
  TWaveQueue& operator=(const TWaveQueue&) = delete;

  virtual void LockQueue() {}
  virtual void UnlockQueue() {}

  // waveOutOpen's checks of its arguments, before any device is touched;
  // AFormatOk is the device's own test of the format.
  static KvWave::MMRESULT CheckOpen(KvWave::LPHWAVEOUT AWaveOut, KvWave::UINT ADeviceId,
                                    KvWave::LPCWAVEFORMATEX AFormat, KvWave::DWORD AOpenFlags,
                                    bool (&AFormatOk)(const KvWave::WAVEFORMATEX&));

  // Everything below is called with the queue locked.

  // Starts an opening with the client's callback and waveOutOpen's flags,
  // and returns its handle: a new value per opening, so that a handle kept
  // from an earlier one is refused.
  KvWave::HWAVEOUT Attach(KvWave::DWORD AOpenFlags, KvWave::DWORD_PTR ACallback,
                          KvWave::DWORD_PTR AInstance);
  // Ends the opening; the client as it was, for its WOM_CLOSE.
  TClient Detach();
  TClient Client() const { return {FCallback, FHandle, FInstance}; }
  bool ValidHandle(KvWave::HWAVEOUT AWaveOut) const;
  // Blocks waiting or sent and not yet handed back.
  bool Busy() const { return FHead != nullptr || FSent != nullptr; }

  // The gain to play at, the low word of the volume: 0 to 0xFFFF.
  std::int32_t Gain() const { return static_cast<std::int32_t>(FVolume & 0xFFFF); }
  // ACount samples at AGain, in place.
  static void ApplyGain(std::int16_t* ASamples, int ACount, std::int32_t AGain);

  // The unsent bytes of the head block, null when the queue is empty or
  // paused.
  const char* Peek(KvWave::DWORD& ALeft) const;
  // ABytes of the head have gone out; once fewer than ASampleBytes are
  // left the block is sent in full and waits for TakePlayed.
  void Consume(KvWave::DWORD ABytes, KvWave::DWORD ASampleBytes);

  // The blocks sent in full since the last call: the pull asks again only
  // once they have played.
  KvWave::WAVEHDR* TakePlayed();
  // Everything queued, the blocks already sent first; the queue is left empty.
  KvWave::WAVEHDR* TakeAll();
  // The blocks not yet sent; the queue is left empty.
  KvWave::WAVEHDR* TakeWaiting();

  // Marks a chain of blocks done and sends their WOM_DONE, in order, with
  // the queue unlocked.
  void HandBack(KvWave::WAVEHDR* AChain);

 private:
  KvWave::HWAVEOUT FHandle = nullptr;
  std::uintptr_t FOpens = 0;
  KvWave::LPWAVECALLBACK FCallback = nullptr;
  KvWave::DWORD_PTR FInstance = 0;
  // Blocks waiting, chained through their lpNext; the head may be part
  // sent. Blocks sent in full by the last pull wait in FSent for the next
  // one, which hands them back.
  KvWave::WAVEHDR* FHead = nullptr;
  KvWave::WAVEHDR* FTail = nullptr;
  KvWave::DWORD FHeadOffset = 0;
  KvWave::WAVEHDR* FSent = nullptr;
  KvWave::WAVEHDR* FSentTail = nullptr;
  bool FPaused = false;
  KvWave::DWORD FVolume = 0xFFFFFFFF;
};
