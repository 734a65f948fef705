// uCommandLine -- what the player may ask of the program when starting it.
// Without arguments the game starts as always. Each option is one row of
// the table in uCommandLine.cpp: its name, the name of its value if it takes
// one, its help line and what it sets in TStartOptions; --help lists them.
#pragma once

#include <string>
#include <string_view>

// What the options set for the run. An option that changes how the game
// starts adds its field here and its row to the table.
struct TStartOptions {
  std::string FRecord;  // write the game played into this file
  std::string FPlay;    // play this recording back
  bool FExitAfterPlay = false;
  bool FFullScreen = false;  // --fullscreen
};

// The outcome of reading the command line: run the game with FOptions, or
// end at once with FExitCode after writing FOutput to standard output and
// FError (one line) to standard error.
struct TCommandLine {
  bool FRun = true;
  int FExitCode = 0;
  std::string FOutput;
  std::string FError;
  TStartOptions FOptions;
};

// AArgs[1..ACount-1] are the arguments (AArgs[0] the program). The game's
// title and version go into --help and --version.
TCommandLine ReadCommandLine(int ACount, const char* const* AArgs, std::string_view ATitle,
                             std::string_view AVersion);
