// The program on machines that let it down, each fault made for real:
// no sound card, a sound driver that does not exist, a sound server that
// does not answer, dies or freezes while the game plays; a bad splash.png
// beside the program built without its own picture; the window shrunk to a
// pixel, minimised, maximised and made larger than the screen; the process
// stopped for seconds; Escape pressed in another window; standard error
// closed. Each time the game goes on, says at most one line, and ends on
// Escape with status 0. And what ends it: a display that dies, in one line
// with status 1; SIGTERM or SIGINT at any moment, a start that is stuck
// included.
//
// The game's progress is read off the HUD: the mission clock, drawn by the
// game's own screens for each second until one matches the frame.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/uPngBytes.h"
#include "uE2EFrames.h"

namespace {

using namespace KvE2E;

const std::string Program = KV_PROGRAM;
const std::string ProgramWithoutSplash = KV_PROGRAM_NOSPLASH;

// The clock at the start of a game, and how far back a reading looks: the
// clock runs at twelve seconds a second, and no test plays a minute.
constexpr int FullClock = 21600;
constexpr int ReadBack = 12 * 60;

// The clock the main window shows now, at most ATo seconds; none when the
// window does not show the frame at scale 1 with a HUD the game drew.
std::optional<int> ClockNow(const TSession& S, const std::string& AMain, const std::string& AName,
                            int AFrom = FullClock) {
  TBitmap Frame;
  if (!Shot(S, AMain, S.Folder(), AName, Frame)) return std::nullopt;
  return ReadClock(Frame, AFrom, AFrom - ReadBack);
}

// The program's standard error, in lines.
std::vector<std::string> ErrorLines(const TSession& S) { return Lines(S.Errors()); }

// ----------------------------------------------------------------- sound

TEST(BadMachine, WithNoSoundTheGameGoesOnSilentAfterOneLine) {
  struct TCase {
    const char* Name;
    bool FrozenServer;  // a sound server that accepts and never answers
    std::map<std::string, std::string> Env;
    // Started with standard error closed: the line goes nowhere (the
    // display's connection took its place, and the game hung on the line).
    bool ErrorClosed = false;
  };
  std::vector<TCase> Cases = {
      // SDL's own choice of driver on a machine with no sound card and no
      // sound server: ALSA with nothing configured, no server to talk to.
      {"no-sound-card", false, {{"SDL_AUDIODRIVER", ""}}},
      {"no-such-driver", false, {{"SDL_AUDIODRIVER", "no_such_driver"}}},
      {"frozen-server", true, {}},
      {"stderr-closed", false, {{"SDL_AUDIODRIVER", "no_such_driver"}}, true},
  };
  for (TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Dir = Folder(std::string("sound-") + C.Name);
    std::optional<TSoundServer> Server;
    if (C.FrozenServer) {
      if (!Installed("pulseaudio"))
        GTEST_SKIP() << "pulseaudio is not installed (dev.sh installs it)";
      Server.emplace(Dir);
      ASSERT_TRUE(Server->Ready());
      ASSERT_TRUE(Server->Freeze());
      C.Env = Server->Env();
    } else {
      std::ofstream(Dir + "/alsa.conf").flush();
      std::ofstream(Dir + "/client.conf") << "autospawn = no\n";
      C.Env["ALSA_CONFIG_PATH"] = Dir + "/alsa.conf";
      C.Env["PULSE_SERVER"] = "unix:" + Dir + "/no-server";
      C.Env["PULSE_CLIENTCONFIG"] = Dir + "/client.conf";
      C.Env["PIPEWIRE_REMOTE"] = Dir + "/no-server";
    }
    TSession S(Program, Dir, 1600, 1000, C.Env, false, C.ErrorClosed);
    ASSERT_TRUE(S.Ready());
    const std::string Main = StartAGame(S);
    ASSERT_FALSE(Main.empty()) << S.Errors();
    std::this_thread::sleep_for(300ms);
    const auto Before = ClockNow(S, Main, "1-playing");
    ASSERT_TRUE(Before) << "no game on screen";
    std::this_thread::sleep_for(1s);
    const auto After = ClockNow(S, Main, "2-later", *Before);
    ASSERT_TRUE(After);
    EXPECT_LT(*After, *Before) << "the clock stood still";
    EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0));
    if (C.ErrorClosed) {
      EXPECT_EQ(S.Errors(), "") << "written to standard output";
      continue;
    }
    const auto Errors = ErrorLines(S);
    ASSERT_EQ(Errors.size(), 1u) << S.Errors();
    EXPECT_EQ(Errors[0].rfind("No sound: ", 0), 0u) << Errors[0];
  }
}

