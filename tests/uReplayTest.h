// Helpers for tests that play scripts through the game's frame code.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tools/replay/uReplay.h"

// Runs script text; a malformed line fails the test.
inline std::vector<std::string> RunScript(TReplay& AReplay, std::string_view AScript) {
  std::string Error;
  std::vector<std::string> Lines = AReplay.RunText(AScript, &Error);
  EXPECT_EQ(Error, "") << "in script:\n" << AScript;
  return Lines;
}

inline int CountOf(const std::vector<std::string>& ALog, std::string_view AEntry) {
  return static_cast<int>(std::count(ALog.begin(), ALog.end(), AEntry));
}
