// uSdlWaveOut -- SDL's audio device and its callback, which drains the queue.
//
// Threads: SDL's audio thread runs Pull; the client's thread runs the six
// operations. FQueueLock guards the queue and is never held while a
// notification runs or while SDL is asked to close the device, so the
// client may write from its notification and the close may wait for SDL's
// thread to finish.
#include "platform/sdl/uSdlWaveOut.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sdl/uBoundedCall.h"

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

// ALSA prints complaints of its own on standard error, nine lines of them
// where there is no sound card, before SDL gives up and says why in one.
// SDL loads the library by this name when it tries ALSA; loaded here first
// and told to keep quiet, it stays quiet for SDL too. Kept loaded for the
// program's life, so the quiet handler stays in place.
void QuietAlsaHandler(const char* /*AFile*/, int /*ALine*/, const char* /*AFunction*/,
                      int /*AError*/, const char* /*AFormat*/, ...) {}

void QuietAlsa() {
  static std::once_flag Once;
  std::call_once(Once, [] {
    void* const Alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (Alsa == nullptr) return;  // no ALSA here: nothing to quiet
    using THandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using TSetHandler = int (*)(THandler);
    if (auto* const Set = reinterpret_cast<TSetHandler>(dlsym(Alsa, "snd_lib_error_set_handler"))) {
      Set(&QuietAlsaHandler);
    }
  });
}

// SDL opens a device in a small part of a second and closes it within a
// block or two; a sound server that takes longer than this has stopped
// answering.
constexpr std::chrono::milliseconds OpenLimit{3000};
constexpr std::chrono::milliseconds CloseLimit{2000};

// Set once an open or a close of SDL's audio did not come back: SDL's
// audio is then left alone for the rest of the program.
std::atomic<bool> AudioStranded{false};

}  // namespace

bool SdlAudioStranded() { return AudioStranded.load(); }

bool TSdlWaveOut::CloseDevice(std::uint32_t ADevice) {
  // Once SDL's close has begun, its thread is paused and calls Pull no
  // more; FAbandoned covers a close that never ends.
  if (RunBounded([ADevice] { SDL_CloseAudioDevice(ADevice); }, CloseLimit)) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return true;
  }
  AudioStranded = true;
  std::unique_lock Lock(FQueueLock);
  FAbandoned = true;
  // A pull already under way, with its notifications, ends before the
  // client is let go.
  FPullEnded.wait(Lock, [this] { return !FPulling; });
  return false;
}

TSdlWaveOut::~TSdlWaveOut() {
  // A client that never closed: SDL's thread must stop before this goes.
  if (FDevice != 0) CloseDevice(FDevice);
}