TEST(BadMachine, ASoundServerThatDiesOrFreezesMidGameLeavesTheGamePlayingAndEndingOnEscape) {
  if (!Installed("pulseaudio")) GTEST_SKIP() << "pulseaudio is not installed (dev.sh installs it)";
  for (const bool Kill : {true, false}) {
    SCOPED_TRACE(Kill ? "killed" : "frozen");
    const std::string Dir = Folder(Kill ? "server-killed" : "server-frozen");
    TSoundServer Server(Dir);
    ASSERT_TRUE(Server.Ready());
    TSession S(Program, Dir, 1600, 1000, Server.Env());
    ASSERT_TRUE(S.Ready());
    const std::string Main = StartAGame(S);
    ASSERT_FALSE(Main.empty()) << S.Errors();
    // The game plays into the server before it goes.
    for (int Polls = 0; Server.Streams() == 0 && Polls < 100; ++Polls)
      std::this_thread::sleep_for(50ms);
    ASSERT_EQ(Server.Streams(), 1u) << "the game is not playing to the server";
    ASSERT_TRUE(Kill ? Server.Kill() : Server.Freeze());
    std::this_thread::sleep_for(300ms);
    const auto Before = ClockNow(S, Main, "1-gone");
    ASSERT_TRUE(Before) << "no game on screen once the server went";
    std::this_thread::sleep_for(1s);
    const auto After = ClockNow(S, Main, "2-later", *Before);
    ASSERT_TRUE(After);
    EXPECT_LT(*After, *Before) << "the clock stood still";
    EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0)) << "no end on Escape";
    EXPECT_EQ(S.Errors(), "");
  }
}

// ---------------------------------------------------------------- splash

