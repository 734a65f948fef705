// uWebWaveOut -- the audio device over the page's Web Audio. Opening makes
// an AudioContext at the stream's own rate with one script node that pulls
// 512 samples at a time; each pull first hands back, with their WOM_DONE,
// the blocks the previous pull sent in full (they have been played into the
// graph), then copies the next samples from the queue, silence when it runs
// dry. A page has one thread: the pulls, and so every notification, come
// on it between two frames, and a client may write a block again from its
// notification at once.
//
// Browsers keep a page quiet until the player has used it: the context
// waits, suspended, and the first key or click on the page starts it. Until
// then written blocks simply wait in the queue. A page with no Web Audio,
// or one that refuses the rate, does not open, and its client stays silent.
#pragma once

#include <cstdint>

#include "platform/uWaveQueue.h"

class TWebWaveOut : public TWaveQueue {
 public:
  // Samples the page asks for at a time.
  static constexpr int PullSamples = 512;

  TWebWaveOut() = default;
  ~TWebWaveOut() override;
  TWebWaveOut(const TWebWaveOut&) = delete;
  TWebWaveOut& operator=(const TWebWaveOut&) = delete;

  // 16-bit PCM, one channel, any rate the page's audio takes.
  KvWave::MMRESULT waveOutOpen(KvWave::LPHWAVEOUT AWaveOut, KvWave::UINT ADeviceId,
                               KvWave::LPCWAVEFORMATEX AFormat, KvWave::DWORD_PTR ACallback,
                               KvWave::DWORD_PTR AInstance, KvWave::DWORD AOpenFlags) override;
  KvWave::MMRESULT waveOutClose(KvWave::HWAVEOUT AWaveOut) override;

  // The page's pull: the next ACount samples (at most PullSamples) as
  // floats of -1 .. 1, valid until the next pull.
  const float* Pull(int ACount);

  // The page's id of the open context, 0 when closed.
  int Context() const { return FContext; }
  // Samples handed to the page since the device opened, silence included.
  std::uint64_t SamplesOut() const { return FSamplesOut; }

 private:
  int FContext = 0;
  std::uint64_t FSamplesOut = 0;
  float FOut[PullSamples] = {};
};
