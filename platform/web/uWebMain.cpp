// uWebMain -- the program's application object, on the page. Linked only
// into the program, which brings its own resources. A game ended with
// Escape can be played again from the page's closing line: the page asks
// for a new application object here, and runs the program's main block
// again over it.
#include <emscripten/emscripten.h>

#include <optional>

#include "platform/web/uWebApplication.h"

namespace {
std::optional<TWebApplication> TheApplication;
}  // namespace

TApplication& Application() {
  if (!TheApplication) TheApplication.emplace(ProgramResources());
  return *TheApplication;
}

extern "C" {

// The ended game's application object goes (its forms and sound went at
// its end), and a new one, which skips the splash screen, takes its place.
EMSCRIPTEN_KEEPALIVE void kvweb_new_application() {
  TheApplication.reset();
  TheApplication.emplace(ProgramResources(), true);
}

// Whether the game reads the virtual key AKey as down now: what the page's
// keys and touch controls hold, for the page's tests.
EMSCRIPTEN_KEEPALIVE int kvweb_key_down(int AKey) {
  return TheApplication && TheApplication->WebHost().Keys().Down(AKey) ? 1 : 0;
}
}
