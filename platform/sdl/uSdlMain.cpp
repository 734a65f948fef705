// uSdlMain -- the program's application object, over SDL2. Linked only into
// the program, which brings its own resources.
#include "platform/sdl/uSdlApplication.h"

TApplication& Application() {
  static TSdlApplication TheApplication(ProgramResources());
  return TheApplication;
}
