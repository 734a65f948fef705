// A libFuzzer target: any bytes are read as a replay script by the replay's
// own line reader and played, line by line and frame by frame, through the
// real frame loop over the scripted host, as the replay plays them; after
// every frame (rules and drawing) every promise of the rules is checked,
// allocation included, and after every frames line the JSON state line is
// written. A broken
// promise aborts with the checker's message.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "tests/uCountingNew.h"
#include "tests/uInvariants.h"
#include "tools/replay/uReplayScript.h"
#include "tools/replay/uReplayState.h"

namespace {

// Frames one input may play, so that each run stays short: every frame is
// drawn too, at about 2 ms a frame in this build.
constexpr std::int64_t FrameBudget = 1'500;

// Calls AOnLine(number, line) for each line of AScript until it says stop.
template <typename TOnLine>
void ForEachLine(std::string_view AScript, const TOnLine& AOnLine) {
  std::size_t Start = 0;
  for (int Number = 1; Start <= AScript.size(); ++Number) {
    std::size_t End = AScript.find('\n', Start);
    if (End == std::string_view::npos) End = AScript.size();
    if (!AOnLine(Number, AScript.substr(Start, End - Start))) return;
    Start = End + 1;
  }
}

[[noreturn]] void Broken(const char* AWhat) {
  std::fprintf(stderr, "broken promise: %s\n", AWhat);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string_view Script(reinterpret_cast<const char*>(AData), ASize);
  TScriptLine Line;
  std::string Error;

  // Too long a script is not worth playing, nor keeping in the corpus.
  std::int64_t Frames = 0;
  ForEachLine(Script, [&](int, std::string_view AText) {
    if (!ParseScriptLine(AText, Line, Error)) return false;
    if (Line.Kind == skFrames) Frames += std::min(Line.Count, FrameBudget + 1);
    return Frames <= FrameBudget;
  });
  if (Frames > FrameBudget) return -1;

  // The window as the replay makes it.
  TScriptedHost Host;
  Host.SetFrequency(ReplayTicksPerSecond);
  Host.SetCounter(0);
  TForm1 Form(Host);
  Form.FormCreate();
  KvTest::TInvariantChecker Checker;
  Checker.Start(Form, Host);

  Frames = 0;
  ForEachLine(Script, [&](int ANumber, std::string_view AText) {
    if (Host.Closed() || !ParseScriptLine(AText, Line, Error)) return false;  // the replay stops
    if (Line.Kind == skFocus) Host.SetFocused(Line.Focused);
    if (Line.Kind != skFrames) return true;
    // The replay refuses a line that takes the counter beyond its range.
    const std::int64_t Room = std::numeric_limits<std::int64_t>::max() - Host.Counter();
    if (Line.Ticks > 0 && Line.Count > Room / Line.Ticks) return false;

    Host.ReleaseAllKeys();
    for (const int Key : Line.Keys) Host.SetKey(Key, true);
    const long Allocations = KvTest::GAllocations.load();
    for (std::int64_t i = 0; i < Line.Count && !Host.Closed(); ++i) {
      Host.Advance(Line.Ticks);
      bool Done = true;
      Form.AppIdle(Done);
      if (Done) Broken("the frame loop asked not to be called again");
      if (!Checker.AfterFrame(Form, Host)) Broken(Checker.Message());
      if (KvTest::GAllocations.load() != Allocations) Broken("a frame allocated");
    }
    Frames += Line.Count;
    const std::string Json = StateJson({ANumber, Frames, &Form, {}, Host.Closed()});
    if (Json.empty() || Json.front() != '{' || Json.back() != '}') Broken("a state line unclosed");
    return true;
  });
  return 0;
}
