// The main window's DIB section is its own memory: kept from frame to frame,
// made anew only for another size.
#include <gtest/gtest.h>

#include "../uWindowMemory.h"
#include "platform/win32/uWin32MainWindow.h"

namespace {

TEST(Win32MainWindow, ItsMemoryIsKeptFromLendingToLendingUntilTheSizeChanges) {
  TWin32MainWindow Window;
  Window.SetClientSize(64, 48);
  KvTest::ExpectMemoryKeptUntilTheSizeChanges(Window, 64, 48);
}

}  // namespace
