// uWaveOut -- the audio output the sound engine is written against: a
// stream of queued sample blocks, each handed back with a notification once
// it has played. The words are those of the Windows waveOut interface, kept
// in a namespace of our own so that a native Windows backend can include
// the real <mmsystem.h> beside this header and implement TWaveOut by calling
// winmm directly. The records have the same layout as winmm's.
#pragma once

#include <cstdint>

// <mmsystem.h> defines the constants below as macros; they are set aside
// while ours are declared, so that either header may come first.
#pragma push_macro("WAVE_MAPPER")
#pragma push_macro("WAVE_FORMAT_PCM")
#pragma push_macro("WAVE_FORMAT_QUERY")
#pragma push_macro("CALLBACK_TYPEMASK")
#pragma push_macro("CALLBACK_NULL")
#pragma push_macro("CALLBACK_FUNCTION")
#pragma push_macro("WOM_OPEN")
#pragma push_macro("WOM_CLOSE")
#pragma push_macro("WOM_DONE")
#pragma push_macro("MMSYSERR_NOERROR")
#pragma push_macro("MMSYSERR_ERROR")
#pragma push_macro("MMSYSERR_BADDEVICEID")
#pragma push_macro("MMSYSERR_ALLOCATED")
#pragma push_macro("MMSYSERR_INVALHANDLE")
#pragma push_macro("MMSYSERR_NODRIVER")
#pragma push_macro("MMSYSERR_INVALFLAG")
#pragma push_macro("MMSYSERR_INVALPARAM")
#pragma push_macro("WAVERR_BADFORMAT")
#pragma push_macro("WAVERR_STILLPLAYING")
#pragma push_macro("WAVERR_UNPREPARED")
#pragma push_macro("WHDR_DONE")
#pragma push_macro("WHDR_PREPARED")
#pragma push_macro("WHDR_INQUEUE")
#undef WAVE_MAPPER
#undef WAVE_FORMAT_PCM
#undef WAVE_FORMAT_QUERY
#undef CALLBACK_TYPEMASK
#undef CALLBACK_NULL
#undef CALLBACK_FUNCTION
#undef WOM_OPEN
#undef WOM_CLOSE
#undef WOM_DONE
#undef MMSYSERR_NOERROR
#undef MMSYSERR_ERROR
#undef MMSYSERR_BADDEVICEID
#undef MMSYSERR_ALLOCATED
#undef MMSYSERR_INVALHANDLE
#undef MMSYSERR_NODRIVER
#undef MMSYSERR_INVALFLAG
#undef MMSYSERR_INVALPARAM
#undef WAVERR_BADFORMAT
#undef WAVERR_STILLPLAYING
#undef WAVERR_UNPREPARED
#undef WHDR_DONE
#undef WHDR_PREPARED
#undef WHDR_INQUEUE

namespace KvWave {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using DWORD_PTR = std::uintptr_t;
using LPSTR = char*;
using MMRESULT = UINT;

// An open output stream; what it points at belongs to the device.
struct HWAVEOUT__;
using HWAVEOUT = HWAVEOUT__*;
using LPHWAVEOUT = HWAVEOUT*;

// Packed as winmm packs it: 18 bytes.
#pragma pack(push, 1)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

// One queued block. The client sets lpData and dwBufferLength (bytes) and
// zeroes the rest before preparing it; after that dwFlags, lpNext and
// reserved belong to the device.
struct WAVEHDR {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  WAVEHDR* lpNext;
  DWORD_PTR reserved;
};
using LPWAVEHDR = WAVEHDR*;

// Called with the stream, the notification, the client's instance value
// and, for WOM_DONE, the finished WAVEHDR as the first parameter.
using WAVECALLBACK = void(HWAVEOUT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);
using LPWAVECALLBACK = WAVECALLBACK*;

inline constexpr UINT WAVE_MAPPER = static_cast<UINT>(-1);  // the default output device
inline constexpr WORD WAVE_FORMAT_PCM = 1;

// waveOutOpen flags.
inline constexpr DWORD WAVE_FORMAT_QUERY = 0x00000001;
inline constexpr DWORD CALLBACK_TYPEMASK = 0x00070000;
inline constexpr DWORD CALLBACK_NULL = 0x00000000;
inline constexpr DWORD CALLBACK_FUNCTION = 0x00030000;

// Notifications.
inline constexpr UINT WOM_OPEN = 0x3BB;
inline constexpr UINT WOM_CLOSE = 0x3BC;
inline constexpr UINT WOM_DONE = 0x3BD;

// Results.
inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_ERROR = 1;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr MMRESULT MMSYSERR_NODRIVER = 6;
inline constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT WAVERR_BADFORMAT = 32;
inline constexpr MMRESULT WAVERR_STILLPLAYING = 33;
inline constexpr MMRESULT WAVERR_UNPREPARED = 34;

// WAVEHDR::dwFlags, kept by the device.
inline constexpr DWORD WHDR_DONE = 0x00000001;
inline constexpr DWORD WHDR_PREPARED = 0x00000002;
inline constexpr DWORD WHDR_INQUEUE = 0x00000010;

}  // namespace KvWave

