// uGameDriver -- plays the game's own frame code for the rules tests: script
// lines of held keys and time steps through TReplay, its log of every sound
// trigger call with the frame it came in, and a few helpers that set up a
// situation which would take long to reach by play.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/uReplayTest.h"
#include "tools/replay/uReplay.h"

// Test messages name the state.
inline void PrintTo(TKVGameState AState, std::ostream* AOut) { *AOut << StateName(AState); }

namespace KvTest {

// The time step the frame loop measures for a script step of ASeconds:
// whole counter ticks, divided as the frame loop divides them.
inline double StepOf(double ASeconds) {
  const auto Ticks = static_cast<std::int64_t>(std::llround(ASeconds * 1e7));
  return static_cast<double>(static_cast<long double>(Ticks) /
                             static_cast<long double>(ReplayTicksPerSecond));
}

class TGame {
  // Declared first: the reference below is taken from it.
  TReplay FReplay;

 public:
  TGame() : F(FReplay.Form()) {}
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  TForm1& F;

  // Runs script text; a malformed line fails the test.
  void Run(std::string_view AScript) { RunScript(FReplay, AScript); }
  // N frames of step ADt with AKeys held ("-" for none, "LEFT+SPACE", ...).
  void Frames(int AN, double ADt, std::string_view AKeys) {
    Run(std::to_string(AN) + " " + Dt(ADt) + " " + std::string(AKeys));
  }
  void Frame(double ADt, std::string_view AKeys) { Frames(1, ADt, AKeys); }
  // Frames until APred holds after a frame, at most AMax; returns the number
  // run, or -1 when APred never held.
  int FramesUntil(const std::function<bool()>& APred, int AMax, double ADt,
                  std::string_view AKeys) {
    for (int i = 1; i <= AMax; ++i) {
      Frame(ADt, AKeys);
      if (APred()) return i;
    }
    return -1;
  }

  std::int64_t FrameCount() const { return FReplay.Frames(); }
  TReplay& Replay() { return FReplay; }

  // ---- Sounds ---------------------------------------------------------------
  // Every trigger call since the last ClearSounds, the hum each time it is
  // called, over as many script lines as ran.
  void ClearSounds() { FReplay.ClearSounds(); }
  std::vector<std::string> Sounds() const {
    std::vector<std::string> Out;
    for (const TTriggerCall& C : Calls()) Out.push_back(C.Text);
    return Out;
  }
  // The calls, hum excluded.
  std::vector<std::string> Events() const {
    std::vector<std::string> Out;
    for (const TTriggerCall& C : Calls())
      if (C.Text.rfind("SetElevatorHum", 0) != 0) Out.push_back(C.Text);
    return Out;
  }
  int Count(std::string_view AText) const {
    int N = 0;
    for (const TTriggerCall& C : Calls()) N += C.Text == AText;
    return N;
  }
  const std::vector<TTriggerCall>& Calls() const { return FReplay.Calls(); }

  // ---- Getting somewhere by play ---------------------------------------------
  // Enter starts a game; the next frame releases it.
  void StartGame() {
    Run("1 0.02 ENTER\n1 0.02 -");
    ASSERT_EQ(F.FState, gsCorridor);
  }
  // From the corridor: rides the car to the room's stop and walks out of the
  // shaft into it.
  void WalkIntoRoom(int ARoom) {
    ASSERT_EQ(F.FState, gsCorridor);
    const double Stop = LiftStops[ARoom / 2];
    if (F.FCorridorElevY != Stop) {
      const char* Key = F.FCorridorElevY < Stop ? "DOWN" : "UP";
      ASSERT_GT(FramesUntil([&] { return F.FCorridorElevY == Stop; }, 200, 0.02, Key), 0);
      Frame(0.02, "-");
    }
    const char* Key = ARoom % 2 == 0 ? "LEFT" : "RIGHT";
    ASSERT_GT(FramesUntil([&] { return F.FState == gsRoom; }, 200, 0.02, Key), 0);
    ASSERT_EQ(F.FCurrentRoom, ARoom);
  }
  void NewGameInRoom(int ARoom) {
    StartGame();
    WalkIntoRoom(ARoom);
    ClearSounds();
  }

  // ---- Set-ups that would take long to reach -----------------------------------
  TRoomData& Room() { return F.FRooms[F.FCurrentRoom]; }
  // Puts the agent standing still at (AX, AY) in the current room.
  void PlaceAgent(double AX, double AY) {
    F.FAX = AX;
    F.FAY = AY;
    F.FAVX = 0;
    F.FAVY = 0;
    F.FAOnGround = true;
    F.FAJumping = false;
  }
  // Frees every robot slot of the current room.
  void ClearRobots() {
    for (TRobot& R : Room().Robots) R = TRobot{};
  }
  // A new game in room 0 with no robot to shoot the agent, its first lift
  // (at x 510) stopped at AY.
  TElevator& RoomWithTheLiftAt(double AY) {
    NewGameInRoom(0);
    ClearRobots();
    TElevator& Lift = Room().Elevators[0];
    Lift.Y = AY;
    return Lift;
  }
  TRobot& PutRobot(int ASlot, int AKind, double AX, double AY, double AMinX, double AMaxX,
                   double ASpeed, int ADir) {
    TRobot& R = Room().Robots[ASlot];
    R = TRobot{.Active = true,
               .Kind = static_cast<std::uint8_t>(AKind),
               .State = rsPatrolling,
               .X = AX,
               .Y = AY,
               .MinX = AMinX,
               .MaxX = AMaxX,
               .Dir = ADir,
               .Speed = ASpeed};
    return R;
  }
  void FindAllPieces() {
    for (TPuzzlePiece& P : F.FPieces) P.Found = true;
  }
  void AlignAllPieces() {
    for (TPuzzlePiece& P : F.FPieces) P = TPuzzlePiece{true, 0, false, P.Color};
  }

 private:
  static std::string Dt(double ADt) {
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.7f", ADt);
    return Text;
  }
};

}  // namespace KvTest
