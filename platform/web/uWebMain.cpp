// uWebMain -- the game on a page: the main window's frame loop run on the
// browser's animation frames over the web host, each frame shown in the
// page's canvas, until Escape closes it.
//
// A stand-in until the program's own main block runs over the web backend's
// application object; the presentation here is then the main window's.
#include <emscripten/emscripten.h>

#include "app/Unit1.h"
#include "platform/web/uWebHost.h"
#include "platform/web/uWebMainWindow.h"
#include "platform/web/uWebPresent.h"

extern "C" {
// library_kvweb.js
void kvweb_game_ended();
}

namespace {

// All outlive main, which hands the loop to the browser and returns.
TWebHost& Host() {
  static TWebHost Instance;
  return Instance;
}
TForm1& Form() {
  static TForm1 Instance(Host());
  return Instance;
}
TWebMainWindow& Window() {
  static TWebMainWindow Instance;
  return Instance;
}
TBitmap& Screen() {
  static TBitmap Instance;
  return Instance;
}

void PresentFrame() {
  if (!Form().FBackBuffer) return;
  const int Width = Window().ClientWidth();
  const int Height = Window().ClientHeight();
  if (KvWebPresent::ComposeFrame(*Form().FBackBuffer, Screen(), Width, Height))
    Window().BitBlt(Screen(), Width, Height);
}

void Frame() {
  bool Done = false;
  Form().AppIdle(Done);
  PresentFrame();
  if (Host().CloseRequested()) {
    // As closing the window does: no more frames, the sound stops.
    emscripten_cancel_main_loop();
    Form().FormDestroy();
    Host().StopListening();
    kvweb_game_ended();
  }
}

}  // namespace

int main() {
  Form().FormCreate();
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
