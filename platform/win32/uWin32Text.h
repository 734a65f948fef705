// uWin32Text -- the game's UTF-8 text as Windows' UTF-16 and back.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The first call only counts the UTF-16 units, the second fills a string of exactly that size.
// Lengths are passed explicitly, so the view needs no terminator and zeros inside it survive.
inline std::wstring WideText(std::string_view AText) {
  // Windows treats a length of zero as an error.
  if (AText.empty()) return {};
  const int Count =
      ::MultiByteToWideChar(CP_UTF8, 0, AText.data(), static_cast<int>(AText.size()), nullptr, 0);
  std::wstring Out(static_cast<std::size_t>(Count), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, AText.data(), static_cast<int>(AText.size()), Out.data(),
                        Count);
  return Out;
}

// The same two passes the other way round.
inline std::string Utf8Text(std::wstring_view AText) {
  if (AText.empty()) return {};
  const int Count = ::WideCharToMultiByte(CP_UTF8, 0, AText.data(), static_cast<int>(AText.size()),
                                          nullptr, 0, nullptr, nullptr);
  std::string Out(static_cast<std::size_t>(Count), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, AText.data(), static_cast<int>(AText.size()), Out.data(), Count,
                        nullptr, nullptr);
  return Out;
}
