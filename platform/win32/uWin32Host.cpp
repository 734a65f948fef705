// uWin32Host -- each of the frame loop's services is the Windows call of the
// same name; the focus and the close are the main window's.
#include "platform/win32/uWin32Host.h"

#include <algorithm>

bool TWin32Host::QueryPerformanceCounter(std::int64_t& ACount) {
  LARGE_INTEGER Value;
  const BOOL Ok = ::QueryPerformanceCounter(&Value);
  ACount = Ok ? Value.QuadPart : 0;
  return Ok != 0;
}

bool TWin32Host::QueryPerformanceFrequency(std::int64_t& AFreq) {
  LARGE_INTEGER Value;
  const BOOL Ok = ::QueryPerformanceFrequency(&Value);
  AFreq = Ok ? Value.QuadPart : 0;
  return Ok != 0;
}

std::int16_t TWin32Host::GetAsyncKeyState(int AKey) { return ::GetAsyncKeyState(AKey); }

TWin32Host::~TWin32Host() {
  if (FXInput != nullptr) ::FreeLibrary(FXInput);
}

TGamepadState TWin32Host::Gamepad() {
  TGamepadState State;
  if (!FXInputTried) {
    FXInputTried = true;
    // From the system folder only, newest first.
    for (const wchar_t* Name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
      FXInput = ::LoadLibraryExW(Name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
      if (FXInput != nullptr) break;
    }
    if (FXInput != nullptr) {
      // Through void*: a FARPROC is a function of no arguments to the compiler.
      FXInputGetState = reinterpret_cast<TXInputGetState>(
          reinterpret_cast<void*>(::GetProcAddress(FXInput, "XInputGetState")));
    }
  }
  if (FXInputGetState == nullptr) return State;
  const bool Scan = FPollsToScan <= 0;
  FPollsToScan = Scan ? PadScanPolls : FPollsToScan - 1;

  struct TButton {
    WORD XInput;
    TPadButton Button;
  };
  static constexpr TButton Buttons[] = {
      {XINPUT_GAMEPAD_A, pbSouth},
      {XINPUT_GAMEPAD_B, pbEast},
      {XINPUT_GAMEPAD_X, pbWest},
      {XINPUT_GAMEPAD_Y, pbNorth},
      {XINPUT_GAMEPAD_BACK, pbBack},
      {XINPUT_GAMEPAD_START, pbStart},
      {XINPUT_GAMEPAD_DPAD_UP, pbDPadUp},
      {XINPUT_GAMEPAD_DPAD_DOWN, pbDPadDown},
      {XINPUT_GAMEPAD_DPAD_LEFT, pbDPadLeft},
      {XINPUT_GAMEPAD_DPAD_RIGHT, pbDPadRight},
  };
  bool Stick = false;
  for (DWORD User = 0; User < XUSER_MAX_COUNT; ++User) {
    if (!FPadThere[User] && !Scan) continue;
    XINPUT_STATE Pad{};
    FPadThere[User] = FXInputGetState(User, &Pad) == ERROR_SUCCESS;
    if (!FPadThere[User]) continue;
    for (const TButton& B : Buttons) {
      if ((Pad.Gamepad.wButtons & B.XInput) != 0) State.Set(B.Button, true);
    }
    if (!Stick) {
      Stick = true;
      // XInput's stick counts up as positive; ours counts down.
      State.LeftX = std::max(-1.0, Pad.Gamepad.sThumbLX / 32767.0);
      State.LeftY = -std::max(-1.0, Pad.Gamepad.sThumbLY / 32767.0);
    }
  }
  return State;
}

void TWin32Host::Sleep(std::uint32_t AMilliseconds) { ::Sleep(AMilliseconds); }

bool TWin32Host::Focused() { return FWindow != nullptr && ::GetForegroundWindow() == FWindow; }

void TWin32Host::Close() {
  if (FWindow != nullptr) ::PostMessageW(FWindow, WM_CLOSE, 0, 0);
}

char TWin32Host::DecimalSeparator() {
  wchar_t Text[8] = {};
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, Text, 8) <= 1) return '.';
  // One Latin-1 character for the font; beyond Latin-1 the font has no
  // glyph either, so a space, its gap, says the same.
  return Text[1] == L'\0' && Text[0] <= 0xFF ? static_cast<char>(Text[0]) : ' ';
}
