// uWebKeys -- the page's keyboard as the game polls it. A key going down
// is read as the virtual key its meaning names (the letter it types in the
// player's layout, or its named key; the physical key where the layout
// gives no Latin letter, as a desktop's virtual keys do), and remembered by
// its physical code, so that letting go of it frees the same virtual key
// whatever the modifiers make of it by then. The page's touch controls hold
// virtual keys of their own, read as if the keyboard held them as well.
#pragma once

#include <array>
#include <bitset>
#include <string_view>

class TWebKeys {
 public:
  // The virtual-key code of a key event's meaning (KeyboardEvent.key) and
  // physical key (KeyboardEvent.code); 0 for a key with none.
  static int VirtualKey(std::string_view AKey, std::string_view ACode);
  // The keys the game reads: the page must not act on them itself (scroll,
  // move the focus, run a shortcut with Ctrl).
  static bool GameKey(int AVirtualKey);

  // Returns the virtual key now down (0 for none). A repeat of a held key
  // changes nothing.
  int KeyDown(std::string_view AKey, std::string_view ACode);
  void KeyUp(std::string_view ACode);
  // A touch control standing for AVirtualKey pressed or let go: the key is
  // down while the keyboard or a control holds it.
  void Touch(int AVirtualKey, bool ADown);
  // The page lost the focus or was hidden: it sees no more key releases,
  // and no more touches.
  void ReleaseAll();

  bool Down(int AVirtualKey) const;

 private:
  static constexpr int MaxHeld = 16;  // more keys than hands hold
  static constexpr int MaxCode = 32;
  struct THeld {
    std::array<char, MaxCode> Code{};  // NUL-terminated; empty: a free slot
    int Key = 0;
  };
  THeld* Find(std::string_view ACode);

  std::array<THeld, MaxHeld> FHeld{};
  std::bitset<256> FTouched;  // by virtual key
};
