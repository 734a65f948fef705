// FillBuffer runs on the audio thread and must not allocate. Every global
// allocation of this test program goes through the counter below.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "sound/uSoundEngine.h"

namespace {
std::atomic<long> GAllocations{0};

void* CountedAlloc(std::size_t ASize) {
  GAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* P = std::malloc(ASize ? ASize : 1)) return P;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t ASize) { return CountedAlloc(ASize); }
void* operator new[](std::size_t ASize) { return CountedAlloc(ASize); }
void* operator new(std::size_t ASize, const std::nothrow_t&) noexcept {
  GAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(ASize ? ASize : 1);
}
void* operator new[](std::size_t ASize, const std::nothrow_t& ATag) noexcept {
  return operator new(ASize, ATag);
}
void operator delete(void* APtr) noexcept { std::free(APtr); }
void operator delete[](void* APtr) noexcept { std::free(APtr); }
void operator delete(void* APtr, std::size_t) noexcept { std::free(APtr); }
void operator delete[](void* APtr, std::size_t) noexcept { std::free(APtr); }

namespace {

void* volatile GKeep = nullptr;

TEST(SoundAlloc, FillBufferAllocatesNothing) {
  // The counter does see allocations.
  const long Before = GAllocations.load();
  GKeep = ::operator new(16);
  ::operator delete(GKeep);
  ASSERT_GT(GAllocations.load(), Before);

  TSoundEngine Engine;
  std::int16_t Block[SoundBlockSamples];
  const long Start = GAllocations.load();
  for (int i = 0; i < 200; ++i) {
    if (i % 20 == 0) {
      Engine.PlayStep();
      Engine.PlayJump();
      Engine.PlayPlasma();
      Engine.PlayZapDeath();
      Engine.PlayBeep(980);
      Engine.SetElevatorHum(i % 40 == 0);
      Engine.Speak(i % 40 == 0 ? spStayForever : spNoNoNo);
    }
    Engine.FillBuffer(Block, SoundBlockSamples);
  }
  EXPECT_EQ(GAllocations.load() - Start, 0);
}

}  // namespace
