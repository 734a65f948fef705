// The seam's values, taken before <windows.h> turns their names into macros.
#include "platform/uWaveOut.h"

namespace KvSeam {
// Each constant keeps the seam's value under a name <mmsystem.h> does not define, so the asserts
// below can still set it against the macro of the same meaning.
constexpr KvWave::UINT WaveMapper = KvWave::WAVE_MAPPER;
constexpr KvWave::DWORD FormatQuery = KvWave::WAVE_FORMAT_QUERY;
constexpr KvWave::DWORD CallbackTypeMask = KvWave::CALLBACK_TYPEMASK;
constexpr KvWave::DWORD CallbackNull = KvWave::CALLBACK_NULL;
constexpr KvWave::DWORD CallbackFunction = KvWave::CALLBACK_FUNCTION;
constexpr KvWave::UINT WomOpen = KvWave::WOM_OPEN;
constexpr KvWave::UINT WomClose = KvWave::WOM_CLOSE;
constexpr KvWave::UINT WomDone = KvWave::WOM_DONE;
constexpr KvWave::MMRESULT NoError = KvWave::MMSYSERR_NOERROR;
constexpr KvWave::MMRESULT BadDeviceId = KvWave::MMSYSERR_BADDEVICEID;
constexpr KvWave::MMRESULT Allocated = KvWave::MMSYSERR_ALLOCATED;
constexpr KvWave::MMRESULT InvalFlag = KvWave::MMSYSERR_INVALFLAG;
constexpr KvWave::MMRESULT StillPlaying = KvWave::WAVERR_STILLPLAYING;
constexpr KvWave::DWORD Done = KvWave::WHDR_DONE;
constexpr KvWave::DWORD Prepared = KvWave::WHDR_PREPARED;
constexpr KvWave::DWORD InQueue = KvWave::WHDR_INQUEUE;
}  // namespace KvSeam

#include <cstddef>

#include "platform/win32/uWin32WaveOut.h"

// Our words are winmm's, value for value and field for field: flags,
// results and notifications mean the same, and a header or format passes
// through as it is, so winmm's WOM_DONE carries the client's own header.
static_assert(KvSeam::WaveMapper == WAVE_MAPPER && KvSeam::FormatQuery == WAVE_FORMAT_QUERY &&
              KvSeam::CallbackTypeMask == CALLBACK_TYPEMASK &&
              KvSeam::CallbackNull == CALLBACK_NULL &&
              KvSeam::CallbackFunction == CALLBACK_FUNCTION);
// Notify passes the message number on untranslated, so a client comparing it with the seam's words
// depends on these three.
static_assert(KvSeam::WomOpen == WOM_OPEN && KvSeam::WomClose == WOM_CLOSE &&
              KvSeam::WomDone == WOM_DONE);
// The methods return winmm's result as it stands.
static_assert(KvSeam::NoError == MMSYSERR_NOERROR && KvSeam::BadDeviceId == MMSYSERR_BADDEVICEID &&
              KvSeam::Allocated == MMSYSERR_ALLOCATED && KvSeam::InvalFlag == MMSYSERR_INVALFLAG &&
              KvSeam::StillPlaying == WAVERR_STILLPLAYING);
// Client and winmm read and write the same dwFlags word, since a header is passed by address and
// never copied here.
static_assert(KvSeam::Done == WHDR_DONE && KvSeam::Prepared == WHDR_PREPARED &&
              KvSeam::InQueue == WHDR_INQUEUE);
// Formats and headers cross by pointer cast alone. A field at another offset would make winmm read
// or write the wrong bytes, so a change of layout has to stop the build here.
static_assert(sizeof(KvWave::WAVEFORMATEX) == sizeof(::WAVEFORMATEX));
static_assert(offsetof(KvWave::WAVEFORMATEX, nSamplesPerSec) ==
              offsetof(::WAVEFORMATEX, nSamplesPerSec));
