// Once the window exists, a frame allocates nothing: not the rules, the
// banners, the sound triggers or the synthesis.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/Unit1.h"
#include "platform/uScriptedHost.h"
#include "platform/uVirtualKeys.h"

namespace {
std::atomic<long> GAllocations{0};
std::atomic<bool> GCounting{false};
}  // namespace

// Counts every allocation of this test program while counting is on. The
// replacement pairs malloc with free itself, which the compiler cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t ASize) {
  if (GCounting.load(std::memory_order_relaxed)) GAllocations.fetch_add(1);
  if (void* P = std::malloc(ASize ? ASize : 1)) return P;
  throw std::bad_alloc();
}
void operator delete(void* APointer) noexcept { std::free(APointer); }
void operator delete(void* APointer, std::size_t) noexcept { std::free(APointer); }

namespace {

struct THeldKeys {
  double Seconds;
  std::initializer_list<int> Keys;
};

TEST(NoAllocation, AGameFromTitleThroughRoomsAndComputerAllocatesNothing) {
  TScriptedHost Host;
  TForm1 Form(Host);
  Form.FormCreate();
  std::int16_t Block[SoundBlockSamples];

  // A tour that raises every kind of banner, trigger and state change.
  const THeldKeys Tour[] = {
      {0.02, {VK_RETURN}}, {0.1, {}},
      {1.0, {VK_LEFT}},                    // into room 0
      {0.6, {VK_LEFT}},  {0.05, {}},       // walk, footsteps
      {0.02, {VK_SPACE}}, {1.0, {}},       // somersault
      {3.0, {VK_LEFT}},                    // off the edge, a fall
      {2.5, {VK_UP}},                      // search what is in reach
      {1.5, {VK_RIGHT}},                   // back to the door
      {0.02, {VK_TAB}}, {0.1, {}},         // the computer
      {0.02, {VK_LEFT}}, {0.02, {}}, {0.02, {VK_SPACE}}, {0.02, {}},
      {0.02, {VK_TAB}}, {0.1, {}},         // closed: the corridor
      {2.0, {VK_DOWN}}, {2.0, {VK_RIGHT}}, // down the shaft, into a room
      {4.0, {VK_LEFT, VK_UP}},
  };
  GAllocations = 0;
  GCounting = true;
  bool Seen[6] = {};
  for (const THeldKeys& Part : Tour) {
    Host.ReleaseAllKeys();
    for (int Key : Part.Keys) Host.SetKey(Key, true);
    for (double T = 0; T < Part.Seconds; T += 0.02) {
      Host.Advance(200'000);  // 0.02 s at the scripted counter's rate
      bool Done = false;
      Form.AppIdle(Done);
      Form.SoundEngine()->FillBuffer(Block, SoundBlockSamples);
      Seen[Form.FState] = true;
    }
    // One death as well, and its banner.
    if (Part.Keys.size() == 2) Form.KillAgent();
  }
  GCounting = false;
  // The tour did go where it says.
  EXPECT_TRUE(Seen[gsCorridor] && Seen[gsRoom] && Seen[gsPocketComputer]);
  EXPECT_EQ(GAllocations.load(), 0);
}

}  // namespace
