// uScriptedWindows -- windows, a PNG decoder and an application object whose
// events the test sends: the form and the splash screen run exactly as in
// the program, with nothing on a screen.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/scripted/uScriptedHost.h"
#include "platform/uApplication.h"

class TScriptedMainWindow : public TMainWindow {
 public:
  void Show() override { FShown = true; }
  void SetCaption(std::string_view ACaption) override { FCaption = ACaption; }
  std::string Caption() const override { return FCaption; }
  void SetIcon(const TIcon& AIcon) override {
    FIconSizes.clear();
    for (const auto& Image : AIcon.Images) FIconSizes.push_back(Image ? Image->Width() : 0);
  }
  void SetColor(TColor AColor) override { FColor = AColor; }
  void SetPosition(TPosition APosition) override { FPosition = APosition; }
  void SetClientSize(int AWidth, int AHeight) override {
    FWidth = AWidth;
    FHeight = AHeight;
  }
  int ClientWidth() const override { return FMinimised ? 0 : FWidth; }
  int ClientHeight() const override { return FMinimised ? 0 : FHeight; }
  void SetFullScreen(bool AFullScreen) override {
    FFullScreen = AFullScreen;
    ++FFullScreenCalls;
  }
  bool IsFullScreen() const override { return FFullScreen; }

  // Lends memory of its own in FLayout, kept from frame to frame; a
  // transfer keeps a copy of it, what reached the screen, in FScreen.
  bool LockPixels(int AWidth, int AHeight, TWindowPixels& APixels) override {
    if (AWidth <= 0 || AHeight <= 0) return false;
    const std::size_t Bytes =
        4 * static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight);
    if (FLent.size() != Bytes) FLent.resize(Bytes);
    APixels = {FLent.data(), 4 * static_cast<std::ptrdiff_t>(AWidth), AWidth, AHeight, FLayout};
    FLendings.Lend(APixels);
    FLentWidth = AWidth;
    FLentHeight = AHeight;
    return true;
  }
  bool BitBltRows(int AWidth, int AHeight, int ATop, int ABottom) override {
    ++FTransfers;
    if (AWidth != FLentWidth || AHeight != FLentHeight) return false;
    // A screen of another size starts blank, and takes all rows.
    const std::size_t Row = 4 * static_cast<std::size_t>(AWidth);
    if (FOnScreen.size() != FLent.size()) FOnScreen.assign(FLent.size(), 0);
    const int Top = std::clamp(ATop, 0, AHeight), Bottom = std::clamp(ABottom, Top, AHeight);
    std::memcpy(FOnScreen.data() + Row * Top, FLent.data() + Row * Top, Row * (Bottom - Top));
    FRowsShown = Bottom - Top;
    FScreen.Attach(
        {FOnScreen.data(), 4 * static_cast<std::ptrdiff_t>(AWidth), AWidth, AHeight, FLayout});
    return true;
  }

  // What the window system would do: a user resizing or minimising it, an
  // uncovered window, a click on the close button.
  void UserResize(int AWidth, int AHeight) {
    SetClientSize(AWidth, AHeight);
    if (OnResize) OnResize();
  }
  void UserMinimise(bool AMinimised) {
    FMinimised = AMinimised;
    if (OnResize) OnResize();
  }
  // True when the window had to fill its background itself.
  bool Expose() {
    TMessage Message{WM_ERASEBKGND, 0};
    if (OnEraseBkgnd) OnEraseBkgnd(Message);
    if (OnPaint) OnPaint();
    return Message.Result == 0;
  }
  void UserClose() {
    if (OnClose) OnClose();
  }
  // Memory that did not survive: a window system that made it anew, with
  // whatever it holds, between two frames.
  void LoseMemory(std::uint8_t AByte) {
    std::memset(FLent.data(), AByte, FLent.size());
    FLendings.Spoil();
  }

  bool FShown = false;
  std::string FCaption;
  std::vector<int> FIconSizes;
  TColor FColor = 0x00FFFFFF;
  TPosition FPosition = poDesigned;
  int FWidth = 0, FHeight = 0;
  bool FMinimised = false;
  bool FFullScreen = false;
  int FFullScreenCalls = 0;
  int FTransfers = 0;
  int FRowsShown = 0;  // by the last transfer
  TPixelLayout FLayout = plBgr0;
  std::vector<std::uint8_t> FLent;
  TLendings FLendings;
  int FLentWidth = 0, FLentHeight = 0;
  std::vector<std::uint8_t> FOnScreen;
  TScreenBitmap FScreen;  // over FOnScreen
};

// What happens while the splash screen is shown: keys going down, clicks on
// a spot of the window, the timer's ticks.
struct TSplashEvent {
  enum TKind { ekKey, ekClick, ekTick } Kind;
  int Key = 0;
  int X = 0, Y = 0;
};

class TScriptedSplashWindow : public TSplashWindow {
 public:
  // Takes its events from AEvents, which outlives it.
  explicit TScriptedSplashWindow(std::deque<TSplashEvent>& AEvents) : FEvents(AEvents) {}

