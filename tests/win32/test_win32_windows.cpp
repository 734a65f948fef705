// The windows and the message loop on Windows itself, under Wine on the test
// run's X server: the main window's client area, caption and centring, its
// messages as the form's events (erasing through the form, close on the
// loop's next turn), the one transfer read back from the screen, the full
// screen over the monitor and back; the application's loop with its idle
// event and forms; the splash window's timer, keys and clicks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/uWin32Application.h"
#include "platform/win32/uWin32MainWindow.h"
#include "platform/win32/uWin32SplashWindow.h"

namespace {

// Runs the messages waiting now, as the loop does between frames.
void Pump() {
  MSG Msg;
  while (::PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&Msg);
    ::DispatchMessageW(&Msg);
  }
}

// The window's pixels as the screen has them.
void ReadBack(HWND AWindow, int AWidth, int AHeight, TBitmap& AOut) {
  AOut.SetSize(AWidth, AHeight);
  HDC Window = ::GetDC(AWindow);
  for (int Y = 0; Y < AHeight; ++Y) {
    for (int X = 0; X < AWidth; ++X) {
      const COLORREF C = ::GetPixel(Window, X, Y);
      AOut.Canvas().SetPixel(X, Y, static_cast<TColor>(C));
    }
  }
  ::ReleaseDC(AWindow, Window);
}

// Shows the window centred with that client area, its messages run.
void ShowCentred(TWin32MainWindow& AWindow, int AClientWidth, int AClientHeight) {
  AWindow.SetClientSize(AClientWidth, AClientHeight);
  AWindow.SetPosition(poScreenCenter);
  AWindow.Show();
  Pump();
}

// The monitor the window is on, whole and less the taskbar's share.
MONITORINFO MonitorOf(HWND AWindow) {
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof Monitor;
  EXPECT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(AWindow, MONITOR_DEFAULTTONEAREST), &Monitor));
  return Monitor;
}

TColor ShownAt(HWND AWindow, int AX, int AY) {
  HDC Window = ::GetDC(AWindow);
  const COLORREF C = ::GetPixel(Window, AX, AY);
  ::ReleaseDC(AWindow, Window);
  return static_cast<TColor>(C);
}

TEST(Win32MainWindow, ItsClientAreaCaptionAndPlace) {
  TWin32Host Host;
  TWin32MainWindow Window;
  ASSERT_NE(Window.Handle(), nullptr);
  EXPECT_FALSE(Host.Focused()) << "no window handed over yet";
  Host.SetWindow(Window.Handle());
  EXPECT_FALSE(::IsWindowVisible(Window.Handle())) << "made hidden";

  for (const auto& [W, H] : {std::pair{1024, 768}, {640, 480}, {1025, 768}}) {
    Window.SetClientSize(W, H);
    EXPECT_EQ(Window.ClientWidth(), W);
    EXPECT_EQ(Window.ClientHeight(), H);
  }
  // UTF-8 in, UTF-8 out.
  Window.SetCaption("KORVANDEL (v0.4.3) \xC3\x9F");
  EXPECT_EQ(Window.Caption(), "KORVANDEL (v0.4.3) \xC3\x9F");

  // Centred, frame and all.
  ShowCentred(Window, 1024, 768);
  RECT Frame{};
  ::GetWindowRect(Window.Handle(), &Frame);
  EXPECT_EQ(Frame.left, (::GetSystemMetrics(SM_CXSCREEN) - (Frame.right - Frame.left)) / 2);
  EXPECT_EQ(Frame.top, (::GetSystemMetrics(SM_CYSCREEN) - (Frame.bottom - Frame.top)) / 2);
  EXPECT_TRUE(Host.Focused());
}

