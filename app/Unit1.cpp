// Unit1 -- the frame loop, the keyboard reader and the presentation.
#include "app/Unit1.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/uCounterStep.h"
#include "platform/uVirtualKeys.h"
#include "world/uLevelData.h"

namespace {

constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The program icon from the program's resources, one picture per size
// found; sizes missing or unreadable are left out.
TIcon LoadProgramIcon(const TApplication& AApplication) {
  TIcon Icon;
  for (const int Size : IconSizes) {
    const TResourceEntry* Found =
        FindResource(AApplication.HInstance(), "MAINICON_" + std::to_string(Size), RT_ICON);
    if (Found == nullptr) continue;
    TResourceStream Stream(Found);
    TPngImage Png(AApplication.PngDecoder());
    if (!Png.LoadFromStream(Stream)) continue;
    auto Image = std::make_unique<TBitmap>();
    Image->Assign(Png.Picture());
    Icon.Images.push_back(std::move(Image));
  }
  return Icon;
}

}  // namespace

bool IsKeyDown(THost& AHost, int AKey) {
  return (static_cast<std::uint16_t>(AHost.GetAsyncKeyState(AKey)) & 0x8000u) != 0;
}

TRect FrameDestRect(int AClientWidth, int AClientHeight) {
  // The scale in extended precision, kept as a double; the rest in doubles.
  const double Scale =
      static_cast<double>(std::min(static_cast<long double>(AClientWidth) / BackBufferWidth,
                                   static_cast<long double>(AClientHeight) / BackBufferHeight));
  const double DrawnWidth = BackBufferWidth * Scale;
  const double DrawnHeight = BackBufferHeight * Scale;
  const double OffsetX = (AClientWidth - DrawnWidth) / 2;
  const double OffsetY = (AClientHeight - DrawnHeight) / 2;
  return {RoundEven(OffsetX), RoundEven(OffsetY), RoundEven(OffsetX + DrawnWidth),
          RoundEven(OffsetY + DrawnHeight)};
}

TForm1::TForm1(TApplication& AApplication, TMainWindow& AWindow)
    : FHost(&AApplication.Host()), FApplication(&AApplication), FWindow(&AWindow) {
  // The form's own settings, as it is loaded; FormCreate sets most again.
  FWindow->SetCaption(FormCaption);
  FWindow->SetClientSize(BackBufferWidth, BackBufferHeight);
  FWindow->SetColor(0x00000000);
  FWindow->SetPosition(poScreenCenter);
  FWindow->SetIcon(LoadProgramIcon(AApplication));
  FWindow->OnPaint = [this] { FormPaint(); };
  FWindow->OnResize = [this] { FormResize(); };
  FWindow->OnEraseBkgnd = [this](TMessage& AMessage) { WMEraseBkgnd(AMessage); };
}

void TForm1::SetCaption(std::string_view ACaption) {
  if (FWindow != nullptr) FWindow->SetCaption(ACaption);
}

void TForm1::FormCreate() {
  SetCaption(FormCaption);
  if (FWindow != nullptr) {
    FWindow->SetClientSize(BackBufferWidth, BackBufferHeight);
    FWindow->SetColor(0x00000000);
    // The window has no buffering of its own to switch off: it shows only
    // what PresentFrame hands it.
    FWindow->SetPosition(poScreenCenter);
  }
  FBackBuffer = std::make_unique<TBitmap>(BackBufferWidth, BackBufferHeight);
  FComfortBuffer = std::make_unique<TBitmap>(BackBufferWidth, BackBufferHeight);
  FScreenBuffer = std::make_unique<TScreenBitmap>();
  FDecimalSeparator = FHost->DecimalSeparator();
  FHost->QueryPerformanceFrequency(FFreq);
  FHost->QueryPerformanceCounter(FLastTick);
  FSoundEngine = std::make_unique<TSoundEngine>(FHost->WaveOut());
  SetSoundSink(FSoundEngine.get());
  FState = gsAttract;
  BuildFacility(FRooms, FPieces);
  FIdleAttached = true;
  if (FApplication != nullptr) {
    FApplication->OnIdle = [this](bool& ADone) { AppIdle(ADone); };
  }
}

