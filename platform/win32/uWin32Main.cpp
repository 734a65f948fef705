// The program's entry on Windows.
#include <windows.h>

#include "app/Unit1.h"
#include "platform/win32/uWin32Application.h"
#include "platform/win32/uWin32Host.h"
#include "platform/win32/uWin32Window.h"
#include "raster/uCanvas.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  TWin32Host Host;
  TWin32Window Window(1024, 768);
  if (Window.Handle() == nullptr) return 1;
  Host.SetWindow(Window.Handle());

  TForm1 Form(Host);
  Form.FormCreate();
  Window.SetCaption(L"KORVANDEL (v0.4.3)");

  // Until the screens are drawn, the window shows black.
  TBitmap Screen;
  auto Present = [&] {
    const int W = Window.ClientWidth(), H = Window.ClientHeight();
    if (W <= 0 || H <= 0) return;
    if (Screen.Width() != W || Screen.Height() != H) Screen.SetSize(W, H);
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
