// kvwinecheck -- what the end-to-end test under Wine asks of a screenshot
// (xwd's dump of the game's window) or of the sound the game played (the
// WAV file of the test's ALSA device), answered with the game's own code:
//   kvwinecheck title SHOT.xwd   the window shows the title screen, 1:1
//   kvwinecheck speech OUT.wav   the greeting of a new game was played
// Exit status 0 when it holds, 1 with one line saying why not, 2 for bad
// arguments or a file that cannot be read.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "raster/uCanvas.h"
#include "render/uScreens.h"
#include "sound/uSoundEngine.h"
#include "tests/win32/uWaveCapture.h"
#include "world/uLevelData.h"

namespace {

std::string ReadFile(const std::string& APath, bool& AOk) {
  std::ifstream In(APath, std::ios::binary);
  AOk = static_cast<bool>(In);
  return {std::istreambuf_iterator<char>(In), {}};
}

// An xwd dump (ZPixmap, 24 or 32 bits a pixel, any byte order) as a bitmap.
bool ReadXwd(const std::string& ABytes, TBitmap& APicture) {
  auto U32 = [&](std::size_t AAt) {
    std::uint32_t V = 0;
    for (int i = 0; i < 4; ++i) V = V << 8 | static_cast<std::uint8_t>(ABytes[AAt + i]);
    return V;
  };
  if (ABytes.size() < 100) return false;
  const std::uint32_t HeaderSize = U32(0), Version = U32(4), Format = U32(8);
  const std::uint32_t Width = U32(16), Height = U32(20), ByteOrder = U32(28);
  const std::uint32_t BitsPerPixel = U32(44), BytesPerLine = U32(48);
  const std::uint32_t RedMask = U32(56), GreenMask = U32(60), BlueMask = U32(64);
  const std::uint32_t Colours = U32(76);
  if (Version != 7 || Format != 2 || (BitsPerPixel != 32 && BitsPerPixel != 24)) return false;
  if (Width == 0 || Height == 0 || Width > 8192 || Height > 8192) return false;
  const std::size_t Data = HeaderSize + 12 * static_cast<std::size_t>(Colours);
  if (ABytes.size() < Data + static_cast<std::size_t>(BytesPerLine) * Height) return false;
  auto Channel = [](std::uint32_t APixel, std::uint32_t AMask) {
    if (AMask == 0) return 0u;
    int Shift = 0;
    while (((AMask >> Shift) & 1u) == 0) ++Shift;
    return (APixel & AMask) >> Shift;
  };
  const int Bytes = static_cast<int>(BitsPerPixel / 8);
  APicture.SetSize(static_cast<int>(Width), static_cast<int>(Height));
  for (std::uint32_t Y = 0; Y < Height; ++Y) {
    for (std::uint32_t X = 0; X < Width; ++X) {
      const std::size_t At = Data + static_cast<std::size_t>(Y) * BytesPerLine + X * Bytes;
      std::uint32_t Pixel = 0;
      for (int i = 0; i < Bytes; ++i) {
        const std::uint32_t B = static_cast<std::uint8_t>(ABytes[At + i]);
        Pixel |= ByteOrder == 0 ? B << (8 * i) : B << (8 * (Bytes - 1 - i));
      }
      std::uint8_t* P = APicture.ScanLine(static_cast<int>(Y)) + 3 * X;
      P[0] = static_cast<std::uint8_t>(Channel(Pixel, BlueMask));
      P[1] = static_cast<std::uint8_t>(Channel(Pixel, GreenMask));
      P[2] = static_cast<std::uint8_t>(Channel(Pixel, RedMask));
    }
  }
  return true;
}

// The title screen at animation time ATime, as the game draws it.
std::unique_ptr<TBitmap> TitleFrame(double ATime) {
  TKVScreens Screens;
  Screens.FBackBuffer = std::make_unique<TBitmap>(BackBufferWidth, BackBufferHeight);
  Screens.FState = gsAttract;
  BuildFacility(Screens.FRooms, Screens.FPieces);
  Screens.FGameTime = ATime;
  Screens.RenderFrame();
  return std::move(Screens.FBackBuffer);
}

bool Same(const TBitmap& A, const TBitmap& B, int AX, int AY) {
  return std::equal(A.ScanLine(AY) + 3 * AX, A.ScanLine(AY) + 3 * AX + 3, B.ScanLine(AY) + 3 * AX);
}

// The window at scale 1 holds the title frame: every pixel that the title
// draws alike at every moment (all but the somersault, the blinking prompt
// and the breathing credit, and a margin around them) is exactly the game's.
int CheckTitle(const TBitmap& AShot) {
  if (AShot.Width() != BackBufferWidth || AShot.Height() != BackBufferHeight) {
    std::printf("the window is %dx%d, not the frame's 1024x768\n", AShot.Width(), AShot.Height());
    return 1;
  }
  // A hundredth of a second apart over 2.1 s: a whole turn of the
  // somersault (6 radians a second) and a whole breath of the credit (3).
  const std::unique_ptr<TBitmap> First = TitleFrame(0);
  std::vector<bool> Moves(static_cast<std::size_t>(BackBufferWidth) * BackBufferHeight);
  for (int K = 1; K <= 210; ++K) {
    const std::unique_ptr<TBitmap> Frame = TitleFrame(0.01 * K);
    for (int Y = 0; Y < BackBufferHeight; ++Y)
      for (int X = 0; X < BackBufferWidth; ++X)
        if (!Same(*First, *Frame, X, Y))
          Moves[static_cast<std::size_t>(Y) * BackBufferWidth + X] = true;
  }
  // What moves may be drawn a little elsewhere between those moments.
  constexpr int Margin = 4;
  auto NearMoving = [&](int AX, int AY) {
    for (int Y = std::max(0, AY - Margin); Y <= std::min(BackBufferHeight - 1, AY + Margin); ++Y)
      for (int X = std::max(0, AX - Margin); X <= std::min(BackBufferWidth - 1, AX + Margin); ++X)
        if (Moves[static_cast<std::size_t>(Y) * BackBufferWidth + X]) return true;
    return false;
  };
  long Steady = 0, Lit = 0, Wrong = 0;
  int FirstX = -1, FirstY = -1;
  for (int Y = 0; Y < BackBufferHeight; ++Y) {
    for (int X = 0; X < BackBufferWidth; ++X) {
      if (NearMoving(X, Y)) continue;
      ++Steady;
      if (First->Pixel(X, Y) != 0) ++Lit;
      if (!Same(*First, AShot, X, Y) && Wrong++ == 0) FirstX = X, FirstY = Y;
    }
  }
  // The title, its line below and the line at the foot are that many lit
  // pixels: a black window or another screen cannot pass.
  if (Lit < 5000) {
    std::printf("only %ld lit pixels stay alike on the title screen\n", Lit);
    return 1;
  }
  if (Wrong != 0) {
    std::printf("%ld of %ld steady pixels of the title differ, the first at %d,%d\n", Wrong, Steady,
                FirstX, FirstY);
    return 1;
  }
  std::printf("the title screen, %ld steady pixels (%ld lit) exact\n", Steady, Lit);
  return 0;
}

// The greeting of a new game, as the synthesizer makes it from silence,
// sample for sample somewhere in what was played.
int CheckSpeech(const TWaveCapture& ACapture) {
  if (ACapture.FormatTag != 1 || ACapture.Channels != 1 || ACapture.SamplesPerSec != 22050 ||
      ACapture.BitsPerSample != 16) {
    std::printf("played as format %u, %u channels, %u Hz, %u bits\n", ACapture.FormatTag,
                ACapture.Channels, ACapture.SamplesPerSec, ACapture.BitsPerSample);
    return 1;
  }
  TSoundEngine Engine;
  Engine.Speak(spVisitor);
  std::vector<std::int16_t> Speech(SampleRate / 2);
  Engine.FillBuffer(Speech.data(), static_cast<int>(Speech.size()));
  const auto Found =
      std::search(ACapture.Samples.begin(), ACapture.Samples.end(), Speech.begin(), Speech.end());
  if (Found == ACapture.Samples.end()) {
    std::printf("the greeting is not in the %zu samples played\n", ACapture.Samples.size());
    return 1;
  }
  std::printf("the greeting at %.3f s of the %.3f s played\n",
              static_cast<double>(Found - ACapture.Samples.begin()) / SampleRate,
              static_cast<double>(ACapture.Samples.size()) / SampleRate);
  return 0;
}

}  // namespace

int main(int AArgc, char** AArgv) {
  if (AArgc != 3) {
    std::fprintf(stderr, "usage: kvwinecheck title SHOT.xwd | speech OUT.wav\n");
    return 2;
  }
  const std::string What = AArgv[1], Path = AArgv[2];
  bool Ok = false;
  const std::string Bytes = ReadFile(Path, Ok);
  if (!Ok) {
    std::fprintf(stderr, "kvwinecheck: cannot read %s\n", Path.c_str());
    return 2;
  }
  if (What == "title") {
    TBitmap Shot;
    if (!ReadXwd(Bytes, Shot)) {
      std::fprintf(stderr, "kvwinecheck: %s is no xwd dump of a true-colour window\n",
                   Path.c_str());
      return 2;
    }
    return CheckTitle(Shot);
  }
  if (What == "speech") {
    const TWaveCapture Capture = ReadWaveCapture(Path);
    if (!Capture.Read) {
      std::fprintf(stderr, "kvwinecheck: %s is no WAV file\n", Path.c_str());
      return 2;
    }
    return CheckSpeech(Capture);
  }
  std::fprintf(stderr, "kvwinecheck: no check named %s\n", What.c_str());
  return 2;
}
