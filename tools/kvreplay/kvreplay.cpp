// kvreplay -- plays a script of held keys through the game's frame code and
// prints the state after each frames line as one JSON object.
//   kvreplay [--sound FILE] [SCRIPT]     (the script from standard input
//                                          when SCRIPT is absent or "-")
#include <fstream>
#include <iostream>
#include <string>

#include "tools/replay/uReplay.h"

int main(int argc, char** argv) {
  std::string ScriptPath = "-", SoundPath;
  for (int i = 1; i < argc; ++i) {
    const std::string Arg = argv[i];
    if (Arg == "--sound" && i + 1 < argc) {
      SoundPath = argv[++i];
    } else if (Arg == "--help" || Arg == "-h") {
      std::cout << "usage: kvreplay [--sound FILE] [SCRIPT]\n";
      return 0;
    } else if (!Arg.empty() && Arg[0] == '-' && Arg != "-") {
      std::cerr << "kvreplay: unknown option " << Arg << '\n';
      return 2;
    } else {
      ScriptPath = Arg;
    }
  }

  std::ifstream ScriptFile;
  std::istream* Script = &std::cin;
  if (ScriptPath != "-") {
    ScriptFile.open(ScriptPath);
    if (!ScriptFile) {
      std::cerr << "kvreplay: cannot read " << ScriptPath << '\n';
      return 2;
    }
    Script = &ScriptFile;
  }
  std::ofstream Sound;
  if (!SoundPath.empty()) {
    Sound.open(SoundPath, std::ios::binary);
    if (!Sound) {
      std::cerr << "kvreplay: cannot write " << SoundPath << '\n';
      return 2;
    }
  }

  TReplay Replay;
  const int Code = Replay.Run(*Script, std::cout, std::cerr, Sound.is_open() ? &Sound : nullptr);
  if (Code != 0) std::cerr << "kvreplay: stopped\n";
  return Code;
}
