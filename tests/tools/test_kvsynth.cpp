// kvsynth as a program: its bytes against the engine run in-process, every
// voice heard, and malformed lines stopping it with their line number.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "sound/uSoundEngine.h"

namespace {

struct TRun {
  int FExit = -1;
  std::string FOut, FErr;
};

std::string ReadAll(const std::string& APath) {
  std::ifstream In(APath, std::ios::binary);
  std::ostringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

TRun RunKvsynth(const std::string& AScript) {
  // Per process and test: other builds may run the same test at once.
  const std::string Base = ::testing::TempDir() + "kvsynth_" + std::to_string(getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::ofstream(Base + ".in", std::ios::binary) << AScript;
  const std::string Command = std::string(KV_BINARY_DIR "/tools/kvsynth/kvsynth") + " < '" +
                              Base + ".in' 2> '" + Base + ".err'";
  TRun Run;
  FILE* Pipe = popen(Command.c_str(), "r");
  if (!Pipe) return Run;
  char Chunk[4096];
  for (std::size_t Got; (Got = std::fread(Chunk, 1, sizeof Chunk, Pipe)) > 0;)
    Run.FOut.append(Chunk, Got);
  const int Status = pclose(Pipe);
  Run.FExit = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  Run.FErr = ReadAll(Base + ".err");
  std::remove((Base + ".in").c_str());
  std::remove((Base + ".err").c_str());
  return Run;
}

void AppendLittleEndian(std::string& ABytes, TSoundEngine& AEngine, int ACount) {
  std::vector<std::int16_t> Samples(static_cast<std::size_t>(ACount));
  AEngine.FillBuffer(Samples.data(), ACount);
  for (const std::int16_t Sample : Samples) {
    const auto U = static_cast<std::uint16_t>(Sample);
    ABytes.push_back(static_cast<char>(U & 0xFF));
    ABytes.push_back(static_cast<char>(U >> 8));
  }
}

bool AnyNonZero(const std::string& ABytes) {
  for (const char Byte : ABytes)
    if (Byte != 0) return true;
  return false;
}

TEST(Kvsynth, MatchesTheEngineByteForByte) {
  using TAction = std::function<void(TSoundEngine&, std::string&)>;
  auto Fill = [](int ACount) {
    return [ACount](TSoundEngine& E, std::string& B) { AppendLittleEndian(B, E, ACount); };
  };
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
      {"Speak spStayForever", [](TSoundEngine& E, std::string&) { E.Speak(spStayForever); }},
      {"Fill 5000", Fill(5000)},
      {"SetElevatorHum false", [](TSoundEngine& E, std::string&) { E.SetElevatorHum(false); }},
      {"Speak spNone", [](TSoundEngine& E, std::string&) { E.Speak(spNone); }},
      {"Fill 512", Fill(512)},
      {"Speak spNoNoNo", [](TSoundEngine& E, std::string&) { E.Speak(spNoNoNo); }},
      {"Fill 40000", Fill(40000)},
  };
  std::string Text, Want;
  TSoundEngine Engine;
  for (const auto& [Line, Action] : Script) {
    Text += Line + "\n";
    Action(Engine, Want);
  }

  const TRun Run = RunKvsynth(Text);
  EXPECT_EQ(Run.FExit, 0) << Run.FErr;
  ASSERT_EQ(Run.FOut.size(), Want.size());
  EXPECT_TRUE(Run.FOut == Want);
  EXPECT_TRUE(AnyNonZero(Run.FOut));
}

TEST(Kvsynth, EveryVoiceIsHeard) {
  const char* Triggers[] = {
      "PlayStep",        "PlayJump",           "PlayPlasma",          "PlayZapDeath",
      "PlayBeep 720",    "SetElevatorHum true", "Speak spVisitor",     "Speak spStayForever",
      "Speak spDestroyHim", "Speak spNoNoNo",
  };
  for (const char* Trigger : Triggers) {
    SCOPED_TRACE(Trigger);
    const TRun Run = RunKvsynth(std::string(Trigger) + "\nFill 4096\n");
    EXPECT_EQ(Run.FExit, 0) << Run.FErr;
    EXPECT_EQ(Run.FOut.size(), 8192u);
    EXPECT_TRUE(AnyNonZero(Run.FOut));
  }
  for (const char* Silent : {"SetElevatorHum false", "Speak spNone"}) {
    SCOPED_TRACE(Silent);
    const TRun Run = RunKvsynth(std::string(Silent) + "\nFill 4096\n");
    EXPECT_EQ(Run.FExit, 0) << Run.FErr;
    EXPECT_EQ(Run.FOut, std::string(8192, '\0'));
  }
}

// The bad line comes fifth, after a comment and a blank line, so the
// number counts every line; the Fill after it must not run.
TEST(Kvsynth, MalformedLineStopsWithItsNumber) {
  const char* BadLines[] = {
      "PlayBoop",          "playstep",          "Fill",
      "Fill x",            "Fill -1",           "Fill 1.5",
      "Fill 2e3",          "PlayBeep",          "PlayBeep abc",
      "PlayBeep 440Hz",    "PlayBeep nan",      "Speak",
      "Speak spHello",     "Speak Visitor",     "SetElevatorHum",
      "SetElevatorHum yes", "SetElevatorHum 1", "PlayStep now",
      "Fill 10 20",        "Speak spVisitor loudly", "PlayBeep 440 880",
  };
  for (const char* Bad : BadLines) {
    SCOPED_TRACE(Bad);
    const TRun Run =
        RunKvsynth(std::string("# lead-in\n\nPlayStep\nFill 10\n") + Bad + "\nFill 10\n");
    EXPECT_NE(Run.FExit, 0);
    EXPECT_NE(Run.FErr.find("line 5"), std::string::npos) << Run.FErr;
    EXPECT_LE(Run.FOut.size(), 20u);
  }
}

}  // namespace
