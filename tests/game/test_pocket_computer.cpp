// The pocket computer: opening and closing, the selection over the grid of
// three rows of four, turning pieces into alignment, and the two queries.
#include "tests/game/uGameDriver.h"

namespace {

using KvTest::StepOf;
using KvTest::TGame;

// A game in the corridor with the computer open and every key released.
void OpenComputer(TGame& G) {
  G.StartGame();
  // The script runs one frame with Tab down and one with every key up. Without the second frame
  // FCompLock would still be set and a test's next Tab or P would be ignored.
  G.Run("1 0.02 TAB\n1 0.02 -\n");
  ASSERT_EQ(G.F.FState, gsPocketComputer);
  G.ClearSounds();
}

TEST(PocketComputer, OpensAndClosesOncePerPressOfTheKey) {
  TGame G;
  G.StartGame();
  G.ClearSounds();
  G.Frame(0.02, "TAB");
  EXPECT_EQ(G.F.FState, gsPocketComputer);
  EXPECT_TRUE(G.F.FCompLock);
  EXPECT_EQ(G.Sounds(), (std::vector<std::string>{"SetElevatorHum(false)", "PlayBeep(720)"}));
  // FCompLock is what keeps these ten frames from toggling the computer shut and open again. It
  // clears in the first frame without the key, and only then can P, which works like Tab, close
  // it.
  G.Frames(10, 0.02, "TAB");  // still the opening press
  EXPECT_EQ(G.F.FState, gsPocketComputer);
  const double Time = G.F.FTimeLeftSeconds;
  G.Frame(0.02, "-");
  EXPECT_FALSE(G.F.FCompLock);
  // The clock loses twelve seconds for each second of game time, here for the single frame run
  // since Time was read, although the computer is open.
  EXPECT_DOUBLE_EQ(G.F.FTimeLeftSeconds, Time - 12 * StepOf(0.02));  // the clock runs on
  G.ClearSounds();
  G.Frame(0.02, "P");
  EXPECT_EQ(G.F.FState, gsCorridor);
  EXPECT_TRUE(G.F.FCompLock);
  EXPECT_EQ(G.Sounds(), std::vector<std::string>{"PlayBeep(520)"});
  EXPECT_EQ(G.F.FAX, 512);
  G.Frame(0.02, "P");  // held: does not open again
  EXPECT_EQ(G.F.FState, gsCorridor);
}

TEST(PocketComputer, TheOpeningFrameRunsNoCorridorRules) {
  TGame G;
  G.StartGame();
  // Down is pressed together with Tab, so an elevator still at 250 shows that the corridor step
  // was skipped in the frame that opens the computer.
  G.Frame(0.05, "DOWN+TAB");
  EXPECT_EQ(G.F.FState, gsPocketComputer);
  EXPECT_EQ(G.F.FCorridorElevY, 250);
}

TEST(PocketComputer, TheOpeningFrameRunsNoRoomRules) {
  TGame G;
  G.NewGameInRoom(1);
  const double X = G.F.FAX;
  // The animation phase advances in every frame in which a robot acts, even while it stands still,
  // so an unchanged phase shows that the robots were skipped as well as the agent.
  const double Phase = G.Room().Robots[0].AnimPhase;
  G.Frame(0.05, "RIGHT+TAB");
  EXPECT_EQ(G.F.FState, gsPocketComputer);
  EXPECT_EQ(G.F.FAX, X);
  EXPECT_EQ(G.F.FRooms[1].Robots[0].AnimPhase, Phase);
}

// The selection is one index modulo 12, not a separate row and column. Right adds 1 and Left adds
// 11, so 3 goes on to 4 in the next row; Down adds 4 and Up adds 8, so 11 with Down gives 15,
// which wraps to 3. Keys pressed together add up: 0 with Left and Up goes to 11 and then to 7.
TEST(PocketComputer, TheSelectionWrapsOnTheGrid) {
  struct TCase {
    int From;
    const char* Keys;
    int To;
  };
  const TCase Cases[] = {
      {0, "LEFT", 11},   {0, "UP", 8},         {11, "RIGHT", 0},     {11, "DOWN", 3},
      {3, "RIGHT", 4},   {4, "LEFT", 3},       {5, "UP", 1},         {5, "DOWN", 9},
      {9, "DOWN", 1},    {1, "UP", 9},         {6, "A", 5},          {6, "D", 7},
      {6, "W", 2},       {6, "S", 10},         {0, "LEFT+RIGHT", 0}, {0, "LEFT+UP", 7},
      {5, "UP+DOWN", 5}, {2, "RIGHT+DOWN", 7},
  };
  for (const TCase& C : Cases) {
    TGame G;
    OpenComputer(G);
    G.F.FSelectedPiece = C.From;
    G.Frame(0.02, C.Keys);
    SCOPED_TRACE(std::string(C.Keys) + " from " + std::to_string(C.From));
    EXPECT_EQ(G.F.FSelectedPiece, C.To);
    // One beep sounds for the whole press, with two arrows and even when they cancel out and the
    // selection stays where it was.
    EXPECT_EQ(G.Sounds(), std::vector<std::string>{"PlayBeep(640)"});
    EXPECT_TRUE(G.F.FNavLock);
  }
}

TEST(PocketComputer, TheSelectionMovesOncePerPressUntilAllArrowsAreUp) {
  TGame G;
  OpenComputer(G);
  G.Frames(20, 0.02, "LEFT");
  EXPECT_EQ(G.F.FSelectedPiece, 11);
  G.Frame(0.02, "LEFT+DOWN");  // another arrow while one is held
  // Left is up now, but Down was already held, so the lock stays. Only a frame with no arrow down
  // frees it, and the next Down then goes from 11 to 3.
  G.Frame(0.02, "DOWN");
  EXPECT_EQ(G.F.FSelectedPiece, 11);
  EXPECT_EQ(G.Count("PlayBeep(640)"), 1);
  G.Frame(0.02, "-");
  EXPECT_FALSE(G.F.FNavLock);
  G.Frame(0.02, "DOWN");
  EXPECT_EQ(G.F.FSelectedPiece, 3);
  EXPECT_EQ(G.Count("PlayBeep(640)"), 2);
}

// Each turn adds 1 to the rotation modulo 4, and by the time it is back at 0 a flip is gone too.
// Rotation 1 needs three turns (2, 3, 0). Rotation 0 with a flip is not aligned and needs a full
// round of four.
TEST(PocketComputer, TurnsIntoAlignmentFromEveryStart) {
  struct TCase {
    int Rotation;
    bool Flipped;
    int Turns;
  };
  const TCase Cases[] = {{1, false, 3}, {2, true, 2}, {3, true, 1}, {3, false, 1}, {0, true, 4}};
  for (const TCase& C : Cases) {
    TGame G;
    OpenComputer(G);
    // The piece must be marked as found, since the turn key does nothing to one that is not. It
    // goes into slot 0, where the selection stands in a new game.
    G.F.FPieces[0] = TPuzzlePiece{true, C.Rotation, C.Flipped, G.F.FPieces[0].Color};
    SCOPED_TRACE("rotation " + std::to_string(C.Rotation) + (C.Flipped ? " flipped" : ""));
    for (int Turn = 1; Turn <= C.Turns; ++Turn) {
      EXPECT_FALSE(IsAligned(G.F.FPieces[0]));
      G.Frames(3, 0.02, "SPACE");  // held: one turn
      G.Frame(0.02, "-");
      EXPECT_EQ(G.F.FPieces[0].Rotation, (C.Rotation + Turn) % 4);
    }
    EXPECT_TRUE(IsAligned(G.F.FPieces[0]));
    EXPECT_EQ(G.Count("PlayBeep(880)"), C.Turns);
    // One more turn takes it out of alignment again.
    G.Frame(0.02, "CTRL");
    EXPECT_EQ(G.F.FPieces[0].Rotation, 1);
    EXPECT_FALSE(G.F.FPieces[0].Flipped);
    EXPECT_FALSE(IsAligned(G.F.FPieces[0]));
  }
}

TEST(PocketComputer, APieceNotFoundUsesUpThePressSilently) {
  TGame G;
  OpenComputer(G);
  const TPuzzlePiece Before = G.F.FPieces[0];
  G.Frame(0.02, "SPACE");
  // The lock is taken before it matters whether the piece can turn, so finding the piece while the
  // key is held does not make it turn late.
  EXPECT_TRUE(G.F.FJumpLock);
  EXPECT_EQ(G.F.FPieces[0].Rotation, Before.Rotation);
  EXPECT_EQ(G.F.FPieces[0].Flipped, Before.Flipped);
  EXPECT_EQ(G.Sounds(), std::vector<std::string>{});
  G.F.FPieces[0].Found = true;  // found meanwhile: the held key is spent
  G.Frame(0.02, "SPACE");
  EXPECT_EQ(G.F.FPieces[0].Rotation, Before.Rotation);
}

TEST(PocketComputer, AJumpKeyHeldInTheCorridorTurnsInTheFirstFrame) {
  TGame G;
  G.StartGame();
  G.F.FPieces[0].Found = true;
  G.Frames(5, 0.02, "SPACE");  // the corridor sets no lock
  EXPECT_FALSE(G.F.FJumpLock);
  G.Frame(0.02, "SPACE+TAB");
  ASSERT_EQ(G.F.FState, gsPocketComputer);
  EXPECT_EQ(G.F.FPieces[0].Rotation, 1);  // the opening frame runs no rules
  // This is the first frame under the computer's rules, and with FJumpLock still clear the held
  // key counts as a new press.
  G.Frame(0.02, "SPACE");
  EXPECT_EQ(G.F.FPieces[0].Rotation, 2);
}

TEST(PocketComputer, AfterASomersaultTheJumpKeyMustBeReleasedFirst) {
  TGame G;
  G.NewGameInRoom(1);
  G.F.FPieces[0].Found = true;
  // Unlike the corridor, the room takes the jump lock when the agent leaves the ground, and the
  // lock outlasts the change to the computer.
  G.Frame(0.02, "SPACE");
  ASSERT_TRUE(G.F.FAJumping);
  G.Frame(0.02, "SPACE+TAB");  // in mid-jump the computer opens
  ASSERT_EQ(G.F.FState, gsPocketComputer);
  G.Frames(3, 0.02, "SPACE");
  EXPECT_EQ(G.F.FPieces[0].Rotation, 1);
  G.Frame(0.02, "-");
  G.Frame(0.02, "SPACE");
  EXPECT_EQ(G.F.FPieces[0].Rotation, 2);
}

TEST(PocketComputer, DoesNotOpenWhileTheAgentIsDying) {
  TGame G;
  G.NewGameInRoom(1);
  G.F.KillAgent();  // as a robot would
  G.Frames(3, 0.02, "TAB");
  EXPECT_EQ(G.F.FState, gsRoom);
  // The refused key leaves the lock clear, so the press is not used up by the frames of dying.
  EXPECT_FALSE(G.F.FCompLock);
}

TEST(PocketComputer, ClosingAComputerOpenedInARoomLeadsToTheCorridor) {
  TGame G;
  G.NewGameInRoom(1);
  G.Frames(8, 0.02, "RIGHT");  // into the room, to x 165.4
  const double X = G.F.FAX;
  G.Frame(0.02, "TAB");
  ASSERT_EQ(G.F.FState, gsPocketComputer);
  G.Frame(0.02, "-");
  G.Frame(0.02, "TAB");
  // Closing leads to the corridor wherever the computer was opened. FCurrentRoom and the agent's x
  // keep their values from the room.
  EXPECT_EQ(G.F.FState, gsCorridor);
  EXPECT_EQ(G.F.FCurrentRoom, 1);
  EXPECT_EQ(G.F.FAX, X);
  EXPECT_EQ(G.F.FAY, 250);
  // The agent stands in the corridor at the room's x, left of 330: Left
  // takes it into the stop's left room at once.
  G.Frame(0.02, "-");
  EXPECT_EQ(G.F.FState, gsCorridor);
  EXPECT_EQ(G.F.FAX, X);
  G.Frame(0.02, "LEFT");
  EXPECT_EQ(G.F.FState, gsRoom);
  EXPECT_EQ(G.F.FCurrentRoom, 0);
}

TEST(PocketComputer, OneFrameMovesTurnsAndCloses) {
  TGame G;
  OpenComputer(G);
  G.FindAllPieces();
  // The order within a frame is move, turn, close. Left goes from 0 to 11 first, so piece 11 turns
  // from 0 to 1 while piece 0 keeps its starting rotation of 1.
  G.Frame(0.02, "LEFT+SPACE+TAB");
  EXPECT_EQ(G.F.FSelectedPiece, 11);
  EXPECT_EQ(G.F.FPieces[11].Rotation, 1);  // the piece selected after the move
  EXPECT_EQ(G.F.FPieces[0].Rotation, 1);
  EXPECT_EQ(G.F.FState, gsCorridor);
  EXPECT_EQ(G.Sounds(),
            (std::vector<std::string>{"PlayBeep(640)", "PlayBeep(880)", "PlayBeep(520)"}));
}

TEST(PocketComputer, TheSelectionIsKeptBetweenOpeningsAndResetByANewGame) {
  TGame G;
  OpenComputer(G);
  G.Frame(0.02, "RIGHT");
  // This closes and reopens the computer, with a release after each press so that the second Tab
  // is not taken for the first one still held.
  G.Run("1 0.02 TAB\n1 0.02 -\n1 0.02 TAB\n1 0.02 -\n");
  ASSERT_EQ(G.F.FState, gsPocketComputer);
  EXPECT_EQ(G.F.FSelectedPiece, 1);
  G.F.FState = gsGameOver;  // as when the clock has run out
  G.Run("1 0.02 ENTER\n");
  EXPECT_EQ(G.F.FSelectedPiece, 0);
}

TEST(PocketComputer, AFoundPieceIsTurnedIntoAlignmentByPlay) {
  // Room 0: "COMMAND DESK" holds piece 0 at rotation 1: three turns.
  TGame G;
  G.NewGameInRoom(0);
  ASSERT_GT(G.FramesUntil([&] { return G.F.FAX < 727; }, 100, 0.05, "LEFT"), 0);
  // Holding Up at the desk searches it, which takes several frames, so the loop waits for the
  // piece instead of counting on a fixed time.
  ASSERT_GT(G.FramesUntil([&] { return G.F.FPieces[0].Found; }, 100, 0.05, "UP"), 0);
  EXPECT_EQ(G.F.CountFoundPieces(), 1);
  G.Run(
      "1 0.05 TAB\n"
      "1 0.05 -\n"
      "1 0.05 SPACE\n1 0.05 -\n"
      "1 0.05 SPACE\n1 0.05 -\n"
      "1 0.05 SPACE\n1 0.05 -\n");
  EXPECT_EQ(G.F.FState, gsPocketComputer);
  EXPECT_TRUE(IsAligned(G.F.FPieces[0]));
  EXPECT_FALSE(G.F.AllPiecesAligned());
}

TEST(PocketComputer, TheQueriesCountFoundAndAlignedPieces) {
  TGame G;
  G.StartGame();
  EXPECT_EQ(G.F.CountFoundPieces(), 0);
  EXPECT_FALSE(G.F.AllPiecesAligned());
  G.FindAllPieces();
  EXPECT_EQ(G.F.CountFoundPieces(), 12);
  EXPECT_FALSE(G.F.AllPiecesAligned());  // found, not turned
  G.AlignAllPieces();
  EXPECT_TRUE(G.F.AllPiecesAligned());
  G.F.FPieces[11].Flipped = true;
  EXPECT_FALSE(G.F.AllPiecesAligned());
  G.F.FPieces[11].Flipped = false;
  // Piece 5 keeps its aligned position here. The query still fails, because a piece must be found
  // as well as turned.
  G.F.FPieces[5].Found = false;
  EXPECT_FALSE(G.F.AllPiecesAligned());
  EXPECT_EQ(G.F.CountFoundPieces(), 11);
}

}  // namespace
