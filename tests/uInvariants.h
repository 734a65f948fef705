// uInvariants -- what the rules promise after every frame, checked against
// the previous frame and the keys and counter the host gave this one. The
// long-play test and the fuzzer share this one checker.
//
// It allocates nothing, so that it can run inside a stretch of frames whose
// allocations are counted: a broken promise is written into a fixed buffer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "app/Unit1.h"
#include "platform/scripted/uScriptedHost.h"
#include "platform/uVirtualKeys.h"

namespace KvTest {

class TInvariantChecker {
 public:
  // Call after FormCreate, before the first frame.
  void Start(const TForm1& AForm, const TScriptedHost& AHost) {
    FFrame = 0;
    FMessage[0] = '\0';
    FNewGame = false;
    FGameRunning = false;
    FMaxScore = MaxScoreOf(AForm);
    Remember(AForm);
    FClosed = AHost.Closed();
  }

  // Call after each AppIdle on the host that ran it. False on the first
  // broken promise of the frame; Message() says which.
  bool AfterFrame(const TForm1& AForm, TScriptedHost& AHost) {
    ++FFrame;
    FMessage[0] = '\0';
    Check(AForm, AHost);
    Remember(AForm);
    FClosed = AHost.Closed();
    return FMessage[0] == '\0';
  }

  const char* Message() const { return FMessage; }
  std::int64_t Frame() const { return FFrame; }
  // The last frame started a new game.
  bool NewGame() const { return FNewGame; }

 private:
  struct TKeysSeen {
    bool Left, Right, Up, Down, Jump, Comp;
  };

  static bool Idle(TKVGameState AState) {
    return AState == gsAttract || AState == gsWin || AState == gsGameOver;
  }
  static bool Running(TKVGameState AState) {
    return AState == gsCorridor || AState == gsRoom || AState == gsPocketComputer;
  }

  // Every furniture item searched, every piece found, the whole clock as bonus.
  static std::int64_t MaxScoreOf(const TForm1& AForm) {
    std::int64_t Max = static_cast<std::int64_t>(MissionSeconds);
    for (const TRoomData& Room : AForm.FRooms)
      for (const TFurniture& Item : Room.Furniture)
        if (Item.Active && Item.Name != MasterLockName) Max += Item.HasPiece ? 1000 : 250;
    return Max;
  }

  [[gnu::format(printf, 2, 3)]] void Fail(const char* AFormat, ...) {
    if (FMessage[0] != '\0') return;  // the first one counts
    const int Used =
        std::snprintf(FMessage, sizeof FMessage, "frame %lld: ", static_cast<long long>(FFrame));
    std::va_list Args;
    va_start(Args, AFormat);
    std::vsnprintf(FMessage + Used, sizeof FMessage - static_cast<std::size_t>(Used), AFormat,
                   Args);
    va_end(Args);
  }

  void Finite(double AValue, const char* AName, int AIndex = -1) {
    if (!std::isfinite(AValue)) Fail("%s[%d] is %g", AName, AIndex, AValue);
  }

  void Remember(const TForm1& F) {
    FPrevState = F.FState;
    FPrevTime = F.FTimeLeftSeconds;
    FPrevScore = F.FScore;
    FPrevGameTime = F.FGameTime;
    FPrevLastTick = F.FLastTick;
    FPrevJumpLock = F.FJumpLock;
    FPrevCompLock = F.FCompLock;
    FPrevDying = F.FADying;
    FPrevSnooze = F.FSnoozeTimer;
    FPrevRoom = F.FCurrentRoom;
    FPrevKeys = {F.FKeyLeft, F.FKeyRight, F.FKeyUp, F.FKeyDown, F.FKeyJump, F.FKeyComp};
    FPrevRooms = F.FRooms;
    FPrevPieces = F.FPieces;
  }

