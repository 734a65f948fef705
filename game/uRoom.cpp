// uRoom -- one frame in a room: searching, lift riding, the agent's
// walking, somersaults, falls and landings, and the robots.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/uGameSession.h"

namespace {

// Agent motion.
constexpr double WalkSpeed = 190;
constexpr double TakeOffVY = -345;
constexpr double TakeOffVX = 235;
constexpr double Gravity = 820;
constexpr double SpinRate = 8.6;
constexpr double WalkPhaseRate = 14;
constexpr double WalkingVX = 10;
constexpr double StepInterval = 0.22;
constexpr double LandAbove = 12;  // surfaces up to this far above the feet...
constexpr double LandBelow = 16;  // ...or this far below them are candidates
constexpr double LiftMargin = 4;
constexpr double NoSurface = 1e9;
constexpr double LeftDoorX = 95;
constexpr double RightDoorX = 929;
constexpr double RightWallX = 914;
constexpr double LeftWallX = 110;
constexpr double DeathLineY = 753;

// Searching and lifts.
constexpr double SearchReachX = 10;
constexpr double SearchReachY = 12;
constexpr double SearchRate = 0.55;
constexpr int SearchPoints = 250;
constexpr int PiecePoints = 750;
constexpr double SnoozeSeconds = 12;
constexpr double LiftReachY = 10;
constexpr double LiftSpeed = 190;

// Robots.
constexpr double RobotAnimRate = 6;
constexpr double TurnHeight = 40;
constexpr double FireHeight = 30;
constexpr double FireMinAhead = 25;
constexpr double FireMaxDistance = 230;
constexpr double ShotSeconds = 0.85;
constexpr double BeamReach = 175;
constexpr double ContactX = 18;
constexpr double ContactY = 34;
constexpr double BeamHeight = 26;

}  // namespace

void TKVSession::UpdateRoom(double ADeltaTime) {
  TRoomData& Room = FRooms[FCurrentRoom];

  // The robots' switch-off runs down in rooms only.
  if (FSnoozeTimer > 0) FSnoozeTimer = std::max(FSnoozeTimer - ADeltaTime, 0.0);

  // While dying nothing moves and nothing is tested.
  if (FADying) {
    FADeathTimer -= ADeltaTime;
    if (FADeathTimer <= 0) EnterRoom(FCurrentRoom);
    return;
  }

  FASearching = false;
  if (FAOnGround && !FAJumping && FKeyUp) {
    if (!SearchStep(Room, ADeltaTime)) return;
  }
  const int RiddenLift = LiftStep(Room, ADeltaTime);
  if (!FASearching) {
    if (!MoveAgent(Room, ADeltaTime, RiddenLift)) return;
  }
  RobotStep(Room, ADeltaTime);
}

// ---- Searching ------------------------------------------------------------

bool TKVSession::SearchStep(TRoomData& ARoom, double ADeltaTime) {
  TFurniture* Item = nullptr;
  for (TFurniture& F : ARoom.Furniture) {
    if (F.Active && std::fabs(FAX - F.X) < F.W * 0.5 + SearchReachX &&
        std::fabs(FAY - F.Y) < SearchReachY) {
      Item = &F;
      break;
    }
  }
  // The first item in reach decides, even when it is already searched.
  if (Item == nullptr) return true;

  if (Item->Name == MasterLockName) {
    TryMasterLock();
    return FState != gsWin;
  }
  if (Item->Searched) return true;

  FASearching = true;
  Item->SearchProgress += SearchRate * ADeltaTime;
  // FGameTime already includes this frame: tick whenever it passed a
  // multiple of 1/8 s, whatever the frame rate.
  if (Frac(FGameTime * 8) < ADeltaTime * 8) FSound->PlayBeep(580);
  if (Item->SearchProgress >= 1) CompleteSearch(ARoom, *Item);
  return true;
}

