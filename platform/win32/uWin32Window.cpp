/*
 * Creates the main window, turns its messages into the owner's callbacks and copies finished
 * pictures to it. The object's address travels through CreateWindowExW into the window's user
 * data, where WindowProc finds it again for each message and passes the message to Handle. FHandle
 * and that user data are cleared together once the window is destroyed, so neither side reaches
 * for the other afterwards. Pictures take a separate path: BitBlt copies rows into a DIB section
 * kept between frames, then transfers it in one piece.
 */
#include "platform/win32/uWin32Window.h"

#include <cstring>

#include "raster/uCanvas.h"

namespace {

constexpr wchar_t ClassName[] = L"KorvandelMainWindow";
// The program icon's resource id in the program's resource script.
constexpr WORD IconId = 1;
// Creation and both size calculations share this style; with different ones the client area would
// miss the requested size.
constexpr DWORD FrameStyle = WS_OVERLAPPEDWINDOW;

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

// Without the icon resource this gives null, and Windows then shows its default icon.
HICON LoadProgramIcon(int AMetricX, int AMetricY) {
  // LoadImage picks the icon's image nearest this size.
  return static_cast<HICON>(::LoadImageW(Instance(), MAKEINTRESOURCEW(IconId), IMAGE_ICON,
                                         ::GetSystemMetrics(AMetricX), ::GetSystemMetrics(AMetricY),
                                         LR_DEFAULTCOLOR));
}

bool RegisterWindowClass(WNDPROC AProc) {
  WNDCLASSEXW Class{};
  Class.cbSize = sizeof(Class);
  Class.lpfnWndProc = AProc;
  Class.hInstance = Instance();
  Class.hIcon = LoadProgramIcon(SM_CXICON, SM_CYICON);
  Class.hIconSm = LoadProgramIcon(SM_CXSMICON, SM_CYSMICON);
  Class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // Never used for erasing (WM_ERASEBKGND is answered), but black is the
  // window's colour.
  Class.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  Class.lpszClassName = ClassName;
  return ::RegisterClassExW(&Class) != 0;
}

}  // namespace

// The static runs the registration once per process, since registering the same class name again
// fails; later windows reuse its result. If registration or creation fails, FHandle stays null.
TWin32Window::TWin32Window(int AClientWidth, int AClientHeight) {
  static const bool Registered = RegisterWindowClass(&TWin32Window::WindowProc);
  if (!Registered) return;

  // The rectangle grows outwards from the client area, so left and top turn negative. With borders
  // of 8, a client width of 640 gives -8 to 648, hence W = 656.
  RECT Frame{0, 0, AClientWidth, AClientHeight};
  ::AdjustWindowRectEx(&Frame, FrameStyle, FALSE, 0);
  const int W = Frame.right - Frame.left, H = Frame.bottom - Frame.top;
  const int X = (::GetSystemMetrics(SM_CXSCREEN) - W) / 2;
  const int Y = (::GetSystemMetrics(SM_CYSCREEN) - H) / 2;
  // The last argument comes back in WM_NCCREATE as lpCreateParams, which is how WindowProc learns
  // its object.
  FHandle = ::CreateWindowExW(0, ClassName, L"", FrameStyle, X, Y, W, H, nullptr, nullptr,
                              Instance(), this);
}

TWin32Window::~TWin32Window() {
  // Clearing the user data first sends the WM_DESTROY raised here to the default handling, so
  // destroying the object posts no quit message. A window the user closed has already set FHandle
  // to null.
  if (FHandle != nullptr) {
    ::SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    ::DestroyWindow(FHandle);
  }
  // GDI does not delete a bitmap that is selected into a DC, so the original one goes back in
  // before the screen bitmap is deleted.
  if (FMemoryDC != nullptr) {
    ::SelectObject(FMemoryDC, FOldBitmap);
    ::DeleteDC(FMemoryDC);
  }
  if (FScreenBitmap != nullptr) ::DeleteObject(FScreenBitmap);
}

void TWin32Window::Show() {
  ::ShowWindow(FHandle, SW_SHOW);
  ::UpdateWindow(FHandle);
}

void TWin32Window::SetCaption(const std::wstring& ACaption) {
  ::SetWindowTextW(FHandle, ACaption.c_str());
}

std::wstring TWin32Window::Caption() const {
  // One extra character leaves room for the terminator GetWindowTextW writes; the resize then cuts
  // the string to the count it returns.
  std::wstring Text(static_cast<std::size_t>(::GetWindowTextLengthW(FHandle)) + 1, L'\0');
  Text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(FHandle, Text.data(), static_cast<int>(Text.size()))));
  return Text;
}

int TWin32Window::ClientWidth() const {
  RECT R{};
  ::GetClientRect(FHandle, &R);
  return R.right - R.left;
}

int TWin32Window::ClientHeight() const {
  RECT R{};
  ::GetClientRect(FHandle, &R);
  return R.bottom - R.top;
}

