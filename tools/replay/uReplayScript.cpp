// uReplayScript -- splitting and reading a script line.
#include "tools/replay/uReplayScript.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/uVirtualKeys.h"
#include "tools/cli/uNumberText.h"
#include "tools/cli/uToolIO.h"

namespace {

// Turns one line of script text into a TScriptLine, or into an error text saying what is wrong
// with it. ParseScriptLine resets the result, splits the text into words that still point into the
// caller's text, and chooses a form by the first word: focus, a recording word, or otherwise a
// frames line. The helpers return false with AError set, and Kind is set only after every part has
// parsed, so a refused line keeps skNothing even if other fields are already filled. One key table
// serves both directions, from name to code and back.
struct TKeyName {
  std::string_view Name;
  int Key;
};
constexpr TKeyName KeyNames[] = {
    {"LEFT", VK_LEFT},
    {"RIGHT", VK_RIGHT},
    {"UP", VK_UP},
    {"DOWN", VK_DOWN},
    {"A", VK_A},
    {"D", VK_D},
    {"W", VK_W},
    {"S", VK_S},
    {"SPACE", VK_SPACE},
    {"CTRL", VK_CONTROL},
    {"TAB", VK_TAB},
    {"P", VK_P},
    {"ENTER", VK_RETURN},
    {"ESC", VK_ESCAPE},
    // The window's own keys beside the game's.
    {"PAUSE", VK_PAUSE},
    {"F1", VK_F1},
    {"F11", VK_F11},
    {"ALT", VK_MENU},
    {"M", VK_M},
};

// The first tick count the 64-bit counter cannot hold.
constexpr double CounterLimit = 9223372036854775808.0;  // 2^63

// A carriage return counts as blank, so a line that ended in CR LF leaves no stray character on
// its last word, where "-\r" would be an unknown key.
bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r'; }

std::vector<std::string_view> SplitWords(std::string_view ALine) {
  std::vector<std::string_view> Words;
  std::size_t i = 0;
  while (i < ALine.size()) {
    while (i < ALine.size() && IsBlank(ALine[i])) ++i;
    const std::size_t Start = i;
    while (i < ALine.size() && !IsBlank(ALine[i])) ++i;
    // Blanks at the end of the line leave i equal to Start; without this test they would add an
    // empty word and upset the word counts checked later.
    if (i > Start) Words.push_back(ALine.substr(Start, i - Start));
  }
  return Words;
}

template <typename TInteger>
bool ParseNumber(std::string_view AText, TInteger& AValue) {
  const char* End = AText.data() + AText.size();
  auto [Ptr, Ec] = std::from_chars(AText.data(), End, AValue);
  // from_chars stops at the first character that does not fit, so reaching End is what refuses
  // "12x"; empty text already fails through Ec.
  return Ec == std::errc() && Ptr == End;
}
bool ParseNumber(std::string_view AText, double& AValue) { return ParseDouble(AText, AValue); }

bool ParseKeys(std::string_view AText, std::vector<int>& AKeys, std::string& AError) {
  if (AText == "-") return true;
  std::size_t Start = 0;
  while (true) {
    const std::size_t Plus = AText.find('+', Start);
    // At the last name Plus is npos and substr cuts the length at the end of the text. For
    // "LEFT+SPACE" the names are taken at 0 and 5; "LEFT+" yields an empty second name, which is
    // refused as unknown.
    const std::string_view Name = AText.substr(Start, Plus - Start);
    bool Known = false;
    for (const TKeyName& K : KeyNames) {
      if (K.Name == Name) {
        AKeys.push_back(K.Key);
        Known = true;
      }
    }
    if (!Known) {
      AError = "unknown key " + QuotedWord(Name);
      return false;
    }
    if (Plus == std::string_view::npos) return true;
    Start = Plus + 1;
  }
}

bool ParseStep(std::string_view AText, TScriptLine& ALine, std::string& AError) {
  // A lone "t" has no digits, so it goes on to be read as seconds and is refused there. "166667t"
  // gives exactly 166667 ticks, with no rounding.
  if (AText.size() > 1 && AText.back() == 't') {
    const std::string_view Digits = AText.substr(0, AText.size() - 1);
    if (!ParseNumber(Digits, ALine.Ticks) || ALine.Ticks < 0) {
      AError = "time step " + QuotedWord(AText) + " is not a whole number of ticks";
      return false;
    }
    ALine.InTicks = true;
    return true;
  }
  std::int64_t& ATicks = ALine.Ticks;
  double Seconds = 0;
  if (!ParseNumber(AText, Seconds) || !std::isfinite(Seconds)) {
    AError = "time step " + QuotedWord(AText) + " is not a number";
    return false;
  }
  if (Seconds < 0) {
    AError = "time step " + QuotedWord(AText) + " is negative: a clock never runs back";
    return false;
  }
  // Rounded, not cut off, since a decimal step is seldom exact in binary: 0.0166667 seconds
  // becomes 166667 ticks.
  const double Ticks = std::round(Seconds * ReplayTicksPerSecond);
  // This must come before the cast, because converting a double outside the 64-bit range is
  // undefined. A huge finite step whose product overflows to infinity is refused here too.
  if (!(Ticks < CounterLimit)) {
    AError = "time step " + QuotedWord(AText) + " is beyond the counter's range";
    return false;
  }
  ATicks = static_cast<std::int64_t>(Ticks);
  return true;
}

// The lines only a recording has: "recording V", "counter F",
// "check F DIGEST" and "end F DIGEST".
bool ParseRecordingLine(const std::vector<std::string_view>& AWords, TScriptLine& ALine,
                        std::string& AError) {
  const std::string_view Kind = AWords[0];
  const bool WithDigest = Kind == "check" || Kind == "end";
  if (AWords.size() != (WithDigest ? 3u : 2u)) {
    AError = WithDigest ? "expected \"" + std::string(Kind) + " FRAMES DIGEST\""
                        : "expected \"" + std::string(Kind) + " NUMBER\"";
    return false;
  }
  if (!ParseNumber(AWords[1], ALine.Number) || ALine.Number < 0) {
    AError = std::string(Kind) + " " + QuotedWord(AWords[1]) + " is not a whole number";
    return false;
  }
  if (WithDigest) {
    const std::string_view Hex = AWords[2];
    const char* End = Hex.data() + Hex.size();
    auto [Ptr, Ec] = std::from_chars(Hex.data(), End, ALine.Digest, 16);
    // The length is tested apart from the parse: "ff" is a valid hexadecimal number, but a digest
    // must be written with its leading zeros.
    if (Hex.size() != 16 || Ec != std::errc() || Ptr != End) {
      AError = "digest " + QuotedWord(Hex) + " is not 16 hexadecimal digits";
      return false;
    }
  }
  ALine.Kind = Kind == "recording" ? skRecording
               : Kind == "counter" ? skCounter
               : Kind == "check"   ? skCheck
                                   : skEnd;
  return true;
}

}  // namespace

