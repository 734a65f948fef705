// uX11Session -- the real program in a real X server of its own: Xvfb on a
// display it picks itself, a window manager if asked for, the program
// started there with its standard error kept, keys held with xdotool (down,
// a pause, up: the game polls its keys once a frame), windows found by name
// or class, minimised, maximised and resized, and screenshots read from
// xwd's dump format into bitmaps. And a sound server of its own for the
// program to play to, which a test can freeze or kill.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "raster/uCanvas.h"

extern char** environ;

namespace KvE2E {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

struct TGeometry {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool Viewable = false;  // mapped, its parents too: on the screen
};

// In one read: a screenshot is megabytes, and the sanitizer builds are
// slow a character at a time.
inline std::string ReadFile(const std::string& APath) {
  std::ifstream In(APath, std::ios::binary | std::ios::ate);
  if (!In) return {};
  std::string Data(static_cast<std::size_t>(std::max<std::streamoff>(In.tellg(), 0)), '\0');
  In.seekg(0);
  In.read(Data.data(), static_cast<std::streamsize>(Data.size()));
  Data.resize(static_cast<std::size_t>(In.gcount()));
  return Data;
}

// The environment of this process with some names set or removed.
inline std::vector<std::string> Environment(const std::map<std::string, std::string>& ASet,
                                            const std::vector<std::string>& ARemove = {}) {
  std::vector<std::string> Result;
  for (char** E = environ; *E != nullptr; ++E) {
    const std::string Entry = *E;
    const std::string Name = Entry.substr(0, Entry.find('='));
    bool Drop = ASet.count(Name) != 0;
    for (const std::string& R : ARemove) Drop = Drop || R == Name;
    if (!Drop) Result.push_back(Entry);
  }
  for (const auto& [Name, Value] : ASet) Result.push_back(Name + "=" + Value);
  return Result;
}

// The environment for the program itself. Under the sanitizers its own
// leaks are the unit tests' business: the X and D-Bus libraries SDL loads
// keep a few blocks to the end, some in libraries already unloaded by then.
inline std::vector<std::string> ProgramEnvironment(std::map<std::string, std::string> ASet,
                                                   const std::vector<std::string>& ARemove = {}) {
  const char* Asan = std::getenv("ASAN_OPTIONS");
  ASet["ASAN_OPTIONS"] = std::string(Asan != nullptr ? Asan : "") + ":detect_leaks=0";
  return Environment(ASet, ARemove);
}

// A child process with its standard error (and output) sent to a file, or
// started with its standard error closed.
class TProcess {
 public:
  TProcess(const std::vector<std::string>& AArgs, const std::vector<std::string>& AEnv,
           const std::string& AOutput, int AExtraFd = -1, int AExtraAs = -1,
           bool AErrorClosed = false) {
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 1, AOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (AErrorClosed) {
      posix_spawn_file_actions_addclose(&Actions, 2);
    } else {
      posix_spawn_file_actions_adddup2(&Actions, 1, 2);
    }
    if (AExtraFd >= 0) posix_spawn_file_actions_adddup2(&Actions, AExtraFd, AExtraAs);
    std::vector<char*> Argv, Envp;
    for (const std::string& A : AArgs) Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    for (const std::string& E : AEnv) Envp.push_back(const_cast<char*>(E.c_str()));
    Envp.push_back(nullptr);
    if (posix_spawnp(&FPid, Argv[0], &Actions, nullptr, Argv.data(), Envp.data()) != 0) FPid = -1;
    posix_spawn_file_actions_destroy(&Actions);
  }
  ~TProcess() {
    if (FPid > 0 && !FStatus) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
  }
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;

  bool Started() const { return FPid > 0; }
  pid_t Pid() const { return FPid; }
  // SIGSTOP, SIGCONT, SIGKILL...; false once it has ended.
  bool Signal(int ASignal) const { return FPid > 0 && !FStatus && kill(FPid, ASignal) == 0; }
  // The exit status once it has ended within ATimeout; -1 for a signal.
  std::optional<int> Wait(std::chrono::milliseconds ATimeout) {
    const auto End = TClock::now() + ATimeout;
    while (!FStatus) {
      int Status = 0;
      const pid_t Got = waitpid(FPid, &Status, WNOHANG);
      if (Got == FPid) {
        FStatus = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
        break;
      }
      if (TClock::now() >= End) break;
      std::this_thread::sleep_for(10ms);
    }
    return FStatus;
  }
  void Stop() {
    if (FPid > 0 && !FStatus) {
      kill(FPid, SIGCONT);  // a stopped one would not hear the rest
      kill(FPid, SIGTERM);
      if (!Wait(3s)) {
        kill(FPid, SIGKILL);
        Wait(3s);
      }
    }
  }

