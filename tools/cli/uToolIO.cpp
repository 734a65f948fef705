// uToolIO -- messages, standard output and file identity for the tools.
#include "tools/cli/uToolIO.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <istream>
#include <system_error>

namespace {

constexpr std::size_t ShownBytes = 40;

}  // namespace

std::string QuotedWord(std::string_view AWord) {
  std::string Out = "\"";
  for (const char C : AWord.substr(0, ShownBytes)) {
    // Plain char may be signed, so a byte such as 0xC3 would be negative and index outside Hex; as
    // unsigned it splits into 0xC and 0x3 and shows as \xc3.
    const auto Byte = static_cast<unsigned char>(C);
    if (C == '"' || C == '\\') {
      Out += '\\';
      Out += C;
    } else if (Byte < 0x20 || Byte > 0x7E) {
      constexpr char Hex[] = "0123456789abcdef";
      Out += "\\x";
      Out += Hex[Byte >> 4];
      Out += Hex[Byte & 0xF];
    } else {
      Out += C;
    }
  }
  Out += '"';
  // Counts the whole word before escaping; one of exactly 40 bytes is shown in full, without this
  // tail.
  if (AWord.size() > ShownBytes) Out += "... (" + std::to_string(AWord.size()) + " bytes)";
  return Out;
}

bool WouldOverwrite(const std::string& AOutput, const std::string& AInput) {
  namespace fs = std::filesystem;
  // Where the system names its open files (/dev/stdin), standard input
  // compares as the file behind it.
  const fs::path Input(AInput == "-" ? "/dev/stdin" : AInput);
  std::error_code Error;
  // A missing input or a device stops at the first test. An output that does not exist yet makes
  // equivalent fail, which counts as no clash.
  return fs::is_regular_file(Input, Error) && fs::equivalent(Input, AOutput, Error) && !Error;
}

bool FlushStandardOutput() {
  std::cout.flush();
  // The iostream is flushed first because it may pass its bytes on to stdout's buffer, which
  // fflush then empties. ferror also catches a stdio write that failed earlier.
  return std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

int ExitStatus(std::string_view ATool, bool AOk) {
  if (FlushStandardOutput()) return AOk ? 0 : 1;
  std::cerr << ATool << ": cannot write standard output\n";
  return 1;
}

int ReadOneWord(int AArgc, char** AArgv, std::string_view ATool, std::string_view AUsage,
                std::string& AWord) {
  auto Refuse = [&](const std::string& AWhy) {
    std::cerr << ATool << ": " << AWhy << " (--help tells more)\n";
    return 2;
  };
  bool HaveWord = false;
  for (int I = 1; I < AArgc; ++I) {
    const std::string_view Arg = AArgv[I];
    if (Arg == "--help" || Arg == "-h") {
      std::cout << AUsage;
      return ExitStatus(ATool, true);
    }
    if (Arg.empty()) return Refuse("an empty argument");
    if (Arg[0] == '-') return Refuse("unknown option " + QuotedWord(Arg));
    if (HaveWord) return Refuse("one argument only, not also " + QuotedWord(Arg));
    AWord = Arg;
    HaveWord = true;
  }
  // With no word given AWord is untouched, so the caller's default stands.
  return -1;
}

TLineReader::TResult TLineReader::Next(std::string& ALine) {
  if (!FIn.good()) return FIn.bad() ? lrFailed : lrEnd;
  ++FNumber;
  FIn.getline(FBuffer.data(), static_cast<std::streamsize>(FBuffer.size()));
  // gcount includes the line end taken from the stream, so an empty line gives 1 and only true end
  // of input gives 0.
  const auto Got = static_cast<std::size_t>(FIn.gcount());
  if (FIn.bad()) return lrFailed;
  // Undoing the count keeps Number() at the last real line.
  if (FIn.fail() && FIn.eof() && Got == 0) {  // nothing after the last line end
    --FNumber;
    return lrEnd;
  }
  // The line end, when there was one, was counted and not stored.
  std::string_view Text(FBuffer.data(), FIn.fail() || FIn.eof() ? Got : Got - 1);
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (FNumber == 1 && Text.rfind(ByteOrderMark, 0) == 0) Text.remove_prefix(ByteOrderMark.size());
  // An overfull buffer holds 4100 bytes; less a 3-byte mark that is 4097, still over the limit, so
  // a failure that gets past here has another cause.
  if (Text.size() > MaxBytes) return lrTooLong;
  if (FIn.fail() && !FIn.eof()) return lrFailed;
  ALine.assign(Text);
  return lrLine;
}

std::string TLineReader::Why(TResult AResult, const std::string& AInput) const {
  const std::string Line = "line " + std::to_string(FNumber) + ": ";
  if (AResult == lrTooLong) return Line + "longer than " + std::to_string(MaxBytes) + " bytes";
  return "cannot read " + AInput + " (at line " + std::to_string(FNumber) + ")";
}