  void Check(const TForm1& F, TScriptedHost& AHost) {
    auto Down = [&AHost](int AKey) { return IsKeyDown(AHost, AKey); };
    const bool Focused = AHost.Focused();
    const bool Escape = Focused && Down(VK_ESCAPE);
    if (Escape != (AHost.Closed() && !FClosed)) Fail("Escape and closing disagree");
    const TKeysSeen Seen = {F.FKeyLeft, F.FKeyRight, F.FKeyUp, F.FKeyDown, F.FKeyJump, F.FKeyComp};

    // A paused frame is no frame of the game: it reads the counter and
    // serves Escape, and the session stands still, keys and clocks alike.
    if (F.Paused()) {
      FNewGame = false;
      if (F.FLastTick != AHost.Counter()) Fail("a paused frame did not read the counter");
      if (F.FGameTime != FPrevGameTime || F.FState != FPrevState ||
          F.FTimeLeftSeconds != FPrevTime || F.FScore != FPrevScore ||
          std::memcmp(&Seen, &FPrevKeys, sizeof Seen) != 0 || !(F.FRooms == FPrevRooms) ||
          !(F.FPieces == FPrevPieces))
        Fail("a paused frame changed the game");
      return;
    }

    // The keyboard reader: all keys up without the focus, the last frame's
    // flags kept on Escape, otherwise each flag from its two keys.
    TKeysSeen K = FPrevKeys;
    if (!Focused) {
      K = {};
    } else if (!Escape) {
      K = {Down(VK_LEFT) || Down(VK_A),        Down(VK_RIGHT) || Down(VK_D),
           Down(VK_UP) || Down(VK_W),          Down(VK_DOWN) || Down(VK_S),
           Down(VK_SPACE) || Down(VK_CONTROL), Down(VK_TAB) || Down(VK_P)};
    }
    if (std::memcmp(&K, &Seen, sizeof K) != 0) Fail("key flags differ from the keys held");
    const bool PolledLocks = Focused && !Escape;
    const bool JumpLockAfterPoll = FPrevJumpLock && !(PolledLocks && !K.Jump);
    const bool CompLockAfterPoll = FPrevCompLock && !(PolledLocks && !K.Comp);

    // A new game starts exactly on a start key with the lock clear.
    const bool StartDue =
        Idle(FPrevState) && PolledLocks && (K.Jump || Down(VK_RETURN)) && !JumpLockAfterPoll;
    FNewGame = Idle(FPrevState) && !Idle(F.FState);
    if (StartDue != FNewGame) Fail("start key and new game disagree");
    if (FNewGame) FGameRunning = true;

    // The step as the frame loop measures and caps it.
    const std::int64_t Now = AHost.Counter();
    double Step = static_cast<double>(static_cast<long double>(Now - FPrevLastTick) /
                                      static_cast<long double>(F.FFreq));
    if (Step > MaxFrameStep || std::isnan(Step)) Step = MaxFrameStep;
    if (F.FLastTick != Now)
      Fail("FLastTick %lld, counter %lld", static_cast<long long>(F.FLastTick),
           static_cast<long long>(Now));
    if (!(Step >= 0)) Fail("a counter that runs forward gave the step %g", Step);
    if (F.FGameTime != FPrevGameTime + Step) Fail("FGameTime did not advance by the step");

    CheckFinite(F);
    // The checks below index by the state and the room.
    if (!CheckRanges(F)) return;
    CheckWorld(F);
    CheckClockAndScore(F, Step);
    CheckTransition(F, K, CompLockAfterPoll);

    if (PolledLocks && !K.Jump && F.FJumpLock && !FNewGame) Fail("FJumpLock set with Jump up");
    if (PolledLocks && !K.Comp && F.FCompLock) Fail("FCompLock set with the computer key up");
  }

