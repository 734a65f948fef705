// uWin32MainWindow -- a window class of our own, the window's messages as the
// form's events, the screen buffer as a DIB section and the icon from our
// pictures.
#include "platform/win32/uWin32MainWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/uWindowFit.h"
#include "platform/win32/uWin32Host.h"
#include "platform/win32/uWin32Resources.h"
#include "platform/win32/uWin32Text.h"

namespace {

constexpr wchar_t ClassName[] = L"KorvandelMainWindow";
constexpr DWORD FrameStyle = WS_OVERLAPPEDWINDOW;
// The main window carries the program's taskbar button itself.
constexpr DWORD FrameExStyle = WS_EX_APPWINDOW;

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

// A COLORREF holds its colour in the low 24 bits, and GDI gives a set high byte a meaning of its
// own, so whatever AColor carries there is cleared.
COLORREF ColourRef(TColor AColor) { return static_cast<COLORREF>(AColor & 0x00FFFFFF); }

// Registers the class for the whole process. A class that is already there counts as success, so a
// second window can be made after the first; the class is not unregistered here.
bool RegisterWindowClass(WNDPROC AProc) {
  WNDCLASSEXW Class{};
  Class.cbSize = sizeof(Class);
  // A new size needs the whole frame again: it moves with the client area.
  Class.style = CS_HREDRAW | CS_VREDRAW;
  Class.lpfnWndProc = AProc;
  Class.hInstance = Instance();
  Class.hIcon = LoadModuleIcon(Instance(), ::GetSystemMetrics(SM_CXICON));
  Class.hIconSm = LoadModuleIcon(Instance(), ::GetSystemMetrics(SM_CXSMICON));
  Class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // No brush: erasing is the window's own (WM_ERASEBKGND).
  Class.lpszClassName = ClassName;
  return ::RegisterClassExW(&Class) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The outer rectangle of a window with that client area, measured from the client's own corner, so
// Left and Top come out negative. With borders of 8 and a caption making the top 31, a client of
// 1024 by 768 gives {-8, -31, 1032, 776}, a window of 1040 by 807.
RECT FrameAround(int AClientWidth, int AClientHeight) {
  RECT Frame{0, 0, AClientWidth, AClientHeight};
  ::AdjustWindowRectEx(&Frame, FrameStyle, FALSE, FrameExStyle);
  return Frame;
}

// A DIB section whose rows run top-down, as our bitmaps do.
HBITMAP TopDownDib(HDC ADC, int AWidth, int AHeight, WORD ABitCount, void*& ABits) {
  BITMAPINFO Info{};
  Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
  Info.bmiHeader.biWidth = AWidth;
  // A negative height makes row 0 the top one. The memory behind ABits belongs to the bitmap and
  // goes with it.
  Info.bmiHeader.biHeight = -AHeight;
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = ABitCount;
  Info.bmiHeader.biCompression = BI_RGB;
  return ::CreateDIBSection(ADC, &Info, DIB_RGB_COLORS, &ABits, nullptr, 0);
}

// An icon of one picture: its colours, fully opaque.
HICON IconOf(const TBitmap& AImage) {
  const int W = AImage.Width(), H = AImage.Height();
  if (W <= 0 || H <= 0) return nullptr;
  void* Bits = nullptr;
  HBITMAP Colour = TopDownDib(nullptr, W, H, 32, Bits);
  if (Colour == nullptr) return nullptr;
  // Three bytes a pixel become four, in the same order, with the alpha byte set to 0xFF. In a
  // picture 32 wide, pixel 2 of row 1 lands at byte 1 * 32 * 4 + 2 * 4 = 136.
  for (int Y = 0; Y < H; ++Y) {
    const std::uint8_t* From = AImage.ScanLine(Y);
    auto* To = static_cast<std::uint8_t*>(Bits) + static_cast<std::size_t>(Y) * W * 4;
    for (int X = 0; X < W; ++X, From += 3, To += 4) {
      To[0] = From[0], To[1] = From[1], To[2] = From[2], To[3] = 0xFF;
    }
  }
  // An all-clear mask: every pixel is the picture's.
  HBITMAP Mask = ::CreateBitmap(W, H, 1, 1, nullptr);
  ICONINFO Icon{TRUE, 0, 0, Mask, Colour};
  HICON Result = Mask != nullptr ? ::CreateIconIndirect(&Icon) : nullptr;
  // CreateIconIndirect copies both bitmaps, so they are deleted here whether it worked or not. The
  // icon itself is the caller's to destroy.
  if (Mask != nullptr) ::DeleteObject(Mask);
  ::DeleteObject(Colour);
  return Result;
}

}  // namespace

// FHandle is not taken from CreateWindowExW's result: this goes along as the creation parameter,
// and WindowProc stores the handle when WM_NCCREATE arrives. If the class cannot be registered,
// FHandle stays null, which the methods working on the window test for.
TWin32MainWindow::TWin32MainWindow() {
  if (!RegisterWindowClass(&TWin32MainWindow::WindowProc)) return;
  // The same size as FAskedWidth and FAskedHeight start with, so Show can centre a window whose
  // size was never set.
  const RECT Frame = FrameAround(1024, 768);
  ::CreateWindowExW(FrameExStyle, ClassName, L"", FrameStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    Frame.right - Frame.left, Frame.bottom - Frame.top, nullptr, nullptr,
                    Instance(), this);
}

TWin32MainWindow::~TWin32MainWindow() {
  // The back pointer is cleared before the window is destroyed: the messages DestroyWindow sends
  // then go to DefWindowProcW instead of an object half torn down. The icons go after the window
  // that shows them.
  if (FHandle != nullptr) {
    ::SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    ::DestroyWindow(FHandle);
  }
  DropIcons();
  if (FBrush != nullptr) ::DeleteObject(FBrush);
  // A bitmap cannot be deleted while a DC has it selected, so the DC's original one goes back in
  // before the screen buffer is deleted.
  if (FMemoryDC != nullptr) {
    ::SelectObject(FMemoryDC, FOldBitmap);
    ::DeleteDC(FMemoryDC);
  }
  if (FScreenBitmap != nullptr) ::DeleteObject(FScreenBitmap);
}

void TWin32MainWindow::Show() {
  if (FHandle == nullptr) return;
  if (FPosition == poScreenCenter) {
    // The whole window centred, frame and all. Where it does not fit the
    // work area (the screen less the taskbar), the largest client area of
    // the same shape that does, centred there.
    const int W = FAskedWidth, H = FAskedHeight;
    const RECT Frame = FrameAround(W, H);
    // The frame's four thicknesses as positive numbers: {-8, -31, 1032, 776} around 1024 by 768
    // gives 8, 31, 8 and 8.
    const TRect Borders{-Frame.left, -Frame.top, Frame.right - W, Frame.bottom - H};
    MONITORINFO Monitor{};
    Monitor.cbSize = sizeof(Monitor);
    // The whole primary screen stands in for the work area if the monitor cannot be queried.
    TRect Work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (::GetMonitorInfoW(::MonitorFromWindow(FHandle, MONITOR_DEFAULTTOPRIMARY), &Monitor))
      Work = {Monitor.rcWork.left, Monitor.rcWork.top, Monitor.rcWork.right, Monitor.rcWork.bottom};
    const TWindowFit Fit = FitWindow(W, H, Borders, Work);
    // The asked size fits, so the window is only moved: a frame 1040 wide on a screen 1920 wide
    // starts at (1920 - 1040) / 2 = 440. Otherwise both place and size come from the fit.
    if (Fit.Client.Width() == W && Fit.Client.Height() == H) {
      const int FW = Frame.right - Frame.left, FH = Frame.bottom - Frame.top;
      ::SetWindowPos(FHandle, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - FW) / 2,
                     (::GetSystemMetrics(SM_CYSCREEN) - FH) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      ::SetWindowPos(FHandle, nullptr, Fit.Window.Left, Fit.Window.Top, Fit.Window.Width(),
                     Fit.Window.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  ::ShowWindow(FHandle, SW_SHOW);
  ::SetForegroundWindow(FHandle);
  ::UpdateWindow(FHandle);
}

void TWin32MainWindow::SetCaption(std::string_view ACaption) {
  if (FHandle != nullptr) ::SetWindowTextW(FHandle, WideText(ACaption).c_str());
}

std::string TWin32MainWindow::Caption() const {
  if (FHandle == nullptr) return {};
  // One character more than the length, for the terminator GetWindowTextW writes; the resize to
  // the count it returns cuts that off again. An empty caption gives an empty string.
  std::wstring Text(static_cast<std::size_t>(::GetWindowTextLengthW(FHandle)) + 1, L'\0');
  Text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(FHandle, Text.data(), static_cast<int>(Text.size()))));
  return Utf8Text(Text);
}

// Destroys only the icons SetIcon made, never the class's. The handles are nulled, so calling it
// again does nothing.
void TWin32MainWindow::DropIcons() {
  if (FBigIcon != nullptr) ::DestroyIcon(FBigIcon);
  if (FSmallIcon != nullptr) ::DestroyIcon(FSmallIcon);
  FBigIcon = FSmallIcon = nullptr;
}

void TWin32MainWindow::SetIcon(const TIcon& AIcon) {
  // The largest picture for the big icon (it scales down best), the one
  // nearest the system's small size for the small one.
  const TBitmap* Big = nullptr;
  const TBitmap* Small = nullptr;
  const int SmallSize = ::GetSystemMetrics(SM_CXSMICON);
  // Missing and empty pictures are passed over. With widths 16, 32 and 256 and a system small size
  // of 20, Big is the 256 and Small the 16, being 4 away against 12. On a tie the earlier picture
  // stays.
  for (const auto& Image : AIcon.Images) {
    if (!Image || Image->Width() <= 0) continue;
    if (Big == nullptr || Image->Width() > Big->Width()) Big = Image.get();
    if (Small == nullptr ||
        std::abs(Image->Width() - SmallSize) < std::abs(Small->Width() - SmallSize))
      Small = Image.get();
  }
  // The first usable picture sets both pointers, so a Big that is not null means Small is not null
  // either.
  if (FHandle == nullptr || Big == nullptr) return;
  HICON NewBig = IconOf(*Big), NewSmall = IconOf(*Small);
  ::SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(NewBig));
  ::SendMessageW(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(NewSmall));
  // The old icons go only after the window has been given the new ones; until then it still refers
  // to them.
  DropIcons();
  FBigIcon = NewBig;
  FSmallIcon = NewSmall;
}

// Only the brush changes, and nothing is repainted: the colour shows at the next WM_ERASEBKGND
// that the form leaves to the window. It works without a window too.
void TWin32MainWindow::SetColor(TColor AColor) {
  if (FBrush != nullptr) ::DeleteObject(FBrush);
  FBrush = ::CreateSolidBrush(ColourRef(AColor));
}

// SetWindowPos sends WM_SIZE before it returns, so OnResize can run inside this call. The asked
// size is stored first and stays as asked even if the system grants less; Show fits from it.
void TWin32MainWindow::SetClientSize(int AWidth, int AHeight) {
  if (FHandle == nullptr) return;
  FAskedWidth = AWidth;
  FAskedHeight = AHeight;
  const RECT Frame = FrameAround(AWidth, AHeight);
  ::SetWindowPos(FHandle, nullptr, 0, 0, Frame.right - Frame.left, Frame.bottom - Frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TWin32MainWindow::ClientWidth() const {
  RECT R{};
  if (FHandle == nullptr || !::GetClientRect(FHandle, &R)) return 0;
  return R.right - R.left;
}

int TWin32MainWindow::ClientHeight() const {
  RECT R{};
  if (FHandle == nullptr || !::GetClientRect(FHandle, &R)) return 0;
  return R.bottom - R.top;
}

// Makes the buffer the asked size, or leaves the old one whole and returns false: members change
// only once the new bitmap exists.
bool TWin32MainWindow::EnsureScreenBuffer(int AWidth, int AHeight) {
  if (FScreenBitmap != nullptr && FScreenWidth == AWidth && FScreenHeight == AHeight) return true;
  if (FMemoryDC == nullptr) {
    FMemoryDC = ::CreateCompatibleDC(nullptr);
    if (FMemoryDC == nullptr) return false;
  }
  void* Bits = nullptr;
  HBITMAP Bitmap = TopDownDib(FMemoryDC, AWidth, AHeight, 32, Bits);
  if (Bitmap == nullptr) return false;
  // The new bitmap is selected before the old one is deleted, because a selected bitmap cannot be
  // deleted. Only the first selection hands back the DC's original bitmap, which is kept for the
  // destructor; later ones hand back our previous buffer.
  HGDIOBJ Old = ::SelectObject(FMemoryDC, Bitmap);
  if (FScreenBitmap == nullptr) {
    FOldBitmap = Old;
  } else {
    ::DeleteObject(FScreenBitmap);
  }
  // From here on a pointer lent for the previous bitmap is dead, since its memory went with it.
  FScreenBitmap = Bitmap;
  FScreenBits = static_cast<std::uint8_t*>(Bits);
  FLendings.Spoil();
  FScreenWidth = AWidth;
  FScreenHeight = AHeight;
  return true;
}

// Opens one round of lock, draw and BitBltRows. FLent is cleared first, so after a failed lock
// BitBltRows refuses instead of showing an old picture. Rows are four bytes a pixel apart: 4096
// for a width of 1024.
bool TWin32MainWindow::LockPixels(int AWidth, int AHeight, TWindowPixels& APixels) {
  FLent = false;
  if (FHandle == nullptr || AWidth <= 0 || AHeight <= 0) return false;
  if (!EnsureScreenBuffer(AWidth, AHeight)) return false;
  // GDI may still be reading the section from the last transfer.
  ::GdiFlush();
  // Four bytes a pixel, blue, green, red, unused: rows need no padding.
  APixels = {FScreenBits, 4 * static_cast<std::ptrdiff_t>(AWidth), AWidth, AHeight, plBgr0};
  FLendings.Lend(APixels);
  FLent = true;
  return true;
}

// Each lock pays for one call: FLent is taken back at once, even if the call then fails or has no
// rows to show.
bool TWin32MainWindow::BitBltRows(int AWidth, int AHeight, int ATop, int ABottom) {
  const bool Lent = FLent;
  FLent = false;
  if (!Lent || FHandle == nullptr || AWidth <= 0 || AHeight <= 0) return false;
  const int W = std::min(AWidth, FScreenWidth), H = std::min(AHeight, FScreenHeight);
  // The rows run from Top up to but not including Bottom, cut to the buffer. With H 768, -5 to 900
  // becomes 0 to 768, and 500 to 400 becomes 500 to 500, which is empty and counts as success.
  const int Top = std::clamp(ATop, 0, H), Bottom = std::clamp(ABottom, Top, H);
  if (Bottom == Top) return true;
  HDC Window = ::GetDC(FHandle);
  if (Window == nullptr) return false;
  const BOOL Ok = ::BitBlt(Window, 0, Top, W, Bottom - Top, FMemoryDC, 0, Top, SRCCOPY);
  ::ReleaseDC(FHandle, Window);
  return Ok != 0;
}

LRESULT CALLBACK TWin32MainWindow::WindowProc(HWND AWnd, UINT AMsg, WPARAM AWParam,
                                              LPARAM ALParam) {
  // WM_NCCREATE brings the object passed to CreateWindowExW. Storing it here lets WM_CREATE and
  // what follows reach Handle; messages that come earlier find no object and get the default
  // treatment.
  if (AMsg == WM_NCCREATE) {
    const auto* Create = reinterpret_cast<const CREATESTRUCTW*>(ALParam);
    auto* Self = static_cast<TWin32MainWindow*>(Create->lpCreateParams);
    Self->FHandle = AWnd;
    ::SetWindowLongPtrW(AWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Self));
  }
  auto* Self = reinterpret_cast<TWin32MainWindow*>(::GetWindowLongPtrW(AWnd, GWLP_USERDATA));
  if (Self == nullptr) return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  return Self->Handle(AWnd, AMsg, AWParam, ALParam);
}

LRESULT TWin32MainWindow::Handle(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_ERASEBKGND: {
      // The form's answer first; only if it leaves the background to the
      // window is the client area filled with the window's colour.
      TMessage Message{AMsg, 0};
      if (OnEraseBkgnd) OnEraseBkgnd(Message);
      if (Message.Result == 0) {
        RECT Client{};
        ::GetClientRect(AWnd, &Client);
        ::FillRect(reinterpret_cast<HDC>(AWParam), &Client,
                   FBrush != nullptr ? FBrush : static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
      }
      // Nonzero tells Windows the background is done; zero would leave it marked for erasing.
      return 1;
    }
    // BeginPaint and EndPaint come first to mark the window as painted, or WM_PAINT would keep
    // coming. OnPaint then draws outside them, where the DC BitBltRows gets is not clipped to the
    // invalid part.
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
    case WM_SYSCHAR:
      // Alt+Enter is the full screen's: no beep for a menu the window has not.
      if (AWParam == VK_RETURN) return 0;
      return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    case WM_CLOSE:
      // The form decides; the window itself goes when it is freed.
      if (OnClose) OnClose();
      // DefWindowProcW would answer WM_CLOSE by destroying the window, leaving FHandle pointing at
      // nothing.
      return 0;
    default:
      return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

void TWin32MainWindow::SetFullScreen(bool AFullScreen) {
  // Asking for the state it already has must do nothing: a second switch on would save the
  // full-screen place and style as the windowed ones.
  if (FHandle == nullptr || AFullScreen == FFullScreen) return;
  if (AFullScreen) {
    MONITORINFO Monitor{};
    Monitor.cbSize = sizeof Monitor;
    FWindowedPlace.length = sizeof FWindowedPlace;
    // Both queries come before the first change, so a failure leaves the window as it was.
    if (!::GetWindowPlacement(FHandle, &FWindowedPlace) ||
        !::GetMonitorInfoW(::MonitorFromWindow(FHandle, MONITOR_DEFAULTTONEAREST), &Monitor)) {
      return;
    }
    FWindowedStyle = ::GetWindowLongPtrW(FHandle, GWL_STYLE);
    ::SetWindowLongPtrW(FHandle, GWL_STYLE,
                        (FWindowedStyle & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)) | WS_POPUP);
    // The whole monitor, taskbar included, unlike the work area Show fits into.
    const RECT& Area = Monitor.rcMonitor;
    ::SetWindowPos(FHandle, HWND_TOP, Area.left, Area.top, Area.right - Area.left,
                   Area.bottom - Area.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  } else {
    ::SetWindowLongPtrW(FHandle, GWL_STYLE, FWindowedStyle);
    ::SetWindowPlacement(FHandle, &FWindowedPlace);
    ::SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  }
  // Set last: the calls above send WM_SIZE while they run, so an OnResize handler still gets the
  // old answer from IsFullScreen.
  FFullScreen = AFullScreen;
}