void TForm1::UseHost(THost& AHost) {
  FHost = &AHost;
  FHost->QueryPerformanceFrequency(FFreq);
  FHost->QueryPerformanceCounter(FLastTick);
}

void TForm1::ReturnToTitle() {
  FSound->SetElevatorHum(false);
  ForgetRun();
  FState = gsAttract;
  BuildFacility(FRooms, FPieces);
}

void TForm1::FormDestroy() {
  if (FFrameTap != nullptr) std::exchange(FFrameTap, nullptr)->RunEnds();
  FIdleAttached = false;
  if (FApplication != nullptr) FApplication->OnIdle = nullptr;
  // Each owned object is taken out of its field before it is freed.
  SetSoundSink(nullptr);
  FSoundEngine.reset();
  std::unique_ptr<TScreenBitmap> Screen = std::move(FScreenBuffer);
  Screen.reset();
  std::unique_ptr<TBitmap> Comforts = std::move(FComfortBuffer);
  Comforts.reset();
  std::unique_ptr<TBitmap> Back = std::move(FBackBuffer);
  Back.reset();
}

void TForm1::PresentFrame(bool AWholeScreen) {
  if (!FScreenBuffer || !FBackBuffer || FWindow == nullptr) return;
  const int Width = FWindow->ClientWidth();
  const int Height = FWindow->ClientHeight();
  if (Width <= 0 || Height <= 0) return;  // minimised: the game goes on unseen
  // The pause and the sound's notice lie over the frame, never in it.
  const bool Over = FPaused || FSoundNoticeLeft > 0;
  if (Over && FComfortStale) {
    DrawComforts(*FComfortBuffer, *FBackBuffer, FPaused,
                 FSoundNoticeLeft > 0 ? (FMuted ? "SOUND OFF" : "SOUND ON") : "");
    FComfortStale = false;
  }
  // The screen buffer is the window's own memory at the client size, which
  // the window makes anew only when that changes. Black bars where the frame
  // does not reach and the frame stretched by whole pixels, never blended,
  // go into it in one pass, each pixel written once.
  TWindowPixels Pixels;
  if (!FWindow->LockPixels(Width, Height, Pixels)) return;
  FScreenBuffer->Attach(Pixels);
  FScreenBuffer->Compose(FrameDestRect(Width, Height), Over ? *FComfortBuffer : *FBackBuffer);
  // The rest of the screen shows the frames before, as the memory does.
  if (AWholeScreen) {
    FWindow->BitBlt(Pixels.Width, Pixels.Height);
  } else {
    FWindow->BitBltRows(Pixels.Width, Pixels.Height, FScreenBuffer->FirstRowWritten(),
                        FScreenBuffer->EndRowWritten());
  }
}

void TForm1::AppIdle(bool& Done) {
  if (!FIdleAttached) {
    Done = true;  // detached: the host has nothing more to run
    return;
  }

  std::int64_t Now = 0;
  FHost->QueryPerformanceCounter(Now);
  // Divided in extended precision, kept as a double.
  double Step = CounterStep(Now - FLastTick, FFreq);
  FPolled = {Now - FLastTick, true, 0};
  FLastTick = Now;
  // A stall of any length counts as one capped step; there is no lower bound.
  if (Step > MaxFrameStep || std::isnan(Step)) Step = MaxFrameStep;

  PollComforts(Step);
  if (FPaused) {
    // No frame of the game: its clock, its keys and its picture stand
    // still. Escape still closes the window.
    if (FHost->Focused() && IsKeyDown(*FHost, VK_ESCAPE)) FHost->Close();
    PresentFrame();
    FHost->Sleep(1);
    Done = false;
    return;
  }

  FGameTime += Step;
  PollInput();
  if (FFrameTap != nullptr && (FPolled.Keys & pkEscape) == 0) {
    FPolled.Keys |= (FKeyLeft ? pkLeft : 0) | (FKeyRight ? pkRight : 0) | (FKeyUp ? pkUp : 0) |
                    (FKeyDown ? pkDown : 0) | (FKeyJump ? pkJump : 0) | (FKeyComp ? pkComp : 0);
  }
  UpdateGame(Step);
  RenderFrame();
  FComfortStale = true;
  PresentFrame();
  if (FFrameTap != nullptr) FFrameTap->FrameRan(FPolled);
  FHost->Sleep(1);
  Done = false;
}