TEST(Win32MainWindow, OneLargerThanTheWorkAreaOpensFittedToItCentred) {
  // The test's screen holds 1024 by 768; a window asked for four times
  // that in each direction cannot fit, frame and all.
  TWin32MainWindow Window;
  ASSERT_NE(Window.Handle(), nullptr);
  ShowCentred(Window, 4096, 3072);
  const RECT Work = MonitorOf(Window.Handle()).rcWork;
  RECT Frame{};
  ::GetWindowRect(Window.Handle(), &Frame);
  const int W = Window.ClientWidth(), H = Window.ClientHeight();
  EXPECT_EQ(W * 3, H * 4) << W << "x" << H;
  EXPECT_LT(W, 4096);
  EXPECT_GE(Frame.left, Work.left);
  EXPECT_GE(Frame.top, Work.top);
  EXPECT_LE(Frame.right, Work.right);
  EXPECT_LE(Frame.bottom, Work.bottom);
  // The largest such: one step of 4 by 3 more does not fit.
  const int FrameW = (Frame.right - Frame.left) - W, FrameH = (Frame.bottom - Frame.top) - H;
  EXPECT_TRUE(W + 4 + FrameW > Work.right - Work.left || H + 3 + FrameH > Work.bottom - Work.top)
      << W << "x" << H << " in " << Work.right - Work.left << "x" << Work.bottom - Work.top;
  EXPECT_LE(std::abs((Frame.left - Work.left) - (Work.right - Frame.right)), 1);
  EXPECT_LE(std::abs((Frame.top - Work.top) - (Work.bottom - Frame.bottom)), 1);
}

TEST(Win32MainWindow, FullScreenCoversItsMonitorAndComesBackWhereItWas) {
  TWin32MainWindow Window;
  ASSERT_NE(Window.Handle(), nullptr);
  ShowCentred(Window, 1024, 768);
  RECT Before{};
  ::GetWindowRect(Window.Handle(), &Before);
  int Resized = 0;
  Window.OnResize = [&] { ++Resized; };

  Window.SetFullScreen(true);
  Pump();
  EXPECT_TRUE(Window.IsFullScreen());
  const RECT Area = MonitorOf(Window.Handle()).rcMonitor;
  EXPECT_EQ(Window.ClientWidth(), Area.right - Area.left);
  EXPECT_EQ(Window.ClientHeight(), Area.bottom - Area.top);
  EXPECT_EQ(::GetWindowLongPtrW(Window.Handle(), GWL_STYLE) & WS_CAPTION, 0);
  EXPECT_GT(Resized, 0);

  Window.SetFullScreen(false);
  Pump();
  EXPECT_FALSE(Window.IsFullScreen());
  RECT After{};
  ::GetWindowRect(Window.Handle(), &After);
  EXPECT_EQ(After.left, Before.left);
  EXPECT_EQ(After.top, Before.top);
  EXPECT_EQ(Window.ClientWidth(), 1024);
  EXPECT_EQ(Window.ClientHeight(), 768);
  EXPECT_NE(::GetWindowLongPtrW(Window.Handle(), GWL_STYLE) & WS_CAPTION, 0);
}

TEST(Win32MainWindow, ItsMessagesAreTheFormsEvents) {
  TWin32Host Host;
  TWin32MainWindow Window;
  std::vector<std::string> Seen;
  Window.OnPaint = [&] { Seen.push_back("paint"); };
  Window.OnResize = [&] { Seen.push_back("resize"); };
  Window.OnClose = [&] { Seen.push_back("close"); };
  Window.OnEraseBkgnd = [&](TMessage& AMessage) {
    Seen.push_back("erase");
    EXPECT_EQ(AMessage.Msg, 0x0014u);
    AMessage.Result = 1;
  };
  Window.Show();
  Pump();
  EXPECT_NE(std::find(Seen.begin(), Seen.end(), "erase"), Seen.end());
  EXPECT_NE(std::find(Seen.begin(), Seen.end(), "paint"), Seen.end());

  Seen.clear();
  Window.SetClientSize(800, 600);
  Pump();
  EXPECT_NE(std::find(Seen.begin(), Seen.end(), "resize"), Seen.end());

  // The host's Close asks; the form hears of it when the loop next turns,
  // and the window stays until it is freed.
  Host.SetWindow(Window.Handle());
  Seen.clear();
  Host.Close();
  EXPECT_TRUE(Seen.empty());
  Pump();
  EXPECT_EQ(Seen, std::vector<std::string>{"close"});
  EXPECT_TRUE(::IsWindow(Window.Handle()));
}

