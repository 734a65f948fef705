// kvsynth -- drives a fresh sound engine with no device. Reads one command
// a line from standard input and writes every sample produced to standard
// output as raw signed 16-bit little-endian mono at 22050 Hz:
//   PlayStep | PlayJump | PlayPlasma | PlayZapDeath | PlayBeep F
//   SetElevatorHum true|false | Speak PHRASE | Fill N
// Blank lines and lines starting with # are skipped. PlayBeep takes a
// frequency above 0 and at most half the sample rate.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "sound/uSoundEngine.h"
#include "tools/cli/uNumberText.h"
#include "tools/cli/uToolIO.h"

namespace {

bool RunCommand(TSoundEngine& AEngine, const std::string& ALine, std::string& AError) {
  std::istringstream In(ALine);
  std::string Command, Arg, Extra;
  In >> Command;
  if (Command.empty() || Command[0] == '#') return true;
  const bool HasArg = static_cast<bool>(In >> Arg);
  const bool HasExtra = static_cast<bool>(In >> Extra);
  auto NoArgs = [&] {
    if (HasArg) AError = Command + " takes no argument";
    return !HasArg;
  };
  if (HasExtra) {
    AError = "too many words";
    return false;
  }

  if (Command == "PlayStep") {
    if (NoArgs()) AEngine.PlayStep();
  } else if (Command == "PlayJump") {
    if (NoArgs()) AEngine.PlayJump();
  } else if (Command == "PlayPlasma") {
    if (NoArgs()) AEngine.PlayPlasma();
  } else if (Command == "PlayZapDeath") {
    if (NoArgs()) AEngine.PlayZapDeath();
  } else if (Command == "PlayBeep") {
    double Freq = 0;
    if (!HasArg || !ParseDouble(Arg, Freq) || !std::isfinite(Freq)) {
      AError = "PlayBeep needs a frequency in Hz";
      return false;
    }
    // Beyond half the rate a tone folds back; a huge one runs its phase to infinity.
    if (!(Freq > 0 && Freq <= SampleRate / 2.0)) {
      AError = "PlayBeep frequency " + QuotedWord(Arg) + " is not above 0 and at most " +
               std::to_string(SampleRate / 2) + " Hz";
      return false;
    }
    AEngine.PlayBeep(Freq);
  } else if (Command == "SetElevatorHum") {
    if (Arg != "true" && Arg != "false") {
      AError = "SetElevatorHum needs true or false";
      return false;
    }
    AEngine.SetElevatorHum(Arg == "true");
  } else if (Command == "Speak") {
    TSpeechPhrase Phrase = spNone;
    if (!ParsePhrase(Arg, Phrase)) {
      AError = "Speak needs a phrase: spNone, spIntruder, spLockdown, spAlarm or spDefeat";
      return false;
    }
    AEngine.Speak(Phrase);
  } else if (Command == "Fill") {
    long long Count = -1;
    auto [Ptr, Ec] = std::from_chars(Arg.data(), Arg.data() + Arg.size(), Count);
    if (!HasArg || Ec != std::errc() || Ptr != Arg.data() + Arg.size() || Count < 0 ||
        Count > 100'000'000) {
      AError = "Fill needs a sample count from 0 to 100000000";
      return false;
    }
    std::vector<std::int16_t> Samples(static_cast<std::size_t>(Count));
    AEngine.FillBuffer(Samples.data(), static_cast<int>(Count));
    // Written in place: a long Fill needs no second copy of its samples.
    if constexpr (std::endian::native != std::endian::little) {
      for (std::int16_t& Sample : Samples) {
        const auto U = static_cast<std::uint16_t>(Sample);
        Sample = static_cast<std::int16_t>(static_cast<std::uint16_t>((U >> 8) | (U << 8)));
      }
    }
    // An empty fill writes nothing (and has no buffer to hand to fwrite).
    if (!Samples.empty() && std::fwrite(Samples.data(), sizeof(std::int16_t), Samples.size(),
                                        stdout) != Samples.size()) {
      AError = "cannot write the samples";
      return false;
    }
  } else {
    AError = "unknown command " + QuotedWord(Command);
    return false;
  }
  return AError.empty();
}

int Fail(const std::string& AMessage, int ACode) {
  std::cerr << "kvsynth: " << AMessage << '\n';
  return ACode;
}

}  // namespace

int main(int argc, char** argv) {
  const TStandardStreams Streams = SecureStandardStreams();
#ifdef _WIN32
  // Raw samples: a text-mode stdout would turn every byte 10 into 13 10.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  for (int i = 1; i < argc; ++i) {
    const std::string_view Arg = argv[i];
    if (Arg != "--help" && Arg != "-h")
      return Fail("unknown argument " + QuotedWord(Arg) + " (--help tells more)", 2);
    std::cout << "usage: kvsynth < TRIGGERS > SAMPLES\n"
                 "Reads one trigger a line from standard input and writes the samples of every\n"
                 "Fill to standard output as raw signed 16-bit little-endian mono at 22050 Hz:\n"
                 "  PlayStep | PlayJump | PlayPlasma | PlayZapDeath | PlayBeep HZ\n"
                 "  SetElevatorHum true|false | Speak PHRASE | Fill SAMPLES\n"
                 "Blank lines and lines starting with # are skipped.\n";
    return FlushStandardOutput() ? 0 : Fail("cannot write standard output", 1);
  }
  if (Streams.OutputClosed) return Fail("standard output is closed", 2);
  if (Streams.InputClosed) return Fail("standard input is closed", 2);

  TSoundEngine Engine;
  std::string Line, Error;
  TLineReader Reader(std::cin);
  TLineReader::TResult Read;
  while ((Read = Reader.Next(Line)) == TLineReader::lrLine) {
    if (!RunCommand(Engine, Line, Error)) {
      std::fflush(stdout);
      return Fail("line " + std::to_string(Reader.Number()) + ": " + Error, 1);
    }
  }
  if (!FlushStandardOutput()) return Fail("cannot write the samples", 1);
  // Whatever stopped the reading before the input's end is told.
  if (Read == TLineReader::lrTooLong) return Fail(Reader.Why(Read, "standard input"), 1);
  if (Read == TLineReader::lrFailed || std::ferror(stdin))
    return Fail("cannot read standard input", 1);
  return 0;
}
