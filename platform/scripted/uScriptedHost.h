// uScriptedHost -- a host whose counter, keys and focus are set by the
// caller: the frame code runs exactly as in the program, deterministically.
// It has no audio device unless one is given (a TFakeWaveOut, say).
#pragma once

#include <array>
#include <cstdint>

#include "platform/uHost.h"

class TScriptedHost : public THost {
 public:
  bool QueryPerformanceCounter(std::int64_t& ACount) override {
    ACount = FCounter;
    return true;
  }
  bool QueryPerformanceFrequency(std::int64_t& AFreq) override {
    AFreq = FFrequency;
    return true;
  }
  std::int16_t GetAsyncKeyState(int AKey) override {
    const bool Down = AKey >= 0 && AKey < KeyCount && FKeys[AKey];
    return Down ? static_cast<std::int16_t>(0x8000) : 0;
  }
  void Sleep(std::uint32_t AMilliseconds) override { FSleptMs += AMilliseconds; }
  bool Focused() override { return FFocused; }
  TGamepadState Gamepad() override { return FGamepad; }
  void Close() override { FClosed = true; }
  char DecimalSeparator() override { return FDecimalSeparator; }
  TWaveOut* WaveOut() override { return FWaveOut; }

  void SetCounter(std::int64_t ACount) { FCounter = ACount; }
  void Advance(std::int64_t ATicks) { FCounter += ATicks; }
  void SetFrequency(std::int64_t AFreq) { FFrequency = AFreq; }
  void SetKey(int AKey, bool ADown) {
    if (AKey >= 0 && AKey < KeyCount) FKeys[AKey] = ADown;
  }
  void ReleaseAllKeys() { FKeys.fill(false); }
  void SetGamepad(const TGamepadState& AState) { FGamepad = AState; }
  void SetFocused(bool AFocused) { FFocused = AFocused; }
  // A locale of the test's choosing; the full stop unless set.
  void SetDecimalSeparator(char ASeparator) { FDecimalSeparator = ASeparator; }
  void SetWaveOut(TWaveOut* ADevice) { FWaveOut = ADevice; }

  std::int64_t Counter() const { return FCounter; }
  bool Closed() const { return FClosed; }
  std::uint64_t SleptMs() const { return FSleptMs; }

 private:
  static constexpr int KeyCount = 256;
  std::int64_t FCounter = 0;
  std::int64_t FFrequency = 10'000'000;
  std::array<bool, KeyCount> FKeys{};
  TGamepadState FGamepad;
  bool FFocused = true;
  bool FClosed = false;
  std::uint64_t FSleptMs = 0;
  char FDecimalSeparator = '.';
  TWaveOut* FWaveOut = nullptr;
};
