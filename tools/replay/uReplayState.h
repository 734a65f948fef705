// uReplayState -- the JSON line that tells the state after a frames line:
// the session's fields by their names, the pieces, the moving parts of
// every room and the trigger calls of the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/uGameSession.h"

struct TReplayState {
  std::int64_t Line = 0;    // the script's line, counted from 1
  std::int64_t Frames = 0;  // frames run so far
  const TKVSession* Session = nullptr;
  std::vector<std::string> Sounds;  // the line's trigger calls, the hum where it changed
  bool Closed = false;              // the window has closed
};

std::string StateJson(const TReplayState& AState);
// The same line appended to AOut, which a caller may keep from one call to
// the next so that no memory is taken once it is large enough.
void AppendStateJson(std::string& AOut, const TReplayState& AState);

// A digest of the state after AFrames frames: FNV-1a over its state line
// (with no line number and no sounds), written into AScratch first.
std::uint64_t StateDigest(const TKVSession& ASession, std::int64_t AFrames, std::string& AScratch);

std::string_view StateName(TKVGameState AState);