  void CheckFinite(const TForm1& F) {
    const double Session[] = {F.FGameTime,    F.FTimeLeftSeconds,
                              F.FBannerTimer, F.FCorridorElevY,
                              F.FAX,          F.FAY,
                              F.FAVX,         F.FAVY,
                              F.FAJumpAngle,  F.FAWalkPhase,
                              F.FADeathTimer, F.FAStepSoundTimer,
                              F.FSnoozeTimer};
    for (int i = 0; i < static_cast<int>(std::size(Session)); ++i) Finite(Session[i], "session", i);
    for (int r = 0; r < RoomCount; ++r) {
      const TRoomData& Room = F.FRooms[r];
      Finite(Room.EntryY, "EntryY", r);
      for (const TPlatform& P : Room.Platforms) {
        Finite(P.X1, "platform X1", r);
        Finite(P.Y, "platform Y", r);
        Finite(P.X2, "platform X2", r);
      }
      for (const TElevator& E : Room.Elevators) {
        for (const double V : {E.X, E.Y, E.W, E.MinY, E.MaxY, E.HomeY}) Finite(V, "lift", r);
      }
      for (const TFurniture& It : Room.Furniture) {
        for (const double V : {It.X, It.Y, It.W, It.H, It.SearchProgress})
          Finite(V, "furniture", r);
      }
      for (const TRobot& Bot : Room.Robots) {
        for (const double V : {Bot.X, Bot.Y, Bot.MinX, Bot.MaxX, Bot.Speed, Bot.FireTimer,
                               Bot.BeamLength, Bot.AnimPhase})
          Finite(V, "robot", r);
      }
    }
  }

  void CheckClockAndScore(const TForm1& F, double AStep) {
    const double T = F.FTimeLeftSeconds;
    if (!(T >= 0 && T <= MissionSeconds)) Fail("FTimeLeftSeconds %.17g out of 0..21600", T);

    // The mission clock, exactly: twelve times the step while a game runs,
    // zero when it runs out, ten minutes off for a death.
    double Expected = FPrevTime;
    if (FNewGame) {
      Expected = MissionSeconds - 12 * AStep;
    } else if (Running(FPrevState)) {
      Expected = FPrevTime - 12 * AStep;
      if (!(Expected > 0)) {
        Expected = 0;
      } else if (F.FADying && !FPrevDying) {
        Expected = std::max(Expected - 600, 0.0);
      }
    }
    if (T != Expected) Fail("FTimeLeftSeconds %.17g, expected %.17g", T, Expected);
    if (!FNewGame && T > FPrevTime) Fail("the clock rose within a game");

    // The robots' switch-off runs down in the frames that reach the room's
    // rules, and only there; a switch-off item sets it to 12 s afresh.
    double Snooze = FPrevSnooze;
    if (FNewGame) {
      Snooze = 0;
    } else if (FPrevState == gsRoom && F.FState != gsGameOver && F.FState != gsPocketComputer) {
      if (Snooze > 0) Snooze = std::max(Snooze - AStep, 0.0);
      if (FSearchedNow && !FSearchedNow->HasPiece && FSearchedNow->HasSnooze) Snooze = 12;
    }
    if (F.FSnoozeTimer != Snooze)
      Fail("FSnoozeTimer %.17g, expected %.17g", F.FSnoozeTimer, Snooze);

    // Points only grow, and only in a room: a search, a piece, or the win.
    const std::int64_t Gain = static_cast<std::int64_t>(F.FScore) - (FNewGame ? 0 : FPrevScore);
    if (FNewGame && F.FScore != 0) Fail("a new game starts with score %d", F.FScore);
    if (F.FScore < 0 || F.FScore > FMaxScore)
      Fail("FScore %d out of 0..%lld", F.FScore, static_cast<long long>(FMaxScore));
    if (!FNewGame) {
      const bool Win = F.FState == gsWin && FPrevState == gsRoom;
      const std::int64_t Due = Win                       ? RoundEven(T)
                               : FSearchedNow == nullptr ? 0
                               : FSearchedNow->HasPiece  ? 1000
                                                         : 250;
      if (Gain != Due)
        Fail("score moved by %lld, due %lld", static_cast<long long>(Gain),
             static_cast<long long>(Due));
    }
  }

