// kvwinecheck -- what the end-to-end test under Wine asks of a screenshot
// (xwd's dump of a window) or of the sound the game played (the WAV file of
// the test's ALSA device), answered with the game's own code:
//   kvwinecheck title SHOT.xwd          the window shows the title screen, 1:1
//   kvwinecheck splash SHOT.xwd PNG     the splash: PNG filling it, the text line
//   kvwinecheck differ A.xwd B.xwd      the two differ in over 5 % of their pixels
//   kvwinecheck bars SHOT.xwd L T R B   black outside L,T..R,B; the frame inside
//   kvwinecheck double SHOT.xwd         every 2 by 2 block is one colour
//   kvwinecheck speech OUT.wav          the whole greeting of a new game was played
// Exit status 0 when it holds, 1 with one line saying why not, 2 for bad
// arguments or a file that cannot be read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/uWin32Png.h"
#include "raster/uCanvas.h"
#include "render/uScreens.h"
#include "sound/uSoundEngine.h"
#include "tests/uPixelMeasures.h"
#include "tests/win32/uWaveCapture.h"
#include "world/uLevelData.h"

namespace {

using KvTest::Average;
using KvTest::Distance;
using KvTest::LitFraction;
using KvTest::TAverage;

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

// The splash screen: 960 by 540, the picture filling it (block averages as
// the picture's, scaled), the line of text in its colour inside the label's
// box near the bottom, centred across it.
int CheckSplash(const TBitmap& AShot, const TBitmap& APicture) {
  if (AShot.Width() != 960 || AShot.Height() != 540) {
    std::printf("the splash is %dx%d, not 960x540\n", AShot.Width(), AShot.Height());
    return 1;
  }
  int Count = 0, MinX = 960, MaxX = -1, MinY = 540, MaxY = -1;
  for (int Y = 460; Y < 540; ++Y) {
    for (int X = 0; X < 960; ++X) {
      const TColor C = AShot.Pixel(X, Y);
      const int R = C & 0xFF, G = (C >> 8) & 0xFF, B = (C >> 16) & 0xFF;
      if (std::abs(R - 0x5A) > 30 || std::abs(G - 0xF5) > 30 || std::abs(B - 0xFF) > 30) continue;
      ++Count;
      MinX = std::min(MinX, X), MaxX = std::max(MaxX, X);
      MinY = std::min(MinY, Y), MaxY = std::max(MaxY, Y);
    }
  }
  const double Middle = (MinX + MaxX) / 2.0;
  if (Count < 300 || MinY < 489 || MaxY >= 489 + 36 || MinX < 20 || MaxX >= 940 ||
      std::fabs(Middle - 480) > 6 || MaxX - MinX < 120 || MaxX - MinX > 400) {
    std::printf("the text line: %d pixels of its colour in %d..%d x %d..%d\n", Count, MinX, MaxX,
                MinY, MaxY);
    return 1;
  }
  const double Sx = APicture.Width() / 960.0, Sy = APicture.Height() / 540.0;
  struct TBlock {
    int X0, Y0, X1, Y1;
  } const Blocks[] = {{0, 0, 960, 480}, {0, 0, 60, 60}, {900, 0, 960, 60}, {400, 100, 560, 300}};
  for (const TBlock& B : Blocks) {
    const TAverage Want =
        Average(APicture, static_cast<int>(B.X0 * Sx), static_cast<int>(B.Y0 * Sy),
                static_cast<int>(B.X1 * Sx), static_cast<int>(B.Y1 * Sy));
    const double Off = Distance(Average(AShot, B.X0, B.Y0, B.X1, B.Y1), Want);
    if (Off >= 6) {
      std::printf("the picture at %d,%d..%d,%d is off by %.1f\n", B.X0, B.Y0, B.X1, B.Y1, Off);
      return 1;
    }
  }
  std::printf("the splash: the picture, and the text line (%d pixels, %d..%d x %d..%d)\n", Count,
              MinX, MaxX, MinY, MaxY);
  return 0;
}

int CheckDiffer(const TBitmap& A, const TBitmap& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) {
    std::printf("the two are %dx%d and %dx%d\n", A.Width(), A.Height(), B.Width(), B.Height());
    return 1;
  }
  double Different = 0;
  for (int Y = 0; Y < A.Height(); ++Y)
    for (int X = 0; X < A.Width(); ++X) Different += A.Pixel(X, Y) != B.Pixel(X, Y) ? 1 : 0;
  const double Fraction = Different / (static_cast<double>(A.Width()) * A.Height());
  std::printf("%.1f %% of the pixels differ\n", 100 * Fraction);
  return Fraction > 0.05 ? 0 : 1;
}

