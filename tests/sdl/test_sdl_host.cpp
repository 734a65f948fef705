// The SDL host without a real display: its counter, and every virtual key
// the game polls known to the keyboard layer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/uSdlHost.h"
#include "platform/uVirtualKeys.h"

namespace {

// Checks the host's clock, key state and close request against SDL's dummy video driver, which is
// started once for the suite and shut down after its last test. The outcome of that start is
// shared through Ready, while each fixture test gets a fresh host. The key translation test stands
// outside the fixture and needs no SDL start.
class SdlHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must come before SDL_Init, which picks the video driver from this variable.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Ready = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  static inline bool Ready = false;
  TSdlHost Host;
};

TEST_F(SdlHost, TheCounterRunsForwardAtItsFrequency) {
  ASSERT_TRUE(Ready) << SDL_GetError();
  std::int64_t Freq = 0, A = 0, B = 0;
  ASSERT_TRUE(Host.QueryPerformanceFrequency(Freq));
  EXPECT_GT(Freq, 0);
  Host.QueryPerformanceCounter(A);
  // The pause lets the strict comparison below hold even if the counter moves in coarse steps.
  Host.Sleep(2);
  Host.QueryPerformanceCounter(B);
  EXPECT_GT(B, A);
}

TEST_F(SdlHost, EveryPolledKeyHasAScancodeAndReadsUpWhenNothingIsPressed) {
  ASSERT_TRUE(Ready) << SDL_GetError();
  const SDL_Keycode Keys[] = {SDLK_TAB,   SDLK_RETURN, SDLK_ESCAPE, SDLK_SPACE, SDLK_LEFT, SDLK_UP,
                              SDLK_RIGHT, SDLK_DOWN,   SDLK_a,      SDLK_d,     SDLK_p,    SDLK_s,
                              SDLK_w,     SDLK_PAUSE,  SDLK_F1,     SDLK_F11,   SDLK_LALT, SDLK_m};
  // SDL's keyboard state is indexed by scancode, so a keycode without one could not be polled.
  for (const SDL_Keycode Key : Keys)
    EXPECT_NE(SDL_GetScancodeFromKey(Key), SDL_SCANCODE_UNKNOWN) << SDL_GetKeyName(Key);
  for (const int Vk :
       {VK_TAB, VK_RETURN, VK_CONTROL, VK_ESCAPE, VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_A,
        VK_D, VK_P, VK_S, VK_W, VK_PAUSE, VK_F1, VK_F11, VK_MENU, VK_M})
    EXPECT_EQ(Host.GetAsyncKeyState(Vk), 0) << Vk;
}

// The splash screen's keys: the same table the key state reads, the other
// way round.
TEST(SdlKeys, AKeyThatWentDownIsTheVirtualKeyOfItsMeaning) {
  // Left and right keys share one code. SDL's letter keycodes are lower case, so 'z' (0x7A) must
  // come back as 'Z' (0x5A). The last three rows expect 0, the answer for a key with no virtual
  // key here; keypad 0 is not taken for the digit '0'.
  const std::pair<SDL_Keycode, int> Cases[] = {
      {SDLK_RETURN, VK_RETURN},
      {SDLK_KP_ENTER, VK_RETURN},
      {SDLK_LCTRL, VK_CONTROL},
      {SDLK_RCTRL, VK_CONTROL},
      {SDLK_TAB, VK_TAB},
      {SDLK_ESCAPE, VK_ESCAPE},
      {SDLK_SPACE, VK_SPACE},
      {SDLK_LEFT, VK_LEFT},
      {SDLK_UP, VK_UP},
      {SDLK_RIGHT, VK_RIGHT},
      {SDLK_DOWN, VK_DOWN},
      {SDLK_a, VK_A},
      {SDLK_z, 'Z'},
      {SDLK_0, '0'},
      {SDLK_9, '9'},
      {SDLK_LALT, VK_MENU},
      {SDLK_RALT, VK_MENU},
      {SDLK_PAUSE, VK_PAUSE},
      {SDLK_F1, VK_F1},
      {SDLK_F11, VK_F11},
      {SDLK_m, VK_M},
      {SDLK_F2, 0},
      {SDLK_LSHIFT, 0},
      {SDLK_KP_0, 0},
  };
  for (const auto& [Key, Virtual] : Cases)
    EXPECT_EQ(VirtualKeyOf(Key), Virtual) << SDL_GetKeyName(Key);
}

// The request starts unset because the host is new for this test.
TEST_F(SdlHost, NoWindowMeansNoFocusAndCloseIsOnlyARequest) {
  EXPECT_FALSE(Host.Focused());
  EXPECT_FALSE(Host.CloseRequested());
  Host.Close();
  EXPECT_TRUE(Host.CloseRequested());
}

}  // namespace
