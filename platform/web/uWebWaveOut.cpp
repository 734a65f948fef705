// uWebWaveOut -- the queue of blocks and the page's pull that drains it.
#include "platform/web/uWebWaveOut.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>

using namespace KvWave;

extern "C" {
// library_kvweb.js: the context and its script node; 0 when the page has
// no audio at that rate.
int kvweb_audio_open(int ARate, TWebWaveOut* ADevice);
void kvweb_audio_close(int AContext);

// Called by the script node for the next samples.
EMSCRIPTEN_KEEPALIVE const float* kvweb_audio_pull(TWebWaveOut* ADevice, int ACount) {
  return ADevice->Pull(ACount);
}
}

namespace {

// What the page plays as it stands: plain 16-bit PCM, one channel.
bool FormatSupported(const WAVEFORMATEX& AFormat) {
  return AFormat.wFormatTag == WAVE_FORMAT_PCM && AFormat.nChannels == 1 &&
         AFormat.wBitsPerSample == 16 && AFormat.nBlockAlign == 2 &&
         AFormat.nSamplesPerSec >= 3000 && AFormat.nSamplesPerSec <= 384000;
}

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

TWebWaveOut::~TWebWaveOut() {
  // A client that never closed: the page must stop pulling before this goes.
  if (FContext != 0) kvweb_audio_close(FContext);
}

MMRESULT TWebWaveOut::waveOutOpen(LPHWAVEOUT AWaveOut, UINT ADeviceId, LPCWAVEFORMATEX AFormat,
                                  DWORD_PTR ACallback, DWORD_PTR AInstance, DWORD AOpenFlags) {
  if (AWaveOut == nullptr || AFormat == nullptr) return MMSYSERR_INVALPARAM;
  if (ADeviceId != WAVE_MAPPER && ADeviceId != 0) return MMSYSERR_BADDEVICEID;
  const DWORD Kind = AOpenFlags & CALLBACK_TYPEMASK;
  if (Kind != CALLBACK_NULL && Kind != CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
  if (!FormatSupported(*AFormat)) return WAVERR_BADFORMAT;
  if ((AOpenFlags & WAVE_FORMAT_QUERY) != 0) return MMSYSERR_NOERROR;
  if (FContext != 0) return MMSYSERR_ALLOCATED;

  // Nothing is pulled before this returns: the page runs one thing at a time.
  const int Context = kvweb_audio_open(static_cast<int>(AFormat->nSamplesPerSec), this);
  if (Context == 0) return MMSYSERR_NODRIVER;
  FContext = Context;
  // A new value per opening, so that a handle kept from an earlier one is refused.
  FHandle = reinterpret_cast<HWAVEOUT>((++FOpens) * 0x1000);
  FCallback = Kind == CALLBACK_FUNCTION ? reinterpret_cast<LPWAVECALLBACK>(ACallback) : nullptr;
  FInstance = AInstance;
  FSamplesOut = 0;
  *AWaveOut = FHandle;
  if (FCallback != nullptr) FCallback(FHandle, WOM_OPEN, FInstance, 0, 0);
  return MMSYSERR_NOERROR;
}

MMRESULT TWebWaveOut::waveOutPrepareHeader(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) {
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (AHeader == nullptr || ASize < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  AHeader->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT TWebWaveOut::waveOutWrite(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) {
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (AHeader == nullptr || ASize < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if ((AHeader->dwFlags & WHDR_PREPARED) == 0) return WAVERR_UNPREPARED;
  if ((AHeader->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
  AHeader->dwFlags = (AHeader->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  AHeader->lpNext = nullptr;
  Append(FHead, FTail, AHeader, AHeader);
  return MMSYSERR_NOERROR;
}

MMRESULT TWebWaveOut::waveOutReset(HWAVEOUT AWaveOut) {
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  // What the page already took plays out; everything else comes back now,
  // the blocks already sent first, then the queue in its order.
  WAVEHDR* Chain = FSent;
  WAVEHDR* ChainTail = FSentTail;
  Append(Chain, ChainTail, FHead, FTail);
  FSent = FSentTail = FHead = FTail = nullptr;
  FHeadOffset = 0;
  HandBack(Chain);
  return MMSYSERR_NOERROR;
}

MMRESULT TWebWaveOut::waveOutUnprepareHeader(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) {
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (AHeader == nullptr || ASize < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if ((AHeader->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
  AHeader->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT TWebWaveOut::waveOutClose(HWAVEOUT AWaveOut) {
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (FHead != nullptr || FSent != nullptr) return WAVERR_STILLPLAYING;
  // The page pulls no more from here on.
  kvweb_audio_close(FContext);
  const LPWAVECALLBACK Callback = FCallback;
  const HWAVEOUT Handle = FHandle;
  const DWORD_PTR Instance = FInstance;
  FContext = 0;
  FHandle = nullptr;
  FCallback = nullptr;
  FInstance = 0;
  if (Callback != nullptr) Callback(Handle, WOM_CLOSE, Instance, 0, 0);
  return MMSYSERR_NOERROR;
}

const float* TWebWaveOut::Pull(int ACount) {
  const int Wanted = std::clamp(ACount, 0, PullSamples);
  // The page asks again only once what it took last has gone into the
  // graph: those blocks have played. Handed back first, so that a block the
  // client queues again from its notification is already in line below.
  WAVEHDR* const Played = FSent;
  FSent = FSentTail = nullptr;
  HandBack(Played);

  int Done = 0;
  while (Done < Wanted && FHead != nullptr) {
    WAVEHDR* const Head = FHead;
    const DWORD Left = (Head->dwBufferLength - FHeadOffset) / 2;
    const int Count = static_cast<int>(std::min<DWORD>(Left, static_cast<DWORD>(Wanted - Done)));
    for (int I = 0; I < Count; ++I) {
      std::int16_t Sample = 0;
      std::memcpy(&Sample, Head->lpData + FHeadOffset + 2 * static_cast<DWORD>(I), 2);
      FOut[Done + I] = static_cast<float>(Sample) / 32768.0f;
    }
    Done += Count;
    FHeadOffset += 2 * static_cast<DWORD>(Count);
    // A block of an odd length in bytes has its last byte dropped.
    if (Head->dwBufferLength - FHeadOffset < 2) {
      FHead = Head->lpNext;
      if (FHead == nullptr) FTail = nullptr;
      FHeadOffset = 0;
      Head->lpNext = nullptr;
      Append(FSent, FSentTail, Head, Head);
    }
  }
  // The queue ran dry: silence until the next block comes.
  std::fill(FOut + Done, FOut + Wanted, 0.0f);
  FSamplesOut += static_cast<std::uint64_t>(Wanted);
  return FOut;
}

bool TWebWaveOut::ValidHandle(HWAVEOUT AWaveOut) const {
  return FContext != 0 && AWaveOut == FHandle;
}

void TWebWaveOut::HandBack(WAVEHDR* AChain) {
  for (WAVEHDR* H = AChain; H != nullptr; H = H->lpNext)
    H->dwFlags = (H->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  const LPWAVECALLBACK Callback = FCallback;
  const HWAVEOUT Handle = FHandle;
  const DWORD_PTR Instance = FInstance;
  while (AChain != nullptr) {
    // The client may queue the block again at once, which rewrites lpNext.
    WAVEHDR* const Next = AChain->lpNext;
    AChain->lpNext = nullptr;
    if (Callback != nullptr)
      Callback(Handle, WOM_DONE, Instance, reinterpret_cast<DWORD_PTR>(AChain), 0);
    AChain = Next;
  }
}
