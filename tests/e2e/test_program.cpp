// The program itself in an X server of its own, driven with the keyboard
// and checked from screenshots: the refusal without a display, the splash
// screen with its picture and line of text and what closes it, then a game:
// the window's name and size, the title, a start, a walk into a room, the
// frame in wide, tall and doubled windows, Escape, and the speech heard at
// the start of the game in the written samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/uSdlPng.h"
#include "sound/uSoundEngine.h"
#include "uE2EFrames.h"

namespace {

using namespace KvE2E;

const std::string Program = KV_PROGRAM;

TEST(Program, WithNoDisplayItSaysSoInOneLineAndExitsWithOne) {
  // No display named; a Wayland display that cannot be reached without its
  // folder (the Wayland library has a line of its own to say so); an X
  // display with no server.
  struct TCase {
    const char* Name;
    std::map<std::string, std::string> Set;
  } const Cases[] = {
      {"none", {}},
      {"wayland-without-runtime-folder", {{"WAYLAND_DISPLAY", "wayland-kv-none"}}},
      {"x-without-server", {{"DISPLAY", ":65000"}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Dir = Folder(std::string("no-display-") + C.Name);
    TProcess P({Program},
               ProgramEnvironment(
                   C.Set, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}),
               Dir + "/program.err");
    ASSERT_TRUE(P.Started());
    const auto Status = P.Wait(20s);
    ASSERT_TRUE(Status.has_value()) << "still running without a display";
    EXPECT_EQ(*Status, 1);
    const std::string Errors = ReadFile(Dir + "/program.err");
    EXPECT_EQ(std::count(Errors.begin(), Errors.end(), '\n'), 1) << Errors;
    EXPECT_NE(Errors.find("display"), std::string::npos) << Errors;
  }
}

TEST(Program, AnswersHelpAndVersionAndRefusesOtherArgumentsWithoutADisplay) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;
    int Status;
    int Lines;  // at least
    const char* Says;
  } const Cases[] = {
      {"version", {"--version"}, 0, 1, "KORVANDEL 0.4.3\n"},
      {"help", {"--help"}, 0, 4, "--version"},
      {"unknown", {"--no-such-option"}, 2, 1, "\"--no-such-option\""},
      {"argument", {"level1"}, 2, 1, "\"level1\""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Dir = Folder(std::string("arguments-") + C.Name);
    std::vector<std::string> Args{Program};
    Args.insert(Args.end(), C.Args.begin(), C.Args.end());
    TProcess P(Args, ProgramEnvironment({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}),
               Dir + "/program.out");
    ASSERT_TRUE(P.Started());
    const auto Status = P.Wait(20s);
    ASSERT_TRUE(Status.has_value()) << "still running";
    EXPECT_EQ(*Status, C.Status);
    const std::string Out = ReadFile(Dir + "/program.out");
    const auto Lines = std::count(Out.begin(), Out.end(), '\n');
    if (C.Status == 0 && C.Lines == 1) {
      EXPECT_EQ(Out, C.Says);
    }
    if (C.Status == 2) {
      EXPECT_EQ(Lines, 1) << Out;  // one line, not a display's complaint
    }
    EXPECT_GE(Lines, C.Lines) << Out;
    EXPECT_NE(Out.find(C.Says), std::string::npos) << Out;
  }
}

TEST(Program, TheSplashComesFirstWithItsPictureAndTextAndClosesOnItsOwn) {
  const std::string Dir = Folder("splash");
  TSession S(Program, Dir, 1600, 1000, {{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(S.Ready());
  const std::string Splash = S.WaitForWindow("class", "korvandel");
  ASSERT_FALSE(Splash.empty()) << S.Errors();
  const auto Seen = TClock::now();
  EXPECT_TRUE(S.Windows("name", "KORVANDEL").empty()) << "the game window is there already";
  const TGeometry G = S.Geometry(Splash);
  EXPECT_EQ(G.Width, 960);
  EXPECT_EQ(G.Height, 540);
  EXPECT_EQ(G.X, (1600 - 960) / 2);
  EXPECT_EQ(G.Y, (1000 - 540) / 2);
  EXPECT_EQ(S.Name(Splash), "");  // borderless, no caption

  std::this_thread::sleep_for(400ms);
  TBitmap Shown;
  ASSERT_TRUE(Shot(S, Splash, Dir, "splash", Shown));
  // Nothing pressed: well inside its three seconds the game window is not
  // there yet (it is made only once the splash has closed).
  std::this_thread::sleep_until(Seen + 1500ms);
  if (TClock::now() - Seen < 2500ms) {
    EXPECT_TRUE(S.Windows("name", "KORVANDEL").empty()) << "closed early";
  }

  // The line of text: its colour, inside the label's box, centred across it
  // (looked for in the dark band at the bottom; the picture above has
  // colours of its own close to it).
  const auto [Count, MinX, MaxX, MinY, MaxY] = SplashTextLine(Shown);
  EXPECT_GT(Count, 300) << "the text line in 0x00FFF55A";
  EXPECT_GE(MinY, 489);
  EXPECT_LT(MaxY, 489 + 36);
  EXPECT_GE(MinX, 20);
  EXPECT_LT(MaxX, 940);
  EXPECT_NEAR((MinX + MaxX) / 2.0, 480, 6) << MinX << ".." << MaxX;
  // Two words in 15-point bold: wider than a few letters, narrower than the box.
  EXPECT_GT(MaxX - MinX, 120);
  EXPECT_LT(MaxX - MinX, 400);

  // The picture fills the window: its corners and its whole match the
  // built-in picture's, scaled.
  const std::string Png = ReadFile(std::string(KV_SOURCE_DIR) + "/assets/splash.png");
  TBitmap Picture;
  std::string Error;
  ASSERT_TRUE(TSdlPngDecoder().Decode(reinterpret_cast<const std::uint8_t*>(Png.data()), Png.size(),
                                      Picture, Error))
      << Error;
  const double Sx = Picture.Width() / 960.0, Sy = Picture.Height() / 540.0;
  struct TBlock {
    int X0, Y0, X1, Y1;
  } const Blocks[] = {{0, 0, 960, 480}, {0, 0, 60, 60}, {900, 0, 960, 60}, {400, 100, 560, 300}};
  for (const TBlock& B : Blocks) {
    const TAverage Want = Average(Picture, static_cast<int>(B.X0 * Sx), static_cast<int>(B.Y0 * Sy),
                                  static_cast<int>(B.X1 * Sx), static_cast<int>(B.Y1 * Sy));
    EXPECT_LT(Distance(Average(Shown, B.X0, B.Y0, B.X1, B.Y1), Want), 6)
        << B.X0 << "," << B.Y0 << " to " << B.X1 << "," << B.Y1;
  }

  // Then it closes on its own, and only the game window is left.
  const std::string Main = S.WaitForWindow("name", "KORVANDEL");
  ASSERT_FALSE(Main.empty()) << S.Errors();
  EXPECT_GE(TClock::now() - Seen, 2000ms) << "closed before its time";
  const auto Left = S.Windows("class", "korvandel");
  EXPECT_EQ(std::find(Left.begin(), Left.end(), Splash), Left.end()) << "the splash window stayed";
  EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0)) << S.Errors();
}

TEST(Program, OtherKeysLeaveTheSplashAndSpaceClosesItAtOnce) {
  const std::string Dir = Folder("splash-keys");
  TSession S(Program, Dir, 1600, 1000, {{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(S.Ready());
  const std::string Splash = S.WaitForWindow("class", "korvandel");
  ASSERT_FALSE(Splash.empty()) << S.Errors();
  const auto Seen = TClock::now();
  S.Focus(Splash);
  for (const char* Key : {"a", "Tab", "Left", "x"}) S.Hold(Key, 100ms);
  EXPECT_FALSE(S.Windows("class", "korvandel").empty()) << "another key closed it";
  EXPECT_TRUE(S.Windows("name", "KORVANDEL").empty());
  S.Hold("space", 100ms);
  const std::string Main = S.WaitForWindow("name", "KORVANDEL", 10s);
  ASSERT_FALSE(Main.empty()) << S.Errors();
  EXPECT_LT(TClock::now() - Seen, 2500ms) << "Space did not close it before its timer";
  EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0)) << S.Errors();
}

// The speech of a new game as the synthesizer makes it, from silence.
std::vector<std::int16_t> SpeechAtTheStart() {
  TSoundEngine Engine;
  Engine.Speak(spIntruder);
  std::vector<std::int16_t> Samples(static_cast<std::size_t>(SampleRate * 0.5));
  Engine.FillBuffer(Samples.data(), static_cast<int>(Samples.size()));
  return Samples;
}

TEST(Program, AGameInAResizableWindowUntilEscape) {
  const std::string Dir = Folder("game");
  const std::string Audio = Dir + "/audio.raw";
  TSession S(Program, Dir, 2200, 1700, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", Audio}});
  ASSERT_TRUE(S.Ready());
  const std::string Splash = S.WaitForWindow("class", "korvandel");
  ASSERT_FALSE(Splash.empty()) << S.Errors();
  S.Focus(Splash);
  S.Hold("space");

  const std::string Main = S.WaitForWindow("name", "KORVANDEL");
  ASSERT_FALSE(Main.empty()) << S.Errors();
  EXPECT_EQ(S.Name(Main), "KORVANDEL (v0.4.3)");
  const TGeometry G = S.Geometry(Main);
  EXPECT_EQ(G.Width, 1024);
  EXPECT_EQ(G.Height, 768);
  EXPECT_EQ(G.X, (2200 - 1024) / 2);
  EXPECT_EQ(G.Y, (1700 - 768) / 2);
  // The program icon on the window, at its largest size (xprop names the
  // picture's size and leaves its pixels out).
  const std::string Icon = S.X("xprop -len 8 -id " + Main + " _NET_WM_ICON");
  EXPECT_NE(Icon.find("Icon (256 x 256)"), std::string::npos) << Icon;
  S.Focus(Main);
  std::this_thread::sleep_for(500ms);

  TBitmap Title, Corridor, Room, Frame;
  ASSERT_TRUE(Shot(S, Main, Dir, "1-title", Title));
  EXPECT_GT(LitFraction(Title, 0, 0, 1024, 768), 0.01) << "a black title";

  S.Hold("Return");
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(Shot(S, Main, Dir, "2-corridor", Corridor));
  EXPECT_GT(DifferentFraction(Title, Corridor), 0.05) << "no game started";

  S.Hold("Left", 1800ms);  // out of the lift car and through the left door
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(Shot(S, Main, Dir, "3-room", Room));
  EXPECT_GT(DifferentFraction(Corridor, Room), 0.05) << "no room entered";

  S.X("xdotool windowmove --sync " + Main + " 0 0");
  struct TShape {
    const char* Name;
    int W, H;
    TRect Inside;  // where the frame goes; black all around it
  } const Shapes[] = {
      {"4-wide", 2048, 768, {512, 0, 1536, 768}},
      {"5-tall", 1024, 1536, {0, 384, 1024, 1152}},
      {"6-double", 2048, 1536, {0, 0, 2048, 1536}},
  };
  for (const TShape& Shape : Shapes) {
    S.Resize(Main, Shape.W, Shape.H);
    std::this_thread::sleep_for(400ms);
    ASSERT_TRUE(Shot(S, Main, Dir, Shape.Name, Frame));
    ASSERT_EQ(Frame.Width(), Shape.W) << Shape.Name;
    ASSERT_EQ(Frame.Height(), Shape.H) << Shape.Name;
    EXPECT_EQ(LitOutside(Frame, Shape.Inside.Left, Shape.Inside.Top, Shape.Inside.Right,
                         Shape.Inside.Bottom),
              "")
        << Shape.Name << ": the bars are not black";
    EXPECT_GT(LitFraction(Frame, Shape.Inside.Left, Shape.Inside.Top, Shape.Inside.Right,
                          Shape.Inside.Bottom),
              0.01)
        << Shape.Name << ": no frame";
  }
  // At scale 2 every frame pixel is a block of 2 by 2, never blended.
  int Split = 0;
  for (int Y = 0; Y < 1536; Y += 2) {
    for (int X = 0; X < 2048; X += 2) {
      const TColor C = Frame.Pixel(X, Y);
      Split +=
          C != Frame.Pixel(X + 1, Y) || C != Frame.Pixel(X, Y + 1) || C != Frame.Pixel(X + 1, Y + 1)
              ? 1
              : 0;
    }
  }
  EXPECT_EQ(Split, 0) << "blocks of 2 by 2 that are not one colour";

  EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0));
  // Nothing on standard error but SDL's own notice that it writes the sound
  // to a file.
  std::string Errors;
  for (const std::string& Line : Lines(S.Errors())) {
    const bool DiskNotice = Line.rfind("CRITICAL: ", 0) == 0 &&
                            (Line.find("disk i/o audio driver") != std::string::npos ||
                             Line.find("Writing to file [" + Audio + "]") != std::string::npos);
    if (!DiskNotice) Errors += Line + "\n";
  }
  EXPECT_EQ(Errors, "");

  // The speech of the new game, sample for sample, somewhere in the output.
  const std::string Raw = ReadFile(Audio);
  ASSERT_GT(Raw.size(), 4u * SampleRate) << "hardly any sound written";
  std::vector<std::int16_t> Written(Raw.size() / 2);
  std::memcpy(Written.data(), Raw.data(), Written.size() * 2);
  const std::vector<std::int16_t> Speech = SpeechAtTheStart();
  const auto Found = std::search(Written.begin(), Written.end(), Speech.begin(), Speech.end());
  EXPECT_NE(Found, Written.end()) << "the speech at the start of the game is not in the output";
}

}  // namespace
