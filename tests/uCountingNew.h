// uCountingNew -- replaces the global allocation functions with ones that
// count, so that a test or a benchmark can see whether a frame, a block of
// sound or a drawing allocates.
// Include it in exactly one file of a program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace KvTest {

inline std::atomic<long> GAllocations{0};

// Kept out of line so that the compiler never pairs a visible malloc with a
// visible operator delete and warns about it.
[[gnu::noinline]] inline void* CountedAlloc(std::size_t ASize) noexcept {
  GAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(ASize == 0 ? 1 : ASize);
}
[[gnu::noinline]] inline void CountedFree(void* AP) noexcept { std::free(AP); }

}  // namespace KvTest

void* operator new(std::size_t ASize) {
  if (void* P = KvTest::CountedAlloc(ASize)) return P;
  throw std::bad_alloc();
}
void* operator new[](std::size_t ASize) { return operator new(ASize); }
void* operator new(std::size_t ASize, const std::nothrow_t&) noexcept {
  return KvTest::CountedAlloc(ASize);
}
void* operator new[](std::size_t ASize, const std::nothrow_t&) noexcept {
  return KvTest::CountedAlloc(ASize);
}
void operator delete(void* AP) noexcept { KvTest::CountedFree(AP); }
void operator delete[](void* AP) noexcept { KvTest::CountedFree(AP); }
void operator delete(void* AP, std::size_t) noexcept { KvTest::CountedFree(AP); }
void operator delete[](void* AP, std::size_t) noexcept { KvTest::CountedFree(AP); }
