// The main window: its settings from the start, the frame's place in any
// client size, the black bars, the pixels of the stretched frame, nothing
// shown while minimised, the screen buffer following the client size, the
// suppressed erase and the order of FormDestroy.
#include <gtest/gtest.h>

#include <cmath>

#include "../uCountingNew.h"
#include "../uWindowMemory.h"
#include "app/Unit1.h"
#include "platform/scripted/uScriptedWindows.h"

namespace {

// The program's main form on a scripted window, as CreateForm makes it.
struct TProgram {
  TScriptedApplication App;
  TForm1* Form = App.CreateForm<TForm1>();
  TScriptedMainWindow& Window = *App.FMainWindow;

  void Frame() {
    App.FHost.Advance(166'667);
    bool Done = true;
    App.OnIdle(Done);
  }
  void FillBackBuffer(TColor AColor) {
    Form->FBackBuffer->Canvas().Brush.Color = AColor;
    Form->FBackBuffer->Canvas().FillRect(0, 0, BackBufferWidth, BackBufferHeight);
  }
};

TEST(FrameDestRect, KeepsTheAspectCentresAndRoundsHalvesToEven) {
  struct TCase {
    int W, H;
    TRect Expected;
    const char* Why;
  } const Cases[] = {
      {1024, 768, {0, 0, 1024, 768}, "scale 1"},
      {1025, 768, {0, 0, 1024, 768}, "offset 0.5 and right 1024.5 both round to even"},
      {1027, 768, {2, 0, 1026, 768}, "offset 1.5 rounds up to 2, right 1025.5 to 1026"},
      {1024, 769, {0, 0, 1024, 768}, "top 0.5 to 0, bottom 768.5 to 768"},
      {2048, 768, {512, 0, 1536, 768}, "wide: bars of 512 at the sides"},
      {1024, 1536, {0, 384, 1024, 1152}, "tall: bars of 384 above and below"},
      {2048, 1536, {0, 0, 2048, 1536}, "scale 2"},
      {1920, 1080, {240, 0, 1680, 1080}, "scale 1.40625: 1440 wide, offset 240"},
      {800, 600, {0, 0, 800, 600}, "scale 0.78125, exact 4:3"},
      // scale 1000/1024: 750 rows drawn of 1000, offset 125
      {1000, 1000, {0, 125, 1000, 875}, "tall and shrunk"},
      // scale 1/768: 4/3 drawn, offset (300 - 1.333) / 2 = 149.333
      {300, 1, {149, 0, 151, 1}, "one row high"},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(FrameDestRect(C.W, C.H), C.Expected) << C.W << "x" << C.H << ": " << C.Why;
  }
}

TEST(MainWindow, TheFormSetsItsWindowUpAsTheProgramNeedsIt) {
  TProgram P;
  ASSERT_NE(P.Form, nullptr);
  EXPECT_EQ(P.Window.FCaption, FormCaption);
  EXPECT_EQ(P.Window.FWidth, 1024);
  EXPECT_EQ(P.Window.FHeight, 768);
  EXPECT_EQ(P.Window.FColor, 0x00000000u);
  EXPECT_EQ(P.Window.FPosition, poScreenCenter);
  EXPECT_FALSE(P.Window.FShown);  // shown only when the application runs
  ASSERT_NE(P.Form->FBackBuffer, nullptr);
  EXPECT_EQ(P.Form->FBackBuffer->Width(), 1024);
  EXPECT_EQ(P.Form->FBackBuffer->Height(), 768);
  ASSERT_NE(P.Form->FScreenBuffer, nullptr);
  EXPECT_EQ(P.Form->FScreenBuffer->Width(), 0);  // no size until the first frame
  EXPECT_TRUE(static_cast<bool>(P.App.OnIdle));
}

TEST(MainWindow, TheCaptionGivenBeforeRunIsTheOneShown) {
  TProgram P;
  P.Form->SetCaption("KORVANDEL (v0.4.3)");
  P.App.FIdleBudget = 1;
  P.App.Run();
  EXPECT_EQ(P.App.FCaptionShown, "KORVANDEL (v0.4.3)");
}

TEST(Presentation, BlackBarsBesideAWideFrameAndAboveATallOne) {
  struct TCase {
    int W, H;
    TRect Frame;
  } const Cases[] = {
      {2048, 768, {512, 0, 1536, 768}},
      {1024, 1536, {0, 384, 1024, 1152}},
      {1500, 768, {238, 0, 1262, 768}},  // offset 238 exactly
  };
  for (const TCase& C : Cases) {
    TProgram P;
    P.FillBackBuffer(0x00FFFFFF);
    P.Window.UserResize(C.W, C.H);
    const TScreenBitmap& Screen = P.Window.FScreen;
    ASSERT_EQ(Screen.Width(), C.W);
    ASSERT_EQ(Screen.Height(), C.H);
    for (int Y = 0; Y < C.H; Y += 7) {
      for (int X = 0; X < C.W; X += 3) {
        const bool InFrame =
            X >= C.Frame.Left && X < C.Frame.Right && Y >= C.Frame.Top && Y < C.Frame.Bottom;
        ASSERT_EQ(Screen.Pixel(X, Y), InFrame ? 0x00FFFFFFu : 0u) << X << "," << Y;
      }
    }
    // The bars' inner edges, exactly.
    EXPECT_EQ(Screen.Pixel(C.Frame.Left, C.Frame.Top), 0x00FFFFFFu);
    EXPECT_EQ(Screen.Pixel(C.Frame.Right - 1, C.Frame.Bottom - 1), 0x00FFFFFFu);
    if (C.Frame.Left > 0) {
      EXPECT_EQ(Screen.Pixel(C.Frame.Left - 1, C.Frame.Top), 0u);
    }
    if (C.Frame.Top > 0) {
      EXPECT_EQ(Screen.Pixel(C.Frame.Left, C.Frame.Top - 1), 0u);
    }
    if (C.Frame.Right < C.W) {
      EXPECT_EQ(Screen.Pixel(C.Frame.Right, C.Frame.Top), 0u);
    }
    if (C.Frame.Bottom < C.H) {
      EXPECT_EQ(Screen.Pixel(C.Frame.Left, C.Frame.Bottom), 0u);
    }
  }
}

TEST(Presentation, EachScreenPixelShowsTheFramePixelUnderItsCentre) {
  TProgram P;
  // Each back-buffer pixel names its own column and row.
  for (int Y = 0; Y < BackBufferHeight; ++Y) {
    for (int X = 0; X < BackBufferWidth; ++X) {
      P.Form->FBackBuffer->Canvas().SetPixel(X, Y, static_cast<TColor>(X) | Y << 12);
    }
  }
  // 1600 by 1000: scale 1000/768, 1333.33 wide from 133.33: columns 133 to
  // 1466 show the frame.
  P.Window.UserResize(1600, 1000);
  const TScreenBitmap& Screen = P.Window.FScreen;
  const int Left = 133, Right = 1467, Width = Right - Left;
  for (const int X : {133, 134, 500, 799, 800, 1466}) {
    for (const int Y : {0, 1, 333, 999}) {
      const TColor Got = Screen.Pixel(X, Y);
      const int Column = static_cast<int>(std::floor((X - Left + 0.5) * 1024 / Width));
      const int Row = static_cast<int>(std::floor((Y + 0.5) * 768 / 1000));
      EXPECT_EQ(static_cast<int>(Got & 0xFFF), Column) << X << "," << Y;
      EXPECT_EQ(static_cast<int>(Got >> 12), Row) << X << "," << Y;
    }
  }
}

TEST(Presentation, AMinimisedWindowIsShownNothingWhileTheGameGoesOn) {
  TProgram P;
  P.Frame();
  const int Transfers = P.Window.FTransfers;
  EXPECT_GE(Transfers, 1);
  P.Window.UserMinimise(true);
  const double Time = P.Form->FGameTime;
  for (int I = 0; I < 5; ++I) P.Frame();
  EXPECT_TRUE(P.Window.Expose() == false);
  EXPECT_EQ(P.Window.FTransfers, Transfers);
  EXPECT_GT(P.Form->FGameTime, Time);
  EXPECT_EQ(P.Form->FScreenBuffer->Width(), 1024);  // kept for the way back
  P.Window.UserMinimise(false);
  EXPECT_EQ(P.Window.FTransfers, Transfers + 1);
}

TEST(Presentation, OneTransferAFrameAndTheScreenBufferResizedOnlyWithTheClient) {
  TProgram P;
  P.Frame();  // first frame: the buffer takes the client size
  ASSERT_EQ(P.Form->FScreenBuffer->Width(), 1024);
  const int Before = P.Window.FTransfers;
  const long Allocations = KvTest::GAllocations.load();
  for (int I = 0; I < 10; ++I) P.Frame();
  EXPECT_EQ(P.Window.FTransfers, Before + 10);
  EXPECT_EQ(KvTest::GAllocations.load(), Allocations) << "frames at one size allocate nothing";

  P.Window.UserResize(1300, 700);
  EXPECT_EQ(P.Form->FScreenBuffer->Width(), 1300);
  EXPECT_EQ(P.Form->FScreenBuffer->Height(), 700);
  const long AfterResize = KvTest::GAllocations.load();
  for (int I = 0; I < 10; ++I) P.Frame();
  EXPECT_EQ(KvTest::GAllocations.load(), AfterResize);
}

// Into the memory the window kept, a frame goes only where it changed; the
// screen must still be the frame as a whole pass into new memory shows it,
// and memory the window lost (made anew) gets its bars again.
TEST(Presentation, KeptMemoryShowsEachFrameWholeAndLostMemoryGetsItsBarsAgain) {
  TProgram P;
  P.Window.UserResize(1500, 900);
  const auto WholePass = [&P] {
    std::vector<std::uint8_t> Memory(4 * 1500 * 900, 0xEE);
    TScreenBitmap Screen;
    Screen.Attach({Memory.data(), 4 * 1500, 1500, 900, P.Window.FLayout});
    Screen.Compose(FrameDestRect(1500, 900), *P.Form->FBackBuffer);
    return Memory;
  };
  int Partial = 0;
  for (int I = 0; I < 40; ++I) {
    if (I == 20) P.Window.LoseMemory(0x77);
    P.Frame();
    ASSERT_EQ(P.Window.FOnScreen, WholePass()) << "frame " << I;
    Partial += P.Window.FRowsShown < 900;
    if (I == 20) {
      EXPECT_EQ(P.Window.FRowsShown, 900) << "memory lost: every row";
    }
  }
  EXPECT_GT(Partial, 0) << "no frame was shown by its changed rows alone";
  // An uncovered window has lost its picture, a restored one may have:
  // every row goes again.
  P.Window.Expose();
  EXPECT_EQ(P.Window.FRowsShown, 900);
  EXPECT_EQ(P.Window.FOnScreen, WholePass());
  P.Window.UserMinimise(true);
  P.Window.UserMinimise(false);
  EXPECT_EQ(P.Window.FRowsShown, 900);
}

TEST(Presentation, TheScriptedWindowKeepsItsMemoryAsEveryWindowDoes) {
  TScriptedMainWindow Window;
  KvTest::ExpectMemoryKeptUntilTheSizeChanges(Window, 64, 48);
}

TEST(Presentation, PaintingShowsTheLastFrameAndTheBackgroundIsNeverErased) {
  TProgram P;
  P.FillBackBuffer(0x000000FF);
  P.Frame();
  const int Transfers = P.Window.FTransfers;
  P.FillBackBuffer(0x0000FF00);  // drawn, but not yet presented
  const bool WindowErased = P.Window.Expose();
  EXPECT_FALSE(WindowErased);
  EXPECT_EQ(P.Window.FTransfers, Transfers + 1);
  EXPECT_EQ(P.Window.FScreen.Pixel(10, 10), 0x0000FF00u);
  TMessage Message{WM_ERASEBKGND, 0};
  P.Form->WMEraseBkgnd(Message);
  EXPECT_EQ(Message.Result, 1);
}

TEST(MainWindow, FormDestroyDetachesTheLoopAndFreesEngineAndBitmaps) {
  TProgram P;
  P.Frame();
  const TSoundTriggers* Engine = P.Form->SoundEngine();
  ASSERT_NE(Engine, nullptr);
  P.Form->FormDestroy();
  EXPECT_FALSE(static_cast<bool>(P.App.OnIdle));
  EXPECT_EQ(P.Form->SoundEngine(), nullptr);
  EXPECT_NE(P.Form->FSound, Engine);  // the rules no longer reach the freed engine
  EXPECT_EQ(P.Form->FScreenBuffer, nullptr);
  EXPECT_EQ(P.Form->FBackBuffer, nullptr);
  // Painting after it is harmless and shows nothing.
  const int Transfers = P.Window.FTransfers;
  P.Window.Expose();
  P.Form->FormDestroy();
  EXPECT_EQ(P.Window.FTransfers, Transfers);
}

}  // namespace