  void CheckTransition(const TForm1& F, const TKeysSeen& K, bool ACompLockAfterPoll) {
    const TKVGameState From = FNewGame ? gsCorridor : FPrevState;
    const TKVGameState To = F.FState;
    if (F.FCurrentRoom != FPrevRoom && !(From == gsCorridor && To == gsRoom))
      Fail("FCurrentRoom changed without entering a room");

    // The computer opens and closes exactly on a fresh press of its key.
    // A new game has ended any dying before the rules run.
    const bool CompPress = K.Comp && !ACompLockAfterPoll;
    const bool Dying = FPrevDying && !FNewGame;
    if (To != gsGameOver) {
      if ((From == gsCorridor || From == gsRoom) && CompPress && !Dying && To != gsPocketComputer)
        Fail("the computer key did not open the computer");
      if (From == gsPocketComputer && CompPress && To != gsCorridor)
        Fail("the computer key did not close the computer");
    }
    if (From == To) return;

    bool Listed = false;
    if (From == gsCorridor && To == gsRoom) {
      const TRoomData& Room = F.FRooms[F.FCurrentRoom];
      const int Stop = F.FCurrentRoom / 2;
      const int Side = K.Left ? 0 : 1;
      Listed = (K.Left || K.Right) && F.FCurrentRoom % 2 == Side &&
               F.FCorridorElevY == LiftStops[Stop] && F.FAX == (Room.EntryLeft ? 135 : 889) &&
               F.FAY == Room.EntryY;
    } else if (From == gsRoom && To == gsCorridor) {
      Listed = F.FAX == 512 && F.FAY == F.FCorridorElevY && !F.FAJumping;
    } else if ((From == gsCorridor || From == gsRoom) && To == gsPocketComputer) {
      Listed = CompPress && !Dying && F.FCompLock;
    } else if (From == gsPocketComputer && To == gsCorridor) {
      Listed = CompPress && F.FCompLock;
    } else if (From == gsRoom && To == gsWin) {
      Listed = K.Up && F.AllPiecesAligned();
    } else if (Running(From) && To == gsGameOver) {
      Listed = F.FTimeLeftSeconds == 0;
    }
    if (!Listed) Fail("state %d to %d is no listed transition", From, To);
  }

  bool CheckRanges(const TForm1& F) {
    if (F.FSelectedPiece < 0 || F.FSelectedPiece > 11) Fail("FSelectedPiece %d", F.FSelectedPiece);
    if (F.FCurrentRoom < 0 || F.FCurrentRoom > 5 || F.FState > gsGameOver) {
      Fail("FCurrentRoom %d, FState %d", F.FCurrentRoom, F.FState);
      return false;
    }
    if (std::strlen(F.FStatusBanner) >= sizeof F.FStatusBanner) Fail("banner overrun");
    if (!(F.FBannerTimer >= 0 && F.FBannerTimer <= 3.2)) Fail("FBannerTimer %g", F.FBannerTimer);
    if (!(F.FSnoozeTimer >= 0 && F.FSnoozeTimer <= 12)) Fail("FSnoozeTimer %g", F.FSnoozeTimer);
    if (F.FADying && !(F.FState == gsRoom || F.FState == gsGameOver)) Fail("dying outside a room");
    if (F.FADying && !(F.FADeathTimer <= 1.2)) Fail("FADeathTimer %g", F.FADeathTimer);
    if (!FGameRunning) return true;

    if (F.FAFacing != -1 && F.FAFacing != 1) Fail("FAFacing %d", F.FAFacing);
    if (!(F.FCorridorElevY >= LiftStops[0] && F.FCorridorElevY <= LiftStops[2]))
      Fail("FCorridorElevY %g", F.FCorridorElevY);
    if (F.FState == gsRoom) {
      // The car waits exactly at the stop of the room the agent is in.
      if (F.FCorridorElevY != LiftStops[F.FCurrentRoom / 2]) Fail("the car left its stop");
      if (FPrevState == gsRoom) {
        const bool DoorLeft = F.FRooms[F.FCurrentRoom].EntryLeft;
        const double Low = DoorLeft ? 95 : 110, High = DoorLeft ? 914 : 929;
        if (!(F.FAX >= Low && F.FAX <= High)) Fail("FAX %g beyond the room's walls", F.FAX);
        if (!F.FADying && !(F.FAY <= 753)) Fail("FAY %g below the death line, alive", F.FAY);
      }
    }
    if (F.FState == gsCorridor && FPrevState == gsCorridor && F.FAY != F.FCorridorElevY)
      Fail("the agent is off the car's floor");
    return true;
  }