 private:
  pid_t FPid = -1;
  std::optional<int> FStatus;
};

// Whether a program of that name is on the PATH.
inline bool Installed(const std::string& AName) {
  const char* Path = std::getenv("PATH");
  std::istringstream Dirs(Path != nullptr ? Path : "");
  for (std::string Dir; std::getline(Dirs, Dir, ':');) {
    if (!Dir.empty() && access((Dir + "/" + AName).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// An X server of our own, on whatever display number is free.
class TXvfb {
 public:
  TXvfb(int AWidth, int AHeight, const std::string& AFolder) {
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0) return;
    const std::string Screen = std::to_string(AWidth) + "x" + std::to_string(AHeight) + "x24";
    FServer.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", Screen,
                                             "-nolisten", "tcp", "-noreset"},
                    Environment({}), AFolder + "/xvfb.log", Pipe[1], 3);
    close(Pipe[1]);
    std::string Number;
    pollfd P{Pipe[0], POLLIN, 0};
    const auto End = TClock::now() + 15s;
    while (TClock::now() < End && Number.find('\n') == std::string::npos) {
      if (poll(&P, 1, 100) <= 0) continue;
      char Buffer[32];
      const ssize_t Got = read(Pipe[0], Buffer, sizeof Buffer);
      if (Got <= 0) break;
      Number.append(Buffer, static_cast<std::size_t>(Got));
    }
    close(Pipe[0]);
    if (Number.find('\n') != std::string::npos)
      FDisplay = ":" + Number.substr(0, Number.find('\n'));
  }
  ~TXvfb() {
    if (FServer) FServer->Stop();
  }
  const std::string& Display() const { return FDisplay; }
  bool Ready() const { return !FDisplay.empty(); }
  // The server killed, as a display that dies under its programs.
  bool Kill() { return FServer && FServer->Signal(SIGKILL) && FServer->Wait(5s).has_value(); }

 private:
  std::optional<TProcess> FServer;
  std::string FDisplay;
};

// A display of our own in front of a real one, passing every byte on both
// ways until told to take no more requests: then the program's next
// request fails to go out (a broken pipe), as one does to a server that
// died the moment before, while the server's replies still come in, so
// the program is never left waiting on one. Listens on the abstract
// socket of the first free display number from 440 on (Xlib looks there
// first).
class TDisplayProxy {
 public:
  explicit TDisplayProxy(const std::string& AReal) : FReal(AReal.substr(AReal.find(':') + 1)) {
    if (pipe2(FWake, O_CLOEXEC) != 0) return;
    for (int Number = 440; Number < 540 && FListen < 0; ++Number) {
      const int Fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const auto [Address, Length] = Abstract(std::to_string(Number));
      if (bind(Fd, reinterpret_cast<const sockaddr*>(&Address), Length) == 0 &&
          listen(Fd, 4) == 0) {
        FListen = Fd;
        FDisplay = ":" + std::to_string(Number);
      } else {
        close(Fd);
      }
    }
    if (FListen >= 0) FThread = std::thread([this] { Pass(); });
  }
  ~TDisplayProxy() {
    if (FThread.joinable()) {
      FStop = true;
      Wake();
      FThread.join();
    }
    for (const int Fd : {FListen, FWake[0], FWake[1]})
      if (Fd >= 0) close(Fd);
  }
  TDisplayProxy(const TDisplayProxy&) = delete;
  TDisplayProxy& operator=(const TDisplayProxy&) = delete;

  bool Ready() const { return FListen >= 0; }
  const std::string& Display() const { return FDisplay; }
  // From now on no connection takes another request.
  void RefuseRequests() {
    FRefuse = true;
    Wake();
  }

 private:
  struct TLink {
    int Client = -1, Server = -1;
    bool Refused = false;
  };
  static std::pair<sockaddr_un, socklen_t> Abstract(const std::string& ANumber) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const std::string Name = "/tmp/.X11-unix/X" + ANumber;
    std::memcpy(Address.sun_path + 1, Name.data(), Name.size());
    return {Address, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + Name.size())};
  }
  void Wake() { [[maybe_unused]] const ssize_t Written = write(FWake[1], "", 1); }
  // Every byte of AFrom that is there, on to ATo; false once AFrom has ended.
  static bool Forward(int AFrom, int ATo) {
    char Buffer[1 << 16];
    const ssize_t Got = read(AFrom, Buffer, sizeof Buffer);
    if (Got <= 0) return false;
    for (ssize_t Sent = 0; Sent < Got;) {
      const ssize_t N =
          send(ATo, Buffer + Sent, static_cast<std::size_t>(Got - Sent), MSG_NOSIGNAL);
      if (N <= 0) return false;
      Sent += N;
    }
    return true;
  }
  void Pass() {
    std::vector<TLink> Links;
    while (!FStop) {
      std::vector<pollfd> Polled = {{FListen, POLLIN, 0}, {FWake[0], POLLIN, 0}};
      for (const TLink& L : Links) {
        Polled.push_back({L.Server, POLLIN, 0});
        Polled.push_back({L.Refused ? -1 : L.Client, POLLIN, 0});
      }
      if (poll(Polled.data(), Polled.size(), -1) < 0) continue;
      if ((Polled[1].revents & POLLIN) != 0) {
        char Byte;
        [[maybe_unused]] const ssize_t Got = read(FWake[0], &Byte, 1);
      }
      for (std::size_t I = 0; I < Links.size(); ++I) {
        TLink& L = Links[I];
        bool Open = true;
        if ((Polled[2 + 2 * I].revents & (POLLIN | POLLHUP)) != 0)
          Open = Forward(L.Server, L.Client);
        if (Open && (Polled[3 + 2 * I].revents & (POLLIN | POLLHUP)) != 0)
          Open = Forward(L.Client, L.Server);
        if (!Open) {
          close(L.Client), close(L.Server);
          L.Client = L.Server = -1;
        }
      }
      Links.erase(
          std::remove_if(Links.begin(), Links.end(), [](const TLink& L) { return L.Client < 0; }),
          Links.end());
      if (FRefuse) {
        for (TLink& L : Links) {
          if (!L.Refused) shutdown(L.Client, SHUT_RD);
          L.Refused = true;
        }
      }
      if ((Polled[0].revents & POLLIN) != 0) {
        TLink L;
        L.Client = accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
        L.Server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const auto [Address, Length] = Abstract(FReal);
        if (L.Client >= 0 &&
            connect(L.Server, reinterpret_cast<const sockaddr*>(&Address), Length) == 0) {
          if (FRefuse) shutdown(L.Client, SHUT_RD);
          L.Refused = FRefuse;
          Links.push_back(L);
        } else {
          if (L.Client >= 0) close(L.Client);
          close(L.Server);
        }
      }
    }
    for (const TLink& L : Links) close(L.Client), close(L.Server);
  }

