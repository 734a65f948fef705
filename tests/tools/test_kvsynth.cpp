// kvsynth as a program: its bytes against the engine run in-process, every
// voice heard, and malformed lines stopping it with their line number.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sound/uSoundEngine.h"
#include "tests/tools/uToolTest.h"

namespace {

using namespace KvTools;
using TRun = TOutcome;

// Feeds command scripts to kvsynth on standard input and checks its exit code, error text and raw
// sample bytes. Expected bytes come from a TSoundEngine driven in this process with the same
// triggers and block sizes. Triggers add no bytes themselves; output comes from the Fill lines,
// which is why a Fill follows each trigger under test. Every run is a new process in its own
// scratch folder, so no sound carries over from one case to the next.
TRun RunKvsynth(const std::string& AScript) {
  const TScratch Scratch;
  WriteAll(Scratch.Path() / "in", AScript);
  return RunInShell(Scratch.Path(), "kvsynth < in > out");
}

// Moves the engine on by ACount samples, so calls must follow the order of the script's Fill
// lines. A count of 0 appends nothing.
void AppendLittleEndian(std::string& ABytes, TSoundEngine& AEngine, int ACount) {
  std::vector<std::int16_t> Samples(static_cast<std::size_t>(ACount));
  AEngine.FillBuffer(Samples.data(), ACount);
  for (const std::int16_t Sample : Samples) {
    // Splitting the value by hand fixes the byte order whatever the host's is: -2 becomes 0xFFFE
    // and goes out as FE, then FF.
    const auto U = static_cast<std::uint16_t>(Sample);
    ABytes.push_back(static_cast<char>(U & 0xFF));
    ABytes.push_back(static_cast<char>(U >> 8));
  }
}

// False for an empty string too, so a run without output does not pass as heard.
bool AnyNonZero(const std::string& ABytes) {
  for (const char Byte : ABytes)
    if (Byte != 0) return true;
  return false;
}

TEST(Kvsynth, MatchesTheEngineByteForByte) {
  using TAction = std::function<void(TSoundEngine&, std::string&)>;
  auto Fill = [](int ACount) {
    // Captures the count by value, because the returned action runs long after Fill has returned.
    return [ACount](TSoundEngine& E, std::string& B) { AppendLittleEndian(B, E, ACount); };
  };
  // Each entry pairs a script line with what it must do to the engine, and the two have to be kept
  // in step. The comment and the blank line do nothing, and spaces around a command are accepted.
  const std::vector<std::pair<std::string, TAction>> Script = {
      {"# every trigger, blocks of odd sizes", [](TSoundEngine&, std::string&) {}},
      {"", [](TSoundEngine&, std::string&) {}},
      {"Fill 300", Fill(300)},
      {"PlayStep", [](TSoundEngine& E, std::string&) { E.PlayStep(); }},
      {"Fill 1", Fill(1)},
      {"Fill 0", Fill(0)},
      {"  PlayJump  ", [](TSoundEngine& E, std::string&) { E.PlayJump(); }},
      {"PlayPlasma", [](TSoundEngine& E, std::string&) { E.PlayPlasma(); }},
      {"Fill 777", Fill(777)},
      {"PlayZapDeath", [](TSoundEngine& E, std::string&) { E.PlayZapDeath(); }},
      {"PlayBeep 587.5", [](TSoundEngine& E, std::string&) { E.PlayBeep(587.5); }},
      {"SetElevatorHum true", [](TSoundEngine& E, std::string&) { E.SetElevatorHum(true); }},
      {"Speak spLockdown", [](TSoundEngine& E, std::string&) { E.Speak(spLockdown); }},
      {"Fill 5000", Fill(5000)},
      {"SetElevatorHum false", [](TSoundEngine& E, std::string&) { E.SetElevatorHum(false); }},
      {"Speak spNone", [](TSoundEngine& E, std::string&) { E.Speak(spNone); }},
      {"Fill 512", Fill(512)},
      {"Speak spDefeat", [](TSoundEngine& E, std::string&) { E.Speak(spDefeat); }},
      {"Fill 40000", Fill(40000)},
  };
  std::string Text, Want;
  TSoundEngine Engine;
  for (const auto& [Line, Action] : Script) {
    Text += Line + "\n";
    Action(Engine, Want);
  }

  const TRun Run = RunKvsynth(Text);
  EXPECT_EQ(Run.Exit, 0) << Run.Err;
  // The Fill counts add up to 46590 samples, so 93180 bytes are due.
  ASSERT_EQ(Run.Out.size(), Want.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print both byte strings.
  EXPECT_TRUE(Run.Out == Want);
  // Two equal but silent outputs would pass the comparison above; this rules them out.
  EXPECT_TRUE(AnyNonZero(Run.Out));
}

TEST(Kvsynth, EveryVoiceIsHeard) {
  const char* Triggers[] = {
      "PlayStep",         "PlayJump",         "PlayPlasma",
      "PlayZapDeath",     "PlayBeep 720",     "SetElevatorHum true",
      "Speak spIntruder", "Speak spLockdown", "Speak spAlarm",
      "Speak spDefeat",
  };
  for (const char* Trigger : Triggers) {
    SCOPED_TRACE(Trigger);
    // One trigger per run, so what is heard cannot come from another voice. 4096 samples make 8192
    // bytes.
    const TRun Run = RunKvsynth(std::string(Trigger) + "\nFill 4096\n");
    EXPECT_EQ(Run.Exit, 0) << Run.Err;
    EXPECT_EQ(Run.Out.size(), 8192u);
    EXPECT_TRUE(AnyNonZero(Run.Out));
  }
  for (const char* Silent : {"SetElevatorHum false", "Speak spNone"}) {
    SCOPED_TRACE(Silent);
    const TRun Run = RunKvsynth(std::string(Silent) + "\nFill 4096\n");
    EXPECT_EQ(Run.Exit, 0) << Run.Err;
    // Exact zeros show that an idle engine adds no sound of its own, so a nonzero byte above does
    // come from the trigger.
    EXPECT_EQ(Run.Out, std::string(8192, '\0'));
  }
}

// The bad line comes fifth, after a comment and a blank line, so the
// number counts every line; the Fill after it must not run.
TEST(Kvsynth, MalformedLineStopsWithItsNumber) {
  // Names match in exact case, switches take true or false but not 1, and surplus words are
  // refused. A count is written in plain digits, so 2e3 fails although it equals 2000, and a
  // number must fill its word, so 440Hz fails.
  const char* BadLines[] = {
      "PlayBoop",
      "playstep",
      "Fill",
      "Fill x",
      "Fill -1",
      "Fill 1.5",
      "Fill 2e3",
      "PlayBeep",
      "PlayBeep abc",
      "PlayBeep 440Hz",
      "PlayBeep nan",
      "Speak",
      "Speak spHello",
      "Speak Intruder",
      "SetElevatorHum",
      "SetElevatorHum yes",
      "SetElevatorHum 1",
      "PlayStep now",
      "Fill 10 20",
      "Speak spIntruder loudly",
      "PlayBeep 440 880",
      // Tones the synthesizer cannot play.
      "PlayBeep 0",
      "PlayBeep -440",
      "PlayBeep -0",
      "PlayBeep 11025.5",
      "PlayBeep 1e308",
      "PlayBeep inf",
  };
  for (const char* Bad : BadLines) {
    SCOPED_TRACE(Bad);
    const TRun Run =
        RunKvsynth(std::string("# lead-in\n\nPlayStep\nFill 10\n") + Bad + "\nFill 10\n");
    EXPECT_NE(Run.Exit, 0);
    EXPECT_NE(Run.Err.find("line 5"), std::string::npos) << Run.Err;
    // The Fill before the bad line may give its 10 samples, 20 bytes; had the one after it run
    // too, there would be 40.
    EXPECT_LE(Run.Out.size(), 20u);
  }
}

// A beep sounds from just above 0 up to half the sample rate, where the
// tone still has two samples a period; beyond that it is refused.
TEST(Kvsynth, BeepsRangeUpToHalfTheSampleRate) {
  const double Highest = SampleRate / 2.0;
  struct TCase {
    const char* Text;
    double Freq;
  } const Cases[] = {
      {"0.001", 0.001},
      {"11025", 11025},
      {"11025.000001", 11025.000001},
      {"22050", 22050},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    const TRun Run = RunKvsynth(std::string("PlayBeep ") + C.Text + "\nFill 256\n");
    // The expected outcome follows from SampleRate, not from a flag in the table. At a rate of
    // 22050 the limit is 11025: that tone plays, while 11025.000001 is refused.
    if (C.Freq > 0 && C.Freq <= Highest) {
      EXPECT_EQ(Run.Exit, 0) << Run.Err;
      TSoundEngine Engine;
      Engine.PlayBeep(C.Freq);
      std::string Want;
      // The block size must match the script's Fill 256, or the lengths would differ.
      AppendLittleEndian(Want, Engine, 256);
      EXPECT_TRUE(Run.Out == Want);
    } else {
      EXPECT_NE(Run.Exit, 0);
      EXPECT_NE(Run.Err.find("line 1: PlayBeep"), std::string::npos) << Run.Err;
      EXPECT_EQ(Run.Out, "");
    }
  }
}

}  // namespace
