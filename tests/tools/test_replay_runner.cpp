// The replay library's runner and recorder: what the caller is told after
// each line, and what the recorder writes down for each trigger.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "../uReplayTest.h"
#include "platform/uVirtualKeys.h"

namespace {

struct TSeen {
  std::int64_t Number;
  std::string Line;
  bool HasJson;
};

TEST(ReplayRunner, TheHookHearsOfEveryLineByItsNumberAndCanStopTheRun) {
  TReplay R;
  std::istringstream Script(
      "# a comment\n\n1 0.02 ENTER\nfocus off\n2 0.02 -\nfocus on\n3 0.02 -\n");
  std::vector<TSeen> Seen;
  std::string Error;
  const bool Ok = R.Run(
      Script,
      [&](std::int64_t ANumber, std::string_view ALine, std::string_view AJson) {
        Seen.push_back({ANumber, std::string(ALine), !AJson.empty()});
        return ANumber < 6;  // stop after the second focus line
      },
      Error);
  EXPECT_TRUE(Ok) << Error;
  const std::vector<std::string> Lines = {"# a comment", "",         "1 0.02 ENTER",
                                          "focus off",   "2 0.02 -", "focus on"};
  ASSERT_EQ(Seen.size(), Lines.size());
  for (std::size_t i = 0; i < Seen.size(); ++i) {
    EXPECT_EQ(Seen[i].Number, static_cast<int>(i) + 1);
    EXPECT_EQ(Seen[i].Line, Lines[i]);
    EXPECT_EQ(Seen[i].HasJson, i == 2 || i == 4) << Lines[i];
  }
  EXPECT_EQ(R.Frames(), 3);  // the last line never ran
}

TEST(ReplayRunner, AMalformedLineIsNamedAndTheHookNeverHearsOfIt) {
  TReplay R;
  std::istringstream Script("1 0.02 -\n\n2 0.02 JUMP\n1 0.02 -\n");
  int Heard = 0;
  std::string Error;
  EXPECT_FALSE(R.Run(
      Script, [&](std::int64_t, std::string_view, std::string_view) { return ++Heard > 0; },
      Error));
  EXPECT_EQ(Heard, 2);
  EXPECT_EQ(Error, "line 3: unknown key \"JUMP\"");
  EXPECT_EQ(R.Frames(), 1);
}

// The watch sees every frame on both sides: before, with the line's keys
// held and the counter not yet stepped; after, with the step taken and the
// loop's wish to be called again. A recording's frames in ticks count the
// same, and a frame the window closed on is the last it sees.
TEST(ReplayRunner, AFrameWatchSeesEveryFrameBeforeAndAfterIt) {
  struct TWatch : TFrameWatch {
    TReplay* Replay = nullptr;
    std::vector<std::string> Seen;
    std::int64_t CounterBefore = 0;
    void BeforeFrame() override {
      CounterBefore = Replay->Host().Counter();
      Seen.push_back(std::string("before") +
                     (IsKeyDown(Replay->Host(), VK_RETURN) ? " ENTER" : ""));
    }
    void AfterFrame(bool ADone) override {
      Seen.push_back("after +" + std::to_string(Replay->Host().Counter() - CounterBefore) +
                     (ADone ? " done" : ""));
    }
  };
  TReplay R;
  TWatch Watch;
  Watch.Replay = &R;
  R.WatchFrames(&Watch);
  RunScript(R,
            "recording 1\ncounter 120\n"
            "1 2t ENTER\n"
            "focus off\n2 1t -\n"
            "check 3 0000000000000000\n"
            "focus on\n1 1t ESC\n"
            "4 1t -\n");
  const std::vector<std::string> Want = {"before ENTER", "after +2", "before", "after +1",
                                         "before",       "after +1", "before", "after +1"};
  EXPECT_EQ(Watch.Seen, Want);
  EXPECT_TRUE(R.Closed());

  // Watched no more, frames run unseen.
  TReplay Other;
  Watch.Replay = &Other;
  Other.WatchFrames(&Watch);
  Other.WatchFrames(nullptr);
  RunScript(Other, "2 0.02 -\n");
  EXPECT_EQ(Other.Frames(), 2);
  EXPECT_EQ(Watch.Seen.size(), Want.size());
}

// Trigger calls are written down until the replay is told to stop: the
// corridor sets the car's hum in every frame, and none of it is noted.
TEST(ReplayRunner, SoundsStopBeingRecordedWhenTold) {
  TReplay R;
  EXPECT_EQ(RunScript(R, "1 0.02 ENTER\n").size(), 1u);
  EXPECT_FALSE(R.Calls().empty());
  R.ClearSounds();
  R.StopRecordingSounds();
  RunScript(R, "30 0.02 LEFT\n");
  EXPECT_TRUE(R.Calls().empty());
  EXPECT_TRUE(R.Sounds().empty());
  EXPECT_EQ(R.Frames(), 31);
}

// A step is what the real counter can give: never negative, and never
// taking the 64-bit counter past its largest value. A refused line is named
// and none of its frames runs.
TEST(ReplayRunner, StepsAreWhatARealCounterCanGive) {
  struct TCase {
    std::int64_t Count;
    const char* Step;
  } const Cases[] = {
      {5, "0"},    {3, "0.02"}, {9, "1e11"},  {10, "1e11"}, {1, "9.2e11"},
      {1, "1e12"}, {0, "1e12"}, {1, "1e308"}, {1, "-0.02"}, {2, "-1e-9"},
  };
  const long double Largest = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
  for (const TCase& C : Cases) {
    const std::string Line = std::to_string(C.Count) + " " + C.Step + " -";
    SCOPED_TRACE(Line);
    TReplay R;
    RunScript(R, "1 0.02 ENTER\n");
    const std::int64_t Before = R.Host().Counter();
    const long double Seconds = std::strtold(C.Step, nullptr);
    const long double Ticks = std::round(Seconds * ReplayTicksPerSecond);
    const bool Fits = Seconds >= 0 && Ticks < Largest && C.Count * Ticks <= Largest - Before;

    std::string Error;
    const auto Lines = R.RunText("# then\n" + Line + "\n", &Error);
    if (Fits) {
      EXPECT_EQ(Error, "");
      EXPECT_EQ(R.Frames(), 1 + C.Count);
      EXPECT_EQ(R.Host().Counter(), Before + C.Count * static_cast<std::int64_t>(Ticks));
    } else {
      EXPECT_EQ(Error.rfind("line 2: ", 0), 0u) << Error;
      EXPECT_TRUE(Lines.empty());
      EXPECT_EQ(R.Frames(), 1);
      EXPECT_EQ(R.Host().Counter(), Before);
    }
  }
}

// In the corridor the car's hum is set in every frame, moving or not; the
// start key's frame speaks first. The recorder tags each call with its
// frame and marks the hum calls that leave the hum as it was.
TEST(TriggerRecorder, EveryCallWithItsFrameAndWhetherTheHumChanged) {
  TReplay R;
  RunScript(R, "1 0.02 ENTER\n1 0.02 -\n3 0.02 DOWN\n");
  struct TWant {
    std::int64_t Frame;
    const char* Text;
    bool Repeats;
  } const Want[] = {
      {0, "Speak(spIntruder)", false},    {0, "SetElevatorHum(false)", true},
      {1, "SetElevatorHum(false)", true}, {2, "SetElevatorHum(true)", false},
      {3, "SetElevatorHum(true)", true},  {4, "SetElevatorHum(true)", true},
  };
  const std::vector<TTriggerCall>& Calls = R.Calls();
  ASSERT_EQ(Calls.size(), std::size(Want));
  for (std::size_t i = 0; i < Calls.size(); ++i) {
    EXPECT_EQ(Calls[i].Frame, Want[i].Frame) << i;
    EXPECT_EQ(Calls[i].Text, Want[i].Text) << i;
    EXPECT_EQ(Calls[i].Repeats, Want[i].Repeats) << i;
  }
  // The last line's sounds name the hum only where it changed.
  EXPECT_EQ(R.Sounds(), std::vector<std::string>{"SetElevatorHum(true)"});

  // Cleared, the calls start afresh; the hum's level is still known.
  R.ClearSounds();
  RunScript(R, "1 0.02 DOWN\n");
  ASSERT_EQ(R.Calls().size(), 1u);
  EXPECT_TRUE(R.Calls()[0].Repeats);
  EXPECT_TRUE(R.Sounds().empty());
}

}  // namespace
