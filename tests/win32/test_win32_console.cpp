// The program typed into a console (a command prompt's window): started as
// the prompt starts a windowed program, with no streams of its own, it says
// its version, its help and its one-line refusal in that console, with the
// status it always ends with; a stream the prompt redirected (a pipe here)
// takes what goes to it, and the console only the rest.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::wstring Wide(const std::string& AText) { return {AText.begin(), AText.end()}; }

// A console of the test's own, read back as text: its lines, trailing
// blanks cut, the empty ones at the end left out.
class TConsole {
 public:
  TConsole() {
    ::FreeConsole();
    FMade = ::AllocConsole() != FALSE;
    FScreen = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  ~TConsole() {
    if (FScreen != INVALID_HANDLE_VALUE) ::CloseHandle(FScreen);
    ::FreeConsole();
  }
  bool Made() const { return FMade && FScreen != INVALID_HANDLE_VALUE; }

  std::vector<std::string> Lines() const {
    CONSOLE_SCREEN_BUFFER_INFO Info{};
    if (!::GetConsoleScreenBufferInfo(FScreen, &Info)) return {};
    std::vector<std::string> Lines;
    std::vector<wchar_t> Row(static_cast<std::size_t>(Info.dwSize.X));
    for (SHORT Y = 0; Y < Info.dwSize.Y; ++Y) {
      DWORD Read = 0;
      if (!::ReadConsoleOutputCharacterW(FScreen, Row.data(), static_cast<DWORD>(Row.size()),
                                         COORD{0, Y}, &Read))
        break;
      std::string Line(Row.begin(), Row.begin() + Read);
      Line.erase(Line.find_last_not_of(' ') + 1);
      Lines.push_back(Line);
    }
    while (!Lines.empty() && Lines.back().empty()) Lines.pop_back();
    return Lines;
  }

 private:
  bool FMade = false;
  HANDLE FScreen = INVALID_HANDLE_VALUE;
};

// Text in lines, as a console shows it: \r\n or \n ends a line.
std::vector<std::string> Lines(const std::string& AText) {
  std::vector<std::string> Lines;
  std::string Line;
  for (char C : AText) {
    if (C == '\n') {
      Lines.push_back(Line);
      Line.clear();
    } else if (C != '\r') {
      Line += C;
    }
  }
  if (!Line.empty()) Lines.push_back(Line);
  return Lines;
}

struct TRun {
  DWORD Status = 0xffffffff;
  std::string Piped;  // what the redirected streams took
};

// The program with AArgs, as a prompt starts it: with the console, and no
// streams (as a windowed program has none) unless redirected: the output,
// the error or both into one pipe.
TRun RunProgram(const std::string& AArgs, bool AOutputPiped, bool AErrorPiped) {
  TRun Result;
  SECURITY_ATTRIBUTES Inherited{sizeof Inherited, nullptr, TRUE};
  HANDLE ReadEnd = nullptr, WriteEnd = nullptr;
  const bool Piped = AOutputPiped || AErrorPiped;
  if (Piped) {
    EXPECT_TRUE(::CreatePipe(&ReadEnd, &WriteEnd, &Inherited, 1 << 16));
    ::SetHandleInformation(ReadEnd, HANDLE_FLAG_INHERIT, 0);
  }
  STARTUPINFOW Start{};
  Start.cb = sizeof Start;
  Start.dwFlags = STARTF_USESTDHANDLES;
  Start.hStdOutput = AOutputPiped ? WriteEnd : nullptr;
  Start.hStdError = AErrorPiped ? WriteEnd : nullptr;
  std::wstring Command = L"\"" + Wide(KV_PROGRAM_EXE) + L"\" " + Wide(AArgs);
  PROCESS_INFORMATION Process{};
  const BOOL Started = ::CreateProcessW(nullptr, Command.data(), nullptr, nullptr, Piped, 0,
                                        nullptr, nullptr, &Start, &Process);
  EXPECT_TRUE(Started) << KV_PROGRAM_EXE << " (" << ::GetLastError() << ")";
  if (Piped) ::CloseHandle(WriteEnd);
  if (Started) {
    if (Piped) {
      char Buffer[4096];
      DWORD Read = 0;
      while (::ReadFile(ReadEnd, Buffer, sizeof Buffer, &Read, nullptr) && Read > 0)
        Result.Piped.append(Buffer, Read);
    }
    EXPECT_EQ(::WaitForSingleObject(Process.hProcess, 30000), WAIT_OBJECT_0) << "still running";
    ::GetExitCodeProcess(Process.hProcess, &Result.Status);
    ::CloseHandle(Process.hThread);
    ::CloseHandle(Process.hProcess);
  }
  if (Piped) ::CloseHandle(ReadEnd);
  return Result;
}

TEST(Win32Console, WhatThePromptShows) {
  // What each says, as the program writes it into a pipe (output and error
  // together): the reference for the console.
  const std::string Version = RunProgram("--version", true, true).Piped;
  const std::string Help = RunProgram("--help", true, true).Piped;
  const std::string Refusal = RunProgram("--bogus", true, true).Piped;
  ASSERT_EQ(Version.rfind("KORVANDEL ", 0), 0u) << Version;
  ASSERT_NE(Help.find("--version"), std::string::npos) << Help;
  ASSERT_EQ(Refusal.rfind("korvandel: unknown option \"--bogus\"", 0), 0u) << Refusal;

  struct TCase {
    const char* Args;
    bool OutputPiped, ErrorPiped;
    DWORD Status;
    std::string Shown, Piped;  // in the console, into the pipe
  } Cases[] = {
      {"--version", false, false, 0, Version, ""},
      {"--help", false, false, 0, Help, ""},
      {"--bogus", false, false, 2, Refusal, ""},
      // Redirected, the text goes there, and the console shows the rest.
      {"--help", true, false, 0, "", Help},
      {"--bogus", true, false, 2, Refusal, ""},
      {"--version", false, true, 0, Version, ""},
      {"--bogus", false, true, 2, "", Refusal},
      {"--help", true, true, 0, "", Help},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Args) + (C.OutputPiped ? ", output piped" : "") +
                 (C.ErrorPiped ? ", error piped" : ""));
    TConsole Console;
    ASSERT_TRUE(Console.Made()) << ::GetLastError();
    const TRun Ran = RunProgram(C.Args, C.OutputPiped, C.ErrorPiped);
    EXPECT_EQ(Ran.Status, C.Status);
    EXPECT_EQ(Ran.Piped, C.Piped);
    EXPECT_EQ(Console.Lines(), Lines(C.Shown));
  }
}

}  // namespace
