// uWin32Main -- the program's application object on Windows. Linked only
// into the program, whose resources are its own file's.
#include "platform/win32/uWin32Application.h"

TApplication& Application() {
  static TWin32Application TheApplication;
  return TheApplication;
}
