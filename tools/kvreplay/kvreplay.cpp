// kvreplay -- plays a script of held keys through the game's frame code and
// prints the state after each frames line as one JSON object.
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/replay/uReplay.h"

namespace {

struct TOptions {
  std::string Script = "-";  // "-": standard input
  std::string Sound;         // empty: no sound file
};

// Every option takes one value, which goes into its field.
struct TOption {
  std::string_view Name;
  std::string_view Value;
  std::string TOptions::*Field;
  std::string_view Help;
};
constexpr TOption Options[] = {
    {"--sound", "FILE", &TOptions::Sound,
     "write the engine's output as raw signed 16-bit little-endian mono at 22050 Hz"},
};

void PrintUsage(std::ostream& AOut) {
  AOut << "usage: kvreplay [OPTION VALUE]... [SCRIPT]\n"
          "Plays SCRIPT (standard input when absent or \"-\") through the game and prints\n"
          "the state after each frames line as one JSON line.\n";
  for (const TOption& O : Options)
    AOut << "  " << O.Name << ' ' << O.Value << "  " << O.Help << '\n';
  AOut << "  --help       print this and exit\n";
}

int Fail(const std::string& AMessage, int ACode) {
  std::cerr << "kvreplay: " << AMessage << '\n';
  return ACode;
}

// Reads the arguments into AOptions. Returns -1 to go on, else the exit code.
int ReadArguments(int argc, char** argv, TOptions& AOptions) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view Arg = argv[i];
    if (Arg == "--help" || Arg == "-h") {
      PrintUsage(std::cout);
      return 0;
    }
    const TOption* Option = nullptr;
    for (const TOption& O : Options)
      if (O.Name == Arg) Option = &O;
    if (Option && i + 1 < argc) {
      AOptions.*Option->Field = argv[++i];
    } else if (Arg.size() > 1 && Arg[0] == '-') {
      return Fail("unknown option " + std::string(Arg), 2);
    } else {
      AOptions.Script = Arg;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions Options;
  if (const int Code = ReadArguments(argc, argv, Options); Code >= 0) return Code;

  std::ifstream ScriptFile;
  if (Options.Script != "-") {
    ScriptFile.open(Options.Script);
    if (!ScriptFile) return Fail("cannot read " + Options.Script, 2);
  }
  std::istream& Script = Options.Script == "-" ? std::cin : ScriptFile;
  std::ofstream Sound;
  if (!Options.Sound.empty()) {
    Sound.open(Options.Sound, std::ios::binary);
    if (!Sound) return Fail("cannot write " + Options.Sound, 2);
  }

  TReplay Replay;
  if (Sound.is_open()) Replay.WriteSoundTo(&Sound);
  // After each frames line: its state to standard output.
  auto AfterLine = [&](int, std::string_view, std::string_view AJson) {
    if (!AJson.empty()) std::cout << AJson << '\n';
    Replay.ClearSounds();
    return true;
  };
  std::string Error;
  const bool Played = Replay.Run(Script, AfterLine, Error);
  std::cout.flush();
  if (!Played) return Fail(Error, 1);
  return 0;
}
