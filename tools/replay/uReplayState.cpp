// uReplayState -- the state line, written from one table of rows per
// record: each row a name and how its value is written.
#include "tools/replay/uReplayState.h"

#include <concepts>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "tools/cli/uNumberText.h"

namespace {

// Writes the game state as one JSON object and hashes that text into a digest. Each record type
// has a constexpr table whose rows pair a name with a function instantiated for one field, so
// AppendObject can walk a table without knowing the record. Tables nest: the state's rows reach
// through the Session pointer, and its rooms, pieces, furniture and robots are written by tables
// of their own. The digest is taken from the same text, so changing the name, order or format of a
// row it includes changes the digest, and recordings made before that no longer match.
constexpr std::string_view StateNames[] = {"gsAttract",        "gsCorridor", "gsRoom",
                                           "gsPocketComputer", "gsWin",      "gsGameOver"};

// ---- Values ------------------------------------------------------------------

void AppendValue(std::string& AOut, std::string_view AText) {
  AOut += '"';
  for (const char C : AText) {
    if (C == '"' || C == '\\') {
      AOut += '\\';
      AOut += C;
    } else if (static_cast<unsigned char>(C) < 0x20) {
      char Esc[8];
      std::snprintf(Esc, sizeof Esc, "\\u%04x", static_cast<unsigned>(C));
      AOut += Esc;
    } else {
      AOut += C;
    }
  }
  AOut += '"';
}

// The text of a fixed buffer ends at its first NUL.
template <std::size_t N>
void AppendValue(std::string& AOut, const char (&AText)[N]) {
  // strnlen stops at N, so a buffer filled to its last byte needs no NUL. Without this overload a
  // char array would decay to a pointer and pick the bool overload, since a standard conversion is
  // preferred to building a string_view.
  AppendValue(AOut, std::string_view(AText, strnlen(AText, N)));
}

// Shortest text that reads back to the same double.
void AppendValue(std::string& AOut, double AValue) { AppendShortest(AOut, AValue); }

// For a bool this plain function is preferred to the integral template below, which would match as
// well and write 1 or 0.
void AppendValue(std::string& AOut, bool AValue) { AOut += AValue ? "true" : "false"; }

template <std::integral T>
void AppendValue(std::string& AOut, T AValue) {
  // The cast gives to_string one type for integers of every width, so a one-byte field is written
  // as a number and not as a character.
  AOut += std::to_string(static_cast<std::int64_t>(AValue));
}

void AppendValue(std::string& AOut, TKVGameState AState) { AppendValue(AOut, StateName(AState)); }

void AppendValue(std::string& AOut, const std::vector<std::string>& ATexts) {
  AOut += '[';
  for (std::size_t i = 0; i < ATexts.size(); ++i) {
    if (i) AOut += ',';
    AppendValue(AOut, ATexts[i]);
  }
  AOut += ']';
}

// ---- Rows --------------------------------------------------------------------

template <typename TRecord>
struct TRow {
  using Record = TRecord;
  std::string_view Name;
  // A plain function pointer with no captured state, which is what lets the tables be constexpr.
  void (*Write)(std::string& AOut, const TRecord& ARecord);
  bool (*Shown)(const TRecord& ARecord) = nullptr;  // nullptr: always
};

// First is cleared only when a row is really written, so a row hidden by Shown leaves no stray
// comma, wherever it stands in the table.
template <typename TRecord, std::size_t N>
void AppendObject(std::string& AOut, const TRecord& ARecord, const TRow<TRecord> (&ARows)[N]) {
  AOut += '{';
  bool First = true;
  for (const TRow<TRecord>& Row : ARows) {
    if (Row.Shown && !Row.Shown(ARecord)) continue;
    if (!First) AOut += ',';
    First = false;
    AppendValue(AOut, Row.Name);
    AOut += ':';
    Row.Write(AOut, ARecord);
  }
  AOut += '}';
}

// Recovers the record type from a pointer to member: &TRobot::X gives TRobot, so Value's signature
// fits a TRow<TRobot> without naming the type twice. A field inherited from a base class would
// give the base instead, and the row would not compile.
template <typename T>
struct TMemberOf;
template <typename TClass, typename TField>
struct TMemberOf<TField TClass::*> {
  using Record = TClass;
};
template <auto AMember>
using TRecordOf = typename TMemberOf<decltype(AMember)>::Record;

// A field of the record, written as its type is.
template <auto AMember>
void Value(std::string& AOut, const TRecordOf<AMember>& ARecord) {
  AppendValue(AOut, ARecord.*AMember);
}

// A record written as an object by its rows.
template <auto& ARows>
void Object(std::string& AOut,
            const typename std::remove_cvref_t<decltype(ARows[0])>::Record& ARecord) {
  AppendObject(AOut, ARecord, ARows);
}

// A list of slots, each written by AWriteSlot; free slots are left out
// where AActiveOnly says so.
template <bool AActiveOnly, auto AWriteSlot, typename TSlots>
void AppendList(std::string& AOut, const TSlots& ASlots) {
  AOut += '[';
  bool First = true;
  for (const auto& Slot : ASlots) {
    // Decided at compile time, so a slot type needs an Active field only where free slots are left
    // out. Where they are, a position in the written list is not the slot's index: with slot 0
    // free, slot 1 comes first.
    if constexpr (AActiveOnly) {
      if (!Slot.Active) continue;
    }
    if (!First) AOut += ',';
    First = false;
    AWriteSlot(AOut, Slot);
  }
  AOut += ']';
}

// AWriteSlot decides the shape of the list's items: Value of one field gives bare values, as for
// the lifts, while Object with a table gives an object for each slot.
template <auto AMember, auto AWriteSlot>
void ActiveSlots(std::string& AOut, const TRecordOf<AMember>& ARecord) {
  AppendList<true, AWriteSlot>(AOut, ARecord.*AMember);
}

// A field of the session the line reports on.
template <auto AMember>
void Session(std::string& AOut, const TReplayState& AState) {
  // Session is followed without a test and is null by default, so it must be set before the state
  // is written.
  AppendValue(AOut, AState.Session->*AMember);
}

// Every slot of an array of the session.
template <auto AMember, auto AWriteSlot>
void SessionSlots(std::string& AOut, const TReplayState& AState) {
  AppendList<false, AWriteSlot>(AOut, AState.Session->*AMember);
}

// ---- The tables --------------------------------------------------------------

constexpr TRow<TPuzzlePiece> PieceRows[] = {
    {"Found", Value<&TPuzzlePiece::Found>},
    {"Rotation", Value<&TPuzzlePiece::Rotation>},
    {"Flipped", Value<&TPuzzlePiece::Flipped>},
};

constexpr TRow<TFurniture> FurnitureRows[] = {
    {"Searched", Value<&TFurniture::Searched>},
    {"SearchProgress", Value<&TFurniture::SearchProgress>},
};

// Kind, Y, MinX, MaxX and Speed have no row, so a difference in one of them shows in the line and
// the digest only through its effect on the fields listed.
constexpr TRow<TRobot> RobotRows[] = {
    {"State", Value<&TRobot::State>},
    {"X", Value<&TRobot::X>},
    {"Dir", Value<&TRobot::Dir>},
    {"FireTimer", Value<&TRobot::FireTimer>},
    {"Firing", Value<&TRobot::Firing>},
    {"BeamLength", Value<&TRobot::BeamLength>},
    {"AnimPhase", Value<&TRobot::AnimPhase>},
};

// A lift shows only its height.
constexpr TRow<TRoomData> RoomRows[] = {
    {"Elevators", ActiveSlots<&TRoomData::Elevators, Value<&TElevator::Y>>},
    {"Furniture", ActiveSlots<&TRoomData::Furniture, Object<FurnitureRows>>},
    {"Robots", ActiveSlots<&TRoomData::Robots, Object<RobotRows>>},
};

// The order of the rows is the order of the keys in the line. The last row is the only one with a
// condition: "closed" appears once the window has closed and is absent before.
constexpr TRow<TReplayState> StateRows[] = {
    {"line", Value<&TReplayState::Line>},
    {"frames", Value<&TReplayState::Frames>},
    {"FState", Session<&TKVSession::FState>},
    {"FGameTime", Session<&TKVSession::FGameTime>},
    {"FTimeLeftSeconds", Session<&TKVSession::FTimeLeftSeconds>},
    {"FScore", Session<&TKVSession::FScore>},
    {"FStatusBanner", Session<&TKVSession::FStatusBanner>},
    {"FBannerTimer", Session<&TKVSession::FBannerTimer>},
    {"FCurrentRoom", Session<&TKVSession::FCurrentRoom>},
    {"FCorridorElevY", Session<&TKVSession::FCorridorElevY>},
    {"FAX", Session<&TKVSession::FAX>},
    {"FAY", Session<&TKVSession::FAY>},
    {"FAVX", Session<&TKVSession::FAVX>},
    {"FAVY", Session<&TKVSession::FAVY>},
    {"FAFacing", Session<&TKVSession::FAFacing>},
    {"FAOnGround", Session<&TKVSession::FAOnGround>},
    {"FAJumping", Session<&TKVSession::FAJumping>},
    {"FAJumpAngle", Session<&TKVSession::FAJumpAngle>},
    {"FAWalkPhase", Session<&TKVSession::FAWalkPhase>},
    {"FASearching", Session<&TKVSession::FASearching>},
    {"FADying", Session<&TKVSession::FADying>},
    {"FADeathTimer", Session<&TKVSession::FADeathTimer>},
    {"FAStepSoundTimer", Session<&TKVSession::FAStepSoundTimer>},
    {"FSnoozeTimer", Session<&TKVSession::FSnoozeTimer>},
    {"FSelectedPiece", Session<&TKVSession::FSelectedPiece>},
    {"FNavLock", Session<&TKVSession::FNavLock>},
    {"FJumpLock", Session<&TKVSession::FJumpLock>},
    {"FCompLock", Session<&TKVSession::FCompLock>},
    {"FKeyLeft", Session<&TKVSession::FKeyLeft>},
    {"FKeyRight", Session<&TKVSession::FKeyRight>},
    {"FKeyUp", Session<&TKVSession::FKeyUp>},
    {"FKeyDown", Session<&TKVSession::FKeyDown>},
    {"FKeyJump", Session<&TKVSession::FKeyJump>},
    {"FKeyComp", Session<&TKVSession::FKeyComp>},
    {"FPieces", SessionSlots<&TKVSession::FPieces, Object<PieceRows>>},
    {"FRooms", SessionSlots<&TKVSession::FRooms, Object<RoomRows>>},
    {"sounds", Value<&TReplayState::Sounds>},
    {"closed", Value<&TReplayState::Closed>,
     [](const TReplayState& AState) { return AState.Closed; }},
};

}  // namespace