int CheckBars(const TBitmap& AShot, const TRect& AInside) {
  for (int Y = 0; Y < AShot.Height(); ++Y) {
    for (int X = 0; X < AShot.Width(); ++X) {
      const bool In =
          X >= AInside.Left && X < AInside.Right && Y >= AInside.Top && Y < AInside.Bottom;
      if (!In && AShot.Pixel(X, Y) != 0) {
        std::printf("the bars are not black: %d,%d\n", X, Y);
        return 1;
      }
    }
  }
  const double Lit = LitFraction(AShot, AInside.Left, AInside.Top, AInside.Right, AInside.Bottom);
  if (Lit <= 0.01) {
    std::printf("no frame between the bars\n");
    return 1;
  }
  std::printf("%dx%d: black bars around the frame at %d,%d..%d,%d\n", AShot.Width(), AShot.Height(),
              AInside.Left, AInside.Top, AInside.Right, AInside.Bottom);
  return 0;
}

int CheckDouble(const TBitmap& AShot) {
  int Split = 0;
  for (int Y = 0; Y + 1 < AShot.Height(); Y += 2) {
    for (int X = 0; X + 1 < AShot.Width(); X += 2) {
      const TColor C = AShot.Pixel(X, Y);
      Split +=
          C != AShot.Pixel(X + 1, Y) || C != AShot.Pixel(X, Y + 1) || C != AShot.Pixel(X + 1, Y + 1)
              ? 1
              : 0;
    }
  }
  if (Split != 0 || LitFraction(AShot, 0, 0, AShot.Width(), AShot.Height()) <= 0.01) {
    std::printf("%d blocks of 2 by 2 are not one colour\n", Split);
    return 1;
  }
  std::printf("%dx%d: every pixel of the frame a block of 2 by 2\n", AShot.Width(), AShot.Height());
  return 0;
}

// The greeting of a new game, as the synthesizer makes it from silence, the
// whole phrase to its last sound, every sample in its order in what was
// played. The test's sound file takes the sound faster than it plays, so
// Wine's ALSA driver, which finds ALSA's buffer empty whenever it looks,
// writes a period of silence ahead of what it holds when that is less than
// a period: such silence between the game's samples (20 ms a time, about
// one first launch in five in a fresh prefix) is told, not a fault; any
// other difference is, and so is a phrase cut short.
int CheckSpeech(const TWaveCapture& ACapture) {
  if (ACapture.FormatTag != 1 || ACapture.Channels != 1 || ACapture.SamplesPerSec != 22050 ||
      ACapture.BitsPerSample != 16) {
    std::printf("played as format %u, %u channels, %u Hz, %u bits\n", ACapture.FormatTag,
                ACapture.Channels, ACapture.SamplesPerSec, ACapture.BitsPerSample);
    return 1;
  }
  TSoundEngine Engine;
  Engine.Speak(spIntruder);
  std::vector<std::int16_t> Speech(3 * SampleRate);
  Engine.FillBuffer(Speech.data(), static_cast<int>(Speech.size()));
  const auto Last =
      std::find_if(Speech.rbegin(), Speech.rend(), [](std::int16_t S) { return S != 0; });
  Speech.erase(Last.base(), Speech.end());
  const std::vector<std::int16_t>& Played = ACapture.Samples;
  auto Seconds = [](std::size_t ASamples) { return static_cast<double>(ASamples) / SampleRate; };

  // Where its start is, then each of its samples in turn, over silence
  // put in between (its own silence no shorter than it was made).
  constexpr std::ptrdiff_t Opening = 256;
  const auto Start =
      std::search(Played.begin(), Played.end(), Speech.begin(), Speech.begin() + Opening);
  if (Start == Played.end()) {
    std::printf("the greeting is not in the %.3f s played\n", Seconds(Played.size()));
    return 1;
  }
  const THearing Heard = Hear(Played, Speech, static_cast<std::size_t>(Start - Played.begin()));
  const std::size_t At = Heard.FAt, Said = Heard.FSaid, Gaps = Heard.FGaps,
                    Silence = Heard.FSilence;
  constexpr std::size_t MostSilence = SampleRate / 2;
  if (Said < Speech.size() || Silence > MostSilence) {
    std::printf(
        "the greeting (%.3f s) from %.3f s of the %.3f s played, as synthesized for "
        "%.3f s only%s (%.3f s of silence in %zu gaps before)\n",
        Seconds(Speech.size()), Seconds(static_cast<std::size_t>(Start - Played.begin())),
        Seconds(Played.size()), Seconds(Said),
        At == Played.size() ? ", to the end of what was played" : "", Seconds(Silence), Gaps);
    return 1;
  }
  std::printf("the whole greeting (%.3f s) at %.3f s of the %.3f s played", Seconds(Speech.size()),
              Seconds(static_cast<std::size_t>(Start - Played.begin())), Seconds(Played.size()));
  if (Gaps > 0)
    std::printf(", with %.3f s of silence in %zu gaps that Wine put in", Seconds(Silence), Gaps);
  std::printf("\n");
  return 0;
}

}  // namespace

