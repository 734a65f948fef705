// The window's picture into memory the window kept: only the rows of frame
// rows that changed are written, and the memory ends byte for byte as a
// whole pass into new memory leaves it, over a table of sizes and scales,
// on every way the processor can run it and in both byte orders. Memory
// made anew, written by someone else meanwhile, or shown a frame of another
// size or in another place gets the whole pass, bars included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/uCanvas.h"
#include "raster/uScreenBitmap.h"
#include "tests/raster/uScreenCases.h"

namespace {

using namespace KvTest;

// A window's memory with room after each row, which must stay as it was.
struct TMemory {
  int Width, Height;
  TPixelLayout Layout;
  std::ptrdiff_t Pitch = 4 * static_cast<std::ptrdiff_t>(Width) + 12;
  std::vector<std::uint8_t> Bytes =
      std::vector<std::uint8_t>(static_cast<std::size_t>(Pitch) * Height, 0xEE);
  std::uint64_t Lendings = 0;

  // The next lending; AKept as the window would tell it.
  TWindowPixels Lend(bool AKept) {
    return {Bytes.data(), Pitch, Width, Height, Layout, ++Lendings, AKept};
  }
};

// The pixels of two memories of one shape alike, row by row, the room
// after the rows aside.
bool SamePixels(const TMemory& AMemory, const std::vector<std::uint8_t>& AWant) {
  for (int Y = 0; Y < AMemory.Height; ++Y) {
    const auto* Got = AMemory.Bytes.data() + Y * AMemory.Pitch;
    if (!std::equal(Got, Got + 4 * AMemory.Width, AWant.data() + Y * AMemory.Pitch)) return false;
  }
  return true;
}

// What a whole pass leaves in new memory: the bars, the frame, the room
// after each row untouched.
std::vector<std::uint8_t> WholePass(const TMemory& AShape, const TRect& ADest,
                                    const TBitmap& AFrame) {
  TMemory Fresh{AShape.Width, AShape.Height, AShape.Layout, AShape.Pitch};
  TScreenBitmap Screen;
  Screen.Attach(Fresh.Lend(false));
  Screen.Compose(ADest, AFrame);
  return Fresh.Bytes;
}

// The rows of the memory that show frame row ARow, by the stretch's rule
// (the source row under each destination row's centre), clipped.
std::pair<int, int> RowsShowing(int ARow, const TRect& ADest, int AFrameHeight, int AHeight) {
  int Top = AHeight, Bottom = 0;
  for (int Y = std::max(ADest.Top, 0); Y < std::min(ADest.Bottom, AHeight); ++Y) {
    const std::int64_t Index = Y - ADest.Top;
    if ((2 * Index + 1) * AFrameHeight / (2 * std::int64_t{ADest.Height()}) != ARow) continue;
    Top = std::min(Top, Y);
    Bottom = Y + 1;
  }
  return {Top, Bottom};
}

// Which frame rows change between two pictures, and how.
struct TChange {
  const char* Why;
  enum TKind { ckNone, ckRow, ckLastByte, ckFirstByte, ckWhole } Kind;
  int Row;  // from the top; negative from the bottom
};

const TChange Changes[] = {
    {"nothing", TChange::ckNone, 0},
    {"the first row", TChange::ckRow, 0},
    {"the last row", TChange::ckRow, -1},
    {"a row in the middle", TChange::ckRow, 5},
    {"the last byte of the row before the last", TChange::ckLastByte, -2},
    {"the first byte of the second row", TChange::ckFirstByte, 1},
    {"every row", TChange::ckWhole, 0},
    {"nothing again", TChange::ckNone, 0},
};

// Changes AFrame as AChange says; the frame row it changed, -1 for none or
// all.
int Apply(const TChange& AChange, TBitmap& AFrame, std::uint32_t ASeed) {
  const int H = AFrame.Height();
  const int Row = std::clamp(AChange.Row < 0 ? H + AChange.Row : AChange.Row, 0, H - 1);
  std::uint8_t* Line = AFrame.ScanLine(Row);
  switch (AChange.Kind) {
    case TChange::ckNone:
      return -1;
    case TChange::ckRow:
      for (int X = 0; X < AFrame.Stride(); ++X) Line[X] = static_cast<std::uint8_t>(~Line[X]);
      return Row;
    case TChange::ckLastByte:
      Line[AFrame.Stride() - 1] ^= 0x01;
      return Row;
    case TChange::ckFirstByte:
      Line[0] ^= 0x80;
      return Row;
    case TChange::ckWhole:
      Scramble(AFrame, ASeed);
      return -1;
  }
  return -1;
}

TEST(ScreenKept, OnlyChangedRowsAreWrittenAndTheMemoryEndsAsAWholePassLeavesIt) {
  for (const TPixelPath Path : PixelPaths) {
    if (!PixelPathAvailable(Path)) continue;
    for (const TPixelLayout Layout : {plBgr0, plRgba}) {
      std::uint32_t Seed = 7;
      for (const TScreenCase& C : ScreenCases) {
        TBitmap Frame(C.FrameW, C.FrameH);
        Scramble(Frame, Seed++);
        TMemory Memory{C.ClientW, C.ClientH, Layout};
        TScreenBitmap Screen;
        Screen.ForcePath(Path);
        Screen.Attach(Memory.Lend(false));
        Screen.Compose(C.Dest, Frame);
        for (const TChange& Change : Changes) {
          SCOPED_TRACE(PathAndLayout(Path, Layout) + C.Why + ", changed: " + Change.Why);
          const int Row = Apply(Change, Frame, Seed++);
          Screen.Attach(Memory.Lend(true));
          Screen.Compose(C.Dest, Frame);
          ASSERT_EQ(Memory.Bytes, WholePass(Memory, C.Dest, Frame));

          // What was written: nothing for an unchanged frame or one that
          // shows in no column, the rows that show the changed row, or all.
          std::pair<int, int> Want{0, 0};
          if (Row >= 0) Want = RowsShowing(Row, C.Dest, C.FrameH, C.ClientH);
          if (Change.Kind == TChange::ckWhole)
            Want = {std::max(C.Dest.Top, 0), std::min(C.Dest.Bottom, C.ClientH)};
          const bool InAColumn = std::max(C.Dest.Left, 0) < std::min(C.Dest.Right, C.ClientW);
          if (Want.first >= Want.second || !InAColumn) Want = {0, 0};
          EXPECT_EQ(Screen.FirstRowWritten(), Want.first);
          EXPECT_EQ(Screen.EndRowWritten(), Want.second);
        }
      }
    }
  }
}

// Memory with what the last picture left in it, then scribbled over.
struct TScribbled {
  TMemory Memory{90, 67, plBgr0};
  TBitmap Frame{64, 48};
  TRect Dest{5, 3, 85, 63};
  TScreenBitmap Screen;

