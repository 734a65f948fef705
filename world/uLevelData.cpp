// uLevelData -- the facility as tables, one row per room, platform, lift,
// item and robot, and the builder that writes them into the rooms.
#include "world/uLevelData.h"

namespace {

// Fills the rooms and the puzzle pieces with their starting state from constexpr tables.
// BuildFacility empties the rooms, sets the pieces by formula, copies each room's own row by
// position, and then sends every platform, lift, furniture and robot row to the room it names. The
// Add functions overwrite the first slot whose Active is false, so a row's place in its table
// decides its slot. Room indexes the rooms directly and must lie from 0 to RoomCount - 1.
struct TRoomRow {
  std::string_view Name;
  bool EntryLeft;
  double EntryY;
  TColor AccentGlow, AccentCore, WallColor;
};

// A level span with a single Y for both ends; X1 is the smaller end in every row.
struct TPlatformRow {
  int Room;
  double X1, Y, X2;
};

// A lift starts at Y, which is also where a lift reset puts it back.
struct TLiftRow {
  int Room;
  // Each row keeps MinY <= Y <= MaxY, and both limits are heights at which the room has a
  // platform.
  double X, Y, W, MinY, MaxY;
};

// An item holds a piece exactly when it names one; an item may hold
// several rewards, and a search grants only the first in the rules' order.
struct TFurnitureRow {
  int Room;
  TFurnitureKind Kind;
  std::string_view Name;
  double X, Y, W, H;
  // These three have defaults so that a row names only what the item holds. GUARD BUNK names none
  // of them and so has nothing to grant.
  std::int32_t PieceIndex = NoPiece;
  bool HasSnooze = false;
  bool HasReset = false;
};

// Every robot starts patrolling to the right.
struct TRobotRow {
  int Room;
  TRobotKind Kind;
  // MinX and MaxX bound the patrol, and each row starts its robot at an X between them.
  double X, Y, MinX, MaxX, Speed;
};

// Even rooms lie left of the shaft with their door on the right; odd rooms
// lie right of it with the door on the left; the door is at the stop's height.
//
// The tables are laid out by hand, one row to an item, columns aligned.
// clang-format off
constexpr TRoomRow RoomRows[RoomCount] = {
    {.Name = "CONTROL CENTER",       .EntryLeft = false, .EntryY = 250,
     .AccentGlow = 0x00964B0F, .AccentCore = 0x00FFCD50, .WallColor = 0x00241610},
    {.Name = "RESEARCH LAB",         .EntryLeft = true,  .EntryY = 250,
     .AccentGlow = 0x00376E0F, .AccentCore = 0x0091F550, .WallColor = 0x001A1C10},
    {.Name = "COMPUTER CORE",        .EntryLeft = false, .EntryY = 430,
     .AccentGlow = 0x008C2378, .AccentCore = 0x00FF73E6, .WallColor = 0x0022121A},
    {.Name = "SECURITY VAULT",       .EntryLeft = true,  .EntryY = 430,
     .AccentGlow = 0x000F5596, .AccentCore = 0x0046C3FF, .WallColor = 0x0012181E},
    {.Name = "POWER REACTOR",        .EntryLeft = false, .EntryY = 610,
     .AccentGlow = 0x00231996, .AccentCore = 0x00695FFF, .WallColor = 0x00141020},
    {.Name = "ORVIK MASTER CONSOLE", .EntryLeft = true,  .EntryY = 610,
     .AccentGlow = 0x0091730F, .AccentCore = 0x00FFF56E, .WallColor = 0x0026180E},
};

// Within a room, rows go into the slots in the order they stand here: slot
// order decides which item a search takes and which figure is drawn on top.
constexpr TPlatformRow PlatformRows[] = {
    {.Room = 0, .X1 = 120, .Y = 250, .X2 = 466},
    {.Room = 0, .X1 = 554, .Y = 250, .X2 = 920},
    {.Room = 0, .X1 = 120, .Y = 440, .X2 = 466},
    {.Room = 0, .X1 = 554, .Y = 440, .X2 = 920},
    {.Room = 0, .X1 = 120, .Y = 630, .X2 = 920},

    {.Room = 1, .X1 = 104, .Y = 250, .X2 = 444},
    {.Room = 1, .X1 = 536, .Y = 250, .X2 = 904},
    {.Room = 1, .X1 = 180, .Y = 430, .X2 = 444},
    {.Room = 1, .X1 = 536, .Y = 430, .X2 = 840},
    {.Room = 1, .X1 = 104, .Y = 630, .X2 = 904},

    {.Room = 2, .X1 = 186, .Y = 250, .X2 = 834},
    {.Room = 2, .X1 = 186, .Y = 430, .X2 = 834},
    {.Room = 2, .X1 = 834, .Y = 430, .X2 = 920},
    {.Room = 2, .X1 = 186, .Y = 630, .X2 = 834},

    {.Room = 3, .X1 = 104, .Y = 430, .X2 = 460},
    {.Room = 3, .X1 = 560, .Y = 430, .X2 = 904},
    {.Room = 3, .X1 = 220, .Y = 260, .X2 = 460},
    {.Room = 3, .X1 = 560, .Y = 260, .X2 = 800},
    {.Room = 3, .X1 = 140, .Y = 630, .X2 = 880},

    {.Room = 4, .X1 = 120, .Y = 610, .X2 = 920},
    {.Room = 4, .X1 = 240, .Y = 420, .X2 = 780},
    {.Room = 4, .X1 = 240, .Y = 240, .X2 = 780},

    {.Room = 5, .X1 = 104, .Y = 610, .X2 = 904},
    {.Room = 5, .X1 = 220, .Y = 420, .X2 = 462},
    {.Room = 5, .X1 = 562, .Y = 420, .X2 = 804},
};

// The tables fit together with X as the middle of the lift: in room 0, 510 with a width of 84
// covers 468 to 552, which leaves 2 units at each side of the gap between the platforms ending at
// 466 and starting at 554. A change to a lift's X or W therefore has to be weighed against the
// platform ends. Each lift also starts at its room's EntryY, so it stands level with the door;
// move one and the other should follow.
constexpr TLiftRow LiftRows[] = {
    {.Room = 0, .X = 510, .Y = 250, .W = 84, .MinY = 250, .MaxY = 630},
    {.Room = 1, .X = 490, .Y = 250, .W = 88, .MinY = 250, .MaxY = 630},
    {.Room = 2, .X = 150, .Y = 430, .W = 68, .MinY = 250, .MaxY = 630},
    {.Room = 2, .X = 870, .Y = 430, .W = 68, .MinY = 250, .MaxY = 630},
    {.Room = 3, .X = 510, .Y = 430, .W = 96, .MinY = 260, .MaxY = 630},
    {.Room = 4, .X = 200, .Y = 610, .W = 74, .MinY = 240, .MaxY = 610},
    {.Room = 4, .X = 820, .Y = 610, .W = 74, .MinY = 240, .MaxY = 610},
    {.Room = 5, .X = 512, .Y = 610, .W = 96, .MinY = 420, .MaxY = 610},
};

// Piece numbers 0 to 11 each stand in exactly one row, three to a room in rooms 0 to 3; repeating
// or dropping one would leave a piece in two places or in none. No row joins a piece with a snooze
// or a reset, so the order of rewards matters only for items with both of those. Each item's Y
// equals that of a platform in its room that spans its X: SUPPLY LOCKER at 340, 630 stands on the
// platform from 120 to 920.
constexpr TFurnitureRow FurnitureRows[] = {
    {.Room = 0, .Kind = fkTerminal,  .Name = "SECURITY TERMINAL",
     .X = 220, .Y = 250, .W = 46, .H = 48, .HasSnooze = true},
    {.Room = 0, .Kind = fkDesk,      .Name = "COMMAND DESK",
     .X = 680, .Y = 250, .W = 74, .H = 34, .PieceIndex = 0},
    {.Room = 0, .Kind = fkMainframe, .Name = "DATA CORE A",
     .X = 260, .Y = 440, .W = 54, .H = 62, .PieceIndex = 1},
    {.Room = 0, .Kind = fkBookshelf, .Name = "ARCHIVE RACK",
     .X = 740, .Y = 440, .W = 52, .H = 64, .HasReset = true},
    {.Room = 0, .Kind = fkLocker,    .Name = "SUPPLY LOCKER",
     .X = 340, .Y = 630, .W = 44, .H = 62, .PieceIndex = 2},

    {.Room = 1, .Kind = fkMainframe, .Name = "BIO ANALYZER",
     .X = 730, .Y = 250, .W = 54, .H = 62, .PieceIndex = 3},
    {.Room = 1, .Kind = fkDesk,      .Name = "LAB BENCH",
     .X = 310, .Y = 430, .W = 74, .H = 34, .PieceIndex = 4},
    {.Room = 1, .Kind = fkTerminal,  .Name = "ROBOT OVERRIDE",
     .X = 690, .Y = 430, .W = 46, .H = 48, .HasSnooze = true, .HasReset = true},
    {.Room = 1, .Kind = fkBookshelf, .Name = "FORMULA SHELF",
     .X = 280, .Y = 630, .W = 52, .H = 64, .PieceIndex = 5},

    {.Room = 2, .Kind = fkMainframe, .Name = "CRAY UNIT 1",
     .X = 340, .Y = 250, .W = 54, .H = 62, .PieceIndex = 6},
    {.Room = 2, .Kind = fkMainframe, .Name = "CRAY UNIT 2",
     .X = 640, .Y = 250, .W = 54, .H = 62, .PieceIndex = 7},
    {.Room = 2, .Kind = fkTerminal,  .Name = "SYS CONSOLE",
     .X = 512, .Y = 430, .W = 46, .H = 48, .HasSnooze = true},
    {.Room = 2, .Kind = fkDesk,      .Name = "OPERATOR DESK",
     .X = 450, .Y = 630, .W = 74, .H = 34, .PieceIndex = 8},

    {.Room = 3, .Kind = fkLocker,    .Name = "VAULT SAFE A",
     .X = 320, .Y = 260, .W = 44, .H = 62, .PieceIndex = 9},
    {.Room = 3, .Kind = fkLocker,    .Name = "VAULT SAFE B",
     .X = 680, .Y = 260, .W = 44, .H = 62, .PieceIndex = 10},
    {.Room = 3, .Kind = fkTerminal,  .Name = "ALARM TERMINAL",
     .X = 780, .Y = 430, .W = 46, .H = 48, .HasSnooze = true, .HasReset = true},
    {.Room = 3, .Kind = fkDesk,      .Name = "WARDEN DESK",
     .X = 360, .Y = 630, .W = 74, .H = 34, .PieceIndex = 11},

    {.Room = 4, .Kind = fkMainframe, .Name = "TURBINE CTRL",
     .X = 512, .Y = 240, .W = 54, .H = 62, .HasSnooze = true, .HasReset = true},
    {.Room = 4, .Kind = fkBookshelf, .Name = "SCHEMATICS",
     .X = 390, .Y = 420, .W = 52, .H = 64, .HasSnooze = true},
    {.Room = 4, .Kind = fkBed,       .Name = "GUARD BUNK",
     .X = 630, .Y = 420, .W = 78, .H = 30},

    {.Room = 5, .Kind = fkMainframe, .Name = MasterLockName,
     .X = 685, .Y = 420, .W = 68, .H = 72},
    {.Room = 5, .Kind = fkTerminal,  .Name = "DECRYPT NODE",
     .X = 290, .Y = 420, .W = 46, .H = 48, .HasSnooze = true, .HasReset = true},
    {.Room = 5, .Kind = fkTerminal,  .Name = "OVERRIDE NODE",
     .X = 390, .Y = 420, .W = 46, .H = 48, .HasSnooze = true, .HasReset = true},
};

// Each patrol range lies within a single platform of the room at the robot's Y: the first robot
// keeps to 270 to 450 on the platform from 120 to 466. A wider range would take in places with no
// platform under them, such as the lift's gap that begins at 466.
constexpr TRobotRow RobotRows[] = {
    {.Room = 0, .Kind = rkPatroller, .X = 360, .Y = 250, .MinX = 270, .MaxX = 450, .Speed = 85},
    {.Room = 0, .Kind = rkGunner,    .X = 760, .Y = 630, .MinX = 240, .MaxX = 860, .Speed = 80},
    {.Room = 1, .Kind = rkGunner,    .X = 640, .Y = 430, .MinX = 555, .MaxX = 810, .Speed = 80},
    {.Room = 1, .Kind = rkHunter,    .X = 520, .Y = 630, .MinX = 180, .MaxX = 840, .Speed = 105},
    {.Room = 2, .Kind = rkRoller,    .X = 500, .Y = 250, .MinX = 220, .MaxX = 800, .Speed = 120},
    {.Room = 2, .Kind = rkGunner,    .X = 320, .Y = 630, .MinX = 220, .MaxX = 800, .Speed = 85},
    {.Room = 3, .Kind = rkHunter,    .X = 340, .Y = 260, .MinX = 240, .MaxX = 445, .Speed = 105},
    {.Room = 3, .Kind = rkPatroller, .X = 620, .Y = 630, .MinX = 180, .MaxX = 840, .Speed = 95},
    {.Room = 4, .Kind = rkGunner,    .X = 460, .Y = 420, .MinX = 260, .MaxX = 760, .Speed = 90},
    {.Room = 4, .Kind = rkRoller,    .X = 500, .Y = 610, .MinX = 260, .MaxX = 760, .Speed = 125},
    {.Room = 5, .Kind = rkHunter,    .X = 340, .Y = 610, .MinX = 160, .MaxX = 860, .Speed = 115},
    {.Room = 5, .Kind = rkGunner,    .X = 720, .Y = 610, .MinX = 160, .MaxX = 860, .Speed = 95},
};
// clang-format on

constexpr TColor PieceColors[3] = {0x00FFEB5A, 0x004BE1FF, 0x0087FF6E};

// Each row fills the first free slot of its kind in its room; a row for a
// room whose slots are all in use changes nothing.
template <typename TSlot, std::size_t N>
TSlot* FirstFreeSlot(std::array<TSlot, N>& ASlots) {
  // The result points into the room's own array, so writing through it fills the slot in place.
  // The slot stays free until its Active is set, and a second search before that would return the
  // same one.
  for (TSlot& Slot : ASlots)
    if (!Slot.Active) return &Slot;
  return nullptr;
}

void AddPlatform(TRoomData& ARoom, const TPlatformRow& ARow) {
  if (TPlatform* P = FirstFreeSlot(ARoom.Platforms)) {
    *P = TPlatform{.Active = true, .X1 = ARow.X1, .Y = ARow.Y, .X2 = ARow.X2};
  }
}

// The row's Y goes to both Y and HomeY, so the starting height is still known once Y has changed.
// Room 2's two lifts both get 430, between their limits of 250 and 630.
void AddElevator(TRoomData& ARoom, const TLiftRow& ARow) {
  if (TElevator* E = FirstFreeSlot(ARoom.Elevators)) {
    *E = TElevator{.Active = true,
                   .X = ARow.X,
                   .Y = ARow.Y,
                   .W = ARow.W,
                   .MinY = ARow.MinY,
                   .MaxY = ARow.MaxY,
                   .HomeY = ARow.Y};
  }
}

// HasPiece is worked out from the row, so the two cannot disagree. The test is against NoPiece and
// not for a nonzero index, because 0 is a real piece: COMMAND DESK holds it.
void AddFurniture(TRoomData& ARoom, const TFurnitureRow& ARow) {
  if (TFurniture* F = FirstFreeSlot(ARoom.Furniture)) {
    *F = TFurniture{.Active = true,
                    .Kind = ARow.Kind,
                    .Name = ARow.Name,
                    .X = ARow.X,
                    .Y = ARow.Y,
                    .W = ARow.W,
                    .H = ARow.H,
                    .Searched = false,
                    .SearchProgress = 0,
                    .HasPiece = ARow.PieceIndex != NoPiece,
                    .PieceIndex = ARow.PieceIndex,
                    .HasSnooze = ARow.HasSnooze,
                    .HasReset = ARow.HasReset};
  }
}

void AddRobot(TRoomData& ARoom, const TRobotRow& ARow) {
  if (TRobot* R = FirstFreeSlot(ARoom.Robots)) {
    *R = TRobot{};
    // Set after the slot has been reset, since the assignment above would wipe it. Without it the
    // next robot of the room would be written over this one.
    R->Active = true;
    R->Kind = ARow.Kind;
    R->State = rsPatrolling;
    R->X = ARow.X;
    R->Y = ARow.Y;
    R->MinX = ARow.MinX;
    R->MaxX = ARow.MaxX;
    R->Dir = +1;
    R->Speed = ARow.Speed;
  }
}

}  // namespace