void TKVSession::CompleteSearch(TRoomData& ARoom, TFurniture& AItem) {
  AItem.Searched = true;
  FScore += SearchPoints;
  // At most one reward, in this order.
  if (AItem.HasPiece) {
    FPieces[AItem.PieceIndex].Found = true;
    FScore += PiecePoints;
    FSound->PlayBeep(980);
    char Text[64];
    std::snprintf(Text, sizeof Text, "PUZZLE PIECE FOUND! (%d / %d)", CountFoundPieces(),
                  PieceCount);
    ShowBanner(Text, 2.4);
  } else if (AItem.HasSnooze) {
    FSnoozeTimer = SnoozeSeconds;
    FSound->PlayBeep(840);
    ShowBanner("ROBOTS TEMPORARILY DISABLED!", 2.2);
  } else if (AItem.HasReset) {
    for (TElevator& Lift : ARoom.Elevators) Lift.Y = Lift.HomeY;
    FSound->PlayBeep(760);
    ShowBanner("ROOM LIFTS RESET!", 2.0);
  } else {
    ShowBanner("NOTHING HERE...", 1.4);
  }
}

void TKVSession::TryMasterLock() {
  if (AllPiecesAligned()) {
    FScore += RoundEven(FTimeLeftSeconds);
    FState = gsWin;
    FSound->Speak(spDefeat);
    return;
  }
  const int Aligned = static_cast<int>(std::count_if(FPieces.begin(), FPieces.end(), IsAligned));
  char Text[64];
  std::snprintf(Text, sizeof Text, "ACCESS DENIED! PUZZLES ALIGNED: %d / %d", Aligned, PieceCount);
  ShowBanner(Text, 1.6);
}

// ---- Room lifts -----------------------------------------------------------

int TKVSession::LiftStep(TRoomData& ARoom, double ADeltaTime) {
  int Ridden = NoLift;
  if (FAOnGround && !FAJumping && !FASearching) {
    for (int i = 0; i < MaxElevators; ++i) {
      const TElevator& Lift = ARoom.Elevators[i];
      if (Lift.Active && std::fabs(FAX - Lift.X) <= Lift.W * 0.5 + LiftMargin &&
          std::fabs(FAY - Lift.Y) <= LiftReachY) {
        Ridden = i;
        break;
      }
    }
  }
  if (Ridden == NoLift) {
    FSound->SetElevatorHum(false);
    return NoLift;
  }

  TElevator& Lift = ARoom.Elevators[Ridden];
  FAY = Lift.Y;
  // Up wins, except at the top limit, where a held Down still goes down.
  double Change = 0;
  if (FKeyUp && Lift.MinY < Lift.Y) {
    Change = -LiftSpeed * ADeltaTime;
  } else if (FKeyDown && Lift.MaxY > Lift.Y) {
    Change = LiftSpeed * ADeltaTime;
  }
  if (Change == 0) {
    FSound->SetElevatorHum(false);
  } else {
    Lift.Y = std::max(std::min(Lift.Y + Change, Lift.MaxY), Lift.MinY);
    FAY = Lift.Y;
    FSound->SetElevatorHum(true);
  }
  return Ridden;
}

// ---- The agent's motion ---------------------------------------------------

bool TKVSession::MoveAgent(TRoomData& ARoom, double ADeltaTime, int ARiddenLift) {
  // Walking and take-off. A somersault is not steered; a plain fall is.
  if (FAJumping) {
    FAJumpAngle += SpinRate * ADeltaTime;
  } else {
    FAVX = 0;
    if (FKeyLeft) {
      FAVX = -WalkSpeed;
      FAFacing = -1;
    }
    if (FKeyRight) {
      FAVX = +WalkSpeed;
      FAFacing = +1;
    }
    if (FKeyJump && !FJumpLock && FAOnGround) {
      FJumpLock = true;
      FAJumping = true;
      FAOnGround = false;
      FAJumpAngle = 0;
      FAVY = TakeOffVY;
      FAVX = FAFacing * TakeOffVX;
      ARiddenLift = NoLift;
      FSound->PlayJump();
    }
  }

  // Integration. A ridden lift has already put the feet on its top.
  FAX += FAVX * ADeltaTime;
  if (ARiddenLift == NoLift) {
    FAVY += Gravity * ADeltaTime;
    FAY += FAVY * ADeltaTime;
  }

  // The door is tested on x alone, at whatever height the agent is.
  if (ARoom.EntryLeft) {
    if (FAX < LeftDoorX) {
      ExitToCorridor();
      return false;
    }
    FAX = std::min(FAX, RightWallX);
  } else {
    if (FAX > RightDoorX) {
      ExitToCorridor();
      return false;
    }
    FAX = std::max(FAX, LeftWallX);
  }

  if (ARiddenLift == NoLift) LandAgent(ARoom);

  if (FAY > DeathLineY) {
    KillAgent();
    return false;
  }

  if (FAOnGround && std::fabs(FAVX) > WalkingVX) {
    FAWalkPhase += WalkPhaseRate * ADeltaTime;
    // Reset, not reduced, and kept while standing: after a pause the
    // first step may sound at once.
    FAStepSoundTimer += ADeltaTime;
    if (FAStepSoundTimer >= StepInterval) {
      FAStepSoundTimer = 0;
      FSound->PlayStep();
    }
  }
  return true;
}

