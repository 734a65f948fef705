// Korvandel -- the program's entry point: the application object, the
// splash screen, the main window with its caption, and the event loop that
// runs the game until the main window closes. The backend the program is
// built on supplies Application(); nothing here knows which one it is.
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/Unit1.h"
#include "app/uCommandLine.h"
#include "app/uSplash.h"
#include "platform/uApplication.h"
#include "platform/uStandardStreams.h"
#include "tools/cli/uToolIO.h"

namespace {

constexpr const char* GameTitle = "KORVANDEL";
constexpr const char* GameVersion = "0.4.3";
constexpr std::uint32_t SplashDurationMs = 3000;

}  // namespace

int main(int argc, char** argv) {
  // Before any library opens a file or a socket: a closed standard error
  // would be taken by the display's connection, and our lines with it.
  SecureStandardStreams();
  const TCommandLine Command = ReadCommandLine(argc, argv, GameTitle, GameVersion);
  if (!Command.FRun) {
    std::fputs(Command.FOutput.c_str(), stdout);
    std::fputs(Command.FError.c_str(), stderr);
    if (!FlushStandardOutput()) {
      std::fputs("korvandel: cannot write standard output\n", stderr);
      return 1;
    }
    return Command.FExitCode;
  }
  TApplication& App = Application();
  if (!App.Initialize()) {
    std::fprintf(stderr, "korvandel: %s\n", App.ErrorText().c_str());
    return 1;
  }
  App.MainFormOnTaskBar = true;
  ShowSplash(App, GameTitle, GameVersion, SplashDurationMs);
  TForm1* Form1 = App.CreateForm<TForm1>();
  if (Form1 == nullptr) {
    std::fprintf(stderr, "korvandel: %s\n", App.ErrorText().c_str());
    return 1;
  }
  Form1->SetCaption(std::string(GameTitle) + " (v" + GameVersion + ")");
  App.Run();
  return 0;
}