void TWin32Window::SetClientSize(int AWidth, int AHeight) {
  // Turns the client size into the outer size as the constructor does. SWP_NOMOVE makes the zero
  // position below irrelevant.
  RECT Frame{0, 0, AWidth, AHeight};
  ::AdjustWindowRectEx(&Frame, FrameStyle, FALSE, 0);
  ::SetWindowPos(FHandle, nullptr, 0, 0, Frame.right - Frame.left, Frame.bottom - Frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Makes sure the memory DC holds a bitmap of exactly this size. On failure the previous bitmap,
// its bits and its size stay as they were and still match each other.
bool TWin32Window::EnsureScreenBitmap(int AWidth, int AHeight) {
  if (FScreenBitmap != nullptr && FScreenWidth == AWidth && FScreenHeight == AHeight) return true;
  if (FMemoryDC == nullptr) {
    FMemoryDC = ::CreateCompatibleDC(nullptr);
    if (FMemoryDC == nullptr) return false;
    // The screen buffer is only ever copied 1:1, but its mode is the one
    // that never blends, should anything stretch on it.
    ::SetStretchBltMode(FMemoryDC, COLORONCOLOR);
  }
  BITMAPINFO Info{};
  Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
  Info.bmiHeader.biWidth = AWidth;
  Info.bmiHeader.biHeight = -AHeight;  // top-down, as our bitmaps
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = 24;
  Info.bmiHeader.biCompression = BI_RGB;
  void* Bits = nullptr;
  HBITMAP Bitmap = ::CreateDIBSection(FMemoryDC, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  if (Bitmap == nullptr) return false;
  HGDIOBJ Old = ::SelectObject(FMemoryDC, Bitmap);
  // Only the first selection returns the DC's original bitmap, which the destructor needs. Later
  // ones return our previous bitmap, free to be deleted now that the new one has replaced it.
  if (FScreenBitmap == nullptr) {
    FOldBitmap = Old;
  } else {
    ::DeleteObject(FScreenBitmap);
  }
  FScreenBitmap = Bitmap;
  FScreenBits = static_cast<std::uint8_t*>(Bits);
  FScreenWidth = AWidth;
  FScreenHeight = AHeight;
  return true;
}

// A size that is empty or larger than the source is refused, not clipped. GDI may still have the
// last transfer queued, so it is flushed before the bitmap's memory is written directly.
bool TWin32Window::BitBlt(const TBitmap& ASource, int AWidth, int AHeight) {
  if (FHandle == nullptr || AWidth <= 0 || AHeight <= 0 || AWidth > ASource.Width() ||
      AHeight > ASource.Height())
    return false;
  if (!EnsureScreenBitmap(AWidth, AHeight)) return false;
  // Both are blue, green, red; GDI's rows are padded to four bytes.
  ::GdiFlush();
  const std::size_t RowBytes = 3 * static_cast<std::size_t>(AWidth);
  // Rounds up to a multiple of four: a width of 5 gives 15 bytes of pixels and a stride of 16.
  const std::size_t DibStride = (RowBytes + 3) & ~std::size_t{3};
  for (int Y = 0; Y < AHeight; ++Y)
    std::memcpy(FScreenBits + static_cast<std::size_t>(Y) * DibStride, ASource.ScanLine(Y),
                RowBytes);

  HDC Window = ::GetDC(FHandle);
  if (Window == nullptr) return false;
  const BOOL Ok = ::BitBlt(Window, 0, 0, AWidth, AHeight, FMemoryDC, 0, 0, SRCCOPY);
  ::ReleaseDC(FHandle, Window);
  return Ok != 0;
}

LRESULT CALLBACK TWin32Window::WindowProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_NCCREATE) {
    const auto* Create = reinterpret_cast<const CREATESTRUCTW*>(ALParam);
    auto* Self = static_cast<TWin32Window*>(Create->lpCreateParams);
    // Set here because messages arrive before CreateWindowExW has returned the handle.
    Self->FHandle = AWnd;
    ::SetWindowLongPtrW(AWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Self));
  }
  auto* Self = reinterpret_cast<TWin32Window*>(::GetWindowLongPtrW(AWnd, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE or after WM_DESTROY find no object and get the default
  // handling.
  if (Self == nullptr) return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  return Self->Handle(AWnd, AMsg, AWParam, ALParam);
}

LRESULT TWin32Window::Handle(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_ERASEBKGND:
      // The frame covers the whole client area: nothing is painted twice.
      return 1;
    // BeginPaint and EndPaint mark the area as painted; without them Windows would keep sending
    // WM_PAINT. OnPaint runs after them, so drawing through GetDC is not clipped to the damaged
    // part.
    case WM_PAINT: {
      PAINTSTRUCT Paint;
      ::BeginPaint(AWnd, &Paint);
      ::EndPaint(AWnd, &Paint);
      if (OnPaint) OnPaint();
      return 0;
    }
    case WM_SIZE:
      if (OnResize) OnResize();
      return 0;
    case WM_CLOSE:
      // The callback runs while the window still exists; DestroyWindow then sends WM_DESTROY
      // before it returns.
      if (OnClose) OnClose();
      ::DestroyWindow(AWnd);
      return 0;
    case WM_DESTROY:
      // The main window gone ends the program's message loop.
      ::SetWindowLongPtrW(AWnd, GWLP_USERDATA, 0);
      FHandle = nullptr;
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}
