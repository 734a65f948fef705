// uLevelData -- the facility tables.
#include "world/uLevelData.h"

namespace {

// Each adder fills the first free slot of its kind in the room; a room
// whose slots are all in use is left unchanged.
template <typename TSlot, std::size_t N>
TSlot* FirstFreeSlot(std::array<TSlot, N>& ASlots) {
  for (TSlot& Slot : ASlots)
    if (!Slot.Active) return &Slot;
  return nullptr;
}

struct TRoomHeader {
  std::string_view Name;
  TColor AccentGlow, AccentCore, WallColor;
  bool EntryLeft;
  double EntryY;
};

// Even rooms lie left of the shaft with their door on the right; odd rooms
// lie right of it with the door on the left; the door is at the stop's height.
constexpr TRoomHeader RoomHeaders[RoomCount] = {
    {"CONTROL CENTER", 0x00964B0F, 0x00FFCD50, 0x00241610, false, 250},
    {"RESEARCH LAB", 0x00376E0F, 0x0091F550, 0x001A1C10, true, 250},
    {"COMPUTER CORE", 0x008C2378, 0x00FF73E6, 0x0022121A, false, 430},
    {"SECURITY VAULT", 0x000F5596, 0x0046C3FF, 0x0012181E, true, 430},
    {"POWER REACTOR", 0x00231996, 0x00695FFF, 0x00141020, false, 610},
    {"ORVIK MASTER CONSOLE", 0x0091730F, 0x00FFF56E, 0x0026180E, true, 610},
};

constexpr TColor PieceColors[3] = {0x00FFEB5A, 0x004BE1FF, 0x0087FF6E};

}  // namespace

