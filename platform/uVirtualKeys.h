// uVirtualKeys -- the virtual-key codes the game polls. They name keys by
// meaning (the letter A, the Enter key), whatever the keyboard layout.
#pragma once

constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;   // either Enter key
constexpr int VK_CONTROL = 0x11;  // either Ctrl key
constexpr int VK_MENU = 0x12;     // either Alt key
constexpr int VK_PAUSE = 0x13;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_A = 0x41;
constexpr int VK_D = 0x44;
constexpr int VK_M = 0x4D;
constexpr int VK_P = 0x50;
constexpr int VK_S = 0x53;
constexpr int VK_W = 0x57;
constexpr int VK_F1 = 0x70;
constexpr int VK_F11 = 0x7A;
