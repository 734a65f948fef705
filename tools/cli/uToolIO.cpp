// uToolIO -- messages, standard output and file identity for the tools.
#include "tools/cli/uToolIO.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

constexpr std::size_t ShownBytes = 40;

}  // namespace

std::string QuotedWord(std::string_view AWord) {
  std::string Out = "\"";
  for (const char C : AWord.substr(0, ShownBytes)) {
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
  if (AWord.size() > ShownBytes) Out += "... (" + std::to_string(AWord.size()) + " bytes)";
  return Out;
}

bool WouldOverwrite(const std::string& AOutput, const std::string& AInput) {
  namespace fs = std::filesystem;
  // Where the system names its open files (/dev/stdin), standard input
  // compares as the file behind it.
  const fs::path Input(AInput == "-" ? "/dev/stdin" : AInput);
  std::error_code Error;
  return fs::is_regular_file(Input, Error) && fs::equivalent(Input, AOutput, Error) && !Error;
}

bool FlushStandardOutput() {
  std::cout.flush();
  return std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
}