  std::string FReal, FDisplay;
  int FListen = -1;
  int FWake[2] = {-1, -1};
  std::atomic<bool> FStop{false}, FRefuse{false};
  std::thread FThread;
};

// A command's standard output, run on the given display.
inline std::string Run(const std::string& ADisplay, const std::string& ACommand) {
  const std::string Full = "DISPLAY=" + ADisplay + " " + ACommand + " 2>/dev/null";
  std::string Out;
  if (FILE* P = popen(Full.c_str(), "r")) {
    char Buffer[4096];
    std::size_t Got = 0;
    while ((Got = std::fread(Buffer, 1, sizeof Buffer, P)) > 0) Out.append(Buffer, Got);
    pclose(P);
  }
  return Out;
}

inline std::vector<std::string> Lines(const std::string& AText) {
  std::vector<std::string> Result;
  std::istringstream In(AText);
  for (std::string Line; std::getline(In, Line);) {
    if (!Line.empty()) Result.push_back(Line);
  }
  return Result;
}

// XWD: a big-endian header of 25 numbers and the window's name, a colour
// table, then the rows as the server keeps them.
inline bool ReadXwd(const std::string& AData, TBitmap& AImage) {
  auto Card = [&](std::size_t AIndex) -> std::uint32_t {
    const auto* P = reinterpret_cast<const unsigned char*>(AData.data()) + 4 * AIndex;
    return static_cast<std::uint32_t>(P[0]) << 24 | static_cast<std::uint32_t>(P[1]) << 16 |
           static_cast<std::uint32_t>(P[2]) << 8 | P[3];
  };
  if (AData.size() < 100) return false;
  const std::uint32_t HeaderSize = Card(0), Width = Card(4), Height = Card(5), ByteOrder = Card(7),
                      BitsPerPixel = Card(11), BytesPerLine = Card(12), RedMask = Card(14),
                      GreenMask = Card(15), BlueMask = Card(16), Colors = Card(19);
  if (BitsPerPixel != 32 && BitsPerPixel != 24) return false;
  const std::size_t Start = HeaderSize + 12 * static_cast<std::size_t>(Colors);
  if (AData.size() < Start + static_cast<std::size_t>(BytesPerLine) * Height) return false;
  auto Shift = [](std::uint32_t AMask) {
    int S = 0;
    while (AMask != 0 && (AMask & 1) == 0) AMask >>= 1, ++S;
    return S;
  };
  const int RS = Shift(RedMask), GS = Shift(GreenMask), BS = Shift(BlueMask);
  AImage.SetSize(static_cast<int>(Width), static_cast<int>(Height));
  const int Bytes = static_cast<int>(BitsPerPixel / 8);
  for (std::uint32_t Y = 0; Y < Height; ++Y) {
    const auto* Row = reinterpret_cast<const unsigned char*>(AData.data()) + Start +
                      static_cast<std::size_t>(Y) * BytesPerLine;
    for (std::uint32_t X = 0; X < Width; ++X) {
      const unsigned char* P = Row + X * Bytes;
      std::uint32_t V = 0;
      for (int K = 0; K < Bytes; ++K) {
        V |= static_cast<std::uint32_t>(ByteOrder == 0 ? P[K] : P[Bytes - 1 - K]) << (8 * K);
      }
      // Straight into the bitmap's blue, green, red bytes: a screen is
      // millions of pixels, and the sanitizer builds are slow per call.
      std::uint8_t* To = AImage.ScanLine(static_cast<int>(Y)) + 3 * X;
      To[0] = static_cast<std::uint8_t>((V & BlueMask) >> BS);
      To[1] = static_cast<std::uint8_t>((V & GreenMask) >> GS);
      To[2] = static_cast<std::uint8_t>((V & RedMask) >> RS);
    }
  }
  return true;
}