  void CheckWorld(const TForm1& F) {
    // Only the room the agent was in moves; a new game rebuilds them all.
    const int Simulated = FPrevState == gsRoom ? FPrevRoom : -1;
    FSearchedNow = nullptr;
    for (int r = 0; r < RoomCount; ++r) {
      const TRoomData& Room = F.FRooms[r];
      const TRoomData& Before = FPrevRooms[r];
      if (!FNewGame && r != Simulated && !(Room == Before)) Fail("room %d changed while away", r);

      for (int i = 0; i < MaxElevators; ++i) {
        const TElevator& E = Room.Elevators[i];
        if (!E.Active) {
          if (!(E == TElevator{})) Fail("free lift slot %d of room %d in use", i, r);
        } else if (!(E.Y >= E.MinY && E.Y <= E.MaxY)) {
          Fail("lift %d of room %d at %.17g, outside %g..%g", i, r, E.Y, E.MinY, E.MaxY);
        }
      }
      for (int i = 0; i < MaxRobots; ++i) {
        const TRobot& Bot = Room.Robots[i];
        if (!Bot.Active) {
          if (!(Bot == TRobot{})) Fail("free robot slot %d of room %d in use", i, r);
          continue;
        }
        if (!(Bot.X >= Bot.MinX && Bot.X <= Bot.MaxX))
          Fail("robot %d of room %d at %.17g, outside %g..%g", i, r, Bot.X, Bot.MinX, Bot.MaxX);
        if (Bot.State != rsPatrolling && Bot.State != rsFiring && Bot.State != rsSwitchedOff)
          Fail("robot %d of room %d in state %d", i, r, Bot.State);
        if (Bot.Firing != (Bot.State == rsFiring))
          Fail("robot %d of room %d: Firing %d in state %d", i, r, Bot.Firing, Bot.State);
        if (Bot.Dir != -1 && Bot.Dir != 1) Fail("robot %d of room %d: Dir %d", i, r, Bot.Dir);
      }
      int Advanced = 0;
      for (int i = 0; i < MaxFurniture; ++i) {
        const TFurniture& It = Room.Furniture[i];
        const TFurniture& Was = Before.Furniture[i];
        if (!It.Active) {
          if (!(It == TFurniture{})) Fail("free furniture slot %d of room %d in use", i, r);
          continue;
        }
        if (FNewGame) continue;
        if (It.SearchProgress < Was.SearchProgress || (Was.Searched && !It.Searched))
          Fail("a search of item %d in room %d went back", i, r);
        if (It.SearchProgress != Was.SearchProgress) ++Advanced;
        if (It.Searched != (It.SearchProgress >= 1)) Fail("item %d of room %d: Searched", i, r);
        if (It.Searched && !Was.Searched) FSearchedNow = &It;
      }
      if (Advanced > 1) Fail("%d items searched at once in room %d", Advanced, r);
    }
    for (int j = 0; j < PieceCount; ++j) {
      const TPuzzlePiece& P = F.FPieces[j];
      if (P.Rotation < 0 || P.Rotation > 3) Fail("piece %d at rotation %d", j, P.Rotation);
      if (!FNewGame && FPrevPieces[j].Found && !P.Found) Fail("piece %d lost", j);
      // A piece is found exactly when the item that hides it is searched.
      const bool Due = FSearchedNow && FSearchedNow->HasPiece && FSearchedNow->PieceIndex == j;
      if (!FNewGame && P.Found != (FPrevPieces[j].Found || Due))
        Fail("piece %d: Found %d without its item searched", j, P.Found);
    }
  }

  char FMessage[512] = {};
  std::int64_t FFrame = 0;
  std::int64_t FMaxScore = 0;
  bool FNewGame = false;
  bool FGameRunning = false;
  bool FClosed = false;
  const TFurniture* FSearchedNow = nullptr;  // the item whose search completed in this frame

  TKVGameState FPrevState = gsAttract;
  double FPrevTime = 0;
  std::int32_t FPrevScore = 0;
  double FPrevGameTime = 0;
  std::int64_t FPrevLastTick = 0;
  bool FPrevJumpLock = false, FPrevCompLock = false, FPrevDying = false;
  double FPrevSnooze = 0;
  std::int32_t FPrevRoom = 0;
  TKeysSeen FPrevKeys = {};
  TRooms FPrevRooms{};
  TPieces FPrevPieces{};
};

}  // namespace KvTest
