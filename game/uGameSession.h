// uGameSession -- the state of one run of the game and the rules that
// change it: the state machine, the mission clock, banners, the corridor,
// the rooms with their lifts, furniture and robots, the pocket computer.
//
// The session knows no window, clock or device: each frame hands it the
// measured time step and the key flags, and it speaks to the sound engine
// only through the seven triggers. So a test or a replay drives it exactly
// as the program does.
#pragma once

#include <cstdint>
#include <string_view>

#include "sound/uSoundTriggers.h"
#include "world/uLevelData.h"  // MasterLockName
#include "world/uTypesAndConfig.h"

// The corridor car's three stops, top to bottom; stop k serves rooms 2k
// (left of the shaft) and 2k+1 (right of it).
constexpr double LiftStops[3] = {250, 430, 610};

constexpr double MissionSeconds = 21600;  // six in-game hours

class TKVSession {
 public:
  // The rules of one frame. ADeltaTime is at most 0.05 s.
  void UpdateGame(double ADeltaTime);

  // Every change of the game's course goes through these.
  void StartNewGame();
  void EnterRoom(std::int32_t ARoom);
  void ExitToCorridor();
  void KillAgent();
  void ShowBanner(std::string_view AText, double ADuration);

  // Every field as a new window has it, but the animation clock, which
  // never goes back, and where the triggers go.
  void ForgetRun();

  std::int32_t CountFoundPieces() const;
  bool AllPiecesAligned() const;

  // Where the triggers end: the engine, or silence (nullptr) while there is none.
  void SetSoundSink(TSoundTriggers* ASink);
  // Puts ATap in front of the sink, to see every trigger before it passes it
  // on; nullptr takes the tap out. It stays in front when the sink changes,
  // and the session never calls on it but to pass a trigger.
  void SetSoundTap(TSoundTap* ATap);

  // The session's fields are a plain record of the run: the screens, the
  // replay tool and the tests read them directly.
  double FGameTime = 0;                   // the animation clock; never reset
  TSoundTriggers* FSound = &SilentSound;  // the rules' triggers: the tap, else the sink
  TKVGameState FState = gsAttract;
  double FTimeLeftSeconds = 0;
  std::int32_t FScore = 0;
  char FStatusBanner[128] = {};  // NUL-terminated; fixed so banners never allocate
  double FBannerTimer = 0;
  TRooms FRooms{};
  TPieces FPieces{};
  std::int32_t FCurrentRoom = 0;
  double FCorridorElevY = 0;
  double FAX = 0, FAY = 0;
  double FAVX = 0, FAVY = 0;
  std::int32_t FAFacing = 0;
  bool FAOnGround = false;
  bool FAJumping = false;
  double FAJumpAngle = 0;
  double FAWalkPhase = 0;
  bool FASearching = false;
  bool FADying = false;
  double FADeathTimer = 0;
  double FAStepSoundTimer = 0;
  double FSnoozeTimer = 0;
  std::int32_t FSelectedPiece = 0;
  bool FNavLock = false;
  bool FJumpLock = false;
  bool FCompLock = false;
  bool FKeyLeft = false, FKeyRight = false, FKeyUp = false, FKeyDown = false;
  bool FKeyJump = false, FKeyComp = false;

 protected:
  void UpdateCorridor(double ADeltaTime);
  void UpdateRoom(double ADeltaTime);
  void UpdatePocketComputer(double ADeltaTime);

 private:
  static constexpr int NoLift = -1;

  // The steps of a room frame, in their order. Each returns false when it
  // ended the frame (the win, the door, a death).
  bool SearchStep(TRoomData& ARoom, double ADeltaTime);
  int LiftStep(TRoomData& ARoom, double ADeltaTime);
  bool MoveAgent(TRoomData& ARoom, double ADeltaTime, int ARiddenLift);
  void LandAgent(const TRoomData& ARoom);
  bool RobotStep(TRoomData& ARoom, double ADeltaTime);

  void CompleteSearch(TRoomData& ARoom, TFurniture& AItem);
  void TryMasterLock();

  TSoundTriggers* FSoundSink = &SilentSound;
  TSoundTap* FSoundTap = nullptr;
};
