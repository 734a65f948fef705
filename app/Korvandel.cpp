// Korvandel -- the program's entry point: the application object, the
// splash screen, the main window with its caption, and the event loop that
// runs the game until the main window closes. The backend the program is
// built on supplies Application(); nothing here knows which one it is.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "app/Unit1.h"
#include "app/uCommandLine.h"
#include "app/uSplash.h"
#include "platform/uApplication.h"
#include "platform/uStandardStreams.h"
#include "tools/cli/uToolIO.h"
#include "tools/replay/uRecording.h"

namespace {

constexpr const char* GameTitle = "KORVANDEL";
constexpr const char* GameVersion = "0.4.3";
constexpr std::uint32_t SplashDurationMs = 3000;

// The recording's comment line: the program and when it was made.
std::string RecordingComment(const char* ATitle, const char* AVersion) {
  char When[32] = "";
  const std::time_t Now = std::time(nullptr);
  if (const std::tm* Utc = std::gmtime(&Now))
    std::strftime(When, sizeof When, "%Y-%m-%d %H:%M:%S UTC", Utc);
  return std::string(ATitle) + " " + AVersion + ", recorded " + When;
}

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
  const TStartOptions& Options = Command.FOptions;
  // A recording is created, or read whole, before anything is shown. What
  // records or plays outlives the application object (made after them):
  // a browser's loop goes on after Run returns, and the recorder writes its
  // end when the form goes.
  static TRecorder Recorder;
  static std::optional<TRecordingHost> RecordingHost;
  static std::optional<TPlayer> Player;
  TRecording Recording;
  std::string Error;
  if (!Options.FRecord.empty() &&
      !Recorder.Open(Options.FRecord, RecordingComment(GameTitle, GameVersion), Error)) {
    std::fprintf(stderr, "korvandel: %s\n", Error.c_str());
    return 2;
  }
  if (!Options.FPlay.empty() && !ReadRecording(Options.FPlay, Recording, Error)) {
    std::fprintf(stderr, "korvandel: %s\n", Error.c_str());
    return 2;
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
  if (Options.FFullScreen) Form1->StartFullScreen();
  if (!Options.FRecord.empty()) {
    RecordingHost.emplace(Form1->Host());
    Form1->UseHost(*RecordingHost);
    Recorder.Attach(*Form1);
    Form1->SetFrameTap(&Recorder);
  }
  if (!Options.FPlay.empty()) {
    Player.emplace(std::move(Recording), Options.FExitAfterPlay);
    Player->Start(App, *Form1);
  }
  App.Run();
  return 0;
}