MMRESULT TSdlWaveOut::waveOutOpen(LPHWAVEOUT AWaveOut, UINT ADeviceId, LPCWAVEFORMATEX AFormat,
                                  DWORD_PTR ACallback, DWORD_PTR AInstance, DWORD AOpenFlags) {
  const MMRESULT Checked = CheckOpen(AWaveOut, ADeviceId, AFormat, AOpenFlags, FormatSupported);
  if (Checked != MMSYSERR_NOERROR) return Checked;
  if ((AOpenFlags & WAVE_FORMAT_QUERY) != 0) return MMSYSERR_NOERROR;
  {
    TLock Lock(*this);
    if (FDevice != 0) return MMSYSERR_ALLOCATED;
  }

  if (AudioStranded) {
    Report("the sound system stopped answering earlier");
    return MMSYSERR_NODRIVER;
  }

  QuietAlsa();
  // Everything the opening touches is its own: it may end after this
  // returns, or never.
  struct TOpening {
    SDL_AudioSpec Want{};
    SDL_AudioSpec Have{};
    SDL_AudioDeviceID Device = 0;
    bool NoDriver = false;
    std::string Error;
  };
  const auto Opening = std::make_shared<TOpening>();
  SDL_AudioSpec& Want = Opening->Want;
  Want.freq = static_cast<int>(AFormat->nSamplesPerSec);
  Want.format = AFormat->wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  Want.channels = static_cast<Uint8>(AFormat->nChannels);
  // One block of the game's a callback, so the queue's latency is the
  // four blocks and no more.
  Want.samples = 512;
  Want.callback = &TSdlWaveOut::Pull;
  Want.userdata = this;
  const bool InTime = RunBounded(
      [Opening] {
        // SDL keeps its error text per thread: read where it was set.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
          Opening->NoDriver = true;
          Opening->Error = SDL_GetError();
          return;
        }
        // No changes allowed: SDL converts to what the device takes. A
        // device opens paused, so one opened too late never calls Pull.
        Opening->Device = SDL_OpenAudioDevice(nullptr, 0, &Opening->Want, &Opening->Have, 0);
        if (Opening->Device == 0) {
          Opening->Error = SDL_GetError();
          SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
      },
      OpenLimit);
  if (!InTime) {
    AudioStranded = true;
    Report("the sound system did not answer within 3 seconds");
    return MMSYSERR_NODRIVER;
  }
  if (Opening->NoDriver || Opening->Device == 0) {
    Report(Opening->Error.c_str());
    return Opening->NoDriver ? MMSYSERR_NODRIVER : MMSYSERR_BADDEVICEID;
  }
  const SDL_AudioDeviceID Device = Opening->Device;
  const SDL_AudioSpec& Have = Opening->Have;

  TClient Opened;
  {
    // SDL's thread does not call Pull before the device is unpaused below.
    TLock Lock(*this);
    FDevice = Device;
    Attach(AOpenFlags, ACallback, AInstance);
    Opened = Client();
    FSilence = Have.silence;
    FSixteenBit = Want.format == AUDIO_S16LSB;
    FBytesOut = 0;
    FAbandoned = false;
  }
  *AWaveOut = Opened.FHandle;
  Opened.Send(WOM_OPEN);
  SDL_PauseAudioDevice(Device, 0);
  return MMSYSERR_NOERROR;
}

MMRESULT TSdlWaveOut::waveOutClose(HWAVEOUT AWaveOut) {
  SDL_AudioDeviceID Device = 0;
  {
    TLock Lock(*this);
    if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
    if (Busy()) return WAVERR_STILLPLAYING;
    Device = FDevice;
  }
  // Returns once SDL's thread has stopped, or has been given up on: no
  // Pull, and so no notification from it, comes after this.
  CloseDevice(Device);
  TClient Closed;
  {
    TLock Lock(*this);
    // A block written from a notification that was still running hands back too.
    HandBack(TakeWaiting());
    Closed = Detach();
    FDevice = 0;
  }
  Closed.Send(WOM_CLOSE);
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
  TLock Lock(*this);
  if (FAbandoned) {
    // A close that never came back: its client is gone.
    std::memset(AStream, FSilence, static_cast<std::size_t>(ALength));
    return;
  }
  // Counted while it runs, notifications included (which run unlocked), so
  // that a close given up on still waits for it.
  FPulling = true;
  // SDL asks for more only once what it took last time has gone out: those
  // blocks have played. Handed back first, so that a block the client
  // queues again from its notification is already in line below.
  HandBack(TakePlayed());

  const auto Wanted = static_cast<DWORD>(ALength);
  DWORD Done = 0;
  DWORD Left = 0;
  while (Done < Wanted) {
    const char* const From = Peek(Left);
    if (From == nullptr) break;
    const DWORD Count = std::min(Left, Wanted - Done);
    std::memcpy(AStream + Done, From, Count);
    Done += Count;
    // Sent in full, a block plays while SDL works through this request.
    Consume(Count, 1);
  }
  // The device's volume, on the samples as they go out; the blocks stay
  // as the client wrote them.
  if (FSixteenBit)
    ApplyGain(reinterpret_cast<std::int16_t*>(AStream), static_cast<int>(Done / 2), Gain());
  // The queue ran dry or is paused: silence until the next block comes.
  std::memset(AStream + Done, FSilence, Wanted - Done);
  FBytesOut += Wanted;
  FPulling = false;
  FPullEnded.notify_all();
}

void TSdlWaveOut::Report(const char* AReason) {
  if (FReported || FReport == nullptr || AReason == nullptr || *AReason == '\0') return;
  FReported = true;
  std::fprintf(FReport, "No sound: %s\n", AReason);
  std::fflush(FReport);
}
