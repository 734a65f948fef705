// kvreplay -- plays a script of held keys through the game's frame code and
// prints the state after each frames line as one JSON object. Whatever goes
// wrong (a malformed line, an input it cannot read, an output that fails)
// ends it with one line on standard error and a non-zero status.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/cli/uToolIO.h"
#include "tools/png/uPngWriter.h"
#include "tools/replay/uReplay.h"

namespace {

struct TOptions {
  std::string Script = "-";  // "-": standard input
  std::string Sound;         // empty: no sound file
  std::string Frames;        // empty: no pictures
  std::string Check;         // a recording to check instead of a script
};

// Every option takes one value, which goes into its field.
struct TOption {
  std::string_view Name;
  std::string_view Value;
  std::string TOptions::*Field;
  std::string_view Help;
};
constexpr TOption KnownOptions[] = {
    {"--check", "FILE", &TOptions::Check,
     "play the recording FILE and exit 0 only if it is whole and plays as recorded"},
    {"--sound", "FILE", &TOptions::Sound,
     "write the engine's output as raw signed 16-bit little-endian mono at 22050 Hz"},
    {"--frames", "DIR", &TOptions::Frames,
     "after each frames line, the frame as drawn to DIR/line-NNNN.png (NNNN the line's number)"},
};

// The frame as drawn after line ANumber, as ADir/line-NNNN.png. False with
// AError set when it cannot be written, or when the picture would be the
// script (a name that links to it).
bool SaveFrame(TReplay& AReplay, const TOptions& AOptions, std::int64_t ANumber,
               std::string& AError) {
  char Name[40];
  std::snprintf(Name, sizeof Name, "/line-%04lld.png", static_cast<long long>(ANumber));
  const std::string Path = AOptions.Frames + Name;
  if (WouldOverwrite(Path, AOptions.Script)) {
    AError = "the picture " + QuotedWord(Path) + " is the script";
    return false;
  }
  if (SavePng(*AReplay.Form().FBackBuffer, Path)) return true;
  AError = "cannot write " + QuotedWord(Path);
  return false;
}

void PrintUsage(std::ostream& AOut) {
  AOut << "usage: kvreplay [OPTION VALUE]... [SCRIPT]\n"
          "       kvreplay --check RECORDING\n"
          "Plays SCRIPT (standard input when absent or \"-\") through the game and prints\n"
          "the state after each frames line as one JSON line.\n";
  auto Row = [&](const std::string& AUse, std::string_view AHelp) {
    AOut << "  " << std::left << std::setw(14) << AUse << AHelp << '\n';
  };
  for (const TOption& O : KnownOptions)
    Row(std::string(O.Name) + " " + std::string(O.Value), O.Help);
  Row("--help", "print this and exit");
}

int Fail(const std::string& AMessage, int ACode) {
  std::cerr << "kvreplay: " << AMessage << '\n';
  return ACode;
}

// Reads the arguments into AOptions. Returns -1 to go on, else the exit code.
int ReadArguments(int argc, char** argv, TOptions& AOptions) {
  bool HaveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view Arg = argv[i];
    if (Arg == "--help" || Arg == "-h") {
      PrintUsage(std::cout);
      return FlushStandardOutput() ? 0 : Fail("cannot write standard output", 1);
    }
    const TOption* Option = nullptr;
    for (const TOption& O : KnownOptions)
      if (O.Name == Arg) Option = &O;
    if (Option) {
      if (i + 1 == argc || argv[i + 1][0] == '\0')
        return Fail(std::string(Arg) + " needs a value (--help tells more)", 2);
      AOptions.*Option->Field = argv[++i];
    } else if (Arg.size() > 1 && Arg[0] == '-') {
      return Fail("unknown option " + QuotedWord(Arg) + " (--help tells more)", 2);
    } else if (Arg.empty()) {
      return Fail("an empty script name (\"-\" is standard input)", 2);
    } else if (HaveScript) {
      return Fail("one script only, not also " + QuotedWord(Arg), 2);
    } else {
      AOptions.Script = Arg;
      HaveScript = true;
    }
  }
  return -1;
}

