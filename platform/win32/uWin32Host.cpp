#include "platform/win32/uWin32Host.h"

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
