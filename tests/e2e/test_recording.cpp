// A game played in the program's window with --record: the file checks
// itself with kvreplay, every screenshot of the window is a frame the
// recording replays to, pixel for pixel, and --play shows the same frames
// in the window again and ends the program with --exit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/scripted/uScriptedHost.h"
#include "tools/replay/uRecording.h"
#include "uE2EFrames.h"

namespace {

using namespace KvE2E;
using namespace std::chrono_literals;

const std::string Program = KV_PROGRAM;
const std::string Kvreplay = std::string(KV_BINARY_DIR) + "/tools/kvreplay/kvreplay";

std::uint64_t PixelDigest(const TBitmap& AImage) {
  std::uint64_t H = 14695981039346656037ull;
  for (int Y = 0; Y < AImage.Height(); ++Y) {
    const std::uint8_t* Row = AImage.ScanLine(Y);
    for (int X = 0; X < 3 * AImage.Width(); ++X) H = (H ^ Row[X]) * 1099511628211ull;
  }
  return H;
}

// The recording replayed frame by frame through the game's own frame code:
// the digest of every frame drawn, and where the game went.
struct TReplayed {
  std::vector<std::uint64_t> Frames;  // in order
  bool Room = false, Searched = false, Died = false;
  std::int64_t Ticks = 0, Frequency = 0;
};

TReplayed ReplayFrames(const std::string& AFile) {
  TReplayed R;
  TRecording Recording;
  std::string Error;
  EXPECT_TRUE(ReadRecording(AFile, Recording, Error)) << Error;
  TScriptedHost Real;
  TPlaybackHost Host(Real);
  Host.SetFrequency(Recording.Frequency);
  TForm1 Form(Host);
  Form.FormCreate();
  R.Frequency = Recording.Frequency;
  for (const TRecordedRun& Run : Recording.Runs) {
    for (std::int64_t i = 0; i < Run.Count; ++i) {
      Host.Load(Run);
      bool Done = false;
      Form.AppIdle(Done);
      R.Ticks += Run.Ticks;
      R.Frames.push_back(PixelDigest(*Form.FBackBuffer));
      R.Room = R.Room || Form.FState == gsRoom;
      R.Died = R.Died || Form.FADying;
      if (Form.FState == gsRoom)
        for (const TFurniture& F : Form.FRooms[Form.FCurrentRoom].Furniture)
          R.Searched = R.Searched || (F.Active && F.SearchProgress > 0);
    }
  }
  return R;
}

int Status(const std::string& ACommand) {
  const int Raw = std::system(ACommand.c_str());
  return WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
}

// The index of the frame that looks like AShot, or -1.
long FrameLike(const TReplayed& AReplayed, const TBitmap& AShot) {
  const std::uint64_t D = PixelDigest(AShot);
  for (std::size_t i = AReplayed.Frames.size(); i-- > 0;)
    if (AReplayed.Frames[i] == D) return static_cast<long>(i);
  return -1;
}

// The first frame from AFrom on that looks like AShot, or -1.
long FrameFrom(const TReplayed& AReplayed, const TBitmap& AShot, long AFrom) {
  const std::uint64_t D = PixelDigest(AShot);
  for (std::size_t i = static_cast<std::size_t>(std::max(AFrom, 0L)); i < AReplayed.Frames.size();
       ++i)
    if (AReplayed.Frames[i] == D) return static_cast<long>(i);
  return -1;
}

TEST(Recording, AGamePlayedInTheWindowChecksAndPlaysBackFrameForFrame) {
  const std::string Dir = Folder("recording");
  const std::string File = Dir + "/game.kvr";
  const std::map<std::string, std::string> Env = {{"SDL_AUDIODRIVER", "disk"},
                                                  {"SDL_DISKAUDIOFILE", Dir + "/audio.raw"}};
  std::vector<TBitmap> Shots(3);
  {
    TSession S({Program, "--record", File}, Dir, 1280, 1024, Env);
    ASSERT_TRUE(S.Ready());
    const std::string Splash = S.WaitForWindow("class", "korvandel");
    ASSERT_FALSE(Splash.empty()) << S.Errors();
    S.Focus(Splash);
    S.Hold("space", 150ms);
    const std::string Main = S.WaitForWindow("name", "KORVANDEL");
    ASSERT_FALSE(Main.empty()) << S.Errors();
    S.Focus(Main);
    ASSERT_TRUE(ShotOnceDrawn(S, Main, Dir, "1-title", Shots[0]));
    // A start, out of the car into the control center to its desk, a search
    // there, and on to the left to a robot's touch.
    S.Hold("Return", 150ms);
    S.Hold("Left", 2000ms);
    ASSERT_TRUE(Shot(S, Main, Dir, "2-room", Shots[1]));
    S.Hold("Up", 2100ms);
    S.Hold("Left", 2000ms);
    std::this_thread::sleep_for(1000ms);
    ASSERT_TRUE(Shot(S, Main, Dir, "3-last", Shots[2]));
    EXPECT_EQ(S.EndWithEscape(Main), std::optional<int>(0));
  }

  // The file checks itself, and holds what was played.
  EXPECT_EQ(Status(Kvreplay + " --check " + File + " > " + Dir + "/check.txt 2>&1"), 0)
      << ReadFile(Dir + "/check.txt");
  const TReplayed R = ReplayFrames(File);
  EXPECT_TRUE(R.Room);
  EXPECT_TRUE(R.Searched);
  EXPECT_TRUE(R.Died);
  // Each screenshot is a frame of the replay; the last one among the last
  // frames (it was taken a moment before Escape).
  long Last = -1;
  for (std::size_t i = 0; i < Shots.size(); ++i) {
    Last = FrameLike(R, Shots[i]);
    EXPECT_GE(Last, 0) << "screenshot " << i + 1 << " is no frame the recording replays to";
  }
  EXPECT_GT(Last, static_cast<long>(R.Frames.size()) - 3 * R.Frequency);

  // Played back: the window shows the recording's frames in their order,
  // shot after shot until --exit closes it at the end (or the last frame is
  // seen). A shot taken once the window had gone shows nothing of it, and
  // the window before its first frame shows the black of the screen: the
  // window's state after each shot tells which a shot was.
  const std::string PlayDir = Folder("recording-play");
  TSession P({Program, "--play", File, "--exit"}, PlayDir, 1280, 1024, Env);
  ASSERT_TRUE(P.Ready());
  const std::string Splash = P.WaitForWindow("class", "korvandel");
  ASSERT_FALSE(Splash.empty()) << P.Errors();
  P.Focus(Splash);
  P.Hold("space", 150ms);
  const std::string Main = P.WaitForWindow("name", "KORVANDEL");
  ASSERT_FALSE(Main.empty()) << P.Errors();
  const long LastFrame = static_cast<long>(R.Frames.size()) - 1;
  std::vector<long> Seen;
  // Bounded only against a playback that never ends; its end is the window
  // going, or its last frame on the screen.
  for (int i = 0; i < 1000 && (Seen.empty() || Seen.back() < LastFrame); ++i) {
    const std::string Name = "played-" + std::to_string(i);
    TBitmap Screen, Frame;
    const bool Taken = P.Screenshot(Screen, Name);  // xwd fails on a window that goes meanwhile
    const TGeometry Window = P.Geometry(Main);
    if (!Window.Viewable) break;
    ASSERT_TRUE(Taken);
    Crop(Screen, Window, Frame);
    if (Seen.empty() && LitFraction(Frame, 0, 0, Frame.Width(), Frame.Height()) == 0) continue;
    const long At = FrameFrom(R, Frame, Seen.empty() ? 0 : Seen.back());
    if (At < 0) SavePng(Frame, PlayDir + "/" + Name + ".png");
    ASSERT_GE(At, 0) << Name << " is no frame of the recording from the one shown before on ("
                     << (FrameLike(R, Frame) < 0 ? "none at all" : "an earlier one") << ")";
    Seen.push_back(At);
    std::this_thread::sleep_for(200ms);
  }
  // The playback lasts seconds: shots land all along it.
  EXPECT_GE(Seen.size(), 3u) << "too few shots of the playback";
  EXPECT_EQ(P.Program().Wait(10s), std::optional<int>(0)) << "--exit ends it at the end";
  EXPECT_EQ(P.Errors().find("plays differently"), std::string::npos) << P.Errors();
}

}  // namespace
