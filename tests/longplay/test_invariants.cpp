// The checker of the long play and the fuzzer sees each kind of broken
// promise: a frame is played, one field is then set as a faulty rule would
// leave it, and the checker must name the fault.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>

#include "tests/uInvariants.h"

namespace {

// Plays scripted frames of the game and has the invariant checker judge each one, both after
// honest play, where it must stay content, and after a deliberate fault, where it must object with
// a fitting message. A frame runs the window's idle handler on a scripted host, then the optional
// fault is applied, and only then does the checker look, so the fault passes for the frame's own
// result. Window and checker live as long as the game object and carry state from frame to frame,
// so the checker has to be started before the first frame and shown each one. Most tests first
// walk into room 0 and go on from there.
struct TGame {
  // Declared before the window, which is built on a reference to it and is destroyed first.
  TScriptedHost Host;
  TForm1 Form{Host};
  KvTest::TInvariantChecker Checker;
  TGame() {
    // At 1000 ticks a second one tick is a millisecond, so the 20 ticks a frame advances make 0.02
    // s.
    Host.SetFrequency(1000);
    Form.FormCreate();
    Checker.Start(Form, Host);
  }
  // One frame of 20 ms with the keys held; ABreak then spoils the result.
  bool Frame(std::initializer_list<int> AKeys, const std::function<void(TForm1&)>& ABreak = {}) {
    // The key list is the whole keyboard for this frame: a key held in the last frame and not
    // named again counts as let go.
    Host.ReleaseAllKeys();
    for (const int Key : AKeys) Host.SetKey(Key, true);
    Host.Advance(20);
    bool Done = false;
    Form.AppIdle(Done);
    // The fault has to come after the rules have run and before the check; any earlier, and the
    // frame itself could overwrite it.
    if (ABreak) ABreak(Form);
    return Checker.AfterFrame(Form, Host);
  }
  // A new game, and into the control center by its door.
  void IntoRoomZero() {
    ASSERT_TRUE(Frame({VK_RETURN})) << Checker.Message();
    ASSERT_TRUE(Frame({})) << Checker.Message();
    // At most 48 frames, 0.96 s of play. The loop also ends quietly when the room was not reached,
    // which is why the state is asserted after it.
    for (int i = 0; i < 48 && Form.FState != gsRoom; ++i)
      ASSERT_TRUE(Frame({VK_LEFT})) << Checker.Message();
    ASSERT_EQ(Form.FState, gsRoom);
    // A frame with nothing held, so the caller starts with the walking key released.
    ASSERT_TRUE(Frame({})) << Checker.Message();
  }
};

TEST(Invariants, PlainPlayKeepsEveryPromise) {
  TGame G;
  G.IntoRoomZero();
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(G.Frame({VK_RIGHT, VK_UP})) << G.Checker.Message();
  ASSERT_TRUE(G.Frame({VK_TAB})) << G.Checker.Message();
  EXPECT_EQ(G.Form.FState, gsPocketComputer);
}

TEST(Invariants, EachBrokenPromiseIsNamed) {
  // NaN compares false with every number, so a plain range test written as "below the minimum or
  // above the maximum" lets it pass.
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  // Each fault is applied to an idle frame in room 0 just after a new game, and the values count
  // on that. The score is still 0 there, so taking one point away gives the "FScore -1" looked
  // for.
  struct TCase {
    const char* Fault;
    std::function<void(TForm1&)> Break;
    const char* Named;  // part of the checker's message
  } const Cases[] = {
      {"the clock runs back", [](TForm1& F) { F.FTimeLeftSeconds += 1; }, "FTimeLeftSeconds"},
      {"the clock runs negative", [](TForm1& F) { F.FTimeLeftSeconds = -1; }, "out of 0..21600"},
      {"a second of the clock lost", [](TForm1& F) { F.FTimeLeftSeconds -= 1; }, "expected"},
      {"points without a search", [](TForm1& F) { F.FScore += 250; }, "score moved"},
      {"points taken away", [](TForm1& F) { F.FScore -= 1; }, "FScore -1"},
      {"a win with no piece", [](TForm1& F) { F.FState = gsWin; }, "score moved"},
      {"the game over with time left", [](TForm1& F) { F.FState = gsGameOver; },
       "no listed transition"},
      {"out of the room by no door", [](TForm1& F) { F.FState = gsCorridor; },
       "no listed transition"},
      {"the computer with no key", [](TForm1& F) { F.FState = gsPocketComputer; },
       "no listed transition"},
      {"a state that does not exist", [](TForm1& F) { F.FState = TKVGameState(6); }, "FState 6"},
      {"selection past the last piece", [](TForm1& F) { F.FSelectedPiece = 12; }, "FSelectedPiece"},
      {"a seventh room", [](TForm1& F) { F.FCurrentRoom = 6; }, "FCurrentRoom 6"},
      {"another room", [](TForm1& F) { F.FCurrentRoom = 1; }, "FCurrentRoom changed"},
      {"a lift below its floor",
       [](TForm1& F) { F.FRooms[0].Elevators[0].Y = F.FRooms[0].Elevators[0].MaxY + 1; },
       "lift 0 of room 0"},
      {"a robot past its patrol",
       [](TForm1& F) { F.FRooms[0].Robots[0].X = F.FRooms[0].Robots[0].MinX - 0.5; },
       "robot 0 of room 0 at"},
      {"a beam with no shot", [](TForm1& F) { F.FRooms[0].Robots[1].Firing = true; }, "Firing"},
      {"a shot with no beam", [](TForm1& F) { F.FRooms[0].Robots[1].State = rsFiring; }, "Firing"},
      {"the agent not a number", [](TForm1& F) { F.FAX = NaN; }, "session[4]"},
      {"a robot infinitely far", [](TForm1& F) { F.FRooms[0].Robots[0].AnimPhase = INFINITY; },
       "robot[0] is inf"},
      {"a room moving while away", [](TForm1& F) { F.FRooms[3].Robots[0].X += 1; },
       "room 3 changed"},
      {"a free slot filled", [](TForm1& F) { F.FRooms[0].Robots[7].Speed = 1; },
       "free robot slot 7"},
      {"a piece found by no search", [](TForm1& F) { F.FPieces[4].Found = true; }, "piece 4"},
      {"a search undone", [](TForm1& F) { F.FRooms[0].Furniture[0].SearchProgress = -0.1; },
       "went back"},
      {"a key flag with no key", [](TForm1& F) { F.FKeyLeft = true; }, "key flags"},
      {"a lock kept with its key up", [](TForm1& F) { F.FCompLock = true; }, "FCompLock"},
      {"the animation clock off its step", [](TForm1& F) { F.FGameTime += 1e-9; }, "FGameTime"},
      {"the car off its stop", [](TForm1& F) { F.FCorridorElevY += 1; }, "car"},
      {"the agent through the wall", [](TForm1& F) { F.FAX = 100; }, "walls"},
      {"a banner for ever", [](TForm1& F) { F.FBannerTimer = 10; }, "FBannerTimer"},
      {"robots off for ever", [](TForm1& F) { F.FSnoozeTimer = 13; }, "FSnoozeTimer"},
      {"robots off by no search", [](TForm1& F) { F.FSnoozeTimer = 5; }, "FSnoozeTimer 5"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Fault);
    // A new game for each row, so one fault cannot be reported again under the next.
    TGame G;
    G.IntoRoomZero();
    EXPECT_FALSE(G.Frame({}, C.Break));
    // A refusal alone is not enough: the message must contain the row's text, or a fault caught
    // for an unrelated reason would pass.
    EXPECT_NE(std::string(G.Checker.Message()).find(C.Named), std::string::npos)
        << G.Checker.Message();
  }
}

TEST(Invariants, TheStartAndTheComputerKeysAreHeldToTheirWord) {
  // A start that did not happen, and a computer key that did not open it.
  TGame G;
  // Enter does start the game in this frame; putting the title state back afterwards imitates a
  // key press that was ignored.
  EXPECT_FALSE(G.Frame({VK_RETURN}, [](TForm1& F) { F.FState = gsAttract; }));
  EXPECT_NE(std::string(G.Checker.Message()).find("start key"), std::string::npos)
      << G.Checker.Message();

  TGame H;
  H.IntoRoomZero();
  // The same trick with Tab: the frame opens the computer, and the state is then set back to the
  // room.
  EXPECT_FALSE(H.Frame({VK_TAB}, [](TForm1& F) { F.FState = gsRoom; }));
  EXPECT_NE(std::string(H.Checker.Message()).find("did not open"), std::string::npos)
      << H.Checker.Message();
}

// The pause holds the game where it stood, whatever is held meanwhile,
// and Escape still closes; a paused frame that moves anything is named.
TEST(Invariants, APausedFrameIsNoFrameOfTheGame) {
  TGame G;
  G.IntoRoomZero();
  ASSERT_TRUE(G.Frame({VK_F1})) << G.Checker.Message();
  ASSERT_TRUE(G.Form.Paused());
  // F1 stays down for five more frames and the pause must hold, so the key acts when pressed and
  // does not toggle on every frame.
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(G.Frame({VK_F1, VK_LEFT, VK_SPACE, VK_TAB})) << G.Checker.Message();
  ASSERT_TRUE(G.Frame({})) << G.Checker.Message();
  // Either key ends a pause the other began. F1 is up in this frame and the next, which lets it
  // count as a new press further on.
  ASSERT_TRUE(G.Frame({VK_PAUSE})) << G.Checker.Message();
  ASSERT_FALSE(G.Form.Paused());
  ASSERT_TRUE(G.Frame({VK_LEFT})) << G.Checker.Message();
  ASSERT_TRUE(G.Frame({VK_F1})) << G.Checker.Message();
  ASSERT_TRUE(G.Frame({VK_ESCAPE})) << G.Checker.Message();
  EXPECT_TRUE(G.Host.Closed());

  // The first three would look right in a running frame: 0.02 s of animation, 12 x 0.02 = 0.24 s
  // off the clock, and a left flag that matches the held key. Only the rule that a paused frame
  // changes nothing can catch them.
  const std::function<void(TForm1&)> Breaks[] = {
      [](TForm1& F) { F.FGameTime += 0.02; },
      [](TForm1& F) { F.FTimeLeftSeconds -= 0.24; },
      [](TForm1& F) { F.FKeyLeft = true; },
      [](TForm1& F) { F.FRooms[0].Robots[0].X += 1; },
  };
  for (const auto& Break : Breaks) {
    TGame H;
    H.IntoRoomZero();
    // F1 goes down in this very frame, so the rule is tested on the first paused frame.
    EXPECT_FALSE(H.Frame({VK_F1, VK_LEFT}, Break));
    EXPECT_NE(std::string(H.Checker.Message()).find("paused frame changed"), std::string::npos)
        << H.Checker.Message();
  }
}

TEST(Invariants, EscapeIsSeenOnlyWithTheFocus) {
  TGame G;
  G.Host.SetFocused(false);
  EXPECT_TRUE(G.Frame({VK_ESCAPE})) << G.Checker.Message();
  EXPECT_FALSE(G.Host.Closed());
  // Escape is down in both frames with none between them where it is up, so the unfocused frame
  // must not use up the press.
  G.Host.SetFocused(true);
  EXPECT_TRUE(G.Frame({VK_ESCAPE})) << G.Checker.Message();
  EXPECT_TRUE(G.Host.Closed());
}

}  // namespace
