// uWin32WaveOut -- the audio device on Windows' own waveOut interface. Each
// operation is its winmm namesake, called at once; our records have winmm's
// layout, so handles and headers pass through as they are. Notifications
// come from winmm to a small function of winmm's own calling convention,
// which hands them on unchanged to the client's callback and instance
// value, on the thread winmm calls it on (its device thread; the resetting
// thread for the blocks a reset hands back).
#pragma once

#include "platform/uWaveOut.h"
// Our seam first: <windows.h> defines its words as macros.
#include <windows.h>
// winmm's own words, on <windows.h>'s types.
#include <mmsystem.h>

#include <mutex>

class TWin32WaveOut : public TWaveOut {
 public:
  // Streams that may be open at once through one device object: the game
  // opens one; tests open a few.
  static constexpr int MaxStreams = 4;

  TWin32WaveOut() = default;
  // Resets and closes a stream a client left open, so that winmm calls
  // nothing of this object once it is gone.
  ~TWin32WaveOut() override;
  TWin32WaveOut(const TWin32WaveOut&) = delete;
  TWin32WaveOut& operator=(const TWin32WaveOut&) = delete;

  // CALLBACK_FUNCTION or CALLBACK_NULL; any other kind of notification is
  // refused with MMSYSERR_INVALFLAG, and a fifth open stream with
  // MMSYSERR_ALLOCATED. Everything else is winmm's answer: with no sound
  // device, MMSYSERR_BADDEVICEID.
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
  // winmm's volume of the stream's device.
  KvWave::MMRESULT waveOutSetVolume(KvWave::HWAVEOUT AWaveOut, KvWave::DWORD AVolume) override;

 private:
  // What winmm's notification of one open stream is handed on to. winmm
  // gets the stream's address as its instance value.
  struct TStream {
    KvWave::LPWAVECALLBACK Callback = nullptr;
    KvWave::DWORD_PTR Instance = 0;
    HWAVEOUT Handle = nullptr;
    bool Used = false;
  };
  static void CALLBACK Notify(HWAVEOUT AWaveOut, UINT AMsg, DWORD_PTR AInstance, DWORD_PTR AParam1,
                              DWORD_PTR AParam2);

  // Guards the choice of a free stream and its release; never held while
  // winmm runs, so a notification never waits for it.
  std::mutex FLock;
  TStream FStreams[MaxStreams];
};
