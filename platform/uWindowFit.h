// uWindowFit -- where the main window opens on a desktop: with the client
// size asked for when the window, frame and all, fits in the usable area
// (the screen less the desktop's panels); else with the largest client of
// the same shape whose window fits there. Either way centred in that area.
#pragma once

#include "raster/uCanvas.h"

struct TWindowFit {
  TRect Window;  // the whole window, frame included
  TRect Client;  // its client area, in the same coordinates
};

// ABorders: the frame's thickness on each side (Left, Top, Right, Bottom).
// AUsable: the usable area of the screen the window opens on.
TWindowFit FitWindow(int AClientWidth, int AClientHeight, const TRect& ABorders,
                     const TRect& AUsable);
