// uCorridor -- the lift shaft: the car between its three stops, and the
// walk out of the shaft into the rooms on either side.
#include <algorithm>
#include <cmath>

#include "game/uGameSession.h"

namespace {
constexpr double ShaftX = 512;
constexpr double LiftKeyReach = 44;  // inclusive
constexpr double CarSpeed = 260;
constexpr double StopSnap = 8;  // exclusive
constexpr double WalkSpeed = 190;
constexpr double WalkPhaseRate = 14;
constexpr double LeftRoomX = 330;
constexpr double RightRoomX = 694;
constexpr double CentreSnap = 18;  // exclusive
}  // namespace

void TKVSession::UpdateCorridor(double ADeltaTime) {
  bool Moving = false;
  const double Previous = FCorridorElevY;

  if (std::fabs(FAX - ShaftX) <= LiftKeyReach && (FKeyUp || FKeyDown)) {
    // Up wins, except at the top, where a held Down still takes the car down.
    if (FKeyUp && FCorridorElevY > LiftStops[0]) {
      FCorridorElevY = std::max(FCorridorElevY - CarSpeed * ADeltaTime, LiftStops[0]);
      Moving = true;
    } else if (FKeyDown && FCorridorElevY < LiftStops[2]) {
      FCorridorElevY = std::min(FCorridorElevY + CarSpeed * ADeltaTime, LiftStops[2]);
      Moving = true;
    }
    if (Moving) {
      FAX += (ShaftX - FAX) * std::min(12 * ADeltaTime, 1.0);
      // A stop reached or passed catches the car; one it starts on does not.
      for (const double Stop : LiftStops) {
        if ((Previous < Stop && Stop <= FCorridorElevY) ||
            (FCorridorElevY <= Stop && Stop < Previous)) {
          FCorridorElevY = Stop;
          break;
        }
      }
    }
    FAY = FCorridorElevY;
  }

  FSound->SetElevatorHum(Moving);

  int StopIndex = -1;
  for (int k = 0; k < 3; ++k)
    if (std::fabs(FCorridorElevY - LiftStops[k]) < StopSnap) StopIndex = k;
  if (StopIndex < 0) return;  // between stops the agent cannot walk

  if (!Moving) {
    FCorridorElevY = LiftStops[StopIndex];
    FAY = FCorridorElevY;
  }

  if (FKeyLeft) {
    FAFacing = -1;
    FAX -= WalkSpeed * ADeltaTime;
    FAWalkPhase += WalkPhaseRate * ADeltaTime;
    if (FAX < LeftRoomX) {
      FSound->SetElevatorHum(false);
      EnterRoom(2 * StopIndex);
    }
  } else if (FKeyRight) {
    FAFacing = +1;
    FAX += WalkSpeed * ADeltaTime;
    FAWalkPhase += WalkPhaseRate * ADeltaTime;
    if (FAX > RightRoomX) {
      FSound->SetElevatorHum(false);
      EnterRoom(2 * StopIndex + 1);
    }
  } else if (std::fabs(FAX - ShaftX) < CentreSnap) {
    FAX = ShaftX;
  }
}
