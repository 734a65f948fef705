// Whole sequences told as replay scripts in tests/replays. A comment line
// "# @name" in a script marks a checkpoint: the state after the frames run so
// far, and the JSON line of the frames line just before it.
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "tests/game/uGameDriver.h"

namespace {

struct TCheckpoint {
  // A full copy of the session, so frames run after the checkpoint do not change it.
  TKVSession State;
  std::string Json;  // of the last frames line before the checkpoint
};

struct TFixture {
  std::unique_ptr<TReplay> Replay = std::make_unique<TReplay>();
  std::map<std::string, TCheckpoint> Checkpoints;

  // An unknown name fails the test but does not stop it: the caller gets an empty checkpoint, and
  // its further expectations run against default values. The reference otherwise points into the
  // map and lives as long as the fixture.
  const TCheckpoint& At(const std::string& AName) {
    const auto It = Checkpoints.find(AName);
    if (It == Checkpoints.end()) {
      ADD_FAILURE() << "no checkpoint " << AName;
      static const TCheckpoint None{};
      return None;
    }
    return It->second;
  }
};

TFixture RunFixture(const std::string& AName) {
  TFixture F;
  std::ifstream In(std::string(KV_SOURCE_DIR) + "/tests/replays/" + AName);
  EXPECT_TRUE(In.good()) << AName;
  std::string Json, Error;
  const bool Ok = F.Replay->Run(
      In,
      [&](std::int64_t, std::string_view ALine, std::string_view AJson) {
        // The first three characters are cut off, so "# @died" is stored as "died". A name used
        // twice keeps the later state.
        if (ALine.starts_with("# @"))
          F.Checkpoints[std::string(ALine.substr(3))] = TCheckpoint{F.Replay->Form(), Json};
        // Lines without JSON leave the last text in place, which is how a checkpoint gets the
        // output of the frames line before it.
        if (!AJson.empty()) Json = AJson;
        return true;
      },
      Error);
  EXPECT_TRUE(Ok) << AName << ": " << Error;
  return F;
}

// A plain text search. Callers include the quotation marks so that a longer sound name does not
// match.
bool Has(const std::string& AJson, const std::string& AText) {
  return AJson.find(AText) != std::string::npos;
}

TEST(ReplayFixtures, AKindTwoGuardStaysStuckAtTheEndOfItsPatrol) {
  TFixture F = RunFixture("kind2_stuck_at_end.kvr");
  EXPECT_EQ(F.At("middle-stop").State.FCorridorElevY, 430);
  const TKVSession& In = F.At("in-the-vault").State;
  EXPECT_EQ(In.FState, gsRoom);
  EXPECT_EQ(In.FCurrentRoom, 3);
  EXPECT_EQ(In.FAX, 135);
  const TKVSession& Top = F.At("lift-at-top").State;
  EXPECT_EQ(Top.FRooms[3].Elevators[0].Y, 260);
  EXPECT_EQ(Top.FAY, 260);
  const TKVSession& Beyond = F.At("beyond-the-end").State;
  // The agent stands at 638.5. At 193.5 it is within the 230 at which a guard fires but beyond the
  // 175 its beam reaches, so shots are drawn and fall short.
  EXPECT_EQ(Beyond.FAX - 445, 193.5);
  EXPECT_EQ(Beyond.FAY, 260);

  const TCheckpoint& Stuck = F.At("stuck");
  const TRobot& Guard = Stuck.State.FRooms[3].Robots[0];
  ASSERT_EQ(Guard.Kind, 2);
  EXPECT_EQ(Guard.X, 445);
  // Facing left at 445, the guard has its back to where the agent stood, and a guard fires only
  // ahead.
  EXPECT_EQ(Guard.Dir, -1);
  EXPECT_EQ(Guard.State, rsPatrolling);
  EXPECT_TRUE(Has(Stuck.Json, "\"PlayPlasma\""));  // its shots on the way, none hit

  const TCheckpoint& Still = F.At("still-stuck");
  const TRobot& Later = Still.State.FRooms[3].Robots[0];
  EXPECT_EQ(Later.X, 445);
  EXPECT_EQ(Later.Dir, -1);
  EXPECT_FALSE(Has(Still.Json, "\"PlayPlasma\""));
  EXPECT_FALSE(Still.State.FADying);
  // The day starts with 21600 seconds and loses 12 for each second of game time: after 100 seconds
  // 20400 would be left. The tolerance absorbs the rounding of many small steps.
  EXPECT_NEAR(Still.State.FTimeLeftSeconds, 21600 - 12 * Still.State.FGameTime, 1e-6);
}

TEST(ReplayFixtures, AFallToDeathAndTheReturnAtTheDoor) {
  TFixture F = RunFixture("fall_to_death.kvr");
  const TKVSession& Door = F.At("at-the-door").State;
  EXPECT_EQ(Door.FCurrentRoom, 2);
  EXPECT_EQ(Door.FAX, 889);
  EXPECT_EQ(Door.FAY, 430);

  const TCheckpoint& Died = F.At("died");
  EXPECT_TRUE(Died.State.FADying);
  EXPECT_EQ(Died.State.FAX, 110);
  // Y grows downwards, so this is far below the door's 430.
  EXPECT_GT(Died.State.FAY, 753);
  EXPECT_STREQ(Died.State.FStatusBanner, "TIME PENALTY: -10 MINUTES");
  EXPECT_TRUE(Has(Died.Json, "\"PlayZapDeath\""));

  const TKVSession& Back = F.At("back-at-the-door").State;
  EXPECT_EQ(Back.FState, gsRoom);
  EXPECT_EQ(Back.FCurrentRoom, 2);
  EXPECT_FALSE(Back.FADying);
  EXPECT_EQ(Back.FAX, 889);
  EXPECT_EQ(Back.FAY, 430);
  EXPECT_TRUE(Back.FAOnGround);
  EXPECT_STREQ(Back.FStatusBanner, "COMPUTER CORE");
  // The penalty of ten minutes is 600 seconds, taken once, on top of the normal running of the
  // clock.
  EXPECT_NEAR(Back.FTimeLeftSeconds, 21600 - 600 - 12 * Back.FGameTime, 1e-6);
  EXPECT_EQ(Back.FScore, 0);
}

TEST(ReplayFixtures, OverTheGuardSwitchedOffAndThroughIt) {
  TFixture F = RunFixture("snooze_walk_through.kvr");
  const TKVSession& Over = F.At("over-the-guard").State;
  // The guard is now to the agent's right; the later checkpoint has the agent back on the other
  // side.
  EXPECT_LT(Over.FAX, Over.FRooms[0].Robots[0].X);
  EXPECT_FALSE(Over.FADying);
  EXPECT_TRUE(Over.FAOnGround);

  const TKVSession& Off = F.At("switched-off").State;
  EXPECT_TRUE(Off.FRooms[0].Furniture[0].Searched);
  EXPECT_GT(Off.FSnoozeTimer, 11);
  EXPECT_STREQ(Off.FStatusBanner, "ROBOTS TEMPORARILY DISABLED!");
  for (const TRobot& R : Off.FRooms[0].Robots) {
    // Unused robot slots are skipped, as the switch-off need not show in their state.
    if (R.Active) {
      EXPECT_EQ(R.State, rsSwitchedOff);
    }
  }

  const TKVSession& Through = F.At("through-the-guard").State;
  EXPECT_GT(Through.FAX, Through.FRooms[0].Robots[0].X);
  // Walking through a guard that is patrolling would kill on contact, so surviving depends on the
  // switch-off still running.
  EXPECT_FALSE(Through.FADying);
  EXPECT_EQ(Through.FRooms[0].Robots[0].X, Off.FRooms[0].Robots[0].X);  // stood still

  const TKVSession& Piece = F.At("piece").State;
  EXPECT_TRUE(Piece.FPieces[0].Found);
  EXPECT_EQ(Piece.FScore, 250 + 1000);
  EXPECT_STREQ(Piece.FStatusBanner, "PUZZLE PIECE FOUND! (1 / 12)");

  const TKVSession& Patrol = F.At("patrolling").State;
  // The comparison can be exact because the timer stops at zero and does not run below it.
  EXPECT_EQ(Patrol.FSnoozeTimer, 0);
  EXPECT_EQ(Patrol.FRooms[0].Robots[0].State, rsPatrolling);
  EXPECT_NE(Patrol.FRooms[0].Robots[0].X, Off.FRooms[0].Robots[0].X);
  EXPECT_FALSE(Patrol.FADying);
}

}  // namespace
