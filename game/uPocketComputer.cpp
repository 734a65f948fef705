// uPocketComputer -- the selection grid of twelve pieces, quarter turns,
// and closing back to the corridor.
#include "game/uGameSession.h"

void TKVSession::UpdatePocketComputer(double /*ADeltaTime: nothing here is timed*/) {
  // One move per press: an arrow pressed while another is held does nothing
  // until all four are released.
  if (!FKeyLeft && !FKeyRight && !FKeyUp && !FKeyDown) {
    FNavLock = false;
  } else if (!FNavLock) {
    FNavLock = true;
    // Three rows of four: left and right run in reading order and wrap,
    // up and down keep the column and wrap between top and bottom rows.
    if (FKeyLeft) FSelectedPiece = (FSelectedPiece + 11) % PieceCount;
    if (FKeyRight) FSelectedPiece = (FSelectedPiece + 1) % PieceCount;
    if (FKeyUp) FSelectedPiece = (FSelectedPiece + 8) % PieceCount;
    if (FKeyDown) FSelectedPiece = (FSelectedPiece + 4) % PieceCount;
    FSound->PlayBeep(640);
  }

  if (FKeyJump && !FJumpLock) {
    FJumpLock = true;  // used up even when the piece is not found yet
    TPuzzlePiece& Piece = FPieces[FSelectedPiece];
    if (Piece.Found) {
      Piece.Rotation = (Piece.Rotation + 1) % 4;
      if (Piece.Rotation == 0) Piece.Flipped = false;
      FSound->PlayBeep(880);
    }
  }

  if (FKeyComp && !FCompLock) {
    FCompLock = true;
    FState = gsCorridor;  // the agent stays where it was, even if in a room
    FSound->PlayBeep(520);
  }
}
