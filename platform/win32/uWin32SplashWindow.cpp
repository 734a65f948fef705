// uWin32SplashWindow -- a borderless topmost popup whose picture and line
// of text are composed once into a memory DC, and its own modal loop.
#include "platform/win32/uWin32SplashWindow.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/uApplication.h"
#include "platform/win32/uWin32Text.h"

namespace {

constexpr wchar_t ClassName[] = L"KorvandelSplash";
constexpr UINT_PTR TimerId = 1;
// The label's points are at 96 pixels an inch.
constexpr int ScreenDpi = 96;

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

COLORREF ColourRef(TColor AColor) { return static_cast<COLORREF>(AColor & 0x00FFFFFF); }

}  // namespace

TWin32SplashWindow::~TWin32SplashWindow() { Release(); }

// Takes down whatever exists, after a failed start as after a finished run, and nulls the handles
// so that a second call does nothing. The back pointer is cleared first, so messages from
// DestroyWindow no longer reach this object, and the picture is deleted only once the DC has let
// go of it.
void TWin32SplashWindow::Release() {
  if (FHandle != nullptr) {
    ::KillTimer(FHandle, TimerId);
    ::SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    ::DestroyWindow(FHandle);
    FHandle = nullptr;
  }
  if (FMemoryDC != nullptr) {
    ::SelectObject(FMemoryDC, FOldBitmap);
    ::DeleteDC(FMemoryDC);
    FMemoryDC = nullptr;
  }
  if (FPicture != nullptr) ::DeleteObject(FPicture);
  FPicture = nullptr;
}