void TKVSession::LandAgent(const TRoomData& ARoom) {
  // The highest surface from 12 px above the feet to 16 px below wins;
  // landing lifts the feet onto it but never pulls them down.
  double Best = NoSurface;
  for (const TPlatform& P : ARoom.Platforms) {
    if (P.Active && P.X1 <= FAX && FAX <= P.X2 && FAY - LandAbove <= P.Y &&
        P.Y <= FAY + LandBelow && P.Y < Best)
      Best = P.Y;
  }
  for (const TElevator& Lift : ARoom.Elevators) {
    if (Lift.Active && std::fabs(FAX - Lift.X) <= Lift.W * 0.5 + LiftMargin &&
        FAY - LandAbove <= Lift.Y && Lift.Y <= FAY + LandBelow && Lift.Y < Best)
      Best = Lift.Y;
  }
  if (FAVY >= 0 && Best < 1e8 && Best <= FAY) {
    FAY = Best;
    FAVY = 0;
    FAOnGround = true;
    FAJumping = false;
  } else {
    FAOnGround = false;
  }
}

// ---- Robots ---------------------------------------------------------------

bool TKVSession::RobotStep(TRoomData& ARoom, double ADeltaTime) {
  for (TRobot& R : ARoom.Robots) {
    if (!R.Active) continue;
    R.AnimPhase += RobotAnimRate * ADeltaTime;

    if (FSnoozeTimer > 0) {
      R.State = rsSwitchedOff;
      R.Firing = false;
      continue;
    }
    if (R.State == rsSwitchedOff) R.State = rsPatrolling;

    const double Dy = FAY - R.Y;
    if (R.State == rsPatrolling) {
      if (R.Kind == rkHunter && std::fabs(Dy) < TurnHeight) R.Dir = R.X < FAX ? +1 : -1;
      R.X += R.Dir * R.Speed * ADeltaTime;
      if (R.X <= R.MinX) {
        R.X = R.MinX;
        R.Dir = +1;
      } else if (R.X >= R.MaxX) {
        R.X = R.MaxX;
        R.Dir = -1;
      }
      const double Dx = FAX - R.X;
      const double Ahead = Dx * R.Dir;
      if ((R.Kind == rkGunner || R.Kind == rkHunter) && std::fabs(Dy) < FireHeight &&
          Ahead > FireMinAhead && std::fabs(Dx) < FireMaxDistance) {
        R.State = rsFiring;
        R.FireTimer = ShotSeconds;
        R.Firing = true;
        R.BeamLength = BeamReach;
        FSound->PlayPlasma();
      }
    } else if (R.State == rsFiring) {
      // A firing robot stands still; the shot counts down from the next frame.
      R.FireTimer -= ADeltaTime;
      if (R.FireTimer <= 0) {
        R.State = rsPatrolling;
        R.Firing = false;
      }
    }

    const double Dx = FAX - R.X;
    const double Ahead = Dx * R.Dir;
    if (std::fabs(Dx) < ContactX && std::fabs(Dy) < ContactY) {
      KillAgent();
      return false;
    }
    if (R.Firing && std::fabs(Dy) < BeamHeight && Ahead > 0 && std::fabs(Dx) < R.BeamLength) {
      KillAgent();
      return false;
    }
  }
  return true;
}
