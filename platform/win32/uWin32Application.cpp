// uWin32Application -- the message loop, which fires the idle event whenever
// the queue is empty, and the windows and services it makes, with the
// system's own words for what failed.
#include "platform/win32/uWin32Application.h"

#include <windows.h>
// COM, for the imaging component.
#include <objbase.h>

#include "platform/win32/uWin32MainWindow.h"
#include "platform/win32/uWin32SplashWindow.h"
#include "platform/win32/uWin32Text.h"

namespace {

// The system's own words for the last error, on one line.
std::string LastErrorText() {
  // Read before any other call here, since a later system call may replace the thread's last
  // error.
  const DWORD Code = ::GetLastError();
  wchar_t* Text = nullptr;
  // The system allocates the buffer itself and stores its address in Text, hence the cast and the
  // LocalFree below; a length of 0 means it has no words for the code.
  const DWORD Length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, Code, 0, reinterpret_cast<LPWSTR>(&Text), 0, nullptr);
  std::wstring Words = Length > 0 ? std::wstring(Text, Length) : L"";
  if (Text != nullptr) ::LocalFree(Text);
  // Code 5, "Access is denied.\r\n", comes out as "Access is denied (5)".
  while (!Words.empty() && (Words.back() == L'\n' || Words.back() == L'\r' || Words.back() == L'.'))
    Words.pop_back();
  return (Words.empty() ? std::string("error") : Utf8Text(Words)) + " (" + std::to_string(Code) +
         ")";
}

}  // namespace

TWin32Application::TWin32Application() : FResources(::GetModuleHandleW(nullptr)) {}

TWin32Application::~TWin32Application() {
  // Cleared before the forms go, so that Focused and Close no longer use the window's handle.
  FHost.SetWindow(nullptr);
  FreeForms();
  if (FCom) ::CoUninitialize();
}

bool TWin32Application::Initialize() {
  const HRESULT Com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE, COM already set up on this thread, counts as success too and needs its own
  // CoUninitialize; a failure needs none and does not stop the start.
  FCom = SUCCEEDED(Com);
  if (::GetSystemMetrics(SM_CXSCREEN) <= 0 || ::GetSystemMetrics(SM_CYSCREEN) <= 0) {
    FError = "cannot open a window: the window system reports no screen";
    return false;
  }
  return true;
}

std::unique_ptr<TMainWindow> TWin32Application::CreateMainWindow() {
  auto Window = std::make_unique<TWin32MainWindow>();
  if (Window->Handle() == nullptr) {
    FError = "cannot open the game window: " + LastErrorText();
    return nullptr;
  }
  // The first window made is the main one, the host's.
  if (MainWindow() == nullptr) FHost.SetWindow(Window->Handle());
  return Window;
}

std::unique_ptr<TSplashWindow> TWin32Application::CreateSplashWindow() {
  return std::make_unique<TWin32SplashWindow>(*this, MainFormOnTaskBar);
}

std::string TWin32Application::ExeName() const {
  std::wstring Path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD Length =
        ::GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
    if (Length == 0) return {};
    // A path that does not fit is cut and the full buffer size returned, so only a smaller length
    // is a whole path; otherwise 260 characters become 520, and so on.
    if (Length < Path.size()) {
      Path.resize(Length);
      return Utf8Text(Path);
    }
    Path.resize(Path.size() * 2);
  }
}

void TWin32Application::Run() {
  if (TMainWindow* Main = MainWindow(); Main != nullptr && !Terminated()) Main->Show();
  MSG Msg;
  while (!Terminated() && MainWindow() != nullptr) {
    if (::PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
      if (Msg.message == WM_QUIT) {
        Terminate();
        break;
      }
      ::TranslateMessage(&Msg);
      ::DispatchMessageW(&Msg);
      continue;
    }
    // True unless the handler clears it, so with no handler the loop waits for messages instead of
    // spinning.
    bool Done = true;
    if (OnIdle) OnIdle(Done);
    // Terminated is asked again because the idle event may have ended the program, and the wait
    // could then last until another message came.
    if (Done && !Terminated()) ::WaitMessage();
  }
  FHost.SetWindow(nullptr);
  FreeForms();
}