// The program on a display of its own, with its output and sound in AFolder.
class TSession {
 public:
  // AWindowManager: the program's windows get a frame, and can be
  // minimised and maximised, as on a desktop (without one, X leaves every
  // window as the program and the tests set it).
  // AErrorClosed: the program starts with its standard error closed.
  // AProxied: the program reaches the display through a TDisplayProxy.
  TSession(const std::string& AProgram, const std::string& AFolder, int AScreenWidth,
           int AScreenHeight, const std::map<std::string, std::string>& AEnv = {},
           bool AWindowManager = false, bool AErrorClosed = false, bool AProxied = false)
      : TSession(std::vector<std::string>{AProgram}, AFolder, AScreenWidth, AScreenHeight, AEnv,
                 AWindowManager, AErrorClosed, AProxied) {}
  // The program with its arguments.
  TSession(const std::vector<std::string>& ACommand, const std::string& AFolder, int AScreenWidth,
           int AScreenHeight, const std::map<std::string, std::string>& AEnv = {},
           bool AWindowManager = false, bool AErrorClosed = false, bool AProxied = false)
      : FFolder(AFolder), FServer(AScreenWidth, AScreenHeight, AFolder) {
    if (!FServer.Ready()) return;
    if (AWindowManager && !StartWindowManager()) return;
    std::map<std::string, std::string> Env = AEnv;
    Env["DISPLAY"] = FServer.Display();
    if (AProxied) {
      FProxy.emplace(FServer.Display());
      if (!FProxy->Ready()) return;
      Env["DISPLAY"] = FProxy->Display();
    }
    FProgram.emplace(ACommand, ProgramEnvironment(Env, {"WAYLAND_DISPLAY"}),
                     AFolder + "/program.err", -1, -1, AErrorClosed);
  }
  bool Ready() const { return FServer.Ready() && FProgram && FProgram->Started(); }
  const std::string& Folder() const { return FFolder; }
  const std::string& Display() const { return FServer.Display(); }
  TProcess& Program() { return *FProgram; }
  std::string Errors() const { return ReadFile(FFolder + "/program.err"); }

