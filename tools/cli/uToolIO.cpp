// uToolIO -- messages, standard streams and file identity for the tools.
#include "tools/cli/uToolIO.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

// Where there are file descriptors a closed standard stream can be told and
// filled; elsewhere the streams are taken as the system gives them.
#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define KV_POSIX_STREAMS 1
#endif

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

TStandardStreams SecureStandardStreams() {
  TStandardStreams Streams;
#ifdef KV_POSIX_STREAMS
  bool Closed[3] = {};
  for (int Fd = 0; Fd < 3; ++Fd) Closed[Fd] = ::fcntl(Fd, F_GETFD) == -1;
  // Opened in order, each lands on the lowest free number: the closed one.
  for (int Fd = 0; Fd < 3; ++Fd)
    if (Closed[Fd]) (void)::open("/dev/null", Fd == 0 ? O_RDONLY : O_WRONLY);
  Streams.InputClosed = Closed[0];
  Streams.OutputClosed = Closed[1];
#endif
  return Streams;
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