static_assert(offsetof(KvWave::WAVEFORMATEX, cbSize) == offsetof(::WAVEFORMATEX, cbSize));
static_assert(sizeof(KvWave::WAVEHDR) == sizeof(::WAVEHDR));
static_assert(offsetof(KvWave::WAVEHDR, dwBufferLength) == offsetof(::WAVEHDR, dwBufferLength));
static_assert(offsetof(KvWave::WAVEHDR, dwUser) == offsetof(::WAVEHDR, dwUser));
static_assert(offsetof(KvWave::WAVEHDR, dwFlags) == offsetof(::WAVEHDR, dwFlags));
static_assert(offsetof(KvWave::WAVEHDR, lpNext) == offsetof(::WAVEHDR, lpNext));
static_assert(offsetof(KvWave::WAVEHDR, reserved) == offsetof(::WAVEHDR, reserved));
// A handle is cast in both directions, which loses nothing only while the sizes agree.
static_assert(sizeof(KvWave::HWAVEOUT) == sizeof(::HWAVEOUT));

namespace {

HWAVEOUT Native(KvWave::HWAVEOUT AWaveOut) { return reinterpret_cast<HWAVEOUT>(AWaveOut); }
LPWAVEHDR Native(KvWave::LPWAVEHDR AHeader) { return reinterpret_cast<LPWAVEHDR>(AHeader); }

}  // namespace

// The reset has to come before the close, because winmm refuses to close a stream with blocks
// still queued. Those blocks come back through Notify during the reset, so the slots and the
// clients' callbacks must still be alive here.
TWin32WaveOut::~TWin32WaveOut() {
  for (TStream& Stream : FStreams) {
    if (!Stream.Used || Stream.Handle == nullptr) continue;
    ::waveOutReset(Stream.Handle);
    ::waveOutClose(Stream.Handle);
  }
}

// Takes a free slot under the lock, opens the device without it, then takes the lock again to keep
// the slot or give it back. The slot is needed before the open because its address is winmm's
// instance value.
KvWave::MMRESULT TWin32WaveOut::waveOutOpen(KvWave::LPHWAVEOUT AWaveOut, KvWave::UINT ADeviceId,
                                            KvWave::LPCWAVEFORMATEX AFormat,
                                            KvWave::DWORD_PTR ACallback,
                                            KvWave::DWORD_PTR AInstance, KvWave::DWORD AOpenFlags) {
  const KvWave::DWORD Kind = AOpenFlags & CALLBACK_TYPEMASK;
  if (Kind != CALLBACK_FUNCTION && Kind != CALLBACK_NULL) return MMSYSERR_INVALFLAG;

  TStream* Stream = nullptr;
  {
    // Finding and marking the slot under one lock keeps two simultaneous opens from taking the
    // same one. The lock ends before winmm is called, as the client's callback may run inside the
    // open and std::mutex cannot be locked twice by one thread.
    std::lock_guard Guard(FLock);
    for (TStream& Free : FStreams) {
      if (!Free.Used) {
        Stream = &Free;
        break;
      }
    }
    if (Stream == nullptr) return MMSYSERR_ALLOCATED;
    Stream->Used = true;
  }
  // Set before winmm can call: its WOM_OPEN comes within the open itself.
  Stream->Callback =
      Kind == CALLBACK_FUNCTION ? reinterpret_cast<KvWave::LPWAVECALLBACK>(ACallback) : nullptr;
  Stream->Instance = AInstance;
  Stream->Handle = nullptr;

  HWAVEOUT Handle = nullptr;
  // Notify is registered whatever the client asked for: CALLBACK_NULL with WAVE_FORMAT_QUERY goes
  // out as CALLBACK_FUNCTION with WAVE_FORMAT_QUERY. A client without a callback is recognised
  // later by the null in its slot.
  const MMRESULT Result = ::waveOutOpen(
      AWaveOut != nullptr ? &Handle : nullptr, ADeviceId,
      reinterpret_cast<LPCWAVEFORMATEX>(AFormat), reinterpret_cast<DWORD_PTR>(&Notify),
      reinterpret_cast<DWORD_PTR>(Stream), (AOpenFlags & ~CALLBACK_TYPEMASK) | CALLBACK_FUNCTION);
  // A format query succeeds without opening anything, so it gives its slot back just as a failed
  // open does.
  const bool Opened =
      Result == MMSYSERR_NOERROR && (AOpenFlags & WAVE_FORMAT_QUERY) == 0 && AWaveOut != nullptr;

  std::lock_guard Guard(FLock);
  if (Opened) {
    Stream->Handle = Handle;
    *AWaveOut = reinterpret_cast<KvWave::HWAVEOUT>(Handle);
  } else {
    *Stream = TStream{};
  }
  return Result;
}

