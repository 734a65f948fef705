// uLevelData -- the fixed facility: six rooms and twelve puzzle pieces,
// the same in every game.
#pragma once

#include "world/uTypesAndConfig.h"

// Overwrites both arrays with the facility as built: every searched item,
// found piece, lift and robot returns to its start.
void BuildFacility(TRooms& ARooms, TPieces& APieces);
