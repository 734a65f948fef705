// uSdlHost -- virtual keys are keys by meaning: the key that types an A on
// the player's layout is VK_A wherever it sits, so each code is looked up
// as an SDL key code and turned into the scancode the layout gives it.
#include "platform/sdl/uSdlHost.h"

#include <SDL.h>
#include <langinfo.h>
#include <locale.h>

#include "platform/uVirtualKeys.h"

namespace {

// The keys the game has a virtual-key code for, read both ways: the state
// of a virtual key from the SDL keys that stand for it, and the code of an
// SDL key that went down. Letters and digits follow from their characters.
struct TSdlKey {
  SDL_Keycode Key;
  int VirtualKey;
  // Read by its place on the keyboard, whatever the layout makes of it.
  SDL_Scancode Place = SDL_SCANCODE_UNKNOWN;
};

constexpr TSdlKey SdlKeys[] = {
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LCTRL, VK_CONTROL, SDL_SCANCODE_LCTRL},
    {SDLK_RCTRL, VK_CONTROL, SDL_SCANCODE_RCTRL},
    // The window's own keys beside the game's.
    {SDLK_LALT, VK_MENU, SDL_SCANCODE_LALT},
    {SDLK_RALT, VK_MENU, SDL_SCANCODE_RALT},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_F1, VK_F1},
    {SDLK_F11, VK_F11},
    {SDLK_TAB, VK_TAB},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
};

bool ScancodeDown(const Uint8* AState, int ACount, SDL_Scancode ACode) {
  return ACode > SDL_SCANCODE_UNKNOWN && ACode < ACount && AState[ACode] != 0;
}

bool KeyDown(const Uint8* AState, int ACount, SDL_Keycode AKey) {
  return ScancodeDown(AState, ACount, SDL_GetScancodeFromKey(AKey));
}

}  // namespace

bool TSdlHost::QueryPerformanceCounter(std::int64_t& ACount) {
  ACount = static_cast<std::int64_t>(SDL_GetPerformanceCounter());
  return true;
}

bool TSdlHost::QueryPerformanceFrequency(std::int64_t& AFreq) {
  AFreq = static_cast<std::int64_t>(SDL_GetPerformanceFrequency());
  return true;
}

std::int16_t TSdlHost::GetAsyncKeyState(int AKey) {
  int Count = 0;
  const Uint8* State = SDL_GetKeyboardState(&Count);
  bool Down = false;
  for (const TSdlKey& K : SdlKeys) {
    if (K.VirtualKey == AKey &&
        (K.Place != SDL_SCANCODE_UNKNOWN ? ScancodeDown(State, Count, K.Place)
                                         : KeyDown(State, Count, K.Key))) {
      Down = true;
      break;
    }
  }
  // Letters and digits: SDL names them by their lower-case character.
  if (AKey >= 'A' && AKey <= 'Z') {
    Down = KeyDown(State, Count, static_cast<SDL_Keycode>(AKey - 'A' + 'a'));
  } else if (AKey >= '0' && AKey <= '9') {
    Down = KeyDown(State, Count, static_cast<SDL_Keycode>(AKey));
  }
  return Down ? static_cast<std::int16_t>(0x8000) : 0;
}

TSdlHost::~TSdlHost() { ClosePads(); }

void TSdlHost::ClosePads() {
  // Once SDL has shut its game controllers down itself, they are gone.
  const bool Alive = FPadsReady && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
  for (SDL_GameController*& Pad : FPads) {
    if (Pad != nullptr && Alive) SDL_GameControllerClose(Pad);
    Pad = nullptr;
  }
  if (Alive) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  FPadsReady = false;
}

TGamepadState TSdlHost::Gamepad() {
  TGamepadState State;
  if (!FPadsTried) {
    FPadsTried = true;
    FPadsReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  if (!FPadsReady) return State;
  SDL_GameControllerUpdate();
  // Pulled out: let go. Plugged in: taken into a free place.
  for (SDL_GameController*& Pad : FPads) {
    if (Pad != nullptr && !SDL_GameControllerGetAttached(Pad)) {
      SDL_GameControllerClose(Pad);
      Pad = nullptr;
    }
  }
  const int Count = SDL_NumJoysticks();
  for (int I = 0; I < Count; ++I) {
    if (!SDL_IsGameController(I)) continue;
    const SDL_JoystickID Id = SDL_JoystickGetDeviceInstanceID(I);
    bool Open = false;
    SDL_GameController** Free = nullptr;
    for (SDL_GameController*& Pad : FPads) {
      if (Pad == nullptr) {
        if (Free == nullptr) Free = &Pad;
      } else if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pad)) == Id) {
        Open = true;
      }
    }
    if (!Open && Free != nullptr) *Free = SDL_GameControllerOpen(I);
  }

  struct TButton {
    SDL_GameControllerButton Sdl;
    TPadButton Button;
  };
  static constexpr TButton Buttons[] = {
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
  };
  bool Stick = false;
  for (SDL_GameController* Pad : FPads) {
    if (Pad == nullptr) continue;
    for (const TButton& B : Buttons) {
      if (SDL_GameControllerGetButton(Pad, B.Sdl) != 0) State.Set(B.Button, true);
    }
    if (!Stick) {
      Stick = true;
      State.LeftX = SDL_GameControllerGetAxis(Pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0;
      State.LeftY = SDL_GameControllerGetAxis(Pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0;
    }
  }
  return State;
}

void TSdlHost::Sleep(std::uint32_t AMilliseconds) { SDL_Delay(AMilliseconds); }

void TSdlHost::Close() {
  FCloseRequested = true;
  if (FWindowId == 0) return;
  // Handled by the event loop like the close button, after this frame.
  SDL_Event Event{};
  Event.type = SDL_WINDOWEVENT;
  Event.window.event = SDL_WINDOWEVENT_CLOSE;
  Event.window.windowID = FWindowId;
  SDL_PushEvent(&Event);
}

int VirtualKeyOf(int ASdlKey) {
  for (const TSdlKey& K : SdlKeys)
    if (K.Key == ASdlKey) return K.VirtualKey;
  if (ASdlKey >= 'a' && ASdlKey <= 'z') return ASdlKey - 'a' + 'A';
  if (ASdlKey >= '0' && ASdlKey <= '9') return ASdlKey;
  return 0;
}

bool TSdlHost::Focused() {
  SDL_Window* Focus = SDL_GetKeyboardFocus();
  return FWindowId != 0 && Focus != nullptr && SDL_GetWindowID(Focus) == FWindowId;
}

char LatinDecimalSeparator(std::string_view ARadix) {
  if (ARadix.empty()) return '.';
  const auto B0 = static_cast<unsigned char>(ARadix[0]);
  if (ARadix.size() == 1 && B0 < 0x80) return ARadix[0];
  if (ARadix.size() == 2) {
    const auto B1 = static_cast<unsigned char>(ARadix[1]);
    if ((B0 & 0xE0) == 0xC0 && (B1 & 0xC0) == 0x80) {
      const unsigned Code = (B0 & 0x1Fu) << 6 | (B1 & 0x3Fu);
      if (Code >= 0xA0 && Code <= 0xFF) return static_cast<char>(Code);
    }
  }
  return ' ';
}

char TSdlHost::DecimalSeparator() {
  // An unknown or broken locale setting leaves the full stop.
  locale_t User = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (User == static_cast<locale_t>(nullptr)) return '.';
  const char* Radix = nl_langinfo_l(RADIXCHAR, User);
  const char Separator = LatinDecimalSeparator(Radix ? Radix : "");
  freelocale(User);
  return Separator;
}
