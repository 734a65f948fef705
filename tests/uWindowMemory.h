// uWindowMemory -- what every window promises of the memory it lends: kept
// from one lending to the next at one size, made anew for another size, and
// every lending counted. Each backend's tests run it on a window of theirs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/uMainWindow.h"

namespace KvTest {

// AWindow fresh, with a client area of at least AWidth by AHeight both ways.
inline void ExpectMemoryKeptUntilTheSizeChanges(TMainWindow& AWindow, int AWidth, int AHeight) {
  const struct {
    int W, H;
    bool Kept;
  } Lendings[] = {{AWidth, AHeight, false}, {AWidth, AHeight, true},  {AHeight, AWidth, false},
                  {AHeight, AWidth, true},  {AWidth, AHeight, false}, {AWidth, AHeight, true}};
  std::uint64_t Count = 0;
  for (const auto& L : Lendings) {
    TWindowPixels Pixels;
    ASSERT_TRUE(AWindow.LockPixels(L.W, L.H, Pixels));
    EXPECT_EQ(Pixels.Kept, L.Kept) << L.W << "x" << L.H << " after " << Count << " lendings";
    EXPECT_EQ(Pixels.Lending, ++Count);
    EXPECT_TRUE(AWindow.BitBlt(L.W, L.H));
  }
}

}  // namespace KvTest
