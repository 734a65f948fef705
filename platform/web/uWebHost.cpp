// uWebHost -- the page's events into the host's state.
#include "platform/web/uWebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/uVirtualKeys.h"

extern "C" {
// library_kvweb.js
int kvweb_page_focused();
int kvweb_gamepad(double* AAxes);
// The page's touch controls report to AHost from here on; null: to nobody.
void kvweb_touch_listen(TWebHost* AHost);
void kvweb_touch_start(int AShown);

// Called by the touch controls: the control for the key of code ACode (as
// a keyboard event names it) pressed or let go.
EMSCRIPTEN_KEEPALIVE void kvweb_touch(TWebHost* AHost, const char* ACode, int ADown) {
  AHost->Keys().Touch(TWebKeys::VirtualKey(ACode, ACode), ADown != 0);
}
}

namespace {

EM_BOOL OnKey(int AEventType, const EmscriptenKeyboardEvent* AEvent, void* AUser) {
  TWebKeys& Keys = static_cast<TWebHost*>(AUser)->Keys();
  int Key = 0;
  if (AEventType == EMSCRIPTEN_EVENT_KEYDOWN) {
    Key = Keys.KeyDown(AEvent->key, AEvent->code);
  } else {
    Key = TWebKeys::VirtualKey(AEvent->key, AEvent->code);
    Keys.KeyUp(AEvent->code);
  }
  // True keeps the page from acting on the key: no scrolling on the
  // arrows or Space, no focus moving on Tab, no shortcut on Ctrl+P.
  return TWebKeys::GameKey(Key) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* AUser) {
  static_cast<TWebHost*>(AUser)->Keys().ReleaseAll();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* AEvent, void* AUser) {
  if (AEvent->hidden) static_cast<TWebHost*>(AUser)->Keys().ReleaseAll();
  return EM_FALSE;
}

}  // namespace

TWebHost::TWebHost() = default;

TWebHost::~TWebHost() { StopListening(); }

void TWebHost::StartListening() {
  if (FListening) return;
  FListening = true;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  kvweb_touch_listen(this);
}

void TWebHost::StopListening() {
  FKeys.ReleaseAll();
  if (!FListening) return;
  FListening = false;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
  kvweb_touch_listen(nullptr);
  FFlagsRead = FStartRead = FStartShown = false;
}

void TWebHost::EndFrame() {
  if (FListening && FStartRead != FStartShown) {
    FStartShown = FStartRead;
    kvweb_touch_start(FStartShown ? 1 : 0);
  }
  FFlagsRead = FStartRead = false;
}

bool TWebHost::TakeClose() {
  const bool Asked = FCloseRequested;
  FCloseRequested = false;
  return Asked;
}

bool TWebHost::QueryPerformanceCounter(std::int64_t& ACount) {
  ACount = std::llround(emscripten_get_now() * (Frequency / 1000));
  return true;
}

bool TWebHost::QueryPerformanceFrequency(std::int64_t& AFreq) {
  AFreq = Frequency;
  return true;
}

std::int16_t TWebHost::GetAsyncKeyState(int AKey) {
  if (AKey == VK_TAB) FFlagsRead = true;
  if (AKey == VK_RETURN && FFlagsRead) FStartRead = true;
  return FKeys.Down(AKey) ? static_cast<std::int16_t>(0x8000) : 0;
}

void TWebHost::Sleep(std::uint32_t) {}

bool TWebHost::Focused() { return kvweb_page_focused() != 0; }

TGamepadState TWebHost::Gamepad() {
  double Axes[2] = {0, 0};
  TGamepadState State;
  State.Buttons = static_cast<std::uint32_t>(kvweb_gamepad(Axes));
  State.LeftX = Axes[0];
  State.LeftY = Axes[1];
  return State;
}
