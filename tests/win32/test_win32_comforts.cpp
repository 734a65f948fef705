// XInput's pads on Windows, through a stand-in for XInputGetState.
#include <gtest/gtest.h>

#include "platform/win32/uWin32Host.h"

namespace {

// What the stand-in reports for each of XInput's four users; a user not
// connected answers ERROR_DEVICE_NOT_CONNECTED.
struct TPads {
  bool Connected[XUSER_MAX_COUNT] = {};
  XINPUT_GAMEPAD Pad[XUSER_MAX_COUNT] = {};
  int Calls[XUSER_MAX_COUNT] = {};
};
TPads GPads;

DWORD WINAPI StandIn(DWORD AUser, XINPUT_STATE* AState) {
  if (AUser >= XUSER_MAX_COUNT || AState == nullptr) return ERROR_BAD_ARGUMENTS;
  ++GPads.Calls[AUser];
  if (!GPads.Connected[AUser]) return ERROR_DEVICE_NOT_CONNECTED;
  *AState = XINPUT_STATE{};
  AState->Gamepad = GPads.Pad[AUser];
  return ERROR_SUCCESS;
}

class Win32Gamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    GPads = TPads{};
    Host.SetXInputGetState(&StandIn);
  }
  TWin32Host Host;
};

TEST_F(Win32Gamepad, EachButtonReadsAsThePadsOwnPlace) {
  GPads.Connected[0] = true;
  struct TCase {
    WORD XInput;
    TPadButton Button;
  } const Cases[] = {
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
  for (const TCase& C : Cases) {
    GPads.Pad[0].wButtons = C.XInput;
    EXPECT_EQ(Host.Gamepad().Buttons, 1u << C.Button) << C.XInput;
  }
  // The shoulders are nothing the game knows.
  GPads.Pad[0].wButtons = XINPUT_GAMEPAD_LEFT_SHOULDER | XINPUT_GAMEPAD_RIGHT_THUMB;
  EXPECT_EQ(Host.Gamepad().Buttons, 0u);
}

TEST_F(Win32Gamepad, TheStickCountsDownwardsAndTheFirstPadSteers) {
  GPads.Connected[1] = GPads.Connected[3] = true;
  GPads.Pad[1].sThumbLX = -32768;
  GPads.Pad[1].sThumbLY = 16384;  // up, for XInput
  GPads.Pad[3].sThumbLX = 32767;
  GPads.Pad[3].wButtons = XINPUT_GAMEPAD_A;
  const TGamepadState State = Host.Gamepad();
  EXPECT_DOUBLE_EQ(State.LeftX, -1.0);
  EXPECT_DOUBLE_EQ(State.LeftY, -16384 / 32767.0);
  EXPECT_EQ(State.Buttons, 1u << pbSouth);  // buttons of every pad count
}

TEST_F(Win32Gamepad, AbsentPadsAreAskedAfterOnlyNowAndThen) {
  GPads.Connected[0] = true;
  for (int I = 0; I < TWin32Host::PadScanPolls * 3; ++I) Host.Gamepad();
  EXPECT_EQ(GPads.Calls[0], TWin32Host::PadScanPolls * 3);
  EXPECT_EQ(GPads.Calls[2], 3);
  // One plugged in is found at the next look.
  GPads.Connected[2] = true;
  GPads.Pad[2].wButtons = XINPUT_GAMEPAD_START;
  int Polls = 0;
  while (!Host.Gamepad().Down(pbStart) && Polls < TWin32Host::PadScanPolls + 1) ++Polls;
  EXPECT_LE(Polls, TWin32Host::PadScanPolls);
  // Pulled out, it reads as nothing at once.
  GPads.Connected[2] = false;
  EXPECT_EQ(Host.Gamepad().Buttons, 0u);
}

}  // namespace
