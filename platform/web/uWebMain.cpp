// uWebMain -- the game on a page: the main window's frame loop run on the
// browser's animation frames over the web host, until Escape closes it.
#include <emscripten/emscripten.h>

#include "app/Unit1.h"
#include "platform/web/uWebHost.h"

extern "C" {
// library_kvweb.js
void kvweb_game_ended();
}

namespace {

// Both outlive main, which hands the loop to the browser and returns.
TWebHost& Host() {
  static TWebHost Instance;
  return Instance;
}
TForm1& Form() {
  static TForm1 Instance(Host());
  return Instance;
}

void Frame() {
  bool Done = false;
  Form().AppIdle(Done);
  if (Host().CloseRequested()) {
    // As closing the window does: no more frames, the sound stops.
    emscripten_cancel_main_loop();
    Form().FormDestroy();
    kvweb_game_ended();
  }
}

}  // namespace

int main() {
  Form().FormCreate();
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
