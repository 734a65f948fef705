// uScreens -- every frame of the game, drawn from the session alone: the
// HUD in every state, then the title, corridor, room, pocket computer, win
// or game-over screen, then the status banner. The screens are methods of
// the session's own object, as the main window derives from this class;
// they read the session and the world and change neither.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/uGameSession.h"
#include "raster/uCanvas.h"
#include "render/uFixedText.h"

// The logical frame every screen is drawn in.
constexpr int BackBufferWidth = 1024;
constexpr int BackBufferHeight = 768;

// The credit line under the title: ours, beginning with the copyright sign
// (a narrow string is Latin-1 to the font).
constexpr std::string_view CreditLine = "\xA9 2026 THE KORVANDEL CREW - EVERY LINE DRAWN LIVE";

// The HUD's and the end screens' texts.
void FormatScore(TFixedText& AText, std::int32_t AScore);                // "%.2d"
void FormatClock(TFixedText& AText, double ATimeLeftSeconds);            // "%d:%.2d:%.2d"
void FormatPieces(TFixedText& AText, std::int32_t AFound);               // "PIECES %d/%d"
void FormatSnooze(TFixedText& AText, double ASeconds, char ASeparator);  // "ROBOTS OFFLINE: %.1FS"
void FormatFinalScore(TFixedText& AText, std::int32_t AScore);           // "FINAL SCORE: %d"
void FormatTurn(TFixedText& AText, std::int32_t ARotation);  // "R%d" of quarter turns x 90

// A blinking prompt shows for 70 % of each 0.625 s.
inline bool PromptVisible(double AGameTime) { return Frac(AGameTime * 1.6) > 0.3; }

class TKVScreens : public TKVSession {
 public:
  // Draws the whole frame into FBackBuffer; nothing while there is none.
  void RenderFrame();
  void DrawCorridor(TCanvas& ACanvas);
  void DrawRoom(TCanvas& ACanvas);
  void DrawPocketComputer(TCanvas& ACanvas);

  // 1024 by 768, made when the window is and kept for its life.
  std::unique_ptr<TBitmap> FBackBuffer;
  // The countdown's decimal separator: the user's, read once at start-up by
  // the program. Tools and tests leave the full stop.
  char FDecimalSeparator = '.';

 private:
  void DrawHud(TCanvas& ACanvas);
  void DrawTitle(TCanvas& ACanvas);
  void DrawWin(TCanvas& ACanvas);
  void DrawGameOver(TCanvas& ACanvas);

  TFixedText FText;  // scratch for the texts of one frame
};
