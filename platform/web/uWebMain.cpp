// uWebMain -- the program's application object, on the page. Linked only
// into the program, which brings its own resources.
#include "platform/web/uWebApplication.h"

TApplication& Application() {
  static TWebApplication TheApplication(ProgramResources());
  return TheApplication;
}
