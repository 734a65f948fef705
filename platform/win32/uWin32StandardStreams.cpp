// uWin32StandardStreams -- a windowed program has no console: started from a
// command prompt, it gets no output or error stream unless the prompt
// redirected them, and what it says (its help, its version, a one-line
// refusal, what went wrong) would go nowhere. It then borrows the prompt's
// console for the streams it lacks. Streams it was given (a file, a pipe,
// those Wine hands over from the shell) stay as they are.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/uStandardStreams.h"

namespace {

bool Usable(DWORD AWhich) {
  const HANDLE Handle = ::GetStdHandle(AWhich);
  return Handle != nullptr && Handle != INVALID_HANDLE_VALUE &&
         ::GetFileType(Handle) != FILE_TYPE_UNKNOWN;
}

// The prompt does not wait for a windowed program: it is back at once, and
// Ctrl+C and Ctrl+Break typed there are meant for it, not for the game, as
// for a job in the background of a terminal. Closing the console window
// still ends the game, as closing a terminal does.
BOOL WINAPI LeaveInterruptsToThePrompt(DWORD AEvent) {
  return AEvent == CTRL_C_EVENT || AEvent == CTRL_BREAK_EVENT;
}

// The stream onto the console, on its own descriptor number. Without a
// stream at the start, the C runtime left it no descriptor at all, which
// the universal runtime's freopen mends; the older one's (Wine's) refuses
// such a stream, and _dup2 alone leaves the stream without the number.
void OnConsole(std::FILE* AStream, int ADescriptor) {
#ifdef _UCRT
  if (std::freopen("CONOUT$", "w", AStream) == nullptr) return;
#else
  const int Console = ::_open("CONOUT$", _O_WRONLY | _O_TEXT);
  if (Console < 0) return;
  const bool Bound = ::_dup2(Console, ADescriptor) == 0;
  ::_close(Console);
  if (!Bound) return;
  std::fflush(AStream);
  if (::_fileno(AStream) != ADescriptor) AStream->_file = ADescriptor;
#endif
  if (AStream == stderr) std::setvbuf(stderr, nullptr, _IONBF, 0);  // a line shows when said
}

}  // namespace

TStandardStreams SecureStandardStreams() {
  const bool Output = Usable(STD_OUTPUT_HANDLE);
  const bool Error = Usable(STD_ERROR_HANDLE);
  // Wine, unlike Windows, attaches a windowed program to its parent's
  // console by itself.
  if ((!Output || !Error) &&
      (::AttachConsole(ATTACH_PARENT_PROCESS) || ::GetLastError() == ERROR_ACCESS_DENIED)) {
    ::SetConsoleCtrlHandler(LeaveInterruptsToThePrompt, TRUE);
    if (!Output) OnConsole(stdout, 1);
    if (!Error) OnConsole(stderr, 2);
  }
  // As the system gives them, here as before: a stream that is missing is
  // not told apart from one that goes nowhere.
  return {};
}
