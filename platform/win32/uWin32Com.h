// uWin32Com -- COM's interface pointers and its set-up on a thread, for
// the code on the imaging component (the backend's PNG decoding, the tools'
// PNG writing).
#pragma once

#include <objbase.h>
#include <windows.h>

// Owns one COM interface pointer.
template <class T>
class TCom {
 public:
  TCom() = default;
  ~TCom() {
    if (FPointer != nullptr) FPointer->Release();
  }
  TCom(const TCom&) = delete;
  TCom& operator=(const TCom&) = delete;
  T** Out() { return &FPointer; }
  T* operator->() const { return FPointer; }
  T* Get() const { return FPointer; }

 private:
  T* FPointer = nullptr;
};

// COM on this thread for as long as it lives, if it was not there already.
class TComScope {
 public:
  TComScope() : FResult(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~TComScope() {
    if (SUCCEEDED(FResult)) ::CoUninitialize();
  }
  TComScope(const TComScope&) = delete;
  TComScope& operator=(const TComScope&) = delete;

 private:
  HRESULT FResult;
};