  std::string X(const std::string& ACommand) const { return Run(FServer.Display(), ACommand); }
  bool KillDisplay() { return FServer.Kill(); }
  // With AProxied: the display takes no more of the program's requests.
  void RefuseRequests() { FProxy->RefuseRequests(); }

  // The visible windows whose name or class matches, newest last.
  std::vector<std::string> Windows(const std::string& AWhat, const std::string& APattern) const {
    return Lines(X("xdotool search --onlyvisible --" + AWhat + " '" + APattern + "'"));
  }
  // The first such window within ATimeout; empty if none came.
  std::string WaitForWindow(const std::string& AWhat, const std::string& APattern,
                            std::chrono::milliseconds ATimeout = 15s) const {
    const auto End = TClock::now() + ATimeout;
    do {
      const auto Found = Windows(AWhat, APattern);
      if (!Found.empty()) return Found.front();
      std::this_thread::sleep_for(50ms);
    } while (TClock::now() < End);
    return {};
  }
  std::string Name(const std::string& AWindow) const {
    std::string N = X("xdotool getwindowname " + AWindow);
    while (!N.empty() && (N.back() == '\n' || N.back() == '\r')) N.pop_back();
    return N;
  }
  // Where the window's own area lies on the screen (under a window
  // manager, inside its frame).
  TGeometry Geometry(const std::string& AWindow) const {
    TGeometry G;
    for (const std::string& Line : Lines(X("xwininfo -id " + AWindow))) {
      const auto Colon = Line.find(':');
      if (Colon == std::string::npos) continue;
      std::string Key = Line.substr(0, Colon);
      Key.erase(0, Key.find_first_not_of(' '));
      const int Value = std::atoi(Line.c_str() + Colon + 1);
      if (Key == "Absolute upper-left X") G.X = Value;
      if (Key == "Absolute upper-left Y") G.Y = Value;
      if (Key == "Width") G.Width = Value;
      if (Key == "Height") G.Height = Value;
      if (Key == "Map State") G.Viewable = Line.find("IsViewable") != std::string::npos;
    }
    return G;
  }
  void Focus(const std::string& AWindow) const { X("xdotool windowfocus --sync " + AWindow); }
  // Held for a moment, so that a frame sees it down: long enough for a
  // frame to come round on a busy machine.
  void Hold(const std::string& AKey, std::chrono::milliseconds AFor = 400ms) const {
    X("xdotool keydown " + AKey);
    std::this_thread::sleep_for(AFor);
    X("xdotool keyup " + AKey);
  }
  // Escape on the window until the program has ended (a press that falls
  // between two frames of a starved program is not seen, as in the game);
  // its exit status, if it ended.
  std::optional<int> EndWithEscape(const std::string& AWindow) {
    for (int Try = 0; Try < 3; ++Try) {
      Focus(AWindow);
      Hold("Escape");
      if (const auto Status = FProgram->Wait(5s)) return Status;
    }
    return std::nullopt;
  }
  void Resize(const std::string& AWindow, int AWidth, int AHeight) const {
    X("xdotool windowsize --sync " + AWindow + " " + std::to_string(AWidth) + " " +
      std::to_string(AHeight));
  }
  // With a window manager: iconified, and back to normal with the focus.
  void Minimize(const std::string& AWindow) const { X("xdotool windowminimize --sync " + AWindow); }
  void Activate(const std::string& AWindow) const { X("xdotool windowactivate --sync " + AWindow); }
  // With a window manager: maximised both ways, or back.
  void Maximize(const std::string& AWindow, bool AOn) const {
    X(std::string("wmctrl -i -r ") + AWindow + " -b " + (AOn ? "add" : "remove") +
      ",maximized_vert,maximized_horz");
  }
  // The window manager's name for the window's state: "Normal", "Iconic".
  std::string State(const std::string& AWindow) const {
    const std::string Out = X("xprop -id " + AWindow + " WM_STATE");
    const auto At = Out.find("window state: ");
    if (At == std::string::npos) return {};
    std::string State = Out.substr(At + 14);
    return State.substr(0, State.find('\n'));
  }
  std::string FocusedWindow() const {
    std::string W = X("xdotool getwindowfocus");
    while (!W.empty() && (W.back() == '\n' || W.back() == '\r')) W.pop_back();
    return W;
  }
  // Another program on the same display, e.g. a window to take the focus.
  std::unique_ptr<TProcess> Start(const std::vector<std::string>& AArgs,
                                  const std::string& AOutput) const {
    return std::make_unique<TProcess>(AArgs, Environment({{"DISPLAY", FServer.Display()}}),
                                      FFolder + "/" + AOutput);
  }
  // The whole screen, or false when xwd failed.
  bool Screenshot(TBitmap& AImage, const std::string& AName) const {
    const std::string File = FFolder + "/" + AName + ".xwd";
    X("xwd -root -silent -out " + File);
    const bool Ok = ReadXwd(ReadFile(File), AImage);
    std::filesystem::remove(File);
    return Ok;
  }

