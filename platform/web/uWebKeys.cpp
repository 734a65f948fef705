// uWebKeys -- key meanings to virtual keys, and the held keys by code.
#include "platform/web/uWebKeys.h"

#include <algorithm>

#include "platform/uVirtualKeys.h"

namespace {

struct TNamedKey {
  std::string_view Name;
  int Key;
};

// KeyboardEvent.key values, and .code values where they differ.
constexpr TNamedKey NamedKeys[] = {
    {"ArrowLeft", VK_LEFT},
    {"ArrowRight", VK_RIGHT},
    {"ArrowUp", VK_UP},
    {"ArrowDown", VK_DOWN},
    {"Left", VK_LEFT},
    {"Right", VK_RIGHT},
    {"Up", VK_UP},
    {"Down", VK_DOWN},
    {" ", VK_SPACE},
    {"Spacebar", VK_SPACE},
    {"Space", VK_SPACE},
    {"Control", VK_CONTROL},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"Tab", VK_TAB},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Escape", VK_ESCAPE},
    {"Esc", VK_ESCAPE},
    {"Shift", 0x10},
    {"ShiftLeft", 0x10},
    {"ShiftRight", 0x10},
    {"Alt", 0x12},
    {"AltLeft", 0x12},
    {"AltRight", 0x12},
    {"Backspace", 0x08},
    {"Pause", VK_PAUSE},
    {"F1", VK_F1},
    {"F11", VK_F11},
};

// Virtual-key codes of letters and digits equal their upper-case ASCII codes, so 'q' gives 113 -
// 97 + 65 = 81, which is 'Q'. Anything else gives 0.
int LetterOrDigit(char AChar) {
  if (AChar >= 'a' && AChar <= 'z') return AChar - 'a' + 'A';
  if ((AChar >= 'A' && AChar <= 'Z') || (AChar >= '0' && AChar <= '9')) return AChar;
  return 0;
}

int Named(std::string_view AName) {
  for (const TNamedKey& N : NamedKeys)
    if (N.Name == AName) return N.Key;
  return 0;
}

}  // namespace

int TWebKeys::VirtualKey(std::string_view AKey, std::string_view ACode) {
  // The meaning wins over the position: "a" typed on the key coded "KeyQ" gives 'A'. A Cyrillic
  // letter takes two bytes in UTF-8, so it fails the size test, is not in the table, and falls
  // through to the code.
  if (AKey.size() == 1 && LetterOrDigit(AKey[0])) return LetterOrDigit(AKey[0]);
  if (const int Key = Named(AKey)) return Key;
  // No Latin meaning (another script, a dead key): the physical key, "KeyQ",
  // "Digit1" or a named one.
  if (ACode.size() == 4 && (ACode.substr(0, 3) == "Key")) return LetterOrDigit(ACode[3]);
  if (ACode.size() == 6 && ACode.substr(0, 5) == "Digit") return LetterOrDigit(ACode[5]);
  return Named(ACode);
}

bool TWebKeys::GameKey(int AVirtualKey) {
  // The window's own keys too: F1 is no help page and F11 is the game's
  // full screen, not the browser's.
  constexpr int Keys[] = {VK_LEFT,   VK_RIGHT, VK_UP,    VK_DOWN, VK_A,       VK_D,
                          VK_W,      VK_S,     VK_SPACE, VK_TAB,  VK_CONTROL, VK_RETURN,
                          VK_ESCAPE, VK_P,     VK_PAUSE, VK_F1,   VK_F11,     VK_M};
  // A key without a virtual key arrives as 0, which is not in the list, so the page keeps it.
  return std::find(std::begin(Keys), std::end(Keys), AVirtualKey) != std::end(Keys);
}

TWebKeys::THeld* TWebKeys::Find(std::string_view ACode) {
  for (THeld& H : FHeld)
    if (H.Code[0] != '\0' && std::string_view(H.Code.data()) == ACode) return &H;
  return nullptr;
}

int TWebKeys::KeyDown(std::string_view AKey, std::string_view ACode) {
  // The key stored at the first press is returned, so a change of modifiers during a repeat cannot
  // alter it.
  if (const THeld* Held = Find(ACode)) return Held->Key;  // a repeat, or a lost release
  const int Key = VirtualKey(AKey, ACode);
  // A key that cannot be stored is still returned, so the caller can judge it with GameKey, but
  // Down will not report it. The limit leaves room for the closing NUL: at most 31 characters.
  if (Key == 0 || ACode.empty() || ACode.size() >= MaxCode) return Key;
  // With every slot taken, the loop ends without storing the key.
  for (THeld& H : FHeld) {
    if (H.Code[0] == '\0') {
      std::copy(ACode.begin(), ACode.end(), H.Code.begin());
      H.Code[ACode.size()] = '\0';
      H.Key = Key;
      break;
    }
  }
  return Key;
}

void TWebKeys::KeyUp(std::string_view ACode) {
  // Clearing the slot empties its code, which marks it free. A release of an unknown code is
  // ignored.
  if (THeld* Held = Find(ACode)) *Held = THeld{};
}

void TWebKeys::Touch(int AVirtualKey, bool ADown) {
  // VirtualKey gives 0 for an unknown control, and that is dropped here along with codes beyond
  // the bitset.
  if (AVirtualKey > 0 && static_cast<std::size_t>(AVirtualKey) < FTouched.size())
    FTouched[static_cast<std::size_t>(AVirtualKey)] = ADown;
}

void TWebKeys::ReleaseAll() {
  FHeld.fill(THeld{});
  FTouched.reset();
}

bool TWebKeys::Down(int AVirtualKey) const {
  if (AVirtualKey <= 0) return false;
  // The range is tested first because the bitset's index operator does no checking.
  if (static_cast<std::size_t>(AVirtualKey) < FTouched.size() &&
      FTouched[static_cast<std::size_t>(AVirtualKey)])
    return true;
  // Left and right Control fill separate slots with the same virtual key, so letting go of one
  // leaves it down while the other is held.
  return std::any_of(FHeld.begin(), FHeld.end(),
                     [&](const THeld& H) { return H.Code[0] != '\0' && H.Key == AVirtualKey; });
}