TEST(BadMachine, ABadSplashPictureBesideTheProgramGivesTheBlackSplashOneLineAndThenTheGame) {
  const std::string Good = ReadFile(std::string(KV_SOURCE_DIR) + "/assets/splash.png");
  ASSERT_GT(Good.size(), 1000u);
  const std::vector<std::uint8_t> Huge = KvTest::HeaderOnlyPng(1000000, 1000000);
  struct TCase {
    const char* Name;
    std::string Bytes;
    bool Shown;  // the picture itself: the check that a file beside it is read at all
  } const Cases[] = {
      {"good", Good, true},
      {"not-a-picture", std::string(4000, '\x5A'), false},
      {"truncated", Good.substr(0, Good.size() / 2), false},
      {"huge-header", std::string(Huge.begin(), Huge.end()), false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Dir = Folder(std::string("splash-") + C.Name);
    const std::string Game = Dir + "/game";
    std::filesystem::create_directories(Game);
    std::filesystem::copy_file(ProgramWithoutSplash, Game + "/korvandel");
    std::ofstream(Game + "/splash.png", std::ios::binary) << C.Bytes;

    TSession S(Game + "/korvandel", Dir, 1600, 1000, {{"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_TRUE(S.Ready());
    const std::string Splash = S.WaitForWindow("class", "korvandel");
    ASSERT_FALSE(Splash.empty()) << S.Errors();
    std::this_thread::sleep_for(400ms);
    TBitmap Shown;
    ASSERT_TRUE(Shot(S, Splash, Dir, "splash", Shown));
    ASSERT_EQ(Shown.Width(), 960);
    // Above the line of text: the picture, or black.
    const double Lit = LitFraction(Shown, 0, 0, 960, 460);
    if (C.Shown) {
      EXPECT_GT(Lit, 0.5) << "the picture beside the program is not shown";
    } else {
      EXPECT_EQ(Lit, 0) << "not the black splash";
    }
    EXPECT_GT(SplashTextLine(Shown).Count, 300) << "no line of text";

    S.Focus(Splash);
    S.Hold("space", 200ms);
    const std::string Main = S.WaitForWindow("name", "KORVANDEL");
    ASSERT_FALSE(Main.empty()) << S.Errors();
    std::this_thread::sleep_for(400ms);
    TBitmap Title;
    ASSERT_TRUE(Shot(S, Main, Dir, "title", Title));
    EXPECT_GT(LitFraction(Title, 0, 0, Title.Width(), Title.Height()), 0.01) << "no game";
    EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0));

    const auto Errors = ErrorLines(S);
    if (C.Shown) {
      EXPECT_TRUE(Errors.empty()) << S.Errors();
    } else {
      ASSERT_EQ(Errors.size(), 1u) << S.Errors();
      EXPECT_NE(Errors[0].find("splash picture " + Game + "/splash.png"), std::string::npos)
          << Errors[0];
    }
  }
}

// ---------------------------------------------------------------- window

TEST(BadMachine, AWindowShrunkMinimisedMaximisedOrLargerThanTheScreenShowsTheFrameAgainAfter) {
  if (!Installed("openbox") || !Installed("wmctrl"))
    GTEST_SKIP() << "openbox and wmctrl are not installed (dev.sh installs them)";
  const std::string Dir = Folder("window");
  TSession S(Program, Dir, 1600, 1000, {{"SDL_AUDIODRIVER", "dummy"}}, true);
  ASSERT_TRUE(S.Ready());
  const std::string Main = StartAGame(S);
  ASSERT_FALSE(Main.empty()) << S.Errors();
  std::this_thread::sleep_for(300ms);
  auto Clock = ClockNow(S, Main, "0-start");
  ASSERT_TRUE(Clock) << "no game on screen";

  // The window in its fault, with what the screen must show then (a window
  // shrunk or minimised shows nothing worth a look).
  struct TFault {
    const char* Name;
    void (*Make)(const TSession&, const std::string&);
    void (*Undo)(const TSession&, const std::string&);
    bool LookInside;
  } const Faults[] = {
      {"1-one-pixel", [](const TSession& AS, const std::string& AW) { AS.Resize(AW, 1, 1); },
       [](const TSession&, const std::string&) {}, false},
      {"2-minimised", [](const TSession& AS, const std::string& AW) { AS.Minimize(AW); },
       [](const TSession& AS, const std::string& AW) { AS.Activate(AW); }, false},
      {"3-maximised", [](const TSession& AS, const std::string& AW) { AS.Maximize(AW, true); },
       [](const TSession& AS, const std::string& AW) { AS.Maximize(AW, false); }, true},
      {"4-larger-than-the-screen",
       [](const TSession& AS, const std::string& AW) { AS.Resize(AW, 3300, 2100); },
       [](const TSession&, const std::string&) {}, true},
  };
  for (const TFault& F : Faults) {
    SCOPED_TRACE(F.Name);
    F.Make(S, Main);
    std::this_thread::sleep_for(600ms);
    ASSERT_FALSE(S.Program().Wait(0ms)) << "the program ended: " << S.Errors();
    const TGeometry G = S.Geometry(Main);
    if (std::string(F.Name) == "1-one-pixel") {
      EXPECT_EQ(G.Width, 1);
      EXPECT_EQ(G.Height, 1);
    }
    if (std::string(F.Name) == "2-minimised") {
      EXPECT_EQ(S.State(Main), "Iconic");
    }
    if (F.LookInside) {
      EXPECT_GT(G.Width, 1024);
      TBitmap Window;
      ASSERT_TRUE(Shot(S, Main, Dir, F.Name, Window));
      // What lies off the screen reads black: the bars are black all the
      // same, and the frame is there in what can be seen of it.
      EXPECT_EQ(BarsNotBlack(Window), "") << G.Width << "x" << G.Height;
      const TRect R = FrameDestRect(G.Width, G.Height);
      EXPECT_GT(LitFraction(Window, R.Left, R.Top, std::min(R.Right, 1600 - G.X),
                            std::min(R.Bottom, 1000 - G.Y)),
                0.01)
          << "no frame";
    }
    // Back to the window's first size, on the screen: the frame there
    // exactly, at scale 1, and the game has gone on.
    F.Undo(S, Main);
    S.Resize(Main, 1024, 768);
    S.X("xdotool windowmove --sync " + Main + " 100 100");
    std::this_thread::sleep_for(500ms);
    const auto Now = ClockNow(S, Main, std::string(F.Name) + "-after", *Clock);
    ASSERT_TRUE(Now) << "the frame is not shown as it was";
    EXPECT_LT(*Now, *Clock) << "the clock stood still";
    Clock = Now;
  }
  // The window's surface reached the screen without OpenGL, whose software
  // driver crashed the program in a window of 32767 by 32767.
  const std::string Maps = ReadFile("/proc/" + std::to_string(S.Program().Pid()) + "/maps");
  EXPECT_EQ(Maps.find("libGL"), std::string::npos) << "the window goes through OpenGL";
  S.Activate(Main);
  EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0));
  EXPECT_EQ(S.Errors(), "");
}

