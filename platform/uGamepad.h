// uGamepad -- a gamepad as the frame loop polls it: its buttons by their
// place on a standard pad (south is the bottom face button whatever it is
// labelled) and its left stick, as the host read them at the call.
#pragma once

#include <cstdint>

enum TPadButton : std::uint8_t {
  pbSouth,
  pbEast,
  pbWest,
  pbNorth,
  pbBack,
  pbGuide,
  pbStart,
  pbDPadUp,
  pbDPadDown,
  pbDPadLeft,
  pbDPadRight,
  pbCount
};

struct TGamepadState {
  std::uint32_t Buttons = 0;  // one bit per TPadButton
  // The left stick, -1 (left, up) to 1 (right, down).
  double LeftX = 0;
  double LeftY = 0;

  bool Down(TPadButton AButton) const { return (Buttons >> AButton & 1u) != 0; }
  void Set(TPadButton AButton, bool ADown) {
    if (ADown) {
      Buttons |= 1u << AButton;
    } else {
      Buttons &= ~(1u << AButton);
    }
  }
};
