// A libFuzzer target: any bytes are read as a replay script by the replay's
// own line reader and played, line by line and frame by frame, through the
// real frame loop over the scripted host, as the replay plays them; after
// every frame every promise of the rules is checked, allocation included,
// and after every frames line the JSON state line is written. A broken
// promise aborts with the checker's message.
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

// Frames one input may play, so that each run stays short.
constexpr std::int64_t FrameBudget = 12'000;

[[noreturn]] void Broken(const char* AWhat) {
  std::fprintf(stderr, "broken promise: %s\n", AWhat);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string_view Script(reinterpret_cast<const char*>(AData), ASize);

  // The window as the replay makes it.
  TScriptedHost Host;
  Host.SetFrequency(ReplayTicksPerSecond);
  Host.SetCounter(0);
  TForm1 Form(Host);
  Form.FormCreate();
  KvTest::TInvariantChecker Checker;
  Checker.Start(Form, Host);

  std::int64_t Frames = 0;
  TScriptLine Line;
  std::string Error;
  std::size_t Start = 0;
  for (int Number = 1; Start <= Script.size() && !Host.Closed(); ++Number) {
    std::size_t End = Script.find('\n', Start);
    if (End == std::string_view::npos) End = Script.size();
    const std::string_view Text = Script.substr(Start, End - Start);
    Start = End + 1;

    if (!ParseScriptLine(Text, Line, Error)) return 0;  // the replay stops here
    if (Line.Kind == skFocus) Host.SetFocused(Line.Focused);
    if (Line.Kind != skFrames) continue;
    if (Line.Count > FrameBudget - Frames) return -1;  // too long to be worth keeping
    // The replay refuses a line that takes the counter beyond its range.
    const std::int64_t Room = std::numeric_limits<std::int64_t>::max() - Host.Counter();
    if (Line.Ticks > 0 && Line.Count > Room / Line.Ticks) return 0;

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
    const std::string Json = StateJson({Number, Frames, &Form, {}, Host.Closed()});
    if (Json.empty() || Json.front() != '{' || Json.back() != '}') Broken("a state line unclosed");
  }
  return 0;
}