TEST(Win32MainWindow, TheWindowsColourFillsWhatTheFormLeavesUnpainted) {
  TWin32MainWindow Window;
  Window.SetClientSize(64, 48);
  Window.SetColor(0x00336699);
  bool FormErases = false;
  Window.OnEraseBkgnd = [&](TMessage& AMessage) { AMessage.Result = FormErases ? 1 : 0; };
  Window.Show();
  Pump();
  EXPECT_EQ(ShownAt(Window.Handle(), 10, 10), 0x00336699u);

  // The game answers 1: the last picture stays as it is.
  TBitmap Picture(64, 48);
  Picture.Canvas().Brush.Color = 0x00102030;
  Picture.Canvas().FillRect(0, 0, 64, 48);
  ASSERT_TRUE(Window.ShowPicture(Picture, 64, 48));
  FormErases = true;
  ::InvalidateRect(Window.Handle(), nullptr, TRUE);
  Pump();
  EXPECT_EQ(ShownAt(Window.Handle(), 10, 10), 0x00102030u);
}

TEST(Win32MainWindow, OneTransferPutsEveryPixelOnTheScreen) {
  TWin32MainWindow Window;
  // An odd width: GDI's rows are padded, ours are not.
  constexpr int W = 61, H = 37;
  Window.SetClientSize(W, H);
  Window.OnEraseBkgnd = [](TMessage& AMessage) { AMessage.Result = 1; };
  Window.Show();
  Pump();
  TBitmap Picture(W + 5, H + 3);
  for (int Y = 0; Y < Picture.Height(); ++Y)
    for (int X = 0; X < Picture.Width(); ++X)
      Picture.Canvas().SetPixel(X, Y, static_cast<TColor>((X * 4) | (Y * 6) << 8 | (X + Y) << 16));
  ASSERT_TRUE(Window.ShowPicture(Picture, W, H));
  TBitmap Shown;
  ReadBack(Window.Handle(), W, H, Shown);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) ASSERT_EQ(Shown.Pixel(X, Y), Picture.Pixel(X, Y)) << X << "," << Y;
  EXPECT_FALSE(Window.ShowPicture(Picture, 0, H));
}

// A form as the application makes them: it counts its idle calls and ends
// the run after a few, while a message posted to its window is handled
// between them.
struct TCountingForm {
  TCountingForm(TApplication& AApplication, TMainWindow& AWindow)
      : FApplication(AApplication), FWindow(AWindow) {
    FWindow.OnPaint = [this] { ++FPaints; };
  }
  ~TCountingForm() { ++FreedForms; }
  void FormCreate() {
    FApplication.OnIdle = [this](bool& ADone) {
      ++FIdles;
      if (FIdles == 3)
        ::InvalidateRect(static_cast<TWin32MainWindow&>(FWindow).Handle(), nullptr, 0);
      if (FIdles == 10) FApplication.Host().Close();
      ADone = false;
    };
  }
  TApplication& FApplication;
  TMainWindow& FWindow;
  int FIdles = 0;
  int FPaints = 0;
  static inline int FreedForms = 0;
};

TEST(Win32Application, TheLoopRunsTheIdleEventBetweenMessagesUntilTheMainWindowCloses) {
  TWin32Application Application;
  ASSERT_TRUE(Application.Initialize()) << Application.ErrorText();
  TCountingForm* Form = Application.CreateForm<TCountingForm>();
  ASSERT_NE(Form, nullptr);
  int Idles = 0, Paints = 0;
  Application.OnIdle = [&, Inner = Application.OnIdle](bool& ADone) {
    Inner(ADone);
    Idles = Form->FIdles;
    Paints = Form->FPaints;
  };
  TCountingForm::FreedForms = 0;
  Application.Run();
  // The close came at the tenth idle call and ended the run at the next
  // turn; the paint asked for at the third was handled in between.
  EXPECT_GE(Idles, 10);
  EXPECT_LE(Idles, 11);
  EXPECT_GE(Paints, 1);
  EXPECT_EQ(TCountingForm::FreedForms, 1);
  EXPECT_TRUE(Application.Terminated());
}

TEST(Win32Application, ItNamesTheProgramFile) {
  TWin32Application Application;
  const std::string Name = Application.ExeName();
  EXPECT_NE(Name.find("kvtest_win32.exe"), std::string::npos) << Name;
}

// The splash window with a line of text, a timer and handlers that note
// what ended it.
struct TSplashRig {
  TWin32Application Application;
  TWin32SplashWindow Window{Application, true};
  TLabel Label;
  TTimer Timer;
  std::vector<std::string> Seen;

