// uWebWaveOut -- the page's audio context and its pull, which drains the queue.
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

}  // namespace

TWebWaveOut::~TWebWaveOut() {
  // A client that never closed: the page must stop pulling before this goes.
  if (FContext != 0) kvweb_audio_close(FContext);
}

MMRESULT TWebWaveOut::waveOutOpen(LPHWAVEOUT AWaveOut, UINT ADeviceId, LPCWAVEFORMATEX AFormat,
                                  DWORD_PTR ACallback, DWORD_PTR AInstance, DWORD AOpenFlags) {
  const MMRESULT Checked = CheckOpen(AWaveOut, ADeviceId, AFormat, AOpenFlags, FormatSupported);
  if (Checked != MMSYSERR_NOERROR) return Checked;
  if ((AOpenFlags & WAVE_FORMAT_QUERY) != 0) return MMSYSERR_NOERROR;
  if (FContext != 0) return MMSYSERR_ALLOCATED;

  // Nothing is pulled before this returns: the page runs one thing at a time.
  const int Context = kvweb_audio_open(static_cast<int>(AFormat->nSamplesPerSec), this);
  if (Context == 0) return MMSYSERR_NODRIVER;
  FContext = Context;
  *AWaveOut = Attach(AOpenFlags, ACallback, AInstance);
  FSamplesOut = 0;
  Client().Send(WOM_OPEN);
  return MMSYSERR_NOERROR;
}

MMRESULT TWebWaveOut::waveOutClose(HWAVEOUT AWaveOut) {
  if (!ValidHandle(AWaveOut)) return MMSYSERR_INVALHANDLE;
  if (Busy()) return WAVERR_STILLPLAYING;
  // The page pulls no more from here on.
  kvweb_audio_close(FContext);
  FContext = 0;
  Detach().Send(WOM_CLOSE);
  return MMSYSERR_NOERROR;
}

const float* TWebWaveOut::Pull(int ACount) {
  const int Wanted = std::clamp(ACount, 0, PullSamples);
  // The page asks again only once what it took last has gone into the
  // graph: those blocks have played. Handed back first, so that a block the
  // client queues again from its notification is already in line below.
  HandBack(TakePlayed());

  int Done = 0;
  DWORD Left = 0;
  // The device's volume, on the samples as they go out.
  const float Scale = static_cast<float>(Gain()) / (32768.0f * 0xFFFF);
  while (Done < Wanted) {
    const char* const From = Peek(Left);
    if (From == nullptr) break;
    const int Count =
        static_cast<int>(std::min<DWORD>(Left / 2, static_cast<DWORD>(Wanted - Done)));
    for (int I = 0; I < Count; ++I) {
      std::int16_t Sample = 0;
      std::memcpy(&Sample, From + 2 * I, 2);
      FOut[Done + I] = static_cast<float>(Sample) * Scale;
    }
    Done += Count;
    // A block of an odd length in bytes has its last byte dropped.
    Consume(2 * static_cast<DWORD>(Count), 2);
  }
  // The queue ran dry: silence until the next block comes.
  std::fill(FOut + Done, FOut + Wanted, 0.0f);
  FSamplesOut += static_cast<std::uint64_t>(Wanted);
  return FOut;
}
