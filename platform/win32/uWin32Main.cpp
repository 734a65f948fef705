// The program's entry on Windows.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "app/Unit1.h"
#include "base/uBase.h"
#include "platform/win32/uWin32Application.h"
#include "platform/win32/uWin32Host.h"
#include "platform/win32/uWin32Window.h"
#include "raster/uCanvas.h"

namespace {

// The frame in a client area of any size: as large as fits with its shape
// kept, centred, black around it. A plain nearest-pixel copy for now; the
// window's own presentation takes its place.
void ComposeScreen(const TBitmap& AFrame, TBitmap& AScreen) {
  const int W = AScreen.Width(), H = AScreen.Height();
  std::memset(AScreen.Bits(), 0, static_cast<std::size_t>(AScreen.Stride()) * H);
  const double Scale =
      std::min(static_cast<double>(W) / AFrame.Width(), static_cast<double>(H) / AFrame.Height());
  const double DrawnW = AFrame.Width() * Scale, DrawnH = AFrame.Height() * Scale;
  const double Ox = (W - DrawnW) / 2, Oy = (H - DrawnH) / 2;
  const int Left = RoundEven(Ox), Top = RoundEven(Oy);
  const int Right = RoundEven(Ox + DrawnW), Bottom = RoundEven(Oy + DrawnH);
  if (Right <= Left || Bottom <= Top) return;
  for (int Y = Top; Y < Bottom; ++Y) {
    const std::uint8_t* Source = AFrame.ScanLine(
        static_cast<int>(static_cast<long long>(Y - Top) * AFrame.Height() / (Bottom - Top)));
    std::uint8_t* Target = AScreen.ScanLine(Y);
    for (int X = Left; X < Right; ++X) {
      const int Sx =
          static_cast<int>(static_cast<long long>(X - Left) * AFrame.Width() / (Right - Left));
      std::memcpy(Target + 3 * X, Source + 3 * Sx, 3);
    }
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  TWin32Host Host;
  TWin32Window Window(1024, 768);
  if (Window.Handle() == nullptr) return 1;
  Host.SetWindow(Window.Handle());

  TForm1 Form(Host);
  Form.FormCreate();
  Window.SetCaption(L"KORVANDEL (v0.4.3)");

  // The last frame drawn, composed into the client area and shown in one
  // transfer, after every frame and whenever the window asks for it.
  TBitmap Screen;
  auto Present = [&] {
    const int W = Window.ClientWidth(), H = Window.ClientHeight();
    if (W <= 0 || H <= 0 || !Form.FBackBuffer) return;
    if (Screen.Width() != W || Screen.Height() != H) Screen.SetSize(W, H);
    ComposeScreen(*Form.FBackBuffer, Screen);
    Window.BitBlt(Screen, W, H);
  };
  Window.OnPaint = Present;
  Window.OnResize = Present;

  TWin32Application Application;
  Application.OnIdle = [&](bool& Done) {
    Form.AppIdle(Done);
    Present();
  };
  Window.Show();
  const int Code = Application.Run();
  Form.FormDestroy();
  return Code;
}
