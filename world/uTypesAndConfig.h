// uTypesAndConfig -- the shared vocabulary of the game world: states,
// furniture kinds, rooms with everything in them, puzzle pieces.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/uBase.h"

enum TKVGameState : std::uint8_t {
  gsAttract = 0,
  gsCorridor = 1,
  gsRoom = 2,
  gsPocketComputer = 3,
  gsWin = 4,
  gsGameOver = 5,
};

enum TFurnitureKind : std::uint8_t {
  fkDesk = 0,
  fkBookshelf = 1,
  fkMainframe = 2,
  fkBed = 3,
  fkTerminal = 4,
  fkLocker = 5,
};

// Every slot below is all zero while not Active; scans run from slot 0
// upwards and the first match wins, so slot order is part of the rules.

struct TPlatform {
  bool Active;
  double X1;
  double Y;  // top surface: feet that land on it stand here
  double X2;

  bool operator==(const TPlatform&) const = default;
};

struct TElevator {
  bool Active;
  double X;  // centre of the car
  double Y;  // top surface; the only field that moves during play
  double W;
  double MinY;   // highest position (smallest y)
  double MaxY;   // lowest position
  double HomeY;  // where a lift reset puts the car back

  bool operator==(const TElevator&) const = default;
};

constexpr std::int32_t NoPiece = -1;

// A free slot is all zeros, so a record can be written naming only the
// fields it sets.
struct TFurniture {
  bool Active = false;
  TFurnitureKind Kind{};
  // Names are literals of the facility table, so holding a view never
  // allocates and never dangles.
  std::string_view Name{};
  double X = 0;  // horizontal centre
  double Y = 0;  // floor line the item stands on
  double W = 0;
  double H = 0;
  bool Searched = false;
  double SearchProgress = 0;  // completes at 1; never reset during a game
  bool HasPiece = false;
  std::int32_t PieceIndex = 0;  // NoPiece unless HasPiece
  bool HasSnooze = false;
  bool HasReset = false;

  bool operator==(const TFurniture&) const = default;
};

// Robot kinds, by what each does on patrol. Every kind kills by contact.
enum TRobotKind : std::uint8_t {
  rkPatroller = 0,  // never fires
  rkGunner = 1,     // fires at the agent ahead of it on its level
  rkHunter = 2,     // turns towards the agent when level with it; fires as a gunner
  rkRoller = 3,     // patrols as a patroller, drawn as a ball
};

// Robot states; 1 is never used.
constexpr std::uint8_t rsPatrolling = 0;
constexpr std::uint8_t rsFiring = 2;
constexpr std::uint8_t rsSwitchedOff = 3;

// As with furniture, a free slot is all zeros.
struct TRobot {
  bool Active = false;
  std::uint8_t Kind = 0;   // a TRobotKind, held as the byte the record stores
  std::uint8_t State = 0;  // rsPatrolling, rsFiring or rsSwitchedOff
  double X = 0;
  double Y = 0;  // floor line it patrols on
  double MinX = 0;
  double MaxX = 0;
  std::int32_t Dir = 0;  // -1 left, +1 right
  double Speed = 0;      // px per second
  double FireTimer = 0;
  bool Firing = false;  // true exactly while State is rsFiring
  double BeamLength = 0;
  double AnimPhase = 0;  // radians

  bool operator==(const TRobot&) const = default;
};

constexpr int MaxPlatforms = 20;
constexpr int MaxElevators = 6;
constexpr int MaxFurniture = 14;
constexpr int MaxRobots = 8;

struct TRoomData {
  std::string_view Name;
  TColor AccentGlow;
  TColor AccentCore;
  TColor WallColor;
  bool EntryLeft;  // the door is in the left wall
  double EntryY;   // floor height at the door
  std::array<TPlatform, MaxPlatforms> Platforms;
  std::array<TElevator, MaxElevators> Elevators;
  std::array<TFurniture, MaxFurniture> Furniture;
  std::array<TRobot, MaxRobots> Robots;

  bool operator==(const TRoomData&) const = default;
};

struct TPuzzlePiece {
  bool Found;
  std::int32_t Rotation;  // quarter turns away from aligned, 0..3
  bool Flipped;
  TColor Color;

  bool operator==(const TPuzzlePiece&) const = default;
};

constexpr int RoomCount = 6;
constexpr int PieceCount = 12;

using TRooms = std::array<TRoomData, RoomCount>;
using TPieces = std::array<TPuzzlePiece, PieceCount>;

// Aligned: found, unturned and not flipped. The master lock needs all twelve.
inline bool IsAligned(const TPuzzlePiece& APiece) {
  return APiece.Found && APiece.Rotation == 0 && !APiece.Flipped;
}