void BuildFacility(TRooms& ARooms, TPieces& APieces) {
  // This has to come before the Add functions run, as they look for free slots: on rooms already
  // built, the new rows would land behind the old ones or find no slot at all.
  ARooms = TRooms{};

  for (int j = 0; j < PieceCount; ++j) {
    APieces[j].Found = false;
    // Pieces 0, 1, 2, 3 start at rotations 1, 2, 3, 0 and the pattern then repeats, so every
    // fourth piece starts unturned. Piece 5, for example, gets rotation 2, is flipped because 5 is
    // odd, and takes colour 5 / 4 = 1.
    APieces[j].Rotation = (j + 1) % 4;
    APieces[j].Flipped = j % 2 == 1;
    // Four pieces in a row share a colour, and the three colours cover pieces 0 to 11. A larger
    // PieceCount needs more entries in PieceColors, or this reads past its end.
    APieces[j].Color = PieceColors[j / 4];
  }

  for (int r = 0; r < RoomCount; ++r) {
    TRoomData& Room = ARooms[r];
    // The position in RoomRows is the room number that the other tables use in their Room field,
    // so reordering these rows would put furniture, lifts and robots under another room's name and
    // door.
    const TRoomRow& H = RoomRows[r];
    Room.Name = H.Name;
    Room.AccentGlow = H.AccentGlow;
    Room.AccentCore = H.AccentCore;
    Room.WallColor = H.WallColor;
    Room.EntryLeft = H.EntryLeft;
    Room.EntryY = H.EntryY;
  }
  // The rooms share no slots, so one pass over each table puts every row in
  // its room's slots in table order.
  for (const TPlatformRow& Row : PlatformRows) AddPlatform(ARooms[Row.Room], Row);
  // Each of the four loops fills a different array of slots, so their order among themselves is
  // free; only the order of rows within a table counts.
  for (const TLiftRow& Row : LiftRows) AddElevator(ARooms[Row.Room], Row);
  for (const TFurnitureRow& Row : FurnitureRows) AddFurniture(ARooms[Row.Room], Row);
  for (const TRobotRow& Row : RobotRows) AddRobot(ARooms[Row.Room], Row);
}