std::string_view KeyName(int AKey) {
  for (const TKeyName& K : KeyNames)
    if (K.Key == AKey) return K.Name;
  return {};
}

bool ParseScriptLine(std::string_view AText, TScriptLine& ALine, std::string& AError) {
  // ParseKeys only appends, so a TScriptLine used again for the next line would otherwise keep the
  // keys of the last one.
  ALine = TScriptLine{};
  const std::vector<std::string_view> Words = SplitWords(AText);
  // Reading Words[0][0] is sound because SplitWords yields no empty word. A # starts a comment
  // only at the first word; after a frames line it counts as extra words and the line is
  // malformed.
  if (Words.empty() || Words[0][0] == '#') return true;

  if (Words[0] == "focus") {
    if (Words.size() == 2 && (Words[1] == "on" || Words[1] == "off")) {
      ALine.Kind = skFocus;
      ALine.Focused = Words[1] == "on";
      return true;
    }
    AError = "expected \"focus on\" or \"focus off\"";
    return false;
  }

  if (Words[0] == "recording" || Words[0] == "counter" || Words[0] == "check" || Words[0] == "end")
    return ParseRecordingLine(Words, ALine, AError);

  if (Words.size() != 3) {
    AError = "expected \"N DT KEYS\"";
    return false;
  }
  if (!ParseNumber(Words[0], ALine.Count) || ALine.Count < 0 || ALine.Count > MaxFramesALine) {
    AError = "frame count " + QuotedWord(Words[0]) + " is not a whole number from 0 to " +
             std::to_string(MaxFramesALine);
    return false;
  }
  if (!ParseStep(Words[1], ALine, AError)) return false;
  if (!ParseKeys(Words[2], ALine.Keys, AError)) return false;
  ALine.Kind = skFrames;
  return true;
}
