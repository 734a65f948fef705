// uPalette -- the colours of the screens, each named where it is drawn, as
// 0x00BBGGRR. A text drawn bold has a shade (its outline) and a face; a
// bevel box a dark edge, a light edge and a fill; a platform a glow and a
// core. The rooms' own colours are in the world data.
#pragma once

#include "base/uBase.h"

namespace KvPalette {

constexpr TColor White = 0x00FFFFFF;
constexpr TColor Black = 0x00000000;

// The HUD and the status banner.
constexpr TColor ScoreShade = 0x00915A0F;
constexpr TColor ScoreFace = 0x00FFF06E;
constexpr TColor ClockShade = 0x00191996;
constexpr TColor ClockFace = 0x005F5FFF;
constexpr TColor PiecesText = 0x004BE6FF;
constexpr TColor SnoozeText = 0x0082FF50;
constexpr TColor BannerShade = 0x008C4B0F;
constexpr TColor BannerFace = 0x0078F0FF;

// The title screen; the credit's face breathes, worked out as it is drawn.
constexpr TColor TitleShade = 0x00A55F0F;
constexpr TColor TitleFace = 0x00FFF06E;
constexpr TColor AlertText = 0x006E6EFF;
constexpr TColor GoalText = 0x00FACD96;
constexpr TColor CreditShade = 0x00734B19;

// The win and game-over screens.
constexpr TColor WinShade = 0x0037730F;
constexpr TColor WinFace = 0x0091FF5F;
constexpr TColor PlayAgainText = 0x005AEBFF;
constexpr TColor SealedShade = 0x00141496;
constexpr TColor SealedFace = 0x005555FF;

// The lift shaft.
constexpr TColor CorridorDark = 0x0022140E;
constexpr TColor CorridorLight = 0x00C3783C;
constexpr TColor CorridorFill = 0x00140C08;
constexpr TColor ShaftDark = 0x00160C08;
constexpr TColor ShaftLight = 0x008C5028;
constexpr TColor ShaftFill = 0x000C0604;
constexpr TColor StopGlow = 0x00A0550F;
constexpr TColor StopCore = 0x00FFD755;
constexpr TColor CarDark = 0x00553723;
constexpr TColor CarLight = 0x00FFE178;
constexpr TColor CarFill = 0x002D190F;
constexpr TColor CarFloorGlow = 0x00146E96;
constexpr TColor CarFloorCore = 0x0050E1FF;

// A room (its wall and platforms are the room's own colours).
constexpr TColor WallFill = 0x00120A08;
constexpr TColor DoorDark = 0x00915F14;
constexpr TColor DoorLight = 0x00FFF56E;
constexpr TColor DoorFill = 0x0046280A;
constexpr TColor CableGlow = 0x004B2814;
constexpr TColor CableCore = 0x00A56937;
constexpr TColor LiftGlow = 0x00146996;
constexpr TColor LiftCore = 0x004BDCFF;

// The help line under the corridor and a room.
constexpr TColor HelpText = 0x00F5C891;

// The pocket computer.
constexpr TColor PanelDark = 0x002C1A10;
constexpr TColor PanelLight = 0x00FFE15F;
constexpr TColor PanelFill = 0x00160C08;
constexpr TColor PanelTitleShade = 0x0096550F;
constexpr TColor PanelTitleFace = 0x00FFF06E;
constexpr TColor SlotDark = 0x001C100A;
constexpr TColor SlotLight = 0x00915F37;  // the selected slot's is white
constexpr TColor SlotFill = 0x000E0805;
constexpr TColor PieceFill = 0x003C281E;
constexpr TColor UnknownText = 0x00825F46;
constexpr TColor PanelHelpText = 0x005FEBFF;

}  // namespace KvPalette
