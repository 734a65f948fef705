// Unit1 -- the frame loop and the keyboard reader.
#include "app/Unit1.h"

#include <cmath>

#include "platform/uVirtualKeys.h"
#include "world/uLevelData.h"

bool IsKeyDown(THost& AHost, int AKey) {
  return (static_cast<std::uint16_t>(AHost.GetAsyncKeyState(AKey)) & 0x8000u) != 0;
}

void TForm1::FormCreate() {
  FBackBuffer = std::make_unique<TBitmap>(BackBufferWidth, BackBufferHeight);
  FDecimalSeparator = FHost.DecimalSeparator();
  FHost.QueryPerformanceFrequency(FFreq);
  FHost.QueryPerformanceCounter(FLastTick);
  FSoundEngine = std::make_unique<TSoundEngine>(FHost.WaveOut());
  SetSoundSink(FSoundEngine.get());
  FState = gsAttract;
  BuildFacility(FRooms, FPieces);
  FIdleAttached = true;
}

void TForm1::FormDestroy() {
  FIdleAttached = false;
  // Taken out of its field before it is freed.
  SetSoundSink(nullptr);
  FSoundEngine.reset();
  FBackBuffer.reset();
}

void TForm1::AppIdle(bool& Done) {
  if (!FIdleAttached) {
    Done = true;  // detached: the host has nothing more to run
    return;
  }

  std::int64_t Now = 0;
  FHost.QueryPerformanceCounter(Now);
  // Divided in extended precision, kept as a double.
  double Step = static_cast<double>(static_cast<long double>(Now - FLastTick) /
                                    static_cast<long double>(FFreq));
  FLastTick = Now;
  // A stall of any length counts as one capped step; there is no lower bound.
  if (Step > MaxFrameStep || std::isnan(Step)) Step = MaxFrameStep;
  FGameTime += Step;

  PollInput();
  UpdateGame(Step);
  RenderFrame();
  PresentFrame();
  FHost.Sleep(1);
  Done = false;
}

void TForm1::PollInput() {
  if (!FHost.Focused()) {
    // Keys count as released; locks keep their values until a key is seen up.
    FKeyLeft = FKeyRight = FKeyUp = FKeyDown = FKeyJump = FKeyComp = false;
    return;
  }
  if (IsKeyDown(FHost, VK_ESCAPE)) {
    FHost.Close();
    return;
  }

  auto Either = [this](int AFirst, int ASecond) {
    return IsKeyDown(FHost, AFirst) || IsKeyDown(FHost, ASecond);
  };
  FKeyLeft = Either(VK_LEFT, VK_A);
  FKeyRight = Either(VK_RIGHT, VK_D);
  FKeyUp = Either(VK_UP, VK_W);
  FKeyDown = Either(VK_DOWN, VK_S);
  FKeyJump = Either(VK_SPACE, VK_CONTROL);
  FKeyComp = Either(VK_TAB, VK_P);

  if (!FKeyJump) FJumpLock = false;
  if (!FKeyComp) FCompLock = false;

  if ((FState == gsAttract || FState == gsWin || FState == gsGameOver) && !FJumpLock &&
      (FKeyJump || IsKeyDown(FHost, VK_RETURN))) {
    FJumpLock = true;
    StartNewGame();
  }
}
