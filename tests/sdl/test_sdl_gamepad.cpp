// The SDL host's gamepad over a virtual joystick that SDL's game-controller
// mapping makes a pad: every button and the stick through SDL's own
// controller layer, and the pad plugged in and pulled out while polled.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/uSdlHost.h"

namespace {

class SdlGamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    Plug();
  }
  void TearDown() override {
    Host.ClosePads();
    Unplug();
    SDL_Quit();
  }
  // A virtual pad of the game-controller kind with SDL's fifteen buttons
  // and six axes in SDL's own order, which SDL maps as a controller.
  void Plug() {
    Index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, 0);
    ASSERT_GE(Index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(Index));
    Stick = SDL_JoystickOpen(Index);
    ASSERT_NE(Stick, nullptr) << SDL_GetError();
  }
  void Unplug() {
    if (Stick == nullptr) return;
    SDL_JoystickClose(Stick);
    Stick = nullptr;
    SDL_JoystickDetachVirtual(Index);
  }

  TSdlHost Host;
  int Index = -1;
  SDL_Joystick* Stick = nullptr;
};

TEST_F(SdlGamepad, EachButtonAndTheDPadReadAsThePadsOwnPlaces) {
  EXPECT_EQ(Host.Gamepad().Buttons, 0u);  // opened, nothing pressed
  struct TCase {
    int Button;
    TPadButton Expected;
  } const Cases[] = {
      {SDL_CONTROLLER_BUTTON_A, pbSouth},
      {SDL_CONTROLLER_BUTTON_B, pbEast},
      {SDL_CONTROLLER_BUTTON_X, pbWest},
      {SDL_CONTROLLER_BUTTON_Y, pbNorth},
      {SDL_CONTROLLER_BUTTON_BACK, pbBack},
      {SDL_CONTROLLER_BUTTON_GUIDE, pbGuide},
      {SDL_CONTROLLER_BUTTON_START, pbStart},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, pbDPadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pbDPadDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pbDPadLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pbDPadRight},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, pbCount},  // nothing the game knows
  };
  for (const TCase& C : Cases) {
    SDL_JoystickSetVirtualButton(Stick, C.Button, SDL_PRESSED);
    EXPECT_EQ(Host.Gamepad().Buttons, C.Expected == pbCount ? 0u : 1u << C.Expected)
        << int(C.Expected);
    SDL_JoystickSetVirtualButton(Stick, C.Button, SDL_RELEASED);
    EXPECT_EQ(Host.Gamepad().Buttons, 0u) << int(C.Expected);
  }
}

TEST_F(SdlGamepad, TheLeftStickReadsFromMinusOneToOne) {
  struct TCase {
    Sint16 X, Y;
    double LeftX, LeftY;
  } const Cases[] = {
      {0, 0, 0, 0},
      {32767, -32768, 1, -32768 / 32767.0},
      {-16384, 16384, -16384 / 32767.0, 16384 / 32767.0},
  };
  for (const TCase& C : Cases) {
    SDL_JoystickSetVirtualAxis(Stick, SDL_CONTROLLER_AXIS_LEFTX, C.X);
    SDL_JoystickSetVirtualAxis(Stick, SDL_CONTROLLER_AXIS_LEFTY, C.Y);
    const TGamepadState State = Host.Gamepad();
    EXPECT_DOUBLE_EQ(State.LeftX, C.LeftX) << C.X;
    EXPECT_DOUBLE_EQ(State.LeftY, C.LeftY) << C.Y;
  }
}

TEST_F(SdlGamepad, APadPulledOutReadsAsNoneAndCountsAgainOncePluggedIn) {
  SDL_JoystickSetVirtualButton(Stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  EXPECT_TRUE(Host.Gamepad().Down(pbSouth));
  Unplug();
  EXPECT_EQ(Host.Gamepad().Buttons, 0u);
  Plug();
  SDL_JoystickSetVirtualButton(Stick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  EXPECT_EQ(Host.Gamepad().Buttons, 1u << pbStart);
}

}  // namespace