// Blocks until ModalResult is no longer mrNone, running a message loop of its own. The result is
// reset at the start, so the window can be shown again. If the class, the window or the picture
// cannot be made, it returns mrCancel with nothing shown.
TModalResult TWin32SplashWindow::ShowModal() {
  ModalResult = mrNone;
  WNDCLASSEXW Class{};
  Class.cbSize = sizeof(Class);
  Class.lpfnWndProc = &TWin32SplashWindow::WindowProc;
  Class.hInstance = Instance();
  Class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  Class.lpszClassName = ClassName;
  if (::RegisterClassExW(&Class) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    return ModalResult = mrCancel;

  // At least one pixel each way, since a bitmap needs a size. Compose and WM_PAINT apply the same
  // minimum, so window, bitmap and copy agree.
  const int W = std::max(ClientWidth, 1), H = std::max(ClientHeight, 1);
  const DWORD ExStyle = WS_EX_TOPMOST | (FSkipTaskbar ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW);
  // A popup has no frame: the window is its client area.
  ::CreateWindowExW(ExStyle, ClassName, L"", WS_POPUP, (::GetSystemMetrics(SM_CXSCREEN) - W) / 2,
                    (::GetSystemMetrics(SM_CYSCREEN) - H) / 2, W, H, nullptr, nullptr, Instance(),
                    this);
  // FHandle was set by WindowProc during creation. The picture is composed before the window is
  // shown, so the first WM_PAINT already has it.
  if (FHandle == nullptr || !Compose()) {
    Release();
    return ModalResult = mrCancel;
  }

  ::ShowWindow(FHandle, SW_SHOW);
  ::SetForegroundWindow(FHandle);
  ::SetFocus(FHandle);
  ::UpdateWindow(FHandle);
  // Counted from the moment the window appears.
  if (Timer != nullptr) ::SetTimer(FHandle, TimerId, std::max<UINT>(Timer->Interval, 1), nullptr);

  MSG Msg;
  // The result is looked at after each dispatched message, so a handler ends the loop just by
  // setting it. GetMessageW takes messages for every window of this thread and returns 0 for
  // WM_QUIT and -1 for an error.
  while (ModalResult == mrNone) {
    const BOOL Got = ::GetMessageW(&Msg, nullptr, 0, 0);
    if (Got == 0) {
      // The program is asked to end: the main window will not come, and
      // the quit goes on to the application's own loop.
      FApplication.Terminate();
      ::PostQuitMessage(static_cast<int>(Msg.wParam));
      ModalResult = mrCancel;
      break;
    }
    if (Got < 0) {
      ModalResult = mrCancel;
      break;
    }
    ::TranslateMessage(&Msg);
    ::DispatchMessageW(&Msg);
  }
  Release();
  return ModalResult;
}

bool TWin32SplashWindow::Compose() {
  // Everything the window shows, drawn once into a bitmap of its size.
  const int W = std::max(ClientWidth, 1), H = std::max(ClientHeight, 1);
  HDC Screen = ::GetDC(FHandle);
  FMemoryDC = ::CreateCompatibleDC(Screen);
  // Made to match the screen DC: a new memory DC holds a one-bit bitmap, and one compatible with
  // that would be black and white.
  FPicture = ::CreateCompatibleBitmap(Screen, W, H);
  ::ReleaseDC(FHandle, Screen);
  // What was made so far is left to Release, which ShowModal calls on false.
  if (FMemoryDC == nullptr || FPicture == nullptr) return false;
  FOldBitmap = ::SelectObject(FMemoryDC, FPicture);

  HBRUSH Back = ::CreateSolidBrush(ColourRef(Color));
  const RECT All{0, 0, W, H};
  ::FillRect(FMemoryDC, &All, Back);
  ::DeleteObject(Back);
  // The order is the layering: background, then picture, then text on top.
  DrawPicture();
  DrawLabel();
  return true;
}

void TWin32SplashWindow::DrawPicture() {
  if (Image == nullptr || Image->Picture.Width() <= 0 || Image->Picture.Height() <= 0) return;
  const TBitmap& P = Image->Picture;
  const TRect Place = Image->PictureRect(ClientWidth, ClientHeight);
  if (Place.Width() <= 0 || Place.Height() <= 0) return;
  // GDI's rows are padded to four bytes; ours are packed.
  const std::size_t RowBytes = 3 * static_cast<std::size_t>(P.Width());
  // Rounds up to a multiple of four: a width of 5 gives 15 bytes and a stride of 16, a width of 4
  // stays at 12.
  const std::size_t Stride = (RowBytes + 3) & ~std::size_t{3};
  std::vector<std::uint8_t> Rows(Stride * static_cast<std::size_t>(P.Height()));
  for (int Y = 0; Y < P.Height(); ++Y)
    std::memcpy(Rows.data() + Stride * static_cast<std::size_t>(Y), P.ScanLine(Y), RowBytes);
  BITMAPINFO Info{};
  Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
  Info.bmiHeader.biWidth = P.Width();
  // Negative, because the rows were copied top row first.
  Info.bmiHeader.biHeight = -P.Height();
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = 24;
  Info.bmiHeader.biCompression = BI_RGB;
  // Scaled smoothly: a picture, not the game's pixels.
  ::SetStretchBltMode(FMemoryDC, HALFTONE);
  ::SetBrushOrgEx(FMemoryDC, 0, 0, nullptr);
  ::StretchDIBits(FMemoryDC, Place.Left, Place.Top, Place.Width(), Place.Height(), 0, 0, P.Width(),
                  P.Height(), Rows.data(), &Info, DIB_RGB_COLORS, SRCCOPY);
}

void TWin32SplashWindow::DrawLabel() {
  if (Label == nullptr || Label->Caption.empty()) return;
  const TFont& F = Label->Font;
  // A negative height asks for the size of the characters rather than of the line's cell. 12
  // points become 12 * 96 / 72 = 16 pixels, passed as -16.
  HFONT Font =
      ::CreateFontW(-::MulDiv(F.Size, ScreenDpi, 72), 0, 0, 0, F.Bold ? FW_BOLD : FW_NORMAL, FALSE,
                    FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, WideText(F.Name).c_str());
  if (Font == nullptr) return;
  HGDIOBJ OldFont = ::SelectObject(FMemoryDC, Font);
  RECT Box{Label->Left, Label->Top, Label->Left + Label->Width, Label->Top + Label->Height};
  // A label that is not transparent covers the picture in its box with the window's colour.
  if (!Label->Transparent) {
    HBRUSH Back = ::CreateSolidBrush(ColourRef(Color));
    ::FillRect(FMemoryDC, &Box, Back);
    ::DeleteObject(Back);
  }
  ::SetBkMode(FMemoryDC, TRANSPARENT);
  ::SetTextColor(FMemoryDC, ColourRef(F.Color));
  // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter. The text stays
  // on one line and is clipped to the box.
  UINT Format = DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
  Format |= Label->Alignment == taCenter         ? DT_CENTER
            : Label->Alignment == taRightJustify ? DT_RIGHT
                                                 : DT_LEFT;
  const std::wstring Text = WideText(Label->Caption);
  ::DrawTextW(FMemoryDC, Text.c_str(), static_cast<int>(Text.size()), &Box, Format);
  ::SelectObject(FMemoryDC, OldFont);
  ::DeleteObject(Font);
}

LRESULT CALLBACK TWin32SplashWindow::WindowProc(HWND AWnd, UINT AMsg, WPARAM AWParam,
                                                LPARAM ALParam) {
  // The first message carrying the object; later ones find it in the window's user data. Before
  // this, and after Release has cleared it, messages get the default treatment.
  if (AMsg == WM_NCCREATE) {
    const auto* Create = reinterpret_cast<const CREATESTRUCTW*>(ALParam);
    auto* Self = static_cast<TWin32SplashWindow*>(Create->lpCreateParams);
    Self->FHandle = AWnd;
    ::SetWindowLongPtrW(AWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Self));
  }
  auto* Self = reinterpret_cast<TWin32SplashWindow*>(::GetWindowLongPtrW(AWnd, GWLP_USERDATA));
  if (Self == nullptr) return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  return Self->Handle(AWnd, AMsg, AWParam, ALParam);
}