KvWave::MMRESULT TWin32WaveOut::waveOutPrepareHeader(KvWave::HWAVEOUT AWaveOut,
                                                     KvWave::LPWAVEHDR AHeader,
                                                     KvWave::UINT ASize) {
  // ASize is the client's sizeof of its own header type; it suits winmm because the two sizes are
  // asserted equal.
  return ::waveOutPrepareHeader(Native(AWaveOut), Native(AHeader), ASize);
}

KvWave::MMRESULT TWin32WaveOut::waveOutWrite(KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader,
                                             KvWave::UINT ASize) {
  // winmm keeps the header's address until it reports WOM_DONE, so the header and its data must
  // stay in place until then, and the header must have been prepared first.
  return ::waveOutWrite(Native(AWaveOut), Native(AHeader), ASize);
}

KvWave::MMRESULT TWin32WaveOut::waveOutReset(KvWave::HWAVEOUT AWaveOut) {
  // Queued blocks come back as WOM_DONE through Notify during this call, so FLock must not be held
  // around it.
  return ::waveOutReset(Native(AWaveOut));
}

KvWave::MMRESULT TWin32WaveOut::waveOutUnprepareHeader(KvWave::HWAVEOUT AWaveOut,
                                                       KvWave::LPWAVEHDR AHeader,
                                                       KvWave::UINT ASize) {
  // A block still in the queue is refused with WAVERR_STILLPLAYING; reset the stream or wait for
  // its WOM_DONE first.
  return ::waveOutUnprepareHeader(Native(AWaveOut), Native(AHeader), ASize);
}

KvWave::MMRESULT TWin32WaveOut::waveOutClose(KvWave::HWAVEOUT AWaveOut) {
  const HWAVEOUT Handle = Native(AWaveOut);
  // The slot is released only after this returns, because WOM_CLOSE still reaches the client
  // through it. If the close is refused, the stream stays open and keeps its slot.
  const MMRESULT Result = ::waveOutClose(Handle);
  // winmm calls nothing more for a stream it has closed: its slot is free.
  if (Result == MMSYSERR_NOERROR && Handle != nullptr) {
    std::lock_guard Guard(FLock);
    for (TStream& Stream : FStreams) {
      if (Stream.Used && Stream.Handle == Handle) Stream = TStream{};
    }
  }
  return Result;
}

void CALLBACK TWin32WaveOut::Notify(HWAVEOUT AWaveOut, UINT AMsg, DWORD_PTR AInstance,
                                    DWORD_PTR AParam1, DWORD_PTR AParam2) {
  // The instance value is the slot's address from waveOutOpen. The slot is read without the lock:
  // its callback and instance are set before the open and cleared only after a successful close.
  const auto* Stream = reinterpret_cast<const TStream*>(AInstance);
  if (Stream == nullptr || Stream->Callback == nullptr) return;
  // The client gets its own instance value here in place of the slot's address.
  Stream->Callback(reinterpret_cast<KvWave::HWAVEOUT>(AWaveOut), AMsg, Stream->Instance, AParam1,
                   AParam2);
}

KvWave::MMRESULT TWin32WaveOut::waveOutPause(KvWave::HWAVEOUT AWaveOut) {
  return ::waveOutPause(Native(AWaveOut));
}

KvWave::MMRESULT TWin32WaveOut::waveOutRestart(KvWave::HWAVEOUT AWaveOut) {
  return ::waveOutRestart(Native(AWaveOut));
}

// AVolume holds the left channel in its low 16 bits and the right in its high 16: 0x8000FFFF is
// full volume left and about half right.
KvWave::MMRESULT TWin32WaveOut::waveOutSetVolume(KvWave::HWAVEOUT AWaveOut, KvWave::DWORD AVolume) {
  return ::waveOutSetVolume(Native(AWaveOut), AVolume);
}