// The window on a screen too small for it under a window manager: the
// largest client area of the frame's shape whose window, frame and all,
// fits the screen, centred; on a screen that holds it, 1024 by 768.
TEST(BadMachine, TheWindowOpensFittedToASmallScreenWithItsFrame) {
  if (!Installed("openbox")) GTEST_SKIP() << "openbox is not installed (dev.sh installs it)";
  struct TCase {
    int Width, Height;
  } const Cases[] = {{1280, 720}, {1600, 1000}};
  for (const TCase& C : Cases) {
    const std::string Name = std::to_string(C.Width) + "x" + std::to_string(C.Height);
    SCOPED_TRACE(Name);
    const std::string Dir = Folder("fit-" + Name);
    TSession S(Program, Dir, C.Width, C.Height, {{"SDL_AUDIODRIVER", "dummy"}}, true);
    ASSERT_TRUE(S.Ready());
    const std::string Main = StartAGame(S);
    ASSERT_FALSE(Main.empty()) << S.Errors();
    std::this_thread::sleep_for(500ms);
    const TGeometry G = S.Geometry(Main);
    // The frame as the window manager drew it: left, right, top, bottom.
    int L = -1, R = -1, T = -1, B = -1;
    const std::string Extents = S.X("xprop -id " + Main + " _NET_FRAME_EXTENTS");
    const auto Eq = Extents.find('=');
    ASSERT_NE(Eq, std::string::npos) << Extents;
    ASSERT_EQ(std::sscanf(Extents.c_str() + Eq + 1, " %d, %d, %d, %d", &L, &R, &T, &B), 4)
        << Extents;
    EXPECT_GT(T, 0) << "no title bar: " << Extents;

    // Whole steps of 4 by 3 up to 1024 by 768, as many as the screen less
    // the frame holds.
    const int Steps = std::min({256, (C.Width - L - R) / 4, (C.Height - T - B) / 3});
    EXPECT_EQ(G.Width, 4 * Steps);
    EXPECT_EQ(G.Height, 3 * Steps);
    // The window, frame and all, on the screen; shrunk, it is centred
    // frame and all. One that fits is placed as ever, centred give or take
    // its frame (the window manager has not drawn it yet when it is placed).
    const int Left = G.X - L, Top = G.Y - T;
    const int Right = G.X + G.Width + R, Bottom = G.Y + G.Height + B;
    EXPECT_GE(Left, 0);
    EXPECT_GE(Top, 0);
    EXPECT_LE(Right, C.Width);
    EXPECT_LE(Bottom, C.Height);
    if (C.Height >= 768 + T + B) {
      EXPECT_EQ(G.Width, 1024);
      EXPECT_EQ(G.Height, 768);
      EXPECT_LE(std::abs(Left - (C.Width - Right)), L + R) << Left << " " << Right;
      EXPECT_LE(std::abs(Top - (C.Height - Bottom)), T + B) << Top << " " << Bottom;
    } else {
      EXPECT_LE(std::abs(Left - (C.Width - Right)), 1) << Left << " " << Right;
      EXPECT_LE(std::abs(Top - (C.Height - Bottom)), 1) << Top << " " << Bottom;
    }

    // The game fills the client area: the frame's shape, so no bars.
    TBitmap Window;
    ASSERT_TRUE(Shot(S, Main, Dir, "game", Window));
    EXPECT_EQ(FrameDestRect(G.Width, G.Height), (TRect{0, 0, G.Width, G.Height}));
    EXPECT_GT(LitFraction(Window, 0, 0, Window.Width(), Window.Height()), 0.01) << "no game";
    EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0));
    EXPECT_EQ(S.Errors(), "");
  }
}