#pragma pop_macro("WAVE_MAPPER")
#pragma pop_macro("WAVE_FORMAT_PCM")
#pragma pop_macro("WAVE_FORMAT_QUERY")
#pragma pop_macro("CALLBACK_TYPEMASK")
#pragma pop_macro("CALLBACK_NULL")
#pragma pop_macro("CALLBACK_FUNCTION")
#pragma pop_macro("WOM_OPEN")
#pragma pop_macro("WOM_CLOSE")
#pragma pop_macro("WOM_DONE")
#pragma pop_macro("MMSYSERR_NOERROR")
#pragma pop_macro("MMSYSERR_ERROR")
#pragma pop_macro("MMSYSERR_BADDEVICEID")
#pragma pop_macro("MMSYSERR_ALLOCATED")
#pragma pop_macro("MMSYSERR_INVALHANDLE")
#pragma pop_macro("MMSYSERR_NODRIVER")
#pragma pop_macro("MMSYSERR_INVALFLAG")
#pragma pop_macro("MMSYSERR_INVALPARAM")
#pragma pop_macro("WAVERR_BADFORMAT")
#pragma pop_macro("WAVERR_STILLPLAYING")
#pragma pop_macro("WAVERR_UNPREPARED")
#pragma pop_macro("WHDR_DONE")
#pragma pop_macro("WHDR_PREPARED")
#pragma pop_macro("WHDR_INQUEUE")

// One audio output device. The six operations behave as their waveOut
// namesakes, and every backend keeps these promises:
// - queued blocks play back to back in the order written, and each gives
//   one WOM_DONE once it has played; when the queue runs dry the device
//   plays silence and picks up the next block written;
// - a block's WOM_DONE comes on a thread of the device (or, for a reset,
//   on the resetting thread) with no lock of the device held, so the
//   callback may write the block again at once;
// - waveOutReset stops at once and hands back every queued block with its
//   WOM_DONE, but does not wait for a notification already running on the
//   device's thread: a client that must know that one has finished keeps
//   count itself;
// - no notification reaches the client once waveOutClose has returned.
class TWaveOut {
 public:
  virtual ~TWaveOut() = default;

  virtual KvWave::MMRESULT waveOutOpen(KvWave::LPHWAVEOUT AWaveOut, KvWave::UINT ADeviceId,
                                       KvWave::LPCWAVEFORMATEX AFormat, KvWave::DWORD_PTR ACallback,
                                       KvWave::DWORD_PTR AInstance, KvWave::DWORD AOpenFlags) = 0;
  virtual KvWave::MMRESULT waveOutPrepareHeader(KvWave::HWAVEOUT AWaveOut,
                                                KvWave::LPWAVEHDR AHeader, KvWave::UINT ASize) = 0;
  virtual KvWave::MMRESULT waveOutWrite(KvWave::HWAVEOUT AWaveOut, KvWave::LPWAVEHDR AHeader,
                                        KvWave::UINT ASize) = 0;
  virtual KvWave::MMRESULT waveOutReset(KvWave::HWAVEOUT AWaveOut) = 0;
  virtual KvWave::MMRESULT waveOutUnprepareHeader(KvWave::HWAVEOUT AWaveOut,
                                                  KvWave::LPWAVEHDR AHeader,
                                                  KvWave::UINT ASize) = 0;
  virtual KvWave::MMRESULT waveOutClose(KvWave::HWAVEOUT AWaveOut) = 0;

  // Playback stops at once where it is, the queue kept as it stands, and
  // goes on from there with waveOutRestart; blocks written meanwhile wait.
  virtual KvWave::MMRESULT waveOutPause(KvWave::HWAVEOUT AWaveOut) = 0;
  virtual KvWave::MMRESULT waveOutRestart(KvWave::HWAVEOUT AWaveOut) = 0;
  // The device's own gain: the low word for a mono stream, 0 silent and
  // 0xFFFF the samples as written. The blocks themselves are never touched.
  virtual KvWave::MMRESULT waveOutSetVolume(KvWave::HWAVEOUT AWaveOut, KvWave::DWORD AVolume) = 0;
};
