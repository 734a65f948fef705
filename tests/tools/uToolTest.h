// uToolTest -- the tools run as programs: a scratch folder for the running
// test, and a shell line run in it with the tools on the path.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/uScratchFolder.h"

namespace KvTools {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& APath) {
  std::ifstream In(APath, std::ios::binary);
  std::ostringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

inline void WriteAll(const fs::path& APath, const std::string& AText) {
  std::ofstream(APath, std::ios::binary) << AText;
}

// A folder of the running test's own, removed with the object.
class TScratch : public KvTest::TScratchFolder {
 public:
  TScratch()
      : TScratchFolder(std::string("KvTools-") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
};

struct TOutcome {
  int Exit = -1;
  std::string Out, Err;  // the files "out" and "err" of the folder
};

// Runs ACommand with sh in ADir, standard error to the file "err"; the
// command says where standard output goes (to "out", to be read back).
inline TOutcome RunInShell(const fs::path& ADir, const std::string& ACommand) {
  const std::string Line = "cd '" + ADir.string() +
                           "' && PATH='" KV_BINARY_DIR "/tools/kvreplay:" KV_BINARY_DIR
                           "/tools/kvsynth:" KV_BINARY_DIR "/tools/kvdigest:" KV_BINARY_DIR
                           "/tools/kvsheets:" KV_BINARY_DIR "/tools/kvart':\"$PATH\" && " +
                           ACommand + " 2> err";
  const int Status = std::system(Line.c_str());
  TOutcome Outcome;
  Outcome.Exit = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  Outcome.Out = ReadAll(ADir / "out");
  Outcome.Err = ReadAll(ADir / "err");
  fs::remove(ADir / "out");
  fs::remove(ADir / "err");
  return Outcome;
}

}  // namespace KvTools
