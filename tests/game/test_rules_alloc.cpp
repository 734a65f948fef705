// A whole frame, rules and drawing, allocates nothing, in every state. Every
// global allocation of this test program goes through the counter of
// uCountingNew; the frames run on the scripted host directly, without the
// replay's own bookkeeping.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>

#include "app/Unit1.h"
#include "platform/scripted/uScriptedHost.h"
#include "platform/uVirtualKeys.h"
#include "tests/uCountingNew.h"

using KvTest::GAllocations;

namespace {

void* volatile GKeep = nullptr;

struct TRun {
  TScriptedHost Host;
  TForm1 Form{Host};
  std::array<int, 6> FramesIn{};  // frames drawn in each game state
  TRun() {
    Host.SetFrequency(10'000'000);
    Form.FormCreate();
  }
  void Frames(int AN, std::initializer_list<int> AKeys) {
    Host.ReleaseAllKeys();
    for (const int Key : AKeys) Host.SetKey(Key, true);
    for (int i = 0; i < AN; ++i) {
      Host.Advance(200'000);  // 0.02 s
      bool Done = false;
      Form.AppIdle(Done);
      ++FramesIn[Form.FState];
    }
  }
};

TEST(RulesAlloc, AWholeRunThroughEveryStateAllocatesNothing) {
  const long Before = GAllocations.load();
  GKeep = ::operator new(16);
  ::operator delete(GKeep);
  ASSERT_GT(GAllocations.load(), Before);  // the counter does see allocations

  TRun R;
  const long Start = GAllocations.load();
  R.Frames(40, {});          // the title: the somersault, the blinking prompt
  R.Frames(1, {VK_RETURN});  // a new game: the facility rebuilt, a banner
  R.Frames(40, {VK_DOWN});   // the car through the middle stop to the bottom
  R.Frames(40, {VK_UP});     // and back to the middle
  R.Frames(1, {});
  R.Frames(60, {VK_RIGHT});  // into room 3, its name as the banner
  R.Frames(1, {VK_SPACE});   // a somersault
  R.Frames(60, {});
  R.Frames(80, {VK_RIGHT});  // onto the lift
  R.Frames(40, {VK_UP});     // a ride
  R.Frames(1, {VK_TAB});     // the computer
  R.Frames(1, {});
  R.Frames(3, {VK_LEFT, VK_SPACE});
  R.Frames(1, {VK_TAB});
  R.Frames(1, {});
  // Room 0: the desk's piece, the terminal's switch-off, the rack's reset,
  // and a death by falling with its penalty banner and the return.
  R.Frames(1, {});
  R.Form.FCorridorElevY = LiftStops[0];
  R.Form.FAX = 512;
  R.Frames(60, {VK_LEFT});
  R.Form.FAX = 690;
  R.Form.FAY = 250;
  R.Frames(120, {VK_UP});
  R.Form.FAX = 220;
  R.Frames(120, {VK_UP});
  R.Form.FAX = 740;
  R.Form.FAY = 440;
  R.Frames(120, {VK_UP});
  R.Form.FAX = 115;
  R.Form.FAY = 250;
  R.Frames(150, {VK_LEFT});
  // The lock refused, then opened.
  R.Form.EnterRoom(5);
  R.Form.FAX = 685;
  R.Form.FAY = 420;
  R.Frames(5, {VK_UP});
  for (TPuzzlePiece& P : R.Form.FPieces) P = TPuzzlePiece{true, 0, false, P.Color};
  R.Frames(1, {VK_UP});
  EXPECT_EQ(R.Form.FState, gsWin);
  EXPECT_EQ(R.Form.CountFoundPieces(), 12);
  EXPECT_TRUE(R.Form.FRooms[0].Furniture[1].Searched);
  EXPECT_TRUE(R.Form.FRooms[0].Furniture[0].Searched);  // the switch-off and its countdown
  EXPECT_TRUE(R.Form.FRooms[0].Furniture[3].Searched);
  R.Frames(40, {});  // the final score
  // Another game, and its clock run out: the game-over screen.
  R.Frames(1, {VK_RETURN});
  R.Form.FTimeLeftSeconds = 1;
  R.Frames(40, {});
  EXPECT_EQ(R.Form.FState, gsGameOver);
  const long Used = GAllocations.load() - Start;
  for (int State = gsAttract; State <= gsGameOver; ++State) {
    EXPECT_GT(R.FramesIn[State], 0) << "no frame drawn in state " << State;
  }
  EXPECT_EQ(Used, 0);
}

// Each state on its own: the frames of one state, counted apart from
// everything that led there.
struct TStateCase {
  const char* Name;
  std::function<void(TRun&)> Reach;  // from a made window to the state
  std::initializer_list<int> Keys;   // held while the frames are counted
  TKVGameState State;
};

TEST(RulesAlloc, NoFrameOfAnyStateAllocatesCountedOnItsOwn) {
  auto NewGame = [](TRun& AR) {
    AR.Frames(1, {VK_RETURN});
    AR.Frames(1, {});
  };
  const TStateCase Cases[] = {
      {"title", [](TRun&) {}, {}, gsAttract},
      {"corridor, the car riding down past the middle stop", NewGame, {VK_DOWN}, gsCorridor},
      {"room, walking and a somersault among the robots",
       [&](TRun& AR) {
         NewGame(AR);
         AR.Frames(60, {VK_LEFT});  // out of the shaft into room 0
       },
       {VK_LEFT, VK_SPACE},
       gsRoom},
      {"pocket computer, moving and turning pieces",
       [&](TRun& AR) {
         NewGame(AR);
         AR.Frames(1, {VK_TAB});
         AR.Frames(1, {});
       },
       {VK_RIGHT, VK_SPACE},
       gsPocketComputer},
      {"win screen", [](TRun& AR) { AR.Form.FState = gsWin; }, {}, gsWin},
      {"game over",
       [&](TRun& AR) {
         NewGame(AR);
         AR.Form.FTimeLeftSeconds = 0.01;  // runs out in the next frame
         AR.Frames(1, {});
       },
       {},
       gsGameOver},
  };
  for (const TStateCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TRun R;
    Case.Reach(R);
    ASSERT_EQ(R.Form.FState, Case.State);
    const long Start = GAllocations.load();
    R.Frames(40, Case.Keys);
    EXPECT_EQ(GAllocations.load() - Start, 0);
    EXPECT_EQ(R.Form.FState, Case.State);  // the frames counted were of that state
  }
}

}  // namespace