// --------------------------------------------------------------- process

TEST(BadMachine, AProcessStoppedForSecondsGoesOnWithOneCappedStep) {
  const std::string Dir = Folder("stopped");
  TSession S(Program, Dir, 1600, 1000, {{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(S.Ready());
  const std::string Main = StartAGame(S);
  ASSERT_FALSE(Main.empty()) << S.Errors();
  std::this_thread::sleep_for(300ms);

  // Every real second the game ran counts twelve on the clock; the stop
  // itself counts one step of 0.05 s at most, 0.6 on the clock. The clock
  // shows whole seconds, so a reading can be up to one behind.
  const auto Read0 = TClock::now();
  const auto Before = ClockNow(S, Main, "1-before");
  ASSERT_TRUE(Before) << "no game on screen";
  const auto Stopped = TClock::now();
  ASSERT_TRUE(S.Program().Signal(SIGSTOP));
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(S.Program().Signal(SIGCONT));
  const auto Resumed = TClock::now();
  std::this_thread::sleep_for(300ms);
  const auto After = ClockNow(S, Main, "2-after", *Before);
  const auto Read1 = TClock::now();
  ASSERT_TRUE(After) << "no frame after the stop";

  const double Ran = std::chrono::duration<double>((Read1 - Read0) - (Resumed - Stopped)).count();
  const double StoppedFor = std::chrono::duration<double>(Resumed - Stopped).count();
  EXPECT_LE(*Before - *After, 12 * Ran + 12 * 0.05 + 1)
      << "the stop of " << StoppedFor << " s counted in full";
  // And it goes on.
  std::this_thread::sleep_for(1s);
  const auto Later = ClockNow(S, Main, "3-later", *After);
  ASSERT_TRUE(Later);
  EXPECT_LT(*Later, *After) << "the clock stood still after the stop";
  EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0));
  EXPECT_EQ(S.Errors(), "");
}

TEST(BadMachine, EscapeInAnotherWindowLeavesTheGamePlaying) {
  const std::string Dir = Folder("escape-elsewhere");
  TSession S(Program, Dir, 1600, 1000, {{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(S.Ready());
  const std::string Main = StartAGame(S);
  ASSERT_FALSE(Main.empty()) << S.Errors();
  const auto Other = S.Start({"xlogo", "-geometry", "200x200+10+10"}, "xlogo.log");
  ASSERT_TRUE(Other->Started());
  const std::string Logo = S.WaitForWindow("class", "xlogo");
  ASSERT_FALSE(Logo.empty());
  S.Focus(Logo);
  ASSERT_EQ(S.FocusedWindow(), Logo);
  std::this_thread::sleep_for(200ms);
  const auto Before = ClockNow(S, Main, "1-elsewhere");
  ASSERT_TRUE(Before) << "no game on screen";

  S.Hold("Escape");
  S.Hold("Escape");
  EXPECT_FALSE(S.Program().Wait(1500ms)) << "Escape in another window ended the game";
  const auto After = ClockNow(S, Main, "2-after-escape", *Before);
  ASSERT_TRUE(After);
  EXPECT_LT(*After, *Before) << "the clock stood still";

  EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0));
  EXPECT_EQ(S.Errors(), "");
}

// ------------------------------------------- the display, streams, signals

TEST(BadMachine, ALostDisplayEndsTheProgramAtOnceWithOneLineAndStatusOne) {
  // During the splash at several moments (how far the program has got with
  // its window varies), and during play. Killed, the server is most often
  // seen gone while the program waits on it; gone just after the program
  // last looked, it is seen by the next request, which cannot go out.
  struct TCase {
    const char* Name;
    bool InGame;
    std::chrono::milliseconds After;
    bool NextRequest = false;  // the next request finds it gone
  };
  const TCase Cases[] = {{"splash-at-once", false, 0ms}, {"splash-soon", false, 150ms},
                         {"splash-later", false, 600ms}, {"splash-late", false, 1500ms},
                         {"game", true, 300ms},          {"game-next-request", true, 300ms, true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Dir = Folder(std::string("display-lost-") + C.Name);
    TSession S(Program, Dir, 1600, 1000, {{"SDL_AUDIODRIVER", "dummy"}}, false, false,
               C.NextRequest);
    ASSERT_TRUE(S.Ready());
    if (C.InGame) {
      ASSERT_FALSE(StartAGame(S).empty()) << S.Errors();
    } else {
      ASSERT_FALSE(S.WaitForWindow("class", "korvandel").empty()) << S.Errors();
    }
    std::this_thread::sleep_for(C.After);
    if (C.NextRequest) {
      S.RefuseRequests();
    } else {
      ASSERT_TRUE(S.KillDisplay());
    }
    EXPECT_EQ(S.Program().Wait(5s), std::optional<int>(1)) << "the program went on: " << S.Errors();
    const auto Errors = ErrorLines(S);
    ASSERT_EQ(Errors.size(), 1u) << S.Errors();
    EXPECT_NE(Errors[0].find("display"), std::string::npos) << Errors[0];
  }
}

TEST(BadMachine, SigtermAndSigintEndTheProgramAtAnyMomentAStuckStartIncluded) {
  // A start held for ever: the X authority file a pipe that nothing writes
  // to, or fontconfig's configuration endless, so the program waits in the
  // libraries opening the display or reading forever to find the splash's
  // font.
  struct TCase {
    const char* Name;
    const char* Variable;  // pointed at the pipe or the endless file, or none
    const char* Phase;     // "stuck", "splash" or "game"
    int Signal;
  };
  const TCase Cases[] = {{"x-authority-term", "XAUTHORITY", "stuck", SIGTERM},
                         {"x-authority-int", "XAUTHORITY", "stuck", SIGINT},
                         {"fontconfig-int", "FONTCONFIG_FILE", "stuck", SIGINT},
                         {"splash-term", nullptr, "splash", SIGTERM},
                         {"game-int", nullptr, "game", SIGINT},
                         {"game-term", nullptr, "game", SIGTERM}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Dir = Folder(std::string("signal-") + C.Name);
    std::map<std::string, std::string> Env = {{"SDL_AUDIODRIVER", "dummy"}};
    const std::string Variable = C.Variable != nullptr ? C.Variable : "";
    if (Variable == "XAUTHORITY") {
      const std::string Pipe = Dir + "/never-written";
      std::filesystem::remove(Pipe);
      ASSERT_EQ(mkfifo(Pipe.c_str(), 0600), 0);
      Env[Variable] = Pipe;
    } else if (!Variable.empty()) {
      // Read for ever, at some hundreds of megabytes a second: heard at
      // once or not at all.
      Env[Variable] = "/dev/zero";
    }
    TSession S(Program, Dir, 1600, 1000, Env);
    ASSERT_TRUE(S.Ready());
    const std::string Phase = C.Phase;
    if (Phase == "stuck") {
      std::this_thread::sleep_for(700ms);
      ASSERT_FALSE(S.Program().Wait(0ms)) << "not stuck: " << S.Errors();
      EXPECT_TRUE(S.Windows("class", "korvandel").empty()) << "not stuck before its window";
    } else if (Phase == "splash") {
      ASSERT_FALSE(S.WaitForWindow("class", "korvandel").empty()) << S.Errors();
    } else {
      ASSERT_FALSE(StartAGame(S).empty()) << S.Errors();
      std::this_thread::sleep_for(300ms);
    }
    ASSERT_TRUE(S.Program().Signal(C.Signal));
    const auto Status = S.Program().Wait(Phase == "stuck" ? 2s : 5s);
    EXPECT_TRUE(Status.has_value()) << "the signal was not heard";
    // Once the program reads its events, the signal closes its window as
    // the desktop's close does.
    if (Phase != "stuck") {
      EXPECT_EQ(Status, std::optional<int>(0));
    }
    EXPECT_EQ(S.Errors(), "");
  }
}

}  // namespace
