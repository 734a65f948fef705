// A whole frame allocates nothing, in every state, once the window is made:
// the main window's own frame (keys, rules, drawing, presentation) over the
// scripted host, with every global allocation of this program counted.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "app/Unit1.h"
#include "platform/scripted/uScriptedHost.h"
#include "platform/uVirtualKeys.h"
#include "tests/uCountingNew.h"

namespace {

using KvTest::GAllocations;

void* volatile GKeep = nullptr;

struct TRun {
  TScriptedHost Host;
  TForm1 Form{Host};
  TRun() { Form.FormCreate(); }
  void Frames(int AN, std::initializer_list<int> AKeys) {
    Host.ReleaseAllKeys();
    for (const int Key : AKeys) Host.SetKey(Key, true);
    for (int I = 0; I < AN; ++I) {
      Host.Advance(166'667);  // a 60th of a second
      bool Done = false;
      Form.AppIdle(Done);
    }
  }
};

TEST(FrameAlloc, TheCounterSeesAnAllocation) {
  const long Before = GAllocations.load();
  GKeep = ::operator new(16);
  ::operator delete(GKeep);
  EXPECT_EQ(GAllocations.load(), Before + 1);
}

struct TStateCase {
  const char* Name;
  std::function<void(TRun&)> Reach;  // from a made window to the state
  std::initializer_list<int> Keys;   // held while the frames are counted
  TKVGameState State;
};

TEST(FrameAlloc, NoFrameOfAnyStateAllocates) {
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