  // Runs the queued events in order until one ends the modal loop; with
  // none left the window is closed (mrCancel), as a user might.
  TModalResult ShowModal() override {
    FShownWith.Shown = true;
    FShownWith.TimerInterval = Timer != nullptr ? Timer->Interval : 0;
    FShownWith.TimerEnabled = Timer != nullptr && Timer->Enabled;
    ModalResult = mrNone;
    while (ModalResult == mrNone && !FEvents.empty()) {
      const TSplashEvent Event = FEvents.front();
      FEvents.pop_front();
      ++FEventsRun;
      switch (Event.Kind) {
        case TSplashEvent::ekKey:
          if (OnKeyDown) OnKeyDown(Event.Key);
          break;
        case TSplashEvent::ekClick:
          RouteClick(Event.X, Event.Y);
          break;
        case TSplashEvent::ekTick:
          if (Timer != nullptr && Timer->Enabled && Timer->OnTimer) Timer->OnTimer();
          break;
      }
    }
    if (ModalResult == mrNone) ModalResult = mrCancel;
    FShownWith.TimerEnabledAfter = Timer != nullptr && Timer->Enabled;
    return ModalResult;
  }

  std::deque<TSplashEvent>& FEvents;
  int FEventsRun = 0;
  struct {
    bool Shown = false;
    std::uint32_t TimerInterval = 0;
    bool TimerEnabled = false;
    bool TimerEnabledAfter = false;
  } FShownWith;
};

// A stand-in picture format: "KVPIC", width and height as one byte each,
// then the pixels as blue, green, red. Anything else fails as a real
// decoder would, with a message.
class TScriptedPngDecoder : public TPngDecoder {
 public:
  static std::vector<std::uint8_t> Encode(int AWidth, int AHeight, TColor AColor) {
    std::vector<std::uint8_t> Data = {'K',
                                      'V',
                                      'P',
                                      'I',
                                      'C',
                                      static_cast<std::uint8_t>(AWidth),
                                      static_cast<std::uint8_t>(AHeight)};
    for (int I = 0; I < AWidth * AHeight; ++I) {
      Data.push_back((AColor >> 16) & 0xFF);
      Data.push_back((AColor >> 8) & 0xFF);
      Data.push_back(AColor & 0xFF);
    }
    return Data;
  }
  bool Decode(const std::uint8_t* AData, std::size_t ASize, TBitmap& APicture,
              std::string& AError) const override {
    APicture.SetSize(0, 0);
    if (ASize < 7 || std::memcmp(AData, "KVPIC", 5) != 0) {
      AError = "not a scripted picture";
      return false;
    }
    const int W = AData[5], H = AData[6];
    if (ASize != 7 + 3 * static_cast<std::size_t>(W * H)) {
      AError = "scripted picture cut short";
      return false;
    }
    APicture.SetSize(W, H);
    if (W > 0 && H > 0) std::memcpy(APicture.Bits(), AData + 7, ASize - 7);
    return true;
  }
};

// The application object over the scripted host. Run fires the idle event
// up to a budget of times, handling the host's close request between two.
class TScriptedApplication : public TApplication {
 public:
  bool Initialize() override { return FCanOpenWindows; }
  std::string ErrorText() const override { return FCanOpenWindows ? "" : "no display"; }
  void Run() override {
    FRunShown = MainWindow() != nullptr && !Terminated();
    if (FRunShown) {
      MainWindow()->Show();
      FCaptionShown = MainWindow()->Caption();
    }
    while (!Terminated() && FIdleBudget-- > 0) {
      if (FHost.Closed()) {
        if (MainWindow()->OnClose) MainWindow()->OnClose();
        continue;
      }
      bool Done = true;
      ++FIdleCalls;
      if (OnIdle) OnIdle(Done);
    }
    FreeForms();
  }
  THost& Host() override { return FHost; }
  std::unique_ptr<TMainWindow> CreateMainWindow() override {
    if (!FCanOpenWindows) return nullptr;
    auto Window = std::make_unique<TScriptedMainWindow>();
    FMainWindow = Window.get();
    return Window;
  }
  std::unique_ptr<TSplashWindow> CreateSplashWindow() override {
    return std::make_unique<TScriptedSplashWindow>(FSplashEvents);
  }
  const TPngDecoder& PngDecoder() const override { return FPng; }
  const TResourceModule& HInstance() const override { return FResources; }
  std::string ExeName() const override { return FExeName; }

  TScriptedHost FHost;
  TScriptedPngDecoder FPng;
  TResourceModule FResources;
  std::string FExeName = "/nowhere/korvandel";
  bool FCanOpenWindows = true;
  int FIdleBudget = 100;
  int FIdleCalls = 0;
  bool FRunShown = false;
  std::string FCaptionShown;                   // the main window's caption as Run showed it
  std::deque<TSplashEvent> FSplashEvents;      // what splash windows will see, in order
  TScriptedMainWindow* FMainWindow = nullptr;  // valid until Run ends
};
