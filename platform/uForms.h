// uForms -- the little vocabulary the windows share: a window message with
// its result, the font of a line of text, text alignment, modal results.
#pragma once

#include <cstdint>
#include <string>

#include "base/uBase.h"

// A message handed to a window's handler; Result is what the handler
// answers (0 until it sets it).
struct TMessage {
  std::uint32_t Msg = 0;
  std::intptr_t Result = 0;
};

// The window is about to have its background painted; a handler that sets
// Result to 1 says it has done that itself. (<windows.h> has the same
// number as a macro; it is set aside here so that either header may come
// first.)
#pragma push_macro("WM_ERASEBKGND")
#undef WM_ERASEBKGND
constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
#pragma pop_macro("WM_ERASEBKGND")

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Where a window first appears: where it was put, or centred on the screen.
enum TPosition { poDesigned, poScreenCenter };

struct TFont {
  std::string Name;
  int Size = 8;  // points, at 96 pixels an inch
  bool Bold = false;
  TColor Color = 0x00000000;
};
