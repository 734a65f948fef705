#include "platform/win32/uWin32Application.h"

#include <windows.h>

int TWin32Application::Run() {
  for (;;) {
    MSG Msg;
    while (::PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
      if (Msg.message == WM_QUIT) return static_cast<int>(Msg.wParam);
      ::TranslateMessage(&Msg);
      ::DispatchMessageW(&Msg);
    }
    bool Done = true;
    if (OnIdle) OnIdle(Done);
    if (Done) ::WaitMessage();
  }
}
