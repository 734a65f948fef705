// uLevelData -- the fixed facility: six rooms and twelve puzzle pieces,
// the same in every game.
#pragma once

#include <string_view>

#include "world/uTypesAndConfig.h"

// The item in the last room that opens the master lock. Nothing marks it but
// this name, so the facility and the rules both take it from here.
constexpr std::string_view MasterLockName = "ORVIK MASTER LOCK";

// Overwrites both arrays with the facility as built: every searched item,
// found piece, lift and robot returns to its start.
void BuildFacility(TRooms& ARooms, TPieces& APieces);
