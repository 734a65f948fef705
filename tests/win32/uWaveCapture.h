// uWaveCapture -- what the sound device really played, as the test run's
// own ALSA configuration writes it: a WAV file whose name the test program
// finds in KV_WAVE_CAPTURE. Without that variable the test run has no
// sound device at all.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct TWaveCapture {
  bool Read = false;  // a RIFF WAVE file with a format and a data chunk
  std::uint16_t FormatTag = 0, Channels = 0, BitsPerSample = 0;
  std::uint32_t SamplesPerSec = 0;
  std::vector<std::int16_t> Samples;
};

// The file named by KV_WAVE_CAPTURE; empty when there is none.
inline std::string WaveCapturePath() {
  const char* Path = std::getenv("KV_WAVE_CAPTURE");
  return Path != nullptr ? Path : "";
}

// The data chunk is taken to the end of the file: the writer fills in its
// length only when the device is closed.
inline TWaveCapture ReadWaveCapture(const std::string& APath) {
  std::ifstream In(APath, std::ios::binary);
  const std::string Bytes{std::istreambuf_iterator<char>(In), {}};
  auto U16 = [&](std::size_t AAt) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(Bytes[AAt]) |
                                      static_cast<std::uint8_t>(Bytes[AAt + 1]) << 8);
  };
  auto U32 = [&](std::size_t AAt) {
    return static_cast<std::uint32_t>(U16(AAt)) | static_cast<std::uint32_t>(U16(AAt + 2)) << 16;
  };
  TWaveCapture Out;
  if (Bytes.size() < 12 || Bytes.compare(0, 4, "RIFF") != 0 || Bytes.compare(8, 4, "WAVE") != 0)
    return Out;
  bool HaveFormat = false;
  for (std::size_t At = 12; At + 8 <= Bytes.size();) {
    const std::string Id = Bytes.substr(At, 4);
    const std::uint32_t Size = U32(At + 4);
    const std::size_t Body = At + 8;
    if (Id == "fmt " && Body + 16 <= Bytes.size()) {
      Out.FormatTag = U16(Body);
      Out.Channels = U16(Body + 2);
      Out.SamplesPerSec = U32(Body + 4);
      Out.BitsPerSample = U16(Body + 14);
      HaveFormat = true;
    } else if (Id == "data" && HaveFormat) {
      const std::size_t Count = (Bytes.size() - Body) / 2;
      Out.Samples.resize(Count);
      std::memcpy(Out.Samples.data(), Bytes.data() + Body, Count * 2);
      Out.Read = true;
      return Out;
    }
    At = Body + Size + (Size & 1);
  }
  return Out;
}

// How much of AWant APlayed holds from AFrom on: each of its samples in
// turn, with nothing between them but silence a device put in. Wine's
// ALSA driver puts some in whenever it finds ALSA's buffer short of a
// period: the capture takes the sound faster than it plays, and a busy
// machine leaves the driver short more often, so where and how much
// silence comes between two samples is the machine's; the samples and
// their order are not.
struct THearing {
  std::size_t FSaid = 0;     // samples of AWant heard, in order
  std::size_t FAt = 0;       // where in APlayed the next one was due
  std::size_t FGaps = 0;     // runs of silence put in
  std::size_t FSilence = 0;  // their samples
};
inline THearing Hear(const std::vector<std::int16_t>& APlayed,
                     const std::vector<std::int16_t>& AWant, std::size_t AFrom = 0) {
  THearing Out;
  Out.FAt = AFrom;
  bool InGap = false;
  while (Out.FSaid < AWant.size() && Out.FAt < APlayed.size()) {
    const std::int16_t Played = APlayed[Out.FAt];
    if (Played == AWant[Out.FSaid]) {
      ++Out.FSaid;
      InGap = false;
    } else if (Played == 0) {
      if (!InGap) ++Out.FGaps;
      ++Out.FSilence;
      InGap = true;
    } else {
      break;
    }
    ++Out.FAt;
  }
  return Out;
}
