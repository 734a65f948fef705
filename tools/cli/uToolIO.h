// uToolIO -- what the command-line tools share about their input and
// output: words echoed safely in messages, standard streams that are really
// there, input read a bounded line at a time, and output files that are not
// the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uStandardStreams.h"

// AWord in double quotes for a message: cut after a few dozen bytes, with
// every byte that is not printable ASCII shown as \xNN, so a long or binary
// word can neither flood nor steer the terminal.
std::string QuotedWord(std::string_view AWord);

// Writing AOutput would destroy AInput: both name one existing regular
// file, however spelt ("-" stands for standard input). A device such as the
// null device may well be both.
bool WouldOverwrite(const std::string& AOutput, const std::string& AInput);

// Flushes standard output: false when some of what was written to it (by
// stdio or iostreams) did not arrive.
bool FlushStandardOutput();

// A run's exit status once its output is flushed: 1, with one line naming
// ATool, when standard output did not take all of it; otherwise 0, or 1
// when the run failed (AOk false, its failure already told).
int ExitStatus(std::string_view ATool, bool AOk);

// The arguments of a tool that takes --help and at most one word (a
// folder, a prefix): -1 to go on, with AWord set when one was given; else
// the exit status, once AUsage (for --help) or a one-line refusal (an
// option it does not know, an empty word, a second word) is printed.
int ReadOneWord(int AArgc, char** AArgv, std::string_view ATool, std::string_view AUsage,
                std::string& AWord);

// The lines of a script or a trigger file, each no longer than MaxBytes, so
// that memory stays flat whatever the input (a file with no line ends, a
// device that never ends). A UTF-8 byte-order mark before the first line
// is no part of it. Lines are numbered from 1, in 64 bits.
class TLineReader {
 public:
  static constexpr std::size_t MaxBytes = 4096;
  enum TResult : std::uint8_t { lrLine, lrEnd, lrTooLong, lrFailed };

  explicit TLineReader(std::istream& AIn) : FIn(AIn) {}
  // The next line into ALine, without its line end: lrLine; lrEnd once the
  // input is read to its end; lrTooLong for a line beyond MaxBytes (which
  // is not read further); lrFailed when the input could not be read.
  TResult Next(std::string& ALine);
  // The number of the line Next last gave or stopped at.
  std::int64_t Number() const { return FNumber; }
  // "line N: longer than 4096 bytes" and the like, for a result other
  // than lrLine and lrEnd; AInput names the input.
  std::string Why(TResult AResult, const std::string& AInput) const;

 private:
  std::istream& FIn;
  std::int64_t FNumber = 0;
  // Room for a line, a byte-order mark, one byte more (a line too long)
  // and getline's NUL.
  std::vector<char> FBuffer = std::vector<char>(MaxBytes + 3 + 1 + 1);
};
