// uVectorSpritesAgent -- the agent's figure in its three poses.
#include <cmath>

#include "render/uVectorSprites.h"
#include "render/uVectorSpritesPixels.h"

using KvSprites::Px;

namespace {

// A pair with a Blink twin is swapped while the agent is dying; the leg and back arm colours have
// none and stay as they are.
constexpr TColor AgentLimb = 0x0073D741;
constexpr TColor AgentLimbBlink = 0x00FFFFFF;
constexpr TColor AgentHeadFill = 0x00A0CDFF;
constexpr TColor AgentHeadFillBlink = 0x00FFF578;
constexpr TColor AgentHeadLine = 0x00285A96;
constexpr TColor AgentHeadLineBlink = 0x00FFFFFF;
constexpr TColor AgentLeg = 0x00D76E2D;       // somersault and searching
constexpr TColor AgentBackLeg = 0x00AF501E;   // walking
constexpr TColor AgentBackArm = 0x0055A528;   // walking
constexpr TColor AgentFrontLeg = 0x00FA913C;  // walking

}  // namespace

// The pose picks the limbs, given in local units with the origin at the pivot, y downwards and the
// figure facing right; one transform mirrors, turns and moves them. Jumping wins over Searching,
// and Searching over Walking.
void DrawAgent(TCanvas& ACanvas, const TAgentPose& APose) {
  const bool Blink = APose.Dying && Frac(APose.Time * 18) > 0.5;
  const TColor Limb = Blink ? AgentLimbBlink : AgentLimb;
  const TColor HeadFill = Blink ? AgentHeadFillBlink : AgentHeadFill;
  const TColor HeadLine = Blink ? AgentHeadLineBlink : AgentHeadLine;

  // Local y 24 is therefore the feet level whenever Theta is 0.
  const double PivotY = APose.Y - 24;
  const double Theta = APose.Jumping ? APose.Facing * APose.JumpAngle : 0.0;
  const double Cos = std::cos(Theta), Sin = std::sin(Theta);
  // Mirrored before it is turned, so a somersault rolls forwards either way. With X 512, Y 415,
  // Facing 1 and a quarter turn, the head's (2, -13) lands at (525, 393), ahead of the body.
  auto TransformPoint = [&](double ALX, double ALY, double& ASX, double& ASY) {
    const double FX = APose.Facing * ALX;
    ASX = FX * Cos - ALY * Sin + APose.X;
    ASY = FX * Sin + ALY * Cos + PivotY;
  };
  auto DrawLimb = [&](TColor AColor, int AWidth, double ALX1, double ALY1, double ALX2,
                      double ALY2) {
    double SX, SY;
    ACanvas.Pen.Color = AColor;
    ACanvas.Pen.Width = AWidth;
    TransformPoint(ALX1, ALY1, SX, SY);
    ACanvas.MoveTo(Px(SX), Px(SY));
    TransformPoint(ALX2, ALY2, SX, SY);
    ACanvas.LineTo(Px(SX), Px(SY));
  };

  double HeadLX, HeadLY;
  if (APose.Jumping) {
    DrawLimb(Limb, 6, 0, -8, 0, 5);      // torso
    DrawLimb(AgentLeg, 4, 0, 5, 8, 2);   // thigh
    DrawLimb(AgentLeg, 4, 8, 2, 4, 11);  // shin
    DrawLimb(Limb, 4, 0, -5, 9, -2);     // arm
    HeadLX = 2;
    HeadLY = -13;
  } else if (APose.Searching) {
    // The hand moves between -7, level with the shoulder, and -1.
    const double S = 3 * std::sin(16 * APose.Time) - 4;
    DrawLimb(AgentLeg, 4, -2, 4, -4, 24);
    DrawLimb(AgentLeg, 4, 2, 4, 4, 24);
    DrawLimb(Limb, 6, 0, -10, 0, 5);  // torso
    DrawLimb(Limb, 4, 0, -7, 11, S);  // working arm
    HeadLX = 2;
    HeadLY = -16;
  } else {
    // Arms swing against legs: at phase pi/2 the front foot is 9 ahead and the front hand 8
    // behind.
    const double L = APose.Walking ? 9 * std::sin(APose.WalkPhase) : 6.0;
    const double A = APose.Walking ? -8 * std::sin(APose.WalkPhase) : -6.0;
    // Back limbs, torso, front limbs: later strokes cover earlier ones.
    DrawLimb(AgentBackLeg, 4, 0, 4, -L, 24);
    DrawLimb(AgentBackArm, 4, 0, -7, -A, 3);
    DrawLimb(Limb, 7, 0, -10, 0, 5);  // torso
    DrawLimb(AgentFrontLeg, 4, 0, 4, L, 24);
    DrawLimb(Limb, 4, 0, -7, A, 3);  // front arm
    HeadLX = 1;
    HeadLY = -16;
  }

  double HX, HY;
  TransformPoint(HeadLX, HeadLY, HX, HY);
  ACanvas.Brush.Color = HeadFill;
  ACanvas.Pen.Color = HeadLine;
  // Every pose's last limb leaves width 4, which a following DrawBevelBox would outline with.
  ACanvas.Pen.Width = 2;
  ACanvas.Ellipse(Px(HX - 5), Px(HY - 5), Px(HX + 5), Px(HY + 5));
}