// Plays a recording through, comparing its checks with the state as
// played; one line says how it went.
int CheckRecording(const std::string& AName) {
  std::ifstream File(AName);
  if (!File) return Fail("cannot read " + QuotedWord(AName), 2);
  TReplay Replay;
  Replay.CheckRecording();
  std::string Error;
  const bool Played = Replay.Run(
      File,
      [&Replay](int, std::string_view, std::string_view) {
        Replay.ClearSounds();
        return true;
      },
      Error);
  if (File.bad()) return Fail("cannot read " + QuotedWord(AName), 1);
  if (!Played) return Fail(QuotedWord(AName) + " " + Error, 1);
  if (const std::string Verdict = Replay.RecordingVerdict(); !Verdict.empty())
    return Fail(QuotedWord(AName) + ": " + Verdict, 1);
  std::cout << QuotedWord(AName) << ": as recorded, " << Replay.Frames() << " frames, "
            << Replay.Form().FGameTime << " s of game time\n";
  return FlushStandardOutput() ? 0 : Fail("cannot write standard output", 1);
}

}  // namespace

int main(int argc, char** argv) {
  const TStandardStreams Streams = SecureStandardStreams();
  TOptions Options;
  if (const int Code = ReadArguments(argc, argv, Options); Code >= 0) return Code;
  if (Streams.OutputClosed) return Fail("standard output is closed", 2);
  if (!Options.Check.empty()) {
    if (Options.Script != "-" || !Options.Sound.empty() || !Options.Frames.empty())
      return Fail("--check takes the recording alone", 2);
    return CheckRecording(Options.Check);
  }

  const bool FromInput = Options.Script == "-";
  if (FromInput && Streams.InputClosed) return Fail("standard input is closed", 2);
  std::ifstream ScriptFile;
  if (!FromInput) {
    ScriptFile.open(Options.Script);
    if (!ScriptFile) return Fail("cannot read " + QuotedWord(Options.Script), 2);
  }
  std::istream& Script = FromInput ? std::cin : ScriptFile;

  std::ofstream Sound;
  if (!Options.Sound.empty()) {
    if (WouldOverwrite(Options.Sound, Options.Script))
      return Fail("the sound file " + QuotedWord(Options.Sound) + " is the script", 2);
    Sound.open(Options.Sound, std::ios::binary);
    if (!Sound) return Fail("cannot write " + QuotedWord(Options.Sound), 2);
  }

  if (!Options.Frames.empty()) {
    std::error_code Ignored;  // a folder that cannot be made fails at its first picture
    std::filesystem::create_directories(Options.Frames, Ignored);
  }

  TReplay Replay;
  if (Sound.is_open()) Replay.WriteSoundTo(&Sound);
  // After each frames line: its state to standard output, and the frame as
  // drawn when asked. A failed output ends the run at once.
  std::string FrameFailed;
  auto AfterLine = [&](std::int64_t ANumber, std::string_view, std::string_view AJson) {
    if (!AJson.empty()) {
      std::cout << AJson << '\n';
      if (!Options.Frames.empty() && !SaveFrame(Replay, Options, ANumber, FrameFailed))
        return false;
    }
    Replay.ClearSounds();
    return std::cout.good() && (!Sound.is_open() || Sound.good());
  };
  std::string Error;
  const bool Played = Replay.Run(Script, AfterLine, Error);

  // The first thing that went wrong is the one told.
  if (!FlushStandardOutput()) return Fail("cannot write standard output", 1);
  if (Sound.is_open()) {
    Sound.close();
    if (!Sound) return Fail("cannot write " + QuotedWord(Options.Sound), 1);
  }
  if (!FrameFailed.empty()) return Fail(FrameFailed, 1);
  if (!Played) return Fail(Error, 1);
  if (Script.bad() || (FromInput && std::ferror(stdin)))
    return Fail(
        "cannot read " + (FromInput ? std::string("standard input") : QuotedWord(Options.Script)),
        1);
  return 0;
}
