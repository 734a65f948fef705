// uGameWaveFormat -- the stream format the game opens its audio device with,
// for the device tests of every backend.
#pragma once

#include "platform/uWaveOut.h"

namespace KvTest {

// 16-bit signed mono at 22050 Hz, as the engine asks for it.
inline KvWave::WAVEFORMATEX GameFormat() {
  KvWave::WAVEFORMATEX Format{};
  Format.wFormatTag = 1;  // PCM (the system header makes that name a macro)
  Format.nChannels = 1;
  Format.nSamplesPerSec = 22050;
  Format.nAvgBytesPerSec = 44100;
  Format.nBlockAlign = 2;
  Format.wBitsPerSample = 16;
  return Format;
}

}  // namespace KvTest