void TForm1::PollComforts(double AStep) {
  if (FSoundNoticeLeft > 0) {
    FSoundNoticeLeft -= AStep;
    if (FSoundNoticeLeft <= 0) FComfortStale = true;
  }
  const TComfortPresses Presses = FComfortKeys.Poll(*FHost, GameRunning());
  if (Presses.Pause) SetPaused(!FPaused);
  if (Presses.Mute) SetMuted(!FMuted);
  if (FFullScreenAtStart) {
    // Asked for on the command line: the window is on the screen by now.
    FFullScreenAtStart = false;
    SetFullScreen(true);
  }
  if (Presses.FullScreen) SetFullScreen(!FullScreen());
}

void TForm1::SetPaused(bool APaused) {
  if (APaused == FPaused) return;
  FPaused = APaused;
  FComfortStale = true;
  // Quiet at once; the engine and its blocks go on from where they were.
  if (FSoundEngine) FSoundEngine->PauseOutput(APaused);
}

void TForm1::SetMuted(bool AMuted) {
  if (AMuted == FMuted) return;
  FMuted = AMuted;
  if (FSoundEngine) FSoundEngine->SilenceOutput(AMuted);
  FSoundNoticeLeft = SoundNoticeSeconds;
  FComfortStale = true;
}

void TForm1::SetFullScreen(bool AFullScreen) {
  if (AFullScreen == FullScreen()) return;
  FFullScreen = AFullScreen;
  if (FWindow != nullptr) FWindow->SetFullScreen(AFullScreen);
}

bool TForm1::FullScreen() const {
  // The window's own word where there is one: a browser has its own way out.
  return FWindow != nullptr ? FWindow->IsFullScreen() : FFullScreen;
}

void TForm1::PollInput() {
  if (!FHost->Focused()) {
    FPolled.Focused = false;
    // Keys count as released; locks keep their values until a key is seen up.
    FKeyLeft = FKeyRight = FKeyUp = FKeyDown = FKeyJump = FKeyComp = false;
    FPad.Release();
    return;
  }
  if (IsKeyDown(*FHost, VK_ESCAPE)) {
    FPolled.Keys = pkEscape;
    FHost->Close();
    return;
  }

  auto Either = [this](int AFirst, int ASecond) {
    return IsKeyDown(*FHost, AFirst) || IsKeyDown(*FHost, ASecond);
  };
  FKeyLeft = Either(VK_LEFT, VK_A);
  FKeyRight = Either(VK_RIGHT, VK_D);
  FKeyUp = Either(VK_UP, VK_W);
  FKeyDown = Either(VK_DOWN, VK_S);
  FKeyJump = Either(VK_SPACE, VK_CONTROL);
  FKeyComp = Either(VK_TAB, VK_P);
  // The pad is one more keyboard: every lock and edge holds for it.
  const TPadKeys Pad = FPad.Read(FHost->Gamepad());
  FKeyLeft = FKeyLeft || Pad.Left;
  FKeyRight = FKeyRight || Pad.Right;
  FKeyUp = FKeyUp || Pad.Up;
  FKeyDown = FKeyDown || Pad.Down;
  FKeyJump = FKeyJump || Pad.Jump;
  FKeyComp = FKeyComp || Pad.Comp;

  if (!FKeyJump) FJumpLock = false;
  if (!FKeyComp) FCompLock = false;

  // Alt+Enter is the full screen's, not a start.
  auto EnterDown = [&] {
    if ((!IsKeyDown(*FHost, VK_RETURN) || !FComfortKeys.EnterIsGames(*FHost)) && !Pad.Enter)
      return false;
    FPolled.Keys |= pkEnter;
    return true;
  };
  if ((FState == gsAttract || FState == gsWin || FState == gsGameOver) && !FJumpLock &&
      (FKeyJump || EnterDown())) {
    FJumpLock = true;
    StartNewGame();
  }
}
