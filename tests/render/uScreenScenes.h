// uScreenScenes -- one replay for each game state, played through the real
// frame code, and ways to ask the finished frame about its pixels. Fields
// are set directly only where keys would take minutes (a found piece, the
// last seconds of the clock, the agent put at the master lock).
#pragma once

#include <string_view>

#include "tests/render/uRenderTestKit.h"
#include "tests/uReplayTest.h"

namespace KvTest {

inline const TBitmap& Frame(TReplay& AReplay) { return *AReplay.Form().FBackBuffer; }

// The pixels of one colour inside [ALeft, ARight) x [ATop, ABottom).
inline TPixelSet PixelsIn(const TBitmap& ABitmap, TColor AColor, int ALeft, int ATop, int ARight,
                          int ABottom) {
  TPixelSet Set;
  for (int Y = ATop; Y < ABottom; ++Y) {
    for (int X = ALeft; X < ARight; ++X) {
      if (ABitmap.Pixel(X, Y) == AColor) Set.insert({X, Y});
    }
  }
  return Set;
}

// The pixels of AInk that ADraw alone leaves on an empty frame of APaper:
// what one part of a screen should add to it.
template <typename TDraw>
TPixelSet Alone(TColor AInk, TDraw ADraw, TColor APaper = 0x00000000) {
  TBitmap Scratch(BackBufferWidth, BackBufferHeight);
  Clear(Scratch, APaper);
  ADraw(Scratch.Canvas());
  return PixelsOf(Scratch, AInk);
}

// Pixel by pixel, the same inside [ALeft, ARight) x [ATop, ABottom).
inline bool SameIn(const TBitmap& AA, const TBitmap& AB, int ALeft, int ATop, int ARight,
                   int ABottom) {
  for (int Y = ATop; Y < ABottom; ++Y) {
    for (int X = ALeft; X < ARight; ++X) {
      if (AA.Pixel(X, Y) != AB.Pixel(X, Y)) return false;
    }
  }
  return true;
}

// The title after half a second: the prompt shows (frac(0.8) > 0.3).
inline void PlayTitle(TReplay& AReplay) { RunScript(AReplay, "25 0.02 -\n"); }

// A new game's first frame with no time gone: the clock still at 6:00:00,
// the new game's banner up.
inline void PlayCorridor(TReplay& AReplay) { RunScript(AReplay, "1 0 ENTER\n"); }

// Into the control centre (top left room, door on the right), then to the
// command desk and half way through searching it, the robots about.
inline void PlayRoom(TReplay& AReplay) {
  RunScript(AReplay,
            "1 0.02 ENTER\n1 0.02 -\n48 0.02 LEFT\n"  // in through the door
            "50 0.02 LEFT\n"                          // to the desk
            "50 0.02 UP\n");                          // 50 of the 91 frames a search takes
}

// Seven pieces found, some turned; the computer opened from the corridor,
// the selection moved right and down to piece 5 and that piece turned once.
inline void PlayComputer(TReplay& AReplay) {
  RunScript(AReplay, "1 0.02 ENTER\n1 0.02 -\n");
  TForm1& F = AReplay.Form();
  for (const int I : {0, 2, 5, 6, 7, 9, 11}) F.FPieces[I].Found = true;
  F.FPieces[0] = TPuzzlePiece{true, 0, false, F.FPieces[0].Color};  // aligned: OK
  F.FPieces[6] = TPuzzlePiece{true, 0, true, F.FPieces[6].Color};   // unturned but flipped: R0
  RunScript(AReplay, "1 0.02 TAB\n1 0.02 -\n1 0.02 RIGHT\n1 0.02 -\n1 0.02 DOWN\n1 0.02 SPACE\n");
}

// Down to the bottom stop and into the master console on the right; with
// every piece aligned, Up at the lock wins (at 2.44 s). Then on to 3.02 s,
// when the prompt shows (frac(1.6 x 3.02) = 0.83).
inline void PlayWin(TReplay& AReplay) {
  RunScript(AReplay, "1 0.02 ENTER\n1 0.02 -\n70 0.02 DOWN\n1 0.02 -\n48 0.02 RIGHT\n");
  TForm1& F = AReplay.Form();
  for (TPuzzlePiece& P : F.FPieces) P = TPuzzlePiece{true, 0, false, P.Color};
  F.FAX = 685;  // the lock
  F.FAY = 420;
  RunScript(AReplay, "1 0.02 UP\n29 0.02 -\n");
}

// The last second of the clock runs out in the corridor.
inline void PlayGameOver(TReplay& AReplay) {
  RunScript(AReplay, "1 0.02 ENTER\n");
  AReplay.Form().FTimeLeftSeconds = 0.2;
  RunScript(AReplay, "1 0.02 -\n23 0.02 -\n");
}

}  // namespace KvTest
