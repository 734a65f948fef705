// uWaveQueue -- the queue of blocks every pulled audio device keeps.
#include "platform/uWaveQueue.h"

using namespace KvWave;

namespace {

// Appends a chain to another, both through lpNext.
void Append(WAVEHDR*& AHead, WAVEHDR*& ATail, WAVEHDR* AChain, WAVEHDR* AChainTail) {
  // An empty chain has to leave early: going on would set ATail to null while AHead still points
  // at blocks.
  if (AChain == nullptr) return;
  if (ATail != nullptr) {
    ATail->lpNext = AChain;
  } else {
    AHead = AChain;
  }
  // Nothing here ends the chain, so AChainTail must be its last block and already have a null
  // lpNext.
  ATail = AChainTail;
}

}  // namespace

void TWaveQueue::TClient::Send(UINT AMsg, DWORD_PTR AParam) const {
  // A client opened with CALLBACK_NULL has no FCallback, so its notifications are dropped here.
  if (FCallback != nullptr) FCallback(FHandle, AMsg, FInstance, AParam, 0);
}

MMRESULT TWaveQueue::waveOutPrepareHeader(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) {
  TLock Lock(*this);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (AHeader == nullptr || ASize < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  AHeader->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT TWaveQueue::waveOutWrite(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) {
  TLock Lock(*this);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (AHeader == nullptr || ASize < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if ((AHeader->dwFlags & WHDR_PREPARED) == 0) return WAVERR_UNPREPARED;
  // A queued block is linked through its own lpNext, so queueing it twice would cut the chain or
  // close it into a loop.
  if ((AHeader->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
  AHeader->dwFlags = (AHeader->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  AHeader->lpNext = nullptr;
  Append(FHead, FTail, AHeader, AHeader);
  return MMSYSERR_NOERROR;
}

MMRESULT TWaveQueue::waveOutReset(HWAVEOUT AWaveOut) {
  TLock Lock(*this);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  // What the device already took plays out; everything else comes back now.
  HandBack(TakeAll());
  return MMSYSERR_NOERROR;
}

MMRESULT TWaveQueue::waveOutUnprepareHeader(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) {
  TLock Lock(*this);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (AHeader == nullptr || ASize < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  // WHDR_INQUEUE stays set until HandBack, so a block sent in full but not yet handed back is
  // refused as well.
  if ((AHeader->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
  AHeader->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT TWaveQueue::waveOutPause(HWAVEOUT AWaveOut) {
  TLock Lock(*this);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  FPaused = true;
  return MMSYSERR_NOERROR;
}

MMRESULT TWaveQueue::waveOutRestart(HWAVEOUT AWaveOut) {
  TLock Lock(*this);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  FPaused = false;
  return MMSYSERR_NOERROR;
}

MMRESULT TWaveQueue::waveOutSetVolume(HWAVEOUT AWaveOut, DWORD AVolume) {
  TLock Lock(*this);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  FVolume = AVolume;
  return MMSYSERR_NOERROR;
}

void TWaveQueue::ApplyGain(std::int16_t* ASamples, int ACount, std::int32_t AGain) {
  if (AGain >= 0xFFFF) return;
  // The product fits 32 bits, since 32768 * 65534 is just under 2^31. At gain 0x8000 a sample of
  // 1000 becomes 32768000 / 65535 = 500.
  for (int I = 0; I < ACount; ++I)
    ASamples[I] = static_cast<std::int16_t>(ASamples[I] * AGain / 0xFFFF);
}

MMRESULT TWaveQueue::CheckOpen(LPHWAVEOUT AWaveOut, UINT ADeviceId, LPCWAVEFORMATEX AFormat,
                               DWORD AOpenFlags, bool (&AFormatOk)(const WAVEFORMATEX&)) {
  if (AWaveOut == nullptr || AFormat == nullptr) return MMSYSERR_INVALPARAM;
  if (ADeviceId != WAVE_MAPPER && ADeviceId != 0) return MMSYSERR_BADDEVICEID;
  const DWORD Kind = AOpenFlags & CALLBACK_TYPEMASK;
  // Send can only call a function, so window, thread and event callbacks are refused.
  if (Kind != CALLBACK_NULL && Kind != CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
  if (!AFormatOk(*AFormat)) return WAVERR_BADFORMAT;
  return MMSYSERR_NOERROR;
}

HWAVEOUT TWaveQueue::Attach(DWORD AOpenFlags, DWORD_PTR ACallback, DWORD_PTR AInstance) {
  // The count is raised first, so the first opening gets 0x1000 and the second 0x2000; null stands
  // for closed.
  FHandle = reinterpret_cast<HWAVEOUT>((++FOpens) * 0x1000);
  // A pause left from an earlier opening must not silence this one. FVolume is not reset and
  // carries over.
  FPaused = false;
  const bool Function = (AOpenFlags & CALLBACK_TYPEMASK) == CALLBACK_FUNCTION;
  FCallback = Function ? reinterpret_cast<LPWAVECALLBACK>(ACallback) : nullptr;
  FInstance = AInstance;
  return FHandle;
}

TWaveQueue::TClient TWaveQueue::Detach() {
  // The copy comes before the fields are cleared, so the caller can still notify the old client
  // under its old handle.
  const TClient Was = Client();
  FHandle = nullptr;
  FCallback = nullptr;
  FInstance = 0;
  return Was;
}

bool TWaveQueue::ValidHandle(HWAVEOUT AWaveOut) const {
  // Without the null test, a null handle would match a closed queue.
  return FHandle != nullptr && AWaveOut == FHandle;
}

const char* TWaveQueue::Peek(DWORD& ALeft) const {
  if (FHead == nullptr || FPaused) {
    ALeft = 0;
    return nullptr;
  }
  // With 1024 bytes of a 4096-byte block consumed, ALeft is 3072.
  ALeft = FHead->dwBufferLength - FHeadOffset;
  return FHead->lpData + FHeadOffset;
}

// Needs a waiting block and ABytes no larger than what Peek reported, as the unsigned subtraction
// below would wrap. With 4-byte samples, a 1002-byte block is finished after 1000 bytes, because
// only 2 remain.
void TWaveQueue::Consume(DWORD ABytes, DWORD ASampleBytes) {
  WAVEHDR* const Head = FHead;
  FHeadOffset += ABytes;
  // A tail shorter than one sample is dropped.
  if (Head->dwBufferLength - FHeadOffset < ASampleBytes) {
    FHead = Head->lpNext;
    if (FHead == nullptr) FTail = nullptr;
    FHeadOffset = 0;
    // Append does not end the chain, so a link left here would make FSent run on into the waiting
    // blocks.
    Head->lpNext = nullptr;
    Append(FSent, FSentTail, Head, Head);
  }
}

WAVEHDR* TWaveQueue::TakePlayed() {
  WAVEHDR* const Played = FSent;
  FSent = FSentTail = nullptr;
  return Played;
}

WAVEHDR* TWaveQueue::TakeAll() {
  WAVEHDR* Chain = FSent;
  WAVEHDR* ChainTail = FSentTail;
  // Sent blocks were written earlier, so putting the waiting ones behind them keeps the order of
  // writing.
  Append(Chain, ChainTail, FHead, FTail);
  FSent = FSentTail = FHead = FTail = nullptr;
  FHeadOffset = 0;
  return Chain;
}

WAVEHDR* TWaveQueue::TakeWaiting() {
  WAVEHDR* const Waiting = FHead;
  // Blocks in FSent leave the queue without being returned; a caller that wants them calls
  // TakePlayed first.
  FHead = FTail = FSent = FSentTail = nullptr;
  FHeadOffset = 0;
  return Waiting;
}

// Call it with the lock held and a chain already taken off the queue. The lock is released during
// the callbacks, so queue state read before the call may be stale after it.
void TWaveQueue::HandBack(WAVEHDR* AChain) {
  if (AChain == nullptr) return;
  for (WAVEHDR* H = AChain; H != nullptr; H = H->lpNext)
    H->dwFlags = (H->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  // Copied while still locked, so every block of the chain is reported to the same client even if
  // the opening changes meanwhile.
  const TClient To = Client();
  UnlockQueue();
  while (AChain != nullptr) {
    // The client may queue the block again at once, which rewrites lpNext.
    WAVEHDR* const Next = AChain->lpNext;
    AChain->lpNext = nullptr;
    To.Send(WOM_DONE, reinterpret_cast<DWORD_PTR>(AChain));
    AChain = Next;
  }
  // Locked again because the caller's TLock will unlock once more when its scope ends.
  LockQueue();
}
