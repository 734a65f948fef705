// The facility as built: a few decisive facts about its layout, and that a
// build always gives the same world whatever came before.
#include <gtest/gtest.h>

#include <set>

#include "world/uLevelData.h"

namespace {

// Checks the world that BuildFacility lays out against expectations written down here. Each test
// constructs its own TBuilt, whose constructor runs the builder over value-initialized rooms and
// pieces, so nothing carries over from one test to the next. The tests then walk those rooms or
// pieces with EXPECT checks, which go on after a failure and so report each wrong slot in one run.
// The last test instead alters a finished build, builds over it and compares it with a fresh one.
struct TBuilt {
  TRooms Rooms{};
  TPieces Pieces{};
  TBuilt() { BuildFacility(Rooms, Pieces); }
};

template <typename TSlot, std::size_t N>
int ActiveCount(const std::array<TSlot, N>& ASlots) {
  int Count = 0;
  for (const TSlot& S : ASlots) Count += S.Active ? 1 : 0;
  return Count;
}

// In use exactly in the lowest Count slots; every free slot all zero.
template <typename TSlot, std::size_t N>
void ExpectPacked(const std::array<TSlot, N>& ASlots, int ACount, const char* AWhat, int ARoom) {
  for (int i = 0; i < static_cast<int>(N); ++i) {
    if (i < ACount) {
      EXPECT_TRUE(ASlots[i].Active) << AWhat << " slot " << i << " of room " << ARoom;
    } else {
      // The slot is compared whole, not just by its Active flag, so data left behind in a free
      // slot fails too.
      EXPECT_EQ(ASlots[i], TSlot{}) << AWhat << " slot " << i << " of room " << ARoom;
    }
  }
}

TEST(Facility, EachRoomFillsItsLowestSlotsAndLeavesTheRestZero) {
  struct TUse {
    int Platforms, Lifts, Items, Robots;
  };
  // One row a room, from room 0 on. Room 2 is {4, 2, 4, 2}: platforms in slots 0 to 3, lifts,
  // robots in slots 0 and 1, furniture in 0 to 3, and the slots above those free.
  const TUse Use[RoomCount] = {{5, 1, 5, 2}, {5, 1, 4, 2}, {4, 2, 4, 2},
                               {5, 1, 4, 2}, {3, 2, 3, 2}, {3, 1, 3, 2}};
  const TBuilt W;
  for (int r = 0; r < RoomCount; ++r) {
    ExpectPacked(W.Rooms[r].Platforms, Use[r].Platforms, "platform", r);
    ExpectPacked(W.Rooms[r].Elevators, Use[r].Lifts, "lift", r);
    ExpectPacked(W.Rooms[r].Furniture, Use[r].Items, "furniture", r);
    ExpectPacked(W.Rooms[r].Robots, Use[r].Robots, "robot", r);
  }
}

TEST(Facility, DoorsFaceTheShaftAtTheirStopsHeight) {
  const double Stops[3] = {250, 430, 610};
  const TBuilt W;
  // Two rooms share each stop: room 3 gives 3 / 2 = 1, the stop at 430, and being odd has its
  // entry on the left.
  for (int r = 0; r < RoomCount; ++r) {
    EXPECT_EQ(W.Rooms[r].EntryLeft, r % 2 == 1) << "room " << r;
    EXPECT_EQ(W.Rooms[r].EntryY, Stops[r / 2]) << "room " << r;
    EXPECT_FALSE(W.Rooms[r].Name.empty());
  }
  EXPECT_EQ(W.Rooms[5].Name, "ORVIK MASTER CONSOLE");
}

TEST(Facility, TwelvePiecesHiddenOnceEachThreeToARoomInRoomsZeroToThree) {
  const TBuilt W;
  // A multiset keeps duplicates, so a piece hidden twice counts as 2 below instead of vanishing.
  std::multiset<int> Hidden;
  int PerRoom[RoomCount] = {};
  for (int r = 0; r < RoomCount; ++r) {
    for (const TFurniture& F : W.Rooms[r].Furniture) {
      if (!F.Active) continue;
      // The flag and the index must agree both ways: -1 stands for no piece.
      EXPECT_EQ(F.HasPiece, F.PieceIndex != -1) << F.Name;
      if (F.HasPiece) {
        Hidden.insert(F.PieceIndex);
        ++PerRoom[r];
        // A piece item carries no other reward.
        EXPECT_FALSE(F.HasSnooze || F.HasReset) << F.Name;
      }
    }
  }
  // The counts below look up only indexes under PieceCount; the total is what catches a stray one.
  ASSERT_EQ(Hidden.size(), 12u);
  for (int j = 0; j < PieceCount; ++j) EXPECT_EQ(Hidden.count(j), 1u) << "piece " << j;
  const int Expected[RoomCount] = {3, 3, 3, 3, 0, 0};
  for (int r = 0; r < RoomCount; ++r) EXPECT_EQ(PerRoom[r], Expected[r]) << "room " << r;
}

TEST(Facility, NoPieceStartsAlignedAndTurnsFollowTheIndex) {
  const TBuilt W;
  const TColor Colors[3] = {0x00FFEB5A, 0x004BE1FF, 0x0087FF6E};
  for (int j = 0; j < PieceCount; ++j) {
    const TPuzzlePiece& P = W.Pieces[j];
    EXPECT_FALSE(P.Found);
    // The turns run 1, 2, 3, 0 and start over: piece 3 has 0, piece 4 has 1.
    EXPECT_EQ(P.Rotation, (j + 1) % 4);
    EXPECT_EQ(P.Flipped, j % 2 == 1);
    // Four pieces in a row share a colour, so piece 7 takes Colors[1]; the three entries cover
    // indexes up to 11.
    EXPECT_EQ(P.Color, Colors[j / 4]);
    // Even when found, none would be aligned: 3, 7 and 11 are unturned but flipped.
    TPuzzlePiece FoundCopy = P;
    // With Found set on the copy, the answer rests on the turn and the flip, not on the piece
    // being unfound.
    FoundCopy.Found = true;
    EXPECT_FALSE(IsAligned(FoundCopy)) << "piece " << j;
  }
}

TEST(Facility, TheMasterLockIsOneItemInTheLastRoomWithNoReward) {
  const TBuilt W;
  int Locks = 0;
  for (int r = 0; r < RoomCount; ++r) {
    for (const TFurniture& F : W.Rooms[r].Furniture) {
      if (F.Active && F.Name == "ORVIK MASTER LOCK") {
        ++Locks;
        EXPECT_EQ(r, 5);
        EXPECT_FALSE(F.HasPiece || F.HasSnooze || F.HasReset);
      }
    }
  }
  // The checks in the loop pass unseen when no item bears the name, so the count must rule out
  // none as well as two.
  EXPECT_EQ(Locks, 1);
}

// Every item and robot stands on a platform, and every lift's home lies in
// its rail: a typo in the tables shows up here as something in mid-air.
TEST(Facility, ItemsAndRobotsStandOnPlatformsAndLiftsStartOnTheirRails) {
  const TBuilt W;
  for (int r = 0; r < RoomCount; ++r) {
    const TRoomData& Room = W.Rooms[r];
    auto OnPlatform = [&](double AX, double AY) {
      // Heights must match exactly, and both ends of a platform count as on it. Free slots are
      // skipped because, being all zero, they would hold up something at 0,0.
      for (const TPlatform& P : Room.Platforms)
        if (P.Active && P.Y == AY && P.X1 <= AX && AX <= P.X2) return true;
      return false;
    };
    for (const TFurniture& F : Room.Furniture) {
      if (F.Active) {
        EXPECT_TRUE(OnPlatform(F.X, F.Y)) << F.Name << " in room " << r;
      }
    }
    for (const TRobot& R : Room.Robots) {
      if (!R.Active) continue;
      EXPECT_TRUE(OnPlatform(R.X, R.Y)) << "robot in room " << r;
      EXPECT_TRUE(R.MinX <= R.X && R.X <= R.MaxX);
      EXPECT_EQ(R.Dir, +1);
      EXPECT_EQ(R.State, rsPatrolling);
    }
    for (const TElevator& E : Room.Elevators) {
      if (!E.Active) continue;
      // With home and start equal, the rail check on Y covers the home as well.
      EXPECT_EQ(E.HomeY, E.Y);
      EXPECT_TRUE(E.MinY <= E.Y && E.Y <= E.MaxY) << "lift in room " << r;
    }
  }
}

TEST(Facility, ABuildAfterPlayRestoresEverythingExactly) {
  const TBuilt Fresh;
  TBuilt Played;
  // What a game changes: lifts, searches, robots, pieces.
  Played.Rooms[0].Elevators[0].Y = 400;
  Played.Rooms[1].Furniture[2].Searched = true;
  Played.Rooms[1].Furniture[2].SearchProgress = 1.3;
  Played.Rooms[4].Robots[1] =
      TRobot{true, 3, rsSwitchedOff, 300, 610, 260, 760, -1, 125, 0.4, false, 175, 9};
  Played.Pieces[7] = TPuzzlePiece{true, 2, false, 0};
  // And a slot the builder never uses.
  Played.Rooms[5].Platforms[19] = TPlatform{true, 1, 2, 3};

  // The builder has to clear as well as fill: room 5 uses three platforms, so slot 19 would
  // survive a build that wrote only its own slots.
  BuildFacility(Played.Rooms, Played.Pieces);
  EXPECT_EQ(Played.Rooms, Fresh.Rooms);
  EXPECT_EQ(Played.Pieces, Fresh.Pieces);
}

}  // namespace
