// uGameSession -- the state machine, the mission clock and the operations
// that change the course of a game.
#include "game/uGameSession.h"

#include <algorithm>

#include "world/uLevelData.h"

// Runs the rules of a frame and the changes of state they lead to. UpdateGame counts down banner
// and clock, may open the pocket computer, and otherwise passes the frame to the update method for
// FState. StartNewGame has to come before EnterRoom, since it builds the rooms that one reads.
// Triggers go out through FSound, which the two sound setters keep pointing at the tap or the
// sink.
void TKVSession::UpdateGame(double ADeltaTime) {
  if (FBannerTimer > 0) FBannerTimer = std::max(FBannerTimer - ADeltaTime, 0.0);

  if (FState == gsCorridor || FState == gsRoom || FState == gsPocketComputer) {
    // Twelve game seconds pass in a real one, so the 21600 of a mission last half an hour.
    FTimeLeftSeconds -= 12 * ADeltaTime;
    if (!(FTimeLeftSeconds > 0)) {
      // Time is up: no rules, no sound, and the hum is left as it was.
      FTimeLeftSeconds = 0;
      FState = gsGameOver;
      return;
    }
  }

  if ((FState == gsCorridor || FState == gsRoom) && FKeyComp && !FCompLock && !FADying) {
    // Marks this press as used; otherwise UpdatePocketComputer would close the screen on the next
    // frame while the key is still held.
    FCompLock = true;
    FState = gsPocketComputer;
    FSound->SetElevatorHum(false);
    FSound->PlayBeep(720);
    return;
  }

  switch (FState) {
    case gsCorridor:
      UpdateCorridor(ADeltaTime);
      break;
    case gsRoom:
      UpdateRoom(ADeltaTime);
      break;
    case gsPocketComputer:
      UpdatePocketComputer(ADeltaTime);
      break;
    case gsAttract:
    case gsWin:
    case gsGameOver:
      break;
  }
}

void TKVSession::ForgetRun() {
  // Whatever is not carried over here falls back to its initial value, key flags and locks
  // included. Assigning in place leaves FSoundSink at the address the tap was given.
  TKVSession Fresh;
  Fresh.FGameTime = FGameTime;
  Fresh.FSound = FSound;
  Fresh.FSoundSink = FSoundSink;
  Fresh.FSoundTap = FSoundTap;
  *this = Fresh;
}

void TKVSession::SetSoundSink(TSoundTriggers* ASink) {
  FSoundSink = ASink ? ASink : &SilentSound;
  // A tap reads the sink from its field; only without one does FSound change.
  if (!FSoundTap) FSound = FSoundSink;
}

void TKVSession::SetSoundTap(TSoundTap* ATap) {
  FSoundTap = ATap;
  if (FSoundTap) FSoundTap->PassTo(&FSoundSink);
  FSound = FSoundTap ? static_cast<TSoundTriggers*>(FSoundTap) : FSoundSink;
}

void TKVSession::StartNewGame() {
  FScore = 0;
  FTimeLeftSeconds = MissionSeconds;
  BuildFacility(FRooms, FPieces);
  FCorridorElevY = LiftStops[0];
  FAX = 512;
  FAY = FCorridorElevY;
  FAFacing = +1;
  FAOnGround = true;
  FAJumping = false;
  FADying = false;
  FSnoozeTimer = 0;
  FSelectedPiece = 0;
  FState = gsCorridor;
  FSound->Speak(spIntruder);
  ShowBanner("INTRUDER ALERT! THE ROBOTS ARE WAITING...", 3.2);
}

// Also the restart after a death: UpdateRoom calls it for the same room once FADeathTimer runs
// out. Lifts, robots and searched furniture stay as they were.
void TKVSession::EnterRoom(std::int32_t ARoom) {
  FCurrentRoom = ARoom;
  FState = gsRoom;
  FAJumping = false;
  FADying = false;
  FAVX = 0;
  FAVY = 0;
  const TRoomData& Room = FRooms[ARoom];
  if (Room.EntryLeft) {
    FAX = 135;
    FAFacing = +1;
  } else {
    FAX = 889;
    FAFacing = -1;
  }
  FAY = Room.EntryY;
  ShowBanner(Room.Name, 1.8);
}

void TKVSession::ExitToCorridor() {
  FState = gsCorridor;
  FAX = 512;
  // Nothing moves the car while the agent is in a room, so it comes back at the stop it left from.
  FAY = FCorridorElevY;
  FAJumping = false;
}

void TKVSession::KillAgent() {
  if (FADying) return;
  FADying = true;
  FADeathTimer = 1.2;
  FSound->PlayZapDeath();
  // With 400 left the clock stops at 0, and the next UpdateGame ends the game.
  FTimeLeftSeconds = std::max(FTimeLeftSeconds - 600, 0.0);
  ShowBanner("TIME PENALTY: -10 MINUTES", 2.0);
}

void TKVSession::ShowBanner(std::string_view AText, double ADuration) {
  // Every banner of the game fits; a longer text would be cut, never overrun.
  const std::size_t Length = std::min(AText.size(), sizeof(FStatusBanner) - 1);
  // The text is copied, so a caller may pass a local buffer, as CompleteSearch does.
  std::copy_n(AText.data(), Length, FStatusBanner);
  FStatusBanner[Length] = '\0';
  FBannerTimer = ADuration;
}

std::int32_t TKVSession::CountFoundPieces() const {
  return static_cast<std::int32_t>(
      std::count_if(FPieces.begin(), FPieces.end(), [](const TPuzzlePiece& P) { return P.Found; }));
}

// TryMasterLock decides the win by this; a single piece out of line refuses it.
bool TKVSession::AllPiecesAligned() const {
  return std::all_of(FPieces.begin(), FPieces.end(), IsAligned);
}
