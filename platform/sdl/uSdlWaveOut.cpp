// uSdlWaveOut -- the queue of blocks and SDL's audio callback that drains it.
//
// Threads: SDL's audio thread runs Pull; the client's thread runs the six
// operations. FQueueLock guards the queue and is never held while a
// notification runs or while SDL is asked to close the device, so the
// client may write from its notification and the close may wait for SDL's
// thread to finish.
#include "platform/sdl/uSdlWaveOut.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

using namespace KvWave;

namespace {

// Only plain PCM that SDL takes as it stands: 8 bits unsigned or 16 bits
// signed little-endian, one or two channels.
bool FormatSupported(const WAVEFORMATEX& AFormat) {
  if (AFormat.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (AFormat.nChannels != 1 && AFormat.nChannels != 2) return false;
  if (AFormat.wBitsPerSample != 8 && AFormat.wBitsPerSample != 16) return false;
  if (AFormat.nSamplesPerSec == 0 || AFormat.nSamplesPerSec > 384000) return false;
  return AFormat.nBlockAlign == AFormat.nChannels * AFormat.wBitsPerSample / 8;
}

// Appends a chain to another, both through lpNext.
void Append(WAVEHDR*& AHead, WAVEHDR*& ATail, WAVEHDR* AChain, WAVEHDR* AChainTail) {
  if (AChain == nullptr) return;
  if (ATail != nullptr) {
    ATail->lpNext = AChain;
  } else {
    AHead = AChain;
  }
  ATail = AChainTail;
}

}  // namespace

TSdlWaveOut::~TSdlWaveOut() {
  // A client that never closed: SDL's thread must stop before this goes.
  if (FDevice != 0) {
    SDL_CloseAudioDevice(FDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

MMRESULT TSdlWaveOut::waveOutOpen(LPHWAVEOUT AWaveOut, UINT ADeviceId, LPCWAVEFORMATEX AFormat,
                                  DWORD_PTR ACallback, DWORD_PTR AInstance, DWORD AOpenFlags) {
  if (AWaveOut == nullptr || AFormat == nullptr) return MMSYSERR_INVALPARAM;
  if (ADeviceId != WAVE_MAPPER && ADeviceId != 0) return MMSYSERR_BADDEVICEID;
  const DWORD Kind = AOpenFlags & CALLBACK_TYPEMASK;
  if (Kind != CALLBACK_NULL && Kind != CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
  if (!FormatSupported(*AFormat)) return WAVERR_BADFORMAT;
  if ((AOpenFlags & WAVE_FORMAT_QUERY) != 0) return MMSYSERR_NOERROR;
  {
    std::lock_guard Lock(FQueueLock);
    if (FDevice != 0) return MMSYSERR_ALLOCATED;
  }

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Report(SDL_GetError());
    return MMSYSERR_NODRIVER;
  }
  SDL_AudioSpec Want{};
  Want.freq = static_cast<int>(AFormat->nSamplesPerSec);
  Want.format = AFormat->wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  Want.channels = static_cast<Uint8>(AFormat->nChannels);
  // One block of the game's a callback, so the queue's latency is the
  // four blocks and no more.
  Want.samples = 512;
  Want.callback = &TSdlWaveOut::Pull;
  Want.userdata = this;
  SDL_AudioSpec Have{};
  // No changes allowed: SDL converts to what the device takes.
  const SDL_AudioDeviceID Device = SDL_OpenAudioDevice(nullptr, 0, &Want, &Have, 0);
  if (Device == 0) {
    Report(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return MMSYSERR_BADDEVICEID;
  }

  HWAVEOUT Handle = nullptr;
  {
    // SDL's thread does not call Pull before the device is unpaused below.
    std::lock_guard Lock(FQueueLock);
    FDevice = Device;
    // A new value per opening, so that a handle kept from an earlier one is refused.
    Handle = FHandle = reinterpret_cast<HWAVEOUT>((++FOpens) * 0x1000);
    FCallback = Kind == CALLBACK_FUNCTION ? reinterpret_cast<LPWAVECALLBACK>(ACallback) : nullptr;
    FInstance = AInstance;
    FSilence = Have.silence;
    FBytesOut = 0;
  }
  *AWaveOut = Handle;
  Notify(WOM_OPEN, nullptr);
  SDL_PauseAudioDevice(Device, 0);
  return MMSYSERR_NOERROR;
}

MMRESULT TSdlWaveOut::waveOutPrepareHeader(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) {
  std::lock_guard Lock(FQueueLock);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (AHeader == nullptr || ASize < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  AHeader->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT TSdlWaveOut::waveOutWrite(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) {
  std::lock_guard Lock(FQueueLock);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (AHeader == nullptr || ASize < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if ((AHeader->dwFlags & WHDR_PREPARED) == 0) return WAVERR_UNPREPARED;
  if ((AHeader->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
  AHeader->dwFlags = (AHeader->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  AHeader->lpNext = nullptr;
  Append(FHead, FTail, AHeader, AHeader);
  return MMSYSERR_NOERROR;
}

MMRESULT TSdlWaveOut::waveOutReset(HWAVEOUT AWaveOut) {
  std::unique_lock Lock(FQueueLock);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  // What SDL already took plays out; everything else comes back now,
  // the blocks already sent first, then the queue in its order.
  WAVEHDR* Chain = FSent;
  WAVEHDR* ChainTail = FSentTail;
  Append(Chain, ChainTail, FHead, FTail);
  FSent = FSentTail = FHead = FTail = nullptr;
  FHeadOffset = 0;
  HandBack(Lock, Chain);
  return MMSYSERR_NOERROR;
}

MMRESULT TSdlWaveOut::waveOutUnprepareHeader(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) {
  std::lock_guard Lock(FQueueLock);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (AHeader == nullptr || ASize < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if ((AHeader->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
  AHeader->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT TSdlWaveOut::waveOutClose(HWAVEOUT AWaveOut) {
  SDL_AudioDeviceID Device = 0;
  {
    std::lock_guard Lock(FQueueLock);
    if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
    if (FHead != nullptr || FSent != nullptr) return WAVERR_STILLPLAYING;
    Device = FDevice;
  }
  // Returns once SDL's thread has stopped: no Pull, and so no notification
  // from it, comes after this.
  SDL_CloseAudioDevice(Device);
  std::unique_lock Lock(FQueueLock);
  // A block written from a notification that was still running hands back too.
  WAVEHDR* const Late = FHead;
  FHead = FTail = FSent = FSentTail = nullptr;
  FHeadOffset = 0;
  HandBack(Lock, Late);
  const LPWAVECALLBACK Callback = FCallback;
  const HWAVEOUT Handle = FHandle;
  const DWORD_PTR Instance = FInstance;
  FDevice = 0;
  FHandle = nullptr;
  FCallback = nullptr;
  FInstance = 0;
  Lock.unlock();
  if (Callback != nullptr) Callback(Handle, WOM_CLOSE, Instance, 0, 0);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return MMSYSERR_NOERROR;
}

std::uint32_t TSdlWaveOut::DeviceId() const {
  std::lock_guard Lock(FQueueLock);
  return FDevice;
}

void TSdlWaveOut::Pull(void* AUserData, std::uint8_t* AStream, int ALength) {
  static_cast<TSdlWaveOut*>(AUserData)->Fill(AStream, ALength);
}

void TSdlWaveOut::Fill(std::uint8_t* AStream, int ALength) {
  std::unique_lock Lock(FQueueLock);
  // SDL asks for more only once what it took last time has gone out: those
  // blocks have played. Handed back first, so that a block the client
  // queues again from its notification is already in line below.
  WAVEHDR* const Played = FSent;
  FSent = FSentTail = nullptr;
  HandBack(Lock, Played);

  const auto Wanted = static_cast<DWORD>(ALength);
  DWORD Done = 0;
  while (Done < Wanted && FHead != nullptr) {
    WAVEHDR* const Head = FHead;
    const DWORD Count = std::min(Head->dwBufferLength - FHeadOffset, Wanted - Done);
    std::memcpy(AStream + Done, Head->lpData + FHeadOffset, Count);
    Done += Count;
    FHeadOffset += Count;
    if (FHeadOffset >= Head->dwBufferLength) {
      // Sent in full; it plays while SDL works through this request.
      FHead = Head->lpNext;
      if (FHead == nullptr) FTail = nullptr;
      FHeadOffset = 0;
      Head->lpNext = nullptr;
      Append(FSent, FSentTail, Head, Head);
    }
  }
  // The queue ran dry: silence until the next block comes.
  std::memset(AStream + Done, FSilence, Wanted - Done);
  FBytesOut += Wanted;
}

bool TSdlWaveOut::ValidHandle(HWAVEOUT AWaveOut) const {
  return FDevice != 0 && AWaveOut == FHandle;
}

void TSdlWaveOut::Report(const char* AReason) {
  if (FReported || FReport == nullptr || AReason == nullptr || *AReason == '\0') return;
  FReported = true;
  std::fprintf(FReport, "No sound: %s\n", AReason);
  std::fflush(FReport);
}

void TSdlWaveOut::HandBack(std::unique_lock<std::mutex>& ALock, WAVEHDR* AChain) {
  if (AChain == nullptr) return;
  for (WAVEHDR* H = AChain; H != nullptr; H = H->lpNext)
    H->dwFlags = (H->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  const LPWAVECALLBACK Callback = FCallback;
  const HWAVEOUT Handle = FHandle;
  const DWORD_PTR Instance = FInstance;
  ALock.unlock();
  while (AChain != nullptr) {
    // The client may queue the block again at once, which rewrites lpNext.
    WAVEHDR* const Next = AChain->lpNext;
    AChain->lpNext = nullptr;
    if (Callback != nullptr)
      Callback(Handle, WOM_DONE, Instance, reinterpret_cast<DWORD_PTR>(AChain), 0);
    AChain = Next;
  }
  ALock.lock();
}

void TSdlWaveOut::Notify(UINT AMsg, WAVEHDR* AHeader) {
  LPWAVECALLBACK Callback = nullptr;
  HWAVEOUT Handle = nullptr;
  DWORD_PTR Instance = 0;
  {
    std::lock_guard Lock(FQueueLock);
    Callback = FCallback;
    Handle = FHandle;
    Instance = FInstance;
  }
  if (Callback != nullptr)
    Callback(Handle, AMsg, Instance, reinterpret_cast<DWORD_PTR>(AHeader), 0);
}
