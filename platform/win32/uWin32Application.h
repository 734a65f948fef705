// uWin32Application -- the program's message loop. Whenever the queue is
// empty it runs the idle step; the step says whether it wants to run again
// at once or can wait for the next message.
#pragma once

#include <functional>

class TWin32Application {
 public:
  // Done is set to true before each call; the handler sets it to false to
  // be called again as soon as the queue is empty.
  std::function<void(bool& Done)> OnIdle;

  // Runs until WM_QUIT; returns its exit code.
  int Run();
};
