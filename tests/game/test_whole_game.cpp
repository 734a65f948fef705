// The whole game played by a script of key presses: from the title screen
// through the four rooms that hide the pieces, the pocket computer and the
// master console to the win. The script is a walkthrough in stages; each
// stage is run on its own and checked against what its comments promise,
// and the final score is worked out from what was searched and the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/replay/uReplay.h"

namespace {

const std::string ScriptPath = std::string(KV_SOURCE_DIR) + "/tests/replays/whole_game.kvr";
constexpr std::string_view StageHeading = "## Stage: ";

struct TStage {
  std::string Title;
  std::string Script;
};

// Splits the walkthrough at its stage headings; the notes above the first
// heading go with the first stage (they are comments to the replay).
std::vector<TStage> ReadStages(const std::string& APath) {
  std::ifstream In(APath);
  EXPECT_TRUE(In) << "cannot read " << APath;
  std::vector<TStage> Stages;
  std::string Preamble, Line;
  while (std::getline(In, Line)) {
    if (Line.rfind(StageHeading, 0) == 0) {
      Stages.push_back({Line.substr(StageHeading.size()), Stages.empty() ? Preamble : ""});
    }
    (Stages.empty() ? Preamble : Stages.back().Script) += Line + '\n';
  }
  return Stages;
}

// The raw value of a top-level field of a JSON state line, quotes removed.
// The top-level scalars come before the nested rooms and pieces, so the
// first match is the one meant.
std::string FieldOf(const std::string& ALine, std::string_view AName) {
  // Appended piece by piece: a literal in front of a temporary string
  // leads GCC 12 at -O3 into a false overlap warning.
  std::string Key = "\"";
  Key.append(AName).append("\":");
  const std::size_t Start = ALine.find(Key);
  if (Start == std::string::npos) return "";
  std::size_t From = Start + Key.size();
  std::size_t To = ALine.find_first_of(",}", From);
  if (ALine[From] == '"') To = ALine.find('"', ++From);
  return ALine.substr(From, To - From);
}

int CountOf(const std::string& AText, std::string_view AWord) {
  int N = 0;
  for (std::size_t At = AText.find(AWord); At != std::string::npos; At = AText.find(AWord, At + 1))
    ++N;
  return N;
}

// Nearest integer, halves to the even neighbour: how the win bonus counts
// the seconds left.
long RoundHalfEven(double AValue) {
  const double Floor = std::floor(AValue);
  const double Rest = AValue - Floor;
  const long Low = static_cast<long>(Floor);
  if (Rest < 0.5) return Low;
  if (Rest > 0.5) return Low + 1;
  return Low % 2 == 0 ? Low : Low + 1;
}

std::set<std::string> SearchedNames(const TRoomData& ARoom) {
  std::set<std::string> Names;
  for (const TFurniture& Item : ARoom.Furniture)
    if (Item.Active && Item.Searched) Names.insert(std::string(Item.Name));
  return Names;
}

std::set<int> FoundPieces(const TForm1& AGame) {
  std::set<int> Found;
  for (int j = 0; j < PieceCount; ++j)
    if (AGame.FPieces[j].Found) Found.insert(j);
  return Found;
}

// What each stage of the walkthrough sets out to do.
struct TExpectedStage {
  const char* Title;
  std::set<int> RoomsEntered;           // rooms the agent stands in during the stage
  int SearchedRoom;                     // the room whose items it searches, or -1
  std::set<std::string> SearchedItems;  // all items of that room searched after it
  std::set<int> PiecesFoundAfter;       // every piece found once it is over
  TKVGameState StateAfter;
};

const std::vector<TExpectedStage> Walkthrough = {
    {"Start", {}, -1, {}, {}, gsCorridor},
    {"Control center",
     {0},
     0,
     {"COMMAND DESK", "DATA CORE A", "SUPPLY LOCKER", "SECURITY TERMINAL"},
     {0, 1, 2},
     gsCorridor},
    {"Research lab",
     {1},
     1,
     {"ROBOT OVERRIDE", "FORMULA SHELF", "LAB BENCH", "BIO ANALYZER"},
     {0, 1, 2, 3, 4, 5},
     gsCorridor},
    {"Computer core",
     {2},
     2,
     {"CRAY UNIT 2", "CRAY UNIT 1", "OPERATOR DESK", "SYS CONSOLE"},
     {0, 1, 2, 3, 4, 5, 6, 7, 8},
     gsCorridor},
    {"Security vault",
     {3},
     3,
     {"VAULT SAFE A", "VAULT SAFE B", "WARDEN DESK", "ALARM TERMINAL"},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
     gsCorridor},
    {"Pocket computer", {}, -1, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, gsCorridor},
    {"Master console", {5}, 5, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, gsWin},
};

TEST(WholeGame, TheWalkthroughOpensTheMasterLock) {
  const std::vector<TStage> Stages = ReadStages(ScriptPath);
  ASSERT_EQ(Stages.size(), Walkthrough.size());

  TReplay Replay;
  TForm1& Game = Replay.Form();
  std::vector<std::string> AllLines;

  for (std::size_t s = 0; s < Stages.size(); ++s) {
    const TExpectedStage& Want = Walkthrough[s];
    SCOPED_TRACE(Stages[s].Title);
    ASSERT_EQ(Stages[s].Title, Want.Title);

    std::string Error;
    const std::vector<std::string> Lines = Replay.RunText(Stages[s].Script, &Error);
    ASSERT_EQ(Error, "");
    ASSERT_FALSE(Lines.empty());

    std::set<int> RoomsEntered;
    bool ComputerOpen = false;
    for (const std::string& Line : Lines) {
      const std::string State = FieldOf(Line, "FState");
      if (State == "gsRoom") RoomsEntered.insert(std::stoi(FieldOf(Line, "FCurrentRoom")));
      ComputerOpen = ComputerOpen || State == "gsPocketComputer";
    }
    EXPECT_EQ(RoomsEntered, Want.RoomsEntered);
    // The pieces are turned in their own stage only.
    EXPECT_EQ(ComputerOpen, Want.Title == std::string_view("Pocket computer"));
    if (Want.SearchedRoom >= 0) {
      EXPECT_EQ(SearchedNames(Game.FRooms[Want.SearchedRoom]), Want.SearchedItems);
    }
    EXPECT_EQ(FoundPieces(Game), Want.PiecesFoundAfter);
    EXPECT_EQ(Game.FState, Want.StateAfter) << StateName(Game.FState);

    AllLines.insert(AllLines.end(), Lines.begin(), Lines.end());
  }

  // A clean run: no time ran out, no robot fired, nobody died.
  std::string Sounds;
  for (const std::string& Line : AllLines) {
    EXPECT_NE(FieldOf(Line, "FState"), "gsGameOver");
    EXPECT_NE(FieldOf(Line, "FADying"), "true");
    Sounds += Line.substr(Line.find("\"sounds\":"));
  }
  EXPECT_EQ(CountOf(Sounds, "PlayZapDeath"), 0);
  EXPECT_EQ(CountOf(Sounds, "PlayPlasma"), 0);
  EXPECT_EQ(CountOf(Sounds, "Speak(spDefeat)"), 1);

  // The clock ran from the start key to the winning frame at twelve times
  // the frame time and lost nothing else.
  double WonAt = 0;
  for (const std::string& Line : AllLines) {
    if (FieldOf(Line, "FState") == "gsWin") {
      WonAt = std::stod(FieldOf(Line, "FGameTime"));
      break;
    }
  }
  EXPECT_NEAR(Game.FTimeLeftSeconds, 21600 - 12 * WonAt, 1e-6);

  ASSERT_EQ(Game.FState, gsWin);
  for (int j = 0; j < PieceCount; ++j) {
    EXPECT_TRUE(Game.FPieces[j].Found) << "piece " << j;
    EXPECT_EQ(Game.FPieces[j].Rotation, 0) << "piece " << j;
    EXPECT_FALSE(Game.FPieces[j].Flipped) << "piece " << j;
  }
  EXPECT_TRUE(Game.AllPiecesAligned());

  // Every item that hides a piece was searched; the lock itself never is.
  int Searched = 0;
  for (const TRoomData& Room : Game.FRooms) {
    for (const TFurniture& Item : Room.Furniture) {
      if (!Item.Active) continue;
      if (Item.HasPiece) {
        EXPECT_TRUE(Item.Searched) << Item.Name;
      }
      if (Item.Name == MasterLockName) {
        EXPECT_FALSE(Item.Searched);
      }
      Searched += Item.Searched;
    }
  }

  // The agent stands at the lock it opened, in the master console.
  EXPECT_EQ(Game.FCurrentRoom, 5);
  const TFurniture& Lock = Game.FRooms[5].Furniture[0];
  ASSERT_EQ(Lock.Name, MasterLockName);
  EXPECT_LT(std::fabs(Game.FAX - Lock.X), Lock.W * 0.5 + 10);
  EXPECT_LT(std::fabs(Game.FAY - Lock.Y), 12);

  // 250 for every search, 750 more for each piece, and the seconds left.
  const long Expected = 250L * Searched + 750L * static_cast<long>(FoundPieces(Game).size()) +
                        RoundHalfEven(Game.FTimeLeftSeconds);
  EXPECT_EQ(Game.FScore, Expected)
      << Searched << " searches, " << Game.FTimeLeftSeconds << " s left";
}

}  // namespace
