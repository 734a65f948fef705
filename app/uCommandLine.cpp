// uCommandLine -- the options of the program, one row each.
#include "app/uCommandLine.h"

#include "tools/cli/uToolIO.h"

namespace {

// Looks each argument up in one constant table, from which the help text is also built, so an
// option is accepted and listed by the same row. The scan runs left to right: a setting row writes
// into the result's start options through its own function, while help, version and a refusal
// return at once. Rules between two options wait until the scan is over, so their order does not
// matter. Nothing is printed here; text and exit code go back in the result.
enum TOptionEffect { oeHelp, oeVersion, oeSet };

struct TProgramOption {
  std::string_view Name;
  std::string_view Value;  // the value's name in the help; empty: takes none
  std::string_view Help;
  // Decides whether Set is called: it is null in the help and version rows, so only oeSet may
  // reach it.
  TOptionEffect Effect;
  // For oeSet: stores the option (and its value) in the start options.
  void (*Set)(TStartOptions& AOptions, std::string_view AValue);
};

constexpr TProgramOption KnownOptions[] = {
    {"--help", "", "print this and exit", oeHelp, nullptr},
    {"--version", "", "print the version and exit", oeVersion, nullptr},
    {"--record", "FILE", "write the game as it is played into FILE, to play again", oeSet,
     [](TStartOptions& AOptions, std::string_view AValue) { AOptions.FRecord = AValue; }},
    {"--play", "FILE", "play the recording FILE back, then the title screen", oeSet,
     [](TStartOptions& AOptions, std::string_view AValue) { AOptions.FPlay = AValue; }},
    {"--exit", "", "with --play: end the program when the recording ends", oeSet,
     [](TStartOptions& AOptions, std::string_view) { AOptions.FExitAfterPlay = true; }},
    {"--fullscreen", "", "start in full screen (F11 or Alt+Enter toggles it)", oeSet,
     [](TStartOptions& AOptions, std::string_view) { AOptions.FFullScreen = true; }},
};

std::string Usage(std::string_view ATitle) {
  std::string Out = "usage: korvandel [OPTION]...\n";
  Out.append(ATitle).append(", a single-player action-puzzle game in a secret facility.\n");
  for (const TProgramOption& O : KnownOptions) {
    const std::size_t Start = Out.size();
    Out.append("  ").append(O.Name);
    if (!O.Value.empty()) Out.append(" ").append(O.Value);
    const std::size_t Used = Out.size() - Start;
    // Help texts line up at column 18: "  --play FILE" takes 13 characters and gets 5 spaces. A
    // row of 18 or more still gets one, which also keeps the unsigned subtraction from wrapping.
    Out.append(Used < 18 ? 18 - Used : 1, ' ').append(O.Help).append("\n");
  }
  return Out;
}

// Starts from a fresh result, so options stored before the error are dropped.
TCommandLine Refuse(const std::string& AWhy) {
  TCommandLine Result;
  Result.FRun = false;
  Result.FExitCode = 2;
  Result.FError = "korvandel: " + AWhy + " (--help tells more)\n";
  return Result;
}

}  // namespace

TCommandLine ReadCommandLine(int ACount, const char* const* AArgs, std::string_view ATitle,
                             std::string_view AVersion) {
  TCommandLine Result;
  for (int i = 1; i < ACount; ++i) {
    const std::string_view Arg = AArgs[i];
    const TProgramOption* Option = nullptr;
    for (const TProgramOption& O : KnownOptions)
      if (O.Name == Arg) Option = &O;
    // A lone "-" counts as an argument, not an option.
    if (Option == nullptr)
      return Refuse((Arg.size() > 1 && Arg[0] == '-' ? "unknown option " : "unknown argument ") +
                    QuotedWord(Arg));
    std::string_view Value;
    if (!Option->Value.empty()) {
      // The next word is taken whatever it looks like: "--record --play" records into a file named
      // "--play".
      if (i + 1 == ACount) return Refuse(std::string(Arg) + " needs a value");
      Value = AArgs[++i];
    }
    switch (Option->Effect) {
      case oeHelp:
        Result.FRun = false;
        Result.FOutput = Usage(ATitle);
        return Result;
      case oeVersion:
        Result.FRun = false;
        Result.FOutput = std::string(ATitle) + " " + std::string(AVersion) + "\n";
        return Result;
      case oeSet:
        Option->Set(Result.FOptions, Value);
        break;
    }
  }
  const TStartOptions& Options = Result.FOptions;
  if (!Options.FRecord.empty() && !Options.FPlay.empty())
    return Refuse("--record and --play cannot go together");
  if (Options.FExitAfterPlay && Options.FPlay.empty()) return Refuse("--exit goes with --play");
  return Result;
}
