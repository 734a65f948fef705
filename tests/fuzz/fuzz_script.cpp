// A libFuzzer target: any bytes are played as kvreplay --check plays a
// script, by the replay's own runner (its line reader, every line it takes:
// frames in seconds or in ticks, focus, and a recording's counter, check
// and end), through the real frame loop over the scripted host. After every
// frame (rules and drawing) every promise of the rules is checked,
// allocation included, and after every frames line the JSON state line is
// looked at. A broken promise aborts with the checker's message.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/uCountingNew.h"
#include "tests/uInvariants.h"
#include "tools/cli/uToolIO.h"
#include "tools/replay/uReplay.h"
#include "tools/replay/uReplayScript.h"

namespace {

// Frames one input may play, so that each run stays short: every frame is
// drawn too, at about 2 ms a frame in this build.
constexpr std::int64_t FrameBudget = 1'500;

[[noreturn]] void Broken(const char* AWhat) {
  std::fprintf(stderr, "broken promise: %s\n", AWhat);
  std::abort();
}

// The frames the script asks for up to its first malformed line, counted
// no further than past the budget.
std::int64_t FramesAsked(const std::string& AScript) {
  std::istringstream In(AScript);
  TLineReader Reader(In);
  std::string Text, Error;
  TScriptLine Line;
  std::string LineError;
  std::int64_t Frames = 0;
  while (Frames <= FrameBudget && Reader.Next(Text) == TLineReader::lrLine &&
         ParseScriptLine(Text, Line, Error))
    if (Line.Kind == skFrames) Frames += std::min(Line.Count, FrameBudget + 1);
  return Frames;
}

class TPromiseWatch : public TFrameWatch {
 public:
  explicit TPromiseWatch(TReplay& AReplay) : FReplay(AReplay) {
    FChecker.Start(AReplay.Form(), AReplay.Host());
  }

  void BeforeFrame() override { FAllocations = KvTest::GAllocations.load(); }

  void AfterFrame(bool ADone) override {
    if (ADone) Broken("the frame loop asked not to be called again");
    if (!FChecker.AfterFrame(FReplay.Form(), FReplay.Host())) Broken(FChecker.Message());
    if (KvTest::GAllocations.load() != FAllocations) Broken("a frame allocated");
  }

 private:
  TReplay& FReplay;
  KvTest::TInvariantChecker FChecker;
  long FAllocations = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string Script(reinterpret_cast<const char*>(AData), ASize);
  // Too long a script is not worth playing, nor keeping in the corpus.
  if (FramesAsked(Script) > FrameBudget) return -1;

  TReplay Replay;
  Replay.StopRecordingSounds();
  Replay.CheckRecording();
  TPromiseWatch Watch(Replay);
  Replay.WatchFrames(&Watch);

  std::istringstream In(Script);
  std::string Error;
  TScriptLine Line;
  std::string LineError;
  const bool Ran = Replay.Run(
      In,
      [&](std::int64_t, std::string_view ALine, std::string_view AJson) {
        // A state line after each frames line, and after no other.
        const bool FramesLine = ParseScriptLine(ALine, Line, LineError) && Line.Kind == skFrames;
        if (FramesLine != !AJson.empty()) Broken("a state line missing or out of place");
        if (FramesLine && (AJson.front() != '{' || AJson.back() != '}'))
          Broken("a state line unclosed");
        return true;
      },
      Error);
  if (!Ran && Error.rfind("line ", 0) != 0) Broken("a refusal that names no line");
  // What --check would say, for the sanitizers to watch.
  if (Replay.IsRecording() && Replay.RecordingVerdict().find('\n') != std::string::npos)
    Broken("a verdict of more than one line");
  return 0;
}
