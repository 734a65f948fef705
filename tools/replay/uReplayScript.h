// uReplayScript -- the lines of a replay script:
//   # comment                  (and blank lines) are skipped
//   N DT KEYS                  N frames; before each the counter advances by
//                              round(DT x 10^7) ticks; KEYS held during them:
//                              "-" or names joined by "+" from LEFT RIGHT UP
//                              DOWN A D W S SPACE CTRL TAB P ENTER ESC,
//                              and the window's PAUSE F1 F11 ALT M
//   focus on | focus off       the main window has or lacks the focus
// and, in a recording of a game played (see uRecording):
//   recording V                the format's version, the first line
//   counter F                  the counter's ticks a second, before any frame
//   N Kt KEYS                  N frames of exactly K counter ticks each
//   check F DIGEST             after F frames the state's digest (16 hex digits)
//   end F DIGEST               the same, as the last line of a whole recording
// A step is what a real counter can give: never negative. N is at most
// MaxFramesALine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::int64_t ReplayTicksPerSecond = 10'000'000;
// The most frames one line may ask for: some hours of play, and a bound on
// how long a line of a few bytes can keep the tool busy.
constexpr std::int64_t MaxFramesALine = 1'000'000'000;
// The version of the recordings this program writes and reads.
constexpr std::int64_t RecordingVersion = 1;

enum TScriptLineKind : std::uint8_t {
  skNothing,  // blank or a comment
  skFocus,
  skFrames,
  skRecording,
  skCounter,
  skCheck,
  skEnd,
};

struct TScriptLine {
  TScriptLineKind Kind = skNothing;
  bool Focused = true;       // skFocus
  std::int64_t Count = 0;    // skFrames: how many frames
  std::int64_t Ticks = 0;    // counter ticks before each of them
  bool InTicks = false;      // written in ticks, not seconds
  std::vector<int> Keys;     // virtual keys held during them
  std::int64_t Number = 0;   // skRecording: the version; skCounter: ticks a second;
                             // skCheck, skEnd: frames run
  std::uint64_t Digest = 0;  // skCheck, skEnd
};

// The name a script gives a virtual key; empty for a key it has no name for.
std::string_view KeyName(int AKey);

// Reads one line. False, with AError saying why (without the line's
// number), when the line is malformed.
bool ParseScriptLine(std::string_view AText, TScriptLine& ALine, std::string& AError);
