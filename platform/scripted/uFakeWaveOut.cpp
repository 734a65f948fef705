// uFakeWaveOut -- the queue, the notifications and the record of both.
#include "platform/scripted/uFakeWaveOut.h"

#include <chrono>

using namespace KvWave;

namespace {

// How deep this thread is inside notifications of a fake device.
thread_local int GNotificationDepth = 0;

}  // namespace

// Arguments are checked before the result set by FailOpen, so a bad call gets its own error even
// while openings are set to fail. The volume is not reset here, unlike the pause.
MMRESULT TFakeWaveOut::waveOutOpen(LPHWAVEOUT AWaveOut, UINT ADeviceId, LPCWAVEFORMATEX AFormat,
                                   DWORD_PTR ACallback, DWORD_PTR AInstance, DWORD AOpenFlags) {
  std::unique_lock Lock(FStateLock);
  Record(fcOpen, nullptr);
  if (AWaveOut == nullptr || AFormat == nullptr) return MMSYSERR_INVALPARAM;
  if (ADeviceId != WAVE_MAPPER && ADeviceId != 0) return MMSYSERR_BADDEVICEID;
  const DWORD Kind = AOpenFlags & CALLBACK_TYPEMASK;
  if (Kind != CALLBACK_NULL && Kind != CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
  if (FOpenResult != MMSYSERR_NOERROR) return FOpenResult;
  if (FOpen) return MMSYSERR_ALLOCATED;

  FOpen = true;
  FPaused = false;
  // A new value per opening, so that a handle kept from an earlier one is refused.
  FHandle = reinterpret_cast<HWAVEOUT>((++FOpens) * 0x1000);
  FFormat = *AFormat;
  FCallback = Kind == CALLBACK_FUNCTION ? reinterpret_cast<LPWAVECALLBACK>(ACallback) : nullptr;
  FInstance = AInstance;
  *AWaveOut = FHandle;
  // The handle, format and callback are already stored, because the client may call the device
  // with them from inside WOM_OPEN.
  Notify(Lock, WOM_OPEN, nullptr);
  return MMSYSERR_NOERROR;
}

MMRESULT TFakeWaveOut::waveOutPrepareHeader(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) {
  std::lock_guard Lock(FStateLock);
  Record(fcPrepare, AHeader);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (AHeader == nullptr || ASize < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  // A second prepare is noted as a fault but still succeeds.
  if ((AHeader->dwFlags & WHDR_PREPARED) != 0) Fault("a header prepared twice");
  AHeader->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT TFakeWaveOut::waveOutWrite(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) {
  std::unique_lock Lock(FStateLock);
  // GNotificationDepth belongs to the calling thread, so a write from outside a notification
  // passes without using up the hold.
  if (FHoldArmed && GNotificationDepth > 0) {
    FHoldArmed = false;
    FHolding = true;
    FChanged.notify_all();
    // The wait gives up the lock, so other threads can go on using the device meanwhile. The write
    // is recorded and its handle checked after the release, against the state at that time.
    FChanged.wait(Lock, [this] { return FReleased; });
    FHolding = false;
  }
  Record(fcWrite, AHeader);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (AHeader == nullptr || ASize < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if ((AHeader->dwFlags & WHDR_PREPARED) == 0) {
    Fault("a write of an unprepared header");
    return WAVERR_UNPREPARED;
  }
  if ((AHeader->dwFlags & WHDR_INQUEUE) != 0) {
    Fault("a write of a header still queued");
    return WAVERR_STILLPLAYING;
  }
  // WHDR_PREPARED survives, so a block that has come back can be written again without a new
  // prepare.
  AHeader->dwFlags = (AHeader->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  AHeader->lpNext = nullptr;
  if (FTail != nullptr) {
    FTail->lpNext = AHeader;
  } else {
    FHead = AHeader;
  }
  FTail = AHeader;
  return MMSYSERR_NOERROR;
}

MMRESULT TFakeWaveOut::waveOutReset(HWAVEOUT AWaveOut) {
  std::unique_lock Lock(FStateLock);
  Record(fcReset, nullptr);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  // Everything queued comes back, unplayed, in queue order.
  WAVEHDR* Returned = FHead;
  // The queue is emptied before the first notification. A block the client writes from inside
  // WOM_DONE therefore starts a new queue and is not returned by this loop.
  FHead = FTail = nullptr;
  while (Returned != nullptr) {
    // Read before Notify, since the client may queue this header again and so change its lpNext.
    WAVEHDR* const Next = Returned->lpNext;
    Returned->lpNext = nullptr;
    Returned->dwFlags = (Returned->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    Notify(Lock, WOM_DONE, Returned);
    Returned = Next;
  }
  return MMSYSERR_NOERROR;
}

// Unprepares a header that is out of the queue; one that was never prepared passes too, as
// clearing the flag changes nothing.
MMRESULT TFakeWaveOut::waveOutUnprepareHeader(HWAVEOUT AWaveOut, LPWAVEHDR AHeader, UINT ASize) {
  std::lock_guard Lock(FStateLock);
  Record(fcUnprepare, AHeader);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (AHeader == nullptr || ASize < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  if ((AHeader->dwFlags & WHDR_INQUEUE) != 0) {
    Fault("an unprepare of a header still queued");
    return WAVERR_STILLPLAYING;
  }
  AHeader->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT TFakeWaveOut::waveOutClose(HWAVEOUT AWaveOut) {
  std::unique_lock Lock(FStateLock);
  Record(fcClose, nullptr);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (FHead != nullptr) {
    Fault("a close with blocks still queued");
    return WAVERR_STILLPLAYING;
  }
  // The wait below would never end here, because the notification this thread is inside keeps
  // FInFlight above zero.
  if (GNotificationDepth > 0) {
    Fault("a close from inside a notification");
    return MMSYSERR_ERROR;
  }
  // Notifications under way on other threads finish first: none may reach
  // the client once this returns.
  FChanged.wait(Lock, [this] { return FInFlight == 0; });
  // Must come before the fields are cleared, as Notify takes the callback, handle and instance
  // from them.
  Notify(Lock, WOM_CLOSE, nullptr);
  FOpen = false;
  FHandle = nullptr;
  FCallback = nullptr;
  FInstance = 0;
  return MMSYSERR_NOERROR;
}

void TFakeWaveOut::FailOpen(MMRESULT AResult) {
  std::lock_guard Lock(FStateLock);
  FOpenResult = AResult;
}

bool TFakeWaveOut::PlayNext() {
  std::unique_lock Lock(FStateLock);
  if (!FOpen || FPaused || FHead == nullptr) return false;
  WAVEHDR* const Done = FHead;
  FHead = Done->lpNext;
  // Without this, the next write would link its block behind one that has left the queue, and
  // FHead would stay null.
  if (FHead == nullptr) FTail = nullptr;
  Done->lpNext = nullptr;
  Done->dwFlags = (Done->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  ++FPlayedCount;
  if (FRecording) {
    const auto* Samples = reinterpret_cast<const std::int16_t*>(Done->lpData);
    // The low 16 bits of the volume scale all samples. At 0x8000 a sample of 1000 becomes 1000 *
    // 32768 / 65535 = 500; at 0xFFFF it is unchanged. The largest product, 32768 * 65535, still
    // fits in 32 bits.
    const std::int32_t Gain = static_cast<std::int32_t>(FVolume & 0xFFFF);
    // The length is in bytes and a sample takes two, so an odd last byte is ignored.
    for (DWORD I = 0; I < Done->dwBufferLength / 2; ++I) {
      FWritten.push_back(Samples[I]);
      FPlayed.push_back(static_cast<std::int16_t>(Samples[I] * Gain / 0xFFFF));
    }
  }
  // Sent after the samples are copied, because the client may refill the same buffer in its
  // callback.
  Notify(Lock, WOM_DONE, Done);
  return true;
}

void TFakeWaveOut::SetRecording(bool AOn) {
  std::lock_guard Lock(FStateLock);
  // What was kept so far stays. While off, new calls are not kept either, so WaitForCall cannot
  // see them; faults still are.
  FRecording = AOn;
}

bool TFakeWaveOut::IsOpen() const {
  std::lock_guard Lock(FStateLock);
  return FOpen;
}

WAVEFORMATEX TFakeWaveOut::Format() const {
  std::lock_guard Lock(FStateLock);
  return FFormat;
}

// A snapshot of the order, though the pointers lead to the client's own headers, whose flags and
// links go on changing.
std::vector<const WAVEHDR*> TFakeWaveOut::Queue() const {
  std::lock_guard Lock(FStateLock);
  std::vector<const WAVEHDR*> Out;
  for (const WAVEHDR* H = FHead; H != nullptr; H = H->lpNext) Out.push_back(H);
  return Out;
}

std::vector<TFakeCallRecord> TFakeWaveOut::Calls() const {
  std::lock_guard Lock(FStateLock);
  return FCalls;
}

std::vector<std::int16_t> TFakeWaveOut::Played() const {
  std::lock_guard Lock(FStateLock);
  return FPlayed;
}

std::vector<std::int16_t> TFakeWaveOut::Written() const {
  std::lock_guard Lock(FStateLock);
  return FWritten;
}

bool TFakeWaveOut::Paused() const {
  std::lock_guard Lock(FStateLock);
  return FPaused;
}

DWORD TFakeWaveOut::Volume() const {
  std::lock_guard Lock(FStateLock);
  return FVolume;
}

MMRESULT TFakeWaveOut::waveOutPause(HWAVEOUT AWaveOut) {
  std::lock_guard Lock(FStateLock);
  Record(fcPause, nullptr);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  // Holds back PlayNext alone; blocks can still be written and reset.
  FPaused = true;
  return MMSYSERR_NOERROR;
}

MMRESULT TFakeWaveOut::waveOutRestart(HWAVEOUT AWaveOut) {
  std::lock_guard Lock(FStateLock);
  Record(fcRestart, nullptr);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  FPaused = false;
  return MMSYSERR_NOERROR;
}

MMRESULT TFakeWaveOut::waveOutSetVolume(HWAVEOUT AWaveOut, DWORD AVolume) {
  std::lock_guard Lock(FStateLock);
  Record(fcSetVolume, nullptr);
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  // Applies to blocks played from now on, including those already queued.
  FVolume = AVolume;
  return MMSYSERR_NOERROR;
}

std::uint64_t TFakeWaveOut::PlayedCount() const {
  std::lock_guard Lock(FStateLock);
  return FPlayedCount;
}

std::vector<std::string> TFakeWaveOut::Faults() const {
  std::lock_guard Lock(FStateLock);
  return FFaults;
}

void TFakeWaveOut::HoldNextRewrite() {
  std::lock_guard Lock(FStateLock);
  FHoldArmed = true;
  // Clears an earlier release, which would otherwise let the held write straight through.
  FReleased = false;
}

// Has no time limit: it blocks until a write from inside a notification arrives at an armed hold.
void TFakeWaveOut::WaitUntilHeld() {
  std::unique_lock Lock(FStateLock);
  FChanged.wait(Lock, [this] { return FHolding; });
}

void TFakeWaveOut::ReleaseHeld() {
  std::lock_guard Lock(FStateLock);
  FReleased = true;
  FChanged.notify_all();
}

// Searches all kept calls, so one made before the wait began counts and returns true at once.
bool TFakeWaveOut::WaitForCall(TFakeCall ACall, int AMilliseconds) {
  std::unique_lock Lock(FStateLock);
  return FChanged.wait_for(Lock, std::chrono::milliseconds(AMilliseconds), [&] {
    for (const TFakeCallRecord& R : FCalls)
      if (R.FCall == ACall) return true;
    return false;
  });
}

// Expects FStateLock to be held, as do Record and Fault. A refused handle is also noted as a
// fault.
bool TFakeWaveOut::ValidHandle(HWAVEOUT AWaveOut) {
  if (FOpen && AWaveOut == FHandle) return true;
  Fault("a call with a handle that is not open");
  return false;
}

void TFakeWaveOut::Record(TFakeCall ACall, const WAVEHDR* AHeader, UINT AMsg) {
  if (FRecording) FCalls.push_back({ACall, AHeader, AMsg, GNotificationDepth > 0});
  // Wakes WaitForCall to look through the calls again.
  FChanged.notify_all();
}

void TFakeWaveOut::Fault(const char* AWhat) { FFaults.emplace_back(AWhat); }

void TFakeWaveOut::Notify(std::unique_lock<std::mutex>& ALock, UINT AMsg, WAVEHDR* AHeader) {
  Record(fcNotify, AHeader, AMsg);
  // A device opened without a callback still has its notifications recorded.
  if (FCallback == nullptr) return;
  // Copied under the lock, since the fields may change once it is released.
  const LPWAVECALLBACK Callback = FCallback;
  const HWAVEOUT Handle = FHandle;
  const DWORD_PTR Instance = FInstance;
  // Counted before the unlock, so that a close on another thread cannot miss this notification.
  ++FInFlight;
  ALock.unlock();
  // A count, not a flag: a reset made inside a callback sends notifications of its own, taking the
  // depth to 2.
  ++GNotificationDepth;
  Callback(Handle, AMsg, Instance, reinterpret_cast<DWORD_PTR>(AHeader), 0);
  --GNotificationDepth;
  ALock.lock();
  --FInFlight;
  // Lets a waveOutClose waiting for FInFlight to reach zero check again.
  FChanged.notify_all();
}