LRESULT TWin32SplashWindow::Handle(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_ERASEBKGND:
      return 1;  // the picture covers it all
    case WM_PAINT: {
      PAINTSTRUCT Paint;
      HDC Target = ::BeginPaint(AWnd, &Paint);
      // The whole picture is copied each time; BeginPaint's DC clips it to the part that needs
      // painting.
      if (FMemoryDC != nullptr) {
        ::BitBlt(Target, 0, 0, std::max(ClientWidth, 1), std::max(ClientHeight, 1), FMemoryDC, 0, 0,
                 SRCCOPY);
      }
      ::EndPaint(AWnd, &Paint);
      return 0;
    }
    case WM_TIMER:
      // Enabled is read at every tick, so clearing it silences the timer at once, though the
      // system's timer runs on until Release. Interval is read only once, in ShowModal.
      if (AWParam == TimerId && Timer != nullptr && Timer->Enabled && Timer->OnTimer)
        Timer->OnTimer();
      return 0;
    case WM_KEYDOWN:
      // Virtual-key codes are the game's own key codes.
      if (OnKeyDown) OnKeyDown(static_cast<int>(AWParam));
      return 0;
    case WM_SYSKEYDOWN:
      // A key with Alt, or F10: the form sees it, the system too (Alt+F4).
      if (OnKeyDown) OnKeyDown(static_cast<int>(AWParam));
      return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    case WM_LBUTTONUP:
      // The casts keep the sign: a coordinate word of 0xFFFF is -1, not 65535.
      RouteClick(static_cast<short>(LOWORD(ALParam)), static_cast<short>(HIWORD(ALParam)));
      return 0;
    case WM_CLOSE:
      // Only the result is set: the loop ends when this message returns, and Release destroys the
      // window.
      ModalResult = mrCancel;
      return 0;
    default:
      return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}