 private:
  // openbox, until it has taken the screen (it names itself on the root
  // window).
  bool StartWindowManager() {
    FWindowManager.emplace(std::vector<std::string>{"openbox", "--sm-disable"},
                           Environment({{"DISPLAY", FServer.Display()}}), FFolder + "/openbox.log");
    const auto End = TClock::now() + 10s;
    while (TClock::now() < End) {
      if (X("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos)
        return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  std::string FFolder;
  TXvfb FServer;
  std::optional<TDisplayProxy> FProxy;
  std::optional<TProcess> FWindowManager;
  std::optional<TProcess> FProgram;
};

// A PulseAudio server of our own on a socket in AFolder, playing into a
// sink that goes nowhere; Env() points SDL at it and nowhere else. The test
// may freeze it (the process stopped: connections stay open and nothing
// answers) or kill it.
class TSoundServer {
 public:
  explicit TSoundServer(const std::string& AFolder)
      : FFolder(AFolder + "/pulse"), FSocket(FFolder + "/native") {
    std::filesystem::create_directories(FFolder);
    // The client never starts a server of its own in its place.
    std::ofstream(FFolder + "/client.conf") << "autospawn = no\n";
    FServer.emplace(
        std::vector<std::string>{
            "pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
            "--disable-shm=yes", "--log-target=stderr", "-L", "module-null-sink sink_name=kvsink",
            "-L", "module-native-protocol-unix socket=" + FSocket + " auth-anonymous=1"},
        Environment({{"HOME", FFolder}, {"XDG_RUNTIME_DIR", FFolder}},
                    {"DISPLAY", "PULSE_SERVER", "DBUS_SESSION_BUS_ADDRESS"}),
        FFolder + "/server.log");
    const auto End = TClock::now() + 10s;
    while (TClock::now() < End && !FReady) {
      FReady = Control("info").find("Server Name") != std::string::npos;
      if (!FReady) std::this_thread::sleep_for(50ms);
    }
  }
  ~TSoundServer() {
    if (FServer) FServer->Stop();
  }
  bool Ready() const { return FReady; }
  std::map<std::string, std::string> Env() const {
    return {{"SDL_AUDIODRIVER", "pulseaudio"},
            {"PULSE_SERVER", "unix:" + FSocket},
            {"PULSE_CLIENTCONFIG", FFolder + "/client.conf"}};
  }
  // pactl's output for the command, against this server.
  std::string Control(const std::string& ACommand) const {
    return Run("", "PULSE_SERVER=unix:" + FSocket + " PULSE_CLIENTCONFIG=" + FFolder +
                       "/client.conf timeout 5 pactl " + ACommand);
  }
  // The streams playing into it.
  std::size_t Streams() const { return Lines(Control("list short sink-inputs")).size(); }
  bool Freeze() const { return FServer->Signal(SIGSTOP); }
  bool Kill() { return FServer->Signal(SIGKILL) && FServer->Wait(5s).has_value(); }

 private:
  std::string FFolder, FSocket;
  std::optional<TProcess> FServer;
  bool FReady = false;
};

}  // namespace KvE2E