namespace {

bool Load(const std::string& APath, std::string& ABytes) {
  bool Ok = false;
  ABytes = ReadFile(APath, Ok);
  if (!Ok) std::fprintf(stderr, "kvwinecheck: cannot read %s\n", APath.c_str());
  return Ok;
}

bool LoadShot(const std::string& APath, TBitmap& AShot) {
  std::string Bytes;
  if (!Load(APath, Bytes)) return false;
  if (ReadXwd(Bytes, AShot)) return true;
  std::fprintf(stderr, "kvwinecheck: %s is no xwd dump of a true-colour window\n", APath.c_str());
  return false;
}

}  // namespace

int main(int AArgc, char** AArgv) {
  const std::vector<std::string> Args(AArgv + 1, AArgv + AArgc);
  const std::string What = Args.empty() ? "" : Args[0];
  TBitmap A, B;
  if (What == "title" && Args.size() == 2) return LoadShot(Args[1], A) ? CheckTitle(A) : 2;
  if (What == "splash" && Args.size() == 3) {
    std::string Png, Error;
    if (!LoadShot(Args[1], A) || !Load(Args[2], Png)) return 2;
    if (!TWicPngDecoder().Decode(reinterpret_cast<const std::uint8_t*>(Png.data()), Png.size(), B,
                                 Error)) {
      std::fprintf(stderr, "kvwinecheck: %s: %s\n", Args[2].c_str(), Error.c_str());
      return 2;
    }
    return CheckSplash(A, B);
  }
  if (What == "differ" && Args.size() == 3)
    return LoadShot(Args[1], A) && LoadShot(Args[2], B) ? CheckDiffer(A, B) : 2;
  if (What == "bars" && Args.size() == 6) {
    const TRect Inside{std::atoi(Args[2].c_str()), std::atoi(Args[3].c_str()),
                       std::atoi(Args[4].c_str()), std::atoi(Args[5].c_str())};
    return LoadShot(Args[1], A) ? CheckBars(A, Inside) : 2;
  }
  if (What == "double" && Args.size() == 2) return LoadShot(Args[1], A) ? CheckDouble(A) : 2;
  if (What == "speech" && Args.size() == 2) {
    std::string Bytes;
    if (!Load(Args[1], Bytes)) return 2;
    const TWaveCapture Capture = ReadWaveCapture(Args[1]);
    if (!Capture.Read) {
      std::fprintf(stderr, "kvwinecheck: %s is no WAV file\n", Args[1].c_str());
      return 2;
    }
    return CheckSpeech(Capture);
  }
  std::fprintf(stderr,
               "usage: kvwinecheck title SHOT | splash SHOT PNG | differ A B | bars SHOT L T R B |"
               " double SHOT | speech WAV\n");
  return 2;
}