  TSplashRig() {
    Window.ClientWidth = 320;
    Window.ClientHeight = 180;
    Label.Left = 20, Label.Top = 140, Label.Width = 280, Label.Height = 30;
    Label.Caption = "KORVANDEL  -  v0.4.3";
    Label.Font = TFont{"Segoe UI", 15, true, 0x00FFF55A};
    Label.Transparent = true;
    Label.Alignment = taCenter;
    Label.OnClick = [this] { End("label"); };
    Window.Label = &Label;
    Window.OnClick = [this] { End("window"); };
    Window.OnKeyDown = [this](int AKey) {
      Seen.push_back("key " + std::to_string(AKey));
      if (AKey == 32) Window.ModalResult = mrOk;
    };
    Window.Timer = &Timer;
  }
  void End(const std::string& AWhy) {
    Seen.push_back(AWhy);
    Window.ModalResult = mrOk;
  }
};

TEST(Win32SplashWindow, ItsTimerEndsItAndItIsABorderlessTopmostWindowOfItsSize) {
  TSplashRig Rig;
  Rig.Timer.Interval = 200;
  Rig.Timer.OnTimer = [&] {
    // While it is shown: its place, its look, the text line in its colour.
    const HWND Shown = Rig.Window.Handle();
    RECT Frame{}, Client{};
    ::GetWindowRect(Shown, &Frame);
    ::GetClientRect(Shown, &Client);
    EXPECT_EQ(Client.right, 320);
    EXPECT_EQ(Client.bottom, 180);
    EXPECT_EQ(Frame.right - Frame.left, 320) << "no frame";
    EXPECT_EQ(Frame.left, (::GetSystemMetrics(SM_CXSCREEN) - 320) / 2);
    EXPECT_EQ(Frame.top, (::GetSystemMetrics(SM_CYSCREEN) - 180) / 2);
    const LONG_PTR ExStyle = ::GetWindowLongPtrW(Shown, GWL_EXSTYLE);
    EXPECT_NE(ExStyle & WS_EX_TOPMOST, 0);
    EXPECT_NE(ExStyle & WS_EX_TOOLWINDOW, 0) << "a taskbar button of its own";
    EXPECT_EQ(::GetWindowLongPtrW(Shown, GWL_STYLE) & WS_CAPTION, 0);
    TBitmap Pixels;
    ReadBack(Shown, 320, 180, Pixels);
    int Text = 0, Above = 0;
    for (int Y = 0; Y < 180; ++Y)
      for (int X = 0; X < 320; ++X) {
        const TColor C = Pixels.Pixel(X, Y);
        if (C == 0) continue;
        (Y >= 140 && Y < 170 ? Text : Above)++;
      }
    EXPECT_GT(Text, 100) << "the text line";
    EXPECT_EQ(Above, 0) << "the window's colour is black and there is no picture";
    Rig.End("timer");
  };
  EXPECT_EQ(Rig.Window.ShowModal(), mrOk);
  EXPECT_EQ(Rig.Seen, std::vector<std::string>{"timer"});
  EXPECT_EQ(Rig.Window.Handle(), nullptr) << "gone once it has ended";
}

TEST(Win32SplashWindow, KeysAndClicksReachTheForm) {
  struct TCase {
    const char* What;
    UINT Msg;
    WPARAM W;
    LPARAM L;
    std::vector<std::string> Seen;
  } const Cases[] = {
      {"a key, then Space", WM_KEYDOWN, 'A', 0, {"key 65", "key 32"}},
      {"a click on the text", WM_LBUTTONUP, 0, MAKELPARAM(160, 150), {"label"}},
      {"a click elsewhere", WM_LBUTTONUP, 0, MAKELPARAM(10, 10), {"window"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TSplashRig Rig;
    Rig.Timer.Interval = 50;
    Rig.Timer.OnTimer = [&] {
      Rig.Timer.Enabled = false;
      ::PostMessageW(Rig.Window.Handle(), C.Msg, C.W, C.L);
      if (C.Msg == WM_KEYDOWN) ::PostMessageW(Rig.Window.Handle(), WM_KEYDOWN, VK_SPACE, 0);
    };
    EXPECT_EQ(Rig.Window.ShowModal(), mrOk);
    EXPECT_EQ(Rig.Seen, C.Seen);
  }
}

TEST(Win32SplashWindow, ClosingItOtherwiseCancels) {
  TSplashRig Rig;
  Rig.Timer.Interval = 50;
  Rig.Timer.OnTimer = [&] { ::PostMessageW(Rig.Window.Handle(), WM_CLOSE, 0, 0); };
  EXPECT_EQ(Rig.Window.ShowModal(), mrCancel);
}

}  // namespace
