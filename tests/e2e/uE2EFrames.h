// uE2EFrames -- what the end-to-end tests ask of the program's windows: a
// folder of its own per test for the screenshots, the window's pixels, how
// much of an area is lit or changed, whether the frame sits where the game
// puts it with black all around, and the mission clock read off the HUD.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/Unit1.h"
#include "render/uScreens.h"
#include "tests/uPixelMeasures.h"
#include "tools/png/uPngWriter.h"
#include "uX11Session.h"

namespace KvE2E {

using KvTest::Average;
using KvTest::Distance;
using KvTest::LitFraction;
using KvTest::TAverage;

// A folder of its own for each test, kept in the build folder with the
// screenshots of the test for a look when it fails.
inline std::string Folder(const std::string& AName) {
  const std::string Path = std::string(KV_BINARY_DIR) + "/e2e/" + AName;
  std::filesystem::remove_all(Path);
  std::filesystem::create_directories(Path);
  return Path;
}

// The area's pixels, a row at a time; what lies off the screen is black.
inline void Crop(const TBitmap& AScreen, const TGeometry& AArea, TBitmap& AOut) {
  AOut.SetSize(AArea.Width, AArea.Height);
  const int X0 = std::max(AArea.X, 0), X1 = std::min(AArea.X + AArea.Width, AScreen.Width());
  if (X1 <= X0) return;
  for (int Y = 0; Y < AArea.Height; ++Y) {
    const int From = AArea.Y + Y;
    if (From < 0 || From >= AScreen.Height()) continue;
    std::memcpy(AOut.ScanLine(Y) + 3 * (X0 - AArea.X), AScreen.ScanLine(From) + 3 * X0,
                3 * static_cast<std::size_t>(X1 - X0));
  }
}

// The window's own pixels, saved beside the test as NAME.png (what lies
// off the screen reads as black).
inline bool Shot(const TSession& ASession, const std::string& AWindow, const std::string& AFolder,
                 const std::string& AName, TBitmap& AOut) {
  TBitmap Screen;
  if (!ASession.Screenshot(Screen, AName)) return false;
  Crop(Screen, ASession.Geometry(AWindow), AOut);
  SavePng(AOut, AFolder + "/" + AName + ".png");
  return true;
}

// The window's first frame shown: shots until the window is lit (before
// it the window shows the black of the screen behind), up to ATimeout.
inline bool ShotOnceDrawn(const TSession& ASession, const std::string& AWindow,
                          const std::string& AFolder, const std::string& AName, TBitmap& AOut,
                          std::chrono::milliseconds ATimeout = 15s) {
  const auto End = TClock::now() + ATimeout;
  do {
    if (!Shot(ASession, AWindow, AFolder, AName, AOut)) return false;
    if (LitFraction(AOut, 0, 0, AOut.Width(), AOut.Height()) > 0) return true;
    std::this_thread::sleep_for(50ms);
  } while (TClock::now() < End);
  return false;
}

inline double DifferentFraction(const TBitmap& A, const TBitmap& B) {
  double Different = 0;
  for (int Y = 0; Y < A.Height(); ++Y) {
    for (int X = 0; X < A.Width(); ++X) Different += A.Pixel(X, Y) != B.Pixel(X, Y) ? 1 : 0;
  }
  return Different / (static_cast<double>(A.Width()) * A.Height());
}

// The first pixel outside the columns AX0..AX1-1 and rows AY0..AY1-1 that
// is not black, as "x,y"; empty when there is none.
inline std::string LitOutside(const TBitmap& AImage, int AX0, int AY0, int AX1, int AY1) {
  for (int Y = 0; Y < AImage.Height(); ++Y) {
    for (int X = 0; X < AImage.Width(); ++X) {
      const bool Inside = X >= AX0 && X < AX1 && Y >= AY0 && Y < AY1;
      if (!Inside && AImage.Pixel(X, Y) != 0) return std::to_string(X) + "," + std::to_string(Y);
    }
  }
  return {};
}

// The splash's line of text: the pixels of its colour and their extent,
// looked for in the dark band at the bottom (the picture above has colours
// of its own close to it).
struct TTextLine {
  int Count = 0, MinX = 960, MaxX = -1, MinY = 540, MaxY = -1;
};
inline TTextLine SplashTextLine(const TBitmap& AShown) {
  TTextLine L;
  for (int Y = 460; Y < 540 && Y < AShown.Height(); ++Y) {
    for (int X = 0; X < 960 && X < AShown.Width(); ++X) {
      const TColor C = AShown.Pixel(X, Y);
      const int R = C & 0xFF, G = (C >> 8) & 0xFF, B = (C >> 16) & 0xFF;
      if (std::abs(R - 0x5A) > 30 || std::abs(G - 0xF5) > 30 || std::abs(B - 0xFF) > 30) continue;
      ++L.Count;
      L.MinX = std::min(L.MinX, X), L.MaxX = std::max(L.MaxX, X);
      L.MinY = std::min(L.MinY, Y), L.MaxY = std::max(L.MaxY, Y);
    }
  }
  return L;
}

// The mission clock a frame at scale 1 shows, in whole seconds: the HUD of
// the game's own screens drawn for each second from AFrom down to ATo, and
// the one whose top band matches the frame's pixel for pixel. Score and
// pieces as at the start of a game. None when no second matches.
inline std::optional<int> ReadClock(const TBitmap& AFrame, int AFrom, int ATo) {
  constexpr int Band = 70;  // the HUD's rows; every screen draws below them
  if (AFrame.Width() != BackBufferWidth || AFrame.Height() < Band) return std::nullopt;
  TKVScreens Screens;
  Screens.FBackBuffer = std::make_unique<TBitmap>(BackBufferWidth, BackBufferHeight);
  Screens.FState = gsAttract;
  const TBitmap& Drawn = *Screens.FBackBuffer;
  for (int Seconds = AFrom; Seconds >= ATo; --Seconds) {
    Screens.FTimeLeftSeconds = Seconds;
    Screens.RenderFrame();
    // Rows follow each other unpadded: the band is one block of bytes.
    if (std::memcmp(Drawn.Bits(), AFrame.Bits(), static_cast<std::size_t>(Drawn.Stride()) * Band) ==
        0)
      return Seconds;
  }
  return std::nullopt;
}

// Where the frame goes in a client area of that size, by the game's own
// placement; black is expected all around it.
inline std::string BarsNotBlack(const TBitmap& AWindow) {
  const TRect R = FrameDestRect(AWindow.Width(), AWindow.Height());
  return LitOutside(AWindow, R.Left, R.Top, R.Right, R.Bottom);
}

// The splash skipped with Space and a game started with Enter; the main
// window, or empty if it never came.
inline std::string StartAGame(TSession& S) {
  const std::string Splash = S.WaitForWindow("class", "korvandel");
  if (Splash.empty()) return {};
  S.Focus(Splash);
  S.Hold("space", 200ms);
  const std::string Main = S.WaitForWindow("name", "KORVANDEL");
  if (Main.empty()) return {};
  S.Focus(Main);
  S.Hold("Return");
  return Main;
}

}  // namespace KvE2E
