// The page's keys as the game polls them: by meaning, released by the key
// that went down, and the keys the page must leave to the game.
#include <gtest/gtest.h>

#include <string>

#include "platform/uVirtualKeys.h"
#include "platform/web/uWebKeys.h"

namespace {

TEST(WebKeys, MeaningNamesTheVirtualKey) {
  const struct {
    const char* Key;
    const char* Code;
    int Want;
  } Cases[] = {
      {"ArrowLeft", "ArrowLeft", VK_LEFT},
      {"ArrowRight", "ArrowRight", VK_RIGHT},
      {"ArrowUp", "ArrowUp", VK_UP},
      {"ArrowDown", "ArrowDown", VK_DOWN},
      {" ", "Space", VK_SPACE},
      {"Control", "ControlLeft", VK_CONTROL},
      {"Control", "ControlRight", VK_CONTROL},
      {"Tab", "Tab", VK_TAB},
      {"Enter", "Enter", VK_RETURN},
      {"Enter", "NumpadEnter", VK_RETURN},
      {"Escape", "Escape", VK_ESCAPE},
      {"a", "KeyA", VK_A},
      {"A", "KeyA", VK_A},  // with Shift
      {"a", "KeyQ", VK_A},  // a layout with A where others have Q
      {"q", "KeyA", 'Q'},
      {"w", "KeyZ", VK_W},
      {"p", "KeyP", VK_P},
      {"7", "Digit7", '7'},
      {"\xd1\x84", "KeyA", VK_A},  // a letter of another script: the physical key
      {"Dead", "KeyD", VK_D},
      {"Unidentified", "ArrowLeft", VK_LEFT},
      {"F5", "F5", 0},
      {"", "", 0},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(TWebKeys::VirtualKey(C.Key, C.Code), C.Want) << C.Key << " / " << C.Code;
}

TEST(WebKeys, AKeyIsDownFromItsPressToItsRelease) {
  TWebKeys Keys;
  EXPECT_FALSE(Keys.Down(VK_A));
  EXPECT_EQ(Keys.KeyDown("a", "KeyQ"), VK_A);
  EXPECT_TRUE(Keys.Down(VK_A));
  EXPECT_FALSE(Keys.Down('Q'));
  // Shift pressed meanwhile: the release says "A" but frees the same key.
  Keys.KeyUp("KeyQ");
  EXPECT_FALSE(Keys.Down(VK_A));
}

TEST(WebKeys, RepeatsChangeNothingAndReleaseGoesByTheKeyThatWentDown) {
  TWebKeys Keys;
  Keys.KeyDown("a", "KeyA");
  // A repeat while the layout changed reads as the key already held.
  EXPECT_EQ(Keys.KeyDown("q", "KeyA"), VK_A);
  EXPECT_FALSE(Keys.Down('Q'));
  Keys.KeyUp("KeyA");
  EXPECT_FALSE(Keys.Down(VK_A));
}

TEST(WebKeys, EitherOfTwoKeysHoldsTheirVirtualKey) {
  TWebKeys Keys;
  Keys.KeyDown("Control", "ControlLeft");
  Keys.KeyDown("Control", "ControlRight");
  Keys.KeyUp("ControlLeft");
  EXPECT_TRUE(Keys.Down(VK_CONTROL));
  Keys.KeyUp("ControlRight");
  EXPECT_FALSE(Keys.Down(VK_CONTROL));
  Keys.KeyUp("ControlRight");  // a second release frees nothing else
  EXPECT_FALSE(Keys.Down(VK_CONTROL));
}

TEST(WebKeys, LosingTheFocusReleasesEverything) {
  TWebKeys Keys;
  for (const char* Code : {"ArrowLeft", "Space", "KeyP"}) Keys.KeyDown("", Code);
  EXPECT_TRUE(Keys.Down(VK_LEFT));
  EXPECT_TRUE(Keys.Down(VK_SPACE));
  EXPECT_TRUE(Keys.Down(VK_P));
  Keys.ReleaseAll();
  EXPECT_FALSE(Keys.Down(VK_LEFT));
  EXPECT_FALSE(Keys.Down(VK_SPACE));
  EXPECT_FALSE(Keys.Down(VK_P));
}

TEST(WebKeys, ATouchControlHoldsItsKeyBesideTheKeyboard) {
  TWebKeys Keys;
  Keys.Touch(VK_LEFT, true);
  EXPECT_TRUE(Keys.Down(VK_LEFT));
  EXPECT_FALSE(Keys.Down(VK_RIGHT));
  // The key pressed and let go while the control is held: still down.
  Keys.KeyDown("ArrowLeft", "ArrowLeft");
  Keys.KeyUp("ArrowLeft");
  EXPECT_TRUE(Keys.Down(VK_LEFT));
  // The control let go while the key is held: still down.
  Keys.KeyDown("ArrowLeft", "ArrowLeft");
  Keys.Touch(VK_LEFT, false);
  EXPECT_TRUE(Keys.Down(VK_LEFT));
  Keys.KeyUp("ArrowLeft");
  EXPECT_FALSE(Keys.Down(VK_LEFT));
  // Two controls at once, and the page losing the focus lets go of both.
  Keys.Touch(VK_LEFT, true);
  Keys.Touch(VK_SPACE, true);
  EXPECT_TRUE(Keys.Down(VK_LEFT) && Keys.Down(VK_SPACE));
  Keys.ReleaseAll();
  EXPECT_FALSE(Keys.Down(VK_LEFT) || Keys.Down(VK_SPACE));
  // A control for no key, or for one out of range, holds nothing.
  for (int Key : {0, -1, 256, 100000}) {
    Keys.Touch(Key, true);
    EXPECT_FALSE(Keys.Down(Key)) << Key;
  }
}

TEST(WebKeys, MoreKeysThanSlotsAreReadButNotKept) {
  TWebKeys Keys;
  const char* const Codes[] = {"KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF",
                               "KeyG", "KeyH", "KeyI", "KeyJ", "KeyK", "KeyL",
                               "KeyM", "KeyN", "KeyO", "KeyP", "KeyQ"};
  for (const char* Code : Codes) Keys.KeyDown("", Code);
  EXPECT_TRUE(Keys.Down(VK_A));
  EXPECT_TRUE(Keys.Down(VK_P));  // the sixteenth
  EXPECT_FALSE(Keys.Down('Q'));  // the seventeenth found no slot
  Keys.KeyUp("KeyA");
  Keys.KeyDown("", "KeyQ");
  EXPECT_TRUE(Keys.Down('Q'));
  EXPECT_EQ(Keys.KeyDown("x", std::string(40, 'X')), 'X');  // too long a code to keep
  EXPECT_FALSE(Keys.Down('X'));
}

TEST(WebKeys, ThePageLeavesTheGamesKeysAlone) {
  for (int Key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_A, VK_D, VK_W, VK_S, VK_SPACE, VK_CONTROL,
                  VK_TAB, VK_P, VK_RETURN, VK_ESCAPE})
    EXPECT_TRUE(TWebKeys::GameKey(Key)) << Key;
  const int Others[] = {0, 'Q', 'R', '7', 0x10, 0x12, 0x08};
  for (int Key : Others) EXPECT_FALSE(TWebKeys::GameKey(Key)) << Key;
}

}  // namespace
