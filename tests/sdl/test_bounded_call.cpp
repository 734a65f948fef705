// A call waited for a limited time: one that ends in time is joined with
// its effects in place; one that does not is let go, and finishing later
// touches nothing of the caller's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include "platform/sdl/uBoundedCall.h"

namespace {

using namespace std::chrono_literals;

TEST(BoundedCall, ACallThatEndsInTimeIsWaitedForWithItsEffects) {
  auto Value = std::make_shared<int>(0);
  EXPECT_TRUE(RunBounded([Value] { *Value = 42; }, 20s));
  EXPECT_EQ(*Value, 42);
}

TEST(BoundedCall, ACallThatHangsIsLetGoAndMayFinishLaterOnItsOwn) {
  // The call waits for a word from the test, which comes only after the
  // caller has given up on it.
  auto Release = std::make_shared<std::promise<void>>();
  auto Finished = std::make_shared<std::promise<void>>();
  std::shared_future<void> Go = Release->get_future().share();
  std::future<void> Ended = Finished->get_future();
  EXPECT_FALSE(RunBounded(
      [Go, Finished] {
        Go.wait();
        Finished->set_value();
      },
      50ms));
  Release->set_value();
  // Guarded against a hang only.
  EXPECT_EQ(Ended.wait_for(20s), std::future_status::ready);
}

}  // namespace