std::string StateJson(const TReplayState& AState) {
  std::string Out;
  AppendStateJson(Out, AState);
  return Out;
}

// Appends without clearing AOut first, so a caller that reuses its string has to empty it, as
// StateDigest does.
void AppendStateJson(std::string& AOut, const TReplayState& AState) {
  AppendObject(AOut, AState, StateRows);
}

std::uint64_t StateDigest(const TKVSession& ASession, std::int64_t AFrames, std::string& AScratch) {
  AScratch.clear();
  // Line, Sounds and Closed keep their defaults, so the same session after the same number of
  // frames gives the same digest, whichever script line it was reached on.
  TReplayState State;
  State.Frames = AFrames;
  State.Session = &ASession;
  AppendStateJson(AScratch, State);
  std::uint64_t Hash = 14695981039346656037ull;
  for (const char C : AScratch) {
    // FNV-1a mixes the byte in before it multiplies; the other order is a different hash. The cast
    // keeps bytes from 0x80 up from being sign-extended where char is signed, and the product
    // wraps modulo 2^64 by the rules of unsigned arithmetic.
    Hash ^= static_cast<unsigned char>(C);
    Hash *= 1099511628211ull;
  }
  return Hash;
}

std::string_view StateName(TKVGameState AState) {
  // StateNames is indexed by the enum's value, so its order must follow the enum's. A value past
  // its end gives "?" instead of a read beyond the table.
  return AState < std::size(StateNames) ? StateNames[AState] : "?";
}