void BuildFacility(TRooms& ARooms, TPieces& APieces) {
  ARooms = TRooms{};

  for (int j = 0; j < PieceCount; ++j) {
    APieces[j].Found = false;
    APieces[j].Rotation = (j + 1) % 4;
    APieces[j].Flipped = j % 2 == 1;
    APieces[j].Color = PieceColors[j / 4];
  }

  auto AddPlatform = [&](int ARoom, double AX1, double AY, double AX2) {
    if (TPlatform* P = FirstFreeSlot(ARooms[ARoom].Platforms)) {
      *P = TPlatform{true, AX1, AY, AX2};
    }
  };
  auto AddElevator = [&](int ARoom, double AX, double AY, double AW, double AMinY, double AMaxY) {
    if (TElevator* E = FirstFreeSlot(ARooms[ARoom].Elevators)) {
      *E = TElevator{true, AX, AY, AW, AMinY, AMaxY, AY};
    }
  };
  auto AddFurniture = [&](int ARoom, TFurnitureKind AKind, std::string_view AName, double AX,
                          double AY, double AW, double AH, bool AHasPiece, int APieceIndex,
                          bool AHasSnooze, bool AHasReset) {
    if (TFurniture* F = FirstFreeSlot(ARooms[ARoom].Furniture)) {
      *F = TFurniture{true,  AKind, AName,     AX,          AY,         AW,       AH,
                      false, 0,     AHasPiece, APieceIndex, AHasSnooze, AHasReset};
    }
  };
  auto AddRobot = [&](int ARoom, int AKind, double AX, double AY, double AMinX, double AMaxX,
                      double ASpeed) {
    if (TRobot* R = FirstFreeSlot(ARooms[ARoom].Robots)) {
      *R = TRobot{};
      R->Active = true;
      R->Kind = static_cast<std::uint8_t>(AKind);
      R->State = rsPatrolling;
      R->X = AX;
      R->Y = AY;
      R->MinX = AMinX;
      R->MaxX = AMaxX;
      R->Dir = +1;
      R->Speed = ASpeed;
    }
  };

  for (int r = 0; r < RoomCount; ++r) {
    TRoomData& Room = ARooms[r];
    const TRoomHeader& H = RoomHeaders[r];
    Room.Name = H.Name;
    Room.AccentGlow = H.AccentGlow;
    Room.AccentCore = H.AccentCore;
    Room.WallColor = H.WallColor;
    Room.EntryLeft = H.EntryLeft;
    Room.EntryY = H.EntryY;

    switch (r) {
      case 0:
        AddPlatform(0, 120, 250, 466);
        AddPlatform(0, 554, 250, 920);
        AddPlatform(0, 120, 440, 466);
        AddPlatform(0, 554, 440, 920);
        AddPlatform(0, 120, 630, 920);
        AddElevator(0, 510, 250, 84, 250, 630);
        AddFurniture(0, fkTerminal, "SECURITY TERMINAL", 220, 250, 46, 48, false, -1, true, false);
        AddFurniture(0, fkDesk, "COMMAND DESK", 680, 250, 74, 34, true, 0, false, false);
        AddFurniture(0, fkMainframe, "DATA CORE A", 260, 440, 54, 62, true, 1, false, false);
        AddFurniture(0, fkBookshelf, "ARCHIVE RACK", 740, 440, 52, 64, false, -1, false, true);
        AddFurniture(0, fkLocker, "SUPPLY LOCKER", 340, 630, 44, 62, true, 2, false, false);
        AddRobot(0, 0, 360, 250, 270, 450, 85);
        AddRobot(0, 1, 760, 630, 240, 860, 80);
        break;
      case 1:
        AddPlatform(1, 104, 250, 444);
        AddPlatform(1, 536, 250, 904);
        AddPlatform(1, 180, 430, 444);
        AddPlatform(1, 536, 430, 840);
        AddPlatform(1, 104, 630, 904);
        AddElevator(1, 490, 250, 88, 250, 630);
        AddFurniture(1, fkMainframe, "BIO ANALYZER", 730, 250, 54, 62, true, 3, false, false);
        AddFurniture(1, fkDesk, "LAB BENCH", 310, 430, 74, 34, true, 4, false, false);
        AddFurniture(1, fkTerminal, "ROBOT OVERRIDE", 690, 430, 46, 48, false, -1, true, true);
        AddFurniture(1, fkBookshelf, "FORMULA SHELF", 280, 630, 52, 64, true, 5, false, false);
        AddRobot(1, 1, 640, 430, 555, 810, 80);
        AddRobot(1, 2, 520, 630, 180, 840, 105);
        break;
      case 2:
        AddPlatform(2, 186, 250, 834);
        AddPlatform(2, 186, 430, 834);
        AddPlatform(2, 834, 430, 920);
        AddPlatform(2, 186, 630, 834);
        AddElevator(2, 150, 430, 68, 250, 630);
        AddElevator(2, 870, 430, 68, 250, 630);
        AddFurniture(2, fkMainframe, "CRAY UNIT 1", 340, 250, 54, 62, true, 6, false, false);
        AddFurniture(2, fkMainframe, "CRAY UNIT 2", 640, 250, 54, 62, true, 7, false, false);
        AddFurniture(2, fkTerminal, "SYS CONSOLE", 512, 430, 46, 48, false, -1, true, false);
        AddFurniture(2, fkDesk, "OPERATOR DESK", 450, 630, 74, 34, true, 8, false, false);
        AddRobot(2, 3, 500, 250, 220, 800, 120);
        AddRobot(2, 1, 320, 630, 220, 800, 85);
        break;
      case 3:
        AddPlatform(3, 104, 430, 460);
        AddPlatform(3, 560, 430, 904);
        AddPlatform(3, 220, 260, 460);
        AddPlatform(3, 560, 260, 800);
        AddPlatform(3, 140, 630, 880);
        AddElevator(3, 510, 430, 96, 260, 630);
        AddFurniture(3, fkLocker, "VAULT SAFE A", 320, 260, 44, 62, true, 9, false, false);
        AddFurniture(3, fkLocker, "VAULT SAFE B", 680, 260, 44, 62, true, 10, false, false);
        AddFurniture(3, fkTerminal, "ALARM TERMINAL", 780, 430, 46, 48, false, -1, true, true);
        AddFurniture(3, fkDesk, "WARDEN DESK", 360, 630, 74, 34, true, 11, false, false);
        AddRobot(3, 2, 340, 260, 240, 445, 105);
        AddRobot(3, 0, 620, 630, 180, 840, 95);
        break;
      case 4:
        AddPlatform(4, 120, 610, 920);
        AddPlatform(4, 240, 420, 780);
        AddPlatform(4, 240, 240, 780);
        AddElevator(4, 200, 610, 74, 240, 610);
        AddElevator(4, 820, 610, 74, 240, 610);
        AddFurniture(4, fkMainframe, "TURBINE CTRL", 512, 240, 54, 62, false, -1, true, true);
        AddFurniture(4, fkBookshelf, "SCHEMATICS", 390, 420, 52, 64, false, -1, true, false);
        AddFurniture(4, fkBed, "GUARD BUNK", 630, 420, 78, 30, false, -1, false, false);
        AddRobot(4, 1, 460, 420, 260, 760, 90);
        AddRobot(4, 3, 500, 610, 260, 760, 125);
        break;
      case 5:
        AddPlatform(5, 104, 610, 904);
        AddPlatform(5, 220, 420, 462);
        AddPlatform(5, 562, 420, 804);
        AddElevator(5, 512, 610, 96, 420, 610);
        AddFurniture(5, fkMainframe, "ORVIK MASTER LOCK", 685, 420, 68, 72, false, -1, false,
                     false);
        AddFurniture(5, fkTerminal, "DECRYPT NODE", 290, 420, 46, 48, false, -1, true, true);
        AddFurniture(5, fkTerminal, "OVERRIDE NODE", 390, 420, 46, 48, false, -1, true, true);
        AddRobot(5, 2, 340, 610, 160, 860, 115);
        AddRobot(5, 1, 720, 610, 160, 860, 95);
        break;
    }
  }
}