  TScribbled() {
    Scramble(Frame, 99);
    Screen.Attach(Memory.Lend(false));
    Screen.Compose(Dest, Frame);
    std::fill(Memory.Bytes.begin(), Memory.Bytes.end(), 0x5A);
  }
};

TEST(ScreenKept, MemoryNotKeptOrKeptFromAnotherPictureGetsTheWholePassBarsIncluded) {
  struct TWay {
    const char* Why;
    void (*Present)(TScribbled&);
  };
  const TWay Ways[] = {
      {"the window made the memory anew",
       [](TScribbled& S) {
         S.Screen.Attach(S.Memory.Lend(false));
         S.Screen.Compose(S.Dest, S.Frame);
       }},
      {"another writer had the lending between",
       [](TScribbled& S) {
         S.Memory.Lend(true);
         S.Screen.Attach(S.Memory.Lend(true));
         S.Screen.Compose(S.Dest, S.Frame);
       }},
      {"the frame moved",
       [](TScribbled& S) {
         S.Dest = {6, 3, 86, 63};
         S.Screen.Attach(S.Memory.Lend(true));
         S.Screen.Compose(S.Dest, S.Frame);
       }},
      {"a frame of another size",
       [](TScribbled& S) {
         S.Frame.SetSize(64, 47);
         Scramble(S.Frame, 5);
         S.Screen.Attach(S.Memory.Lend(true));
         S.Screen.Compose(S.Dest, S.Frame);
       }},
      {"the same memory at another pitch",
       [](TScribbled& S) {
         TWindowPixels Pixels = S.Memory.Lend(true);
         Pixels.Pitch -= 4;
         S.Memory.Pitch -= 4;
         S.Screen.Attach(Pixels);
         S.Screen.Compose(S.Dest, S.Frame);
       }},
  };
  for (const TWay& Way : Ways) {
    SCOPED_TRACE(Way.Why);
    TScribbled S;
    Way.Present(S);
    EXPECT_EQ(S.Screen.FirstRowWritten(), 0);
    EXPECT_EQ(S.Screen.EndRowWritten(), S.Memory.Height);
    EXPECT_TRUE(SamePixels(S.Memory, WholePass(S.Memory, S.Dest, S.Frame)));
  }
}

TEST(ScreenKept, KeptMemoryKeepsItsBarsAndUnchangedRowsUntouched) {
  // A kept lending with an unchanged frame writes nothing at all: bytes
  // put there since, by nobody the window knows, stay.
  TScribbled S;
  S.Screen.Attach(S.Memory.Lend(true));
  S.Screen.Compose(S.Dest, S.Frame);
  EXPECT_EQ(S.Screen.FirstRowWritten(), S.Screen.EndRowWritten());
  EXPECT_TRUE(std::all_of(S.Memory.Bytes.begin(), S.Memory.Bytes.end(),
                          [](std::uint8_t B) { return B == 0x5A; }));
}

}  // namespace
