// The agent, the robots and the furniture: poses drawn against the calls
// they stand for, mirroring, the somersault, blinking, the switched-off
// robot, beams, the search bar and the bookshelf's shelves.
#include <cmath>
#include <numbers>

#include "render/uVectorSprites.h"
#include "tests/render/uRenderTestKit.h"

namespace {

using namespace KvTest;

// Draws agents, robots and furniture into Bitmap through C and checks the result in one of two
// ways. Where the geometry is pinned, the same picture is built in Expected through E, by single
// strokes or by a second call with other arguments, and the two are compared pixel by pixel.
// Elsewhere a test gathers the pixels of one colour and looks at their bounds or whether there are
// any, so the colours named here must match the drawing code exactly. They are laid out
// 0x00BBGGRR: Limb is red 0x41, green 0xD7, blue 0x73.
constexpr TColor Limb = 0x0073D741;
constexpr TColor HeadFill = 0x00A0CDFF;
constexpr TColor HeadLine = 0x00285A96;
// The somersault and the search draw their legs in this one colour; standing and walking use
// BackLeg and FrontLeg instead.
constexpr TColor Leg = 0x00D76E2D;
constexpr TColor BackLeg = 0x00AF501E;
constexpr TColor BackArm = 0x0055A528;
constexpr TColor FrontLeg = 0x00FA913C;

// Each test gets a new fixture, so both bitmaps start from the same cleared ground; a test that
// draws several pictures has to clear between them.
class FigureTest : public ::testing::Test {
 protected:
  FigureTest() : Bitmap(200, 128), Expected(200, 128), C(Bitmap.Canvas()), E(Expected.Canvas()) {
    Clear(Bitmap);
    Clear(Expected);
  }
  // Coordinates are absolute bitmap pixels, not offsets from the agent. Calls must come in the
  // figure's own drawing order, since a later stroke covers an earlier one where they cross.
  void Stroke(TColor AColor, int AWidth, int AX1, int AY1, int AX2, int AY2) {
    E.Pen.Color = AColor;
    E.Pen.Width = AWidth;
    E.MoveTo(AX1, AY1);
    E.LineTo(AX2, AY2);
  }
  void Head(int AX1, int AY1, int AX2, int AY2) {
    E.Brush.Color = HeadFill;
    E.Pen.Color = HeadLine;
    E.Pen.Width = 2;
    E.Ellipse(AX1, AY1, AX2, AY2);
  }
  // Clears Bitmap first, so one test can call it repeatedly; Expected is left alone and keeps its
  // last picture. The agent stands at (100, 100), which is the floor under the feet: standing legs
  // end on row 100.
  void Agent(int AFacing, bool AWalking, bool AJumping, bool ASearching, bool ADying, double APhase,
             double AAngle, double ATime) {
    Clear(Bitmap);
    DrawAgent(C, TAgentPose{.Facing = AFacing,
                            .Walking = AWalking,
                            .X = 100,
                            .Y = 100,
                            .Jumping = AJumping,
                            .Searching = ASearching,
                            .Dying = ADying,
                            .WalkPhase = APhase,
                            .JumpAngle = AAngle,
                            .Time = ATime});
  }
  TBitmap Bitmap, Expected;
  // These refer into the bitmaps above and must stay declared after them, because members are
  // initialised in declaration order whatever the constructor's list says.
  TCanvas& C;
  TCanvas& E;
};

// -------------------------------------------------------------------- agent

TEST_F(FigureTest, StandingFacingRight) {
  Agent(1, false, false, false, false, 0, 0, 0);
  // Back limbs come first, then the torso, then the front limbs and the head. The torso's 7-pixel
  // stroke covers the upper ends of the back leg and arm, so another order gives different pixels
  // at hip and shoulder.
  Stroke(BackLeg, 4, 100, 80, 94, 100);  // (AX, AY - 20) to (AX - 6, AY)
  Stroke(BackArm, 4, 100, 69, 106, 79);
  Stroke(Limb, 7, 100, 66, 100, 81);  // torso, AY - 34 to AY - 19
  Stroke(FrontLeg, 4, 100, 80, 106, 100);
  Stroke(Limb, 4, 100, 69, 94, 79);
  Head(96, 55, 106, 65);  // (AX - 4, AY - 45, AX + 6, AY - 35)
  EXPECT_TRUE(SamePixels(Bitmap, Expected)) << FirstDifference(Bitmap, Expected);
  // The canvas is left as the head set it, not restored. This is pinned because later drawing on
  // the same canvas can inherit it, as the books do with their pen width.
  EXPECT_EQ(C.Brush.Color, HeadFill);
  EXPECT_EQ(C.Pen.Color, HeadLine);
  EXPECT_EQ(C.Pen.Width, 2);
}

TEST_F(FigureTest, FacingLeftMirrorsEveryLocalX) {
  Agent(-1, false, false, false, false, 0, 0, 0);
  // Colours stay with their limb while x flips about 100: the back foot at local -6 moves from 94
  // to 106.
  Stroke(BackLeg, 4, 100, 80, 106, 100);
  Stroke(BackArm, 4, 100, 69, 94, 79);
  Stroke(Limb, 7, 100, 66, 100, 81);
  Stroke(FrontLeg, 4, 100, 80, 94, 100);
  Stroke(Limb, 4, 100, 69, 106, 79);
  Head(94, 55, 104, 65);  // head centre at AX - 1
  EXPECT_TRUE(SamePixels(Bitmap, Expected)) << FirstDifference(Bitmap, Expected);
}

TEST_F(FigureTest, SomersaultAtPiIsUpsideDownAboutTheBodysCentre) {
  Agent(1, false, true, false, false, 0, std::numbers::pi, 0);
  // Pivot (100, 76); every local point (lx, ly) lands at (100 - lx, 76 - ly).
  Stroke(Limb, 6, 100, 84, 100, 71);
  // The tucked leg is two strokes through the knee: local (0, 5), (8, 2) and (4, 11) land at (100,
  // 71), (92, 74) and (96, 65).
  Stroke(Leg, 4, 100, 71, 92, 74);
  Stroke(Leg, 4, 92, 74, 96, 65);
  Stroke(Limb, 4, 100, 81, 91, 78);
  Head(93, 84, 103, 94);  // head centre (AX - 2, AY - 11)
  EXPECT_TRUE(SamePixels(Bitmap, Expected)) << FirstDifference(Bitmap, Expected);
}

TEST_F(FigureTest, SomersaultTurnsClockwiseFacingRightAndTheOtherWayFacingLeft) {
  // A quarter turn: facing right the head swings to the right of the pivot.
  Agent(1, false, true, false, false, 0, std::numbers::pi / 2, 0);
  // With y pointing down, a clockwise quarter turn takes (x, y) to (-y, x): the head's centre,
  // local (2, -13), goes to (13, 2), about column 113. Facing left it lands near column 87.
  const TBounds Right = BoundsOf(PixelsOf(Bitmap, HeadFill));
  EXPECT_GT(Right.Left, 100);
  Agent(-1, false, true, false, false, 0, std::numbers::pi / 2, 0);
  const TBounds Left = BoundsOf(PixelsOf(Bitmap, HeadFill));
  EXPECT_LT(Left.Right, 100);
}

TEST_F(FigureTest, PoseChoice) {
  // The jump angle counts only in the somersault.
  Agent(1, false, false, false, false, 0, 1.3, 0);
  DrawAgent(E, TAgentPose{.Facing = 1, .X = 100, .Y = 100});
  EXPECT_TRUE(SamePixels(Bitmap, Expected));
  // The somersault wins over searching, and is a pose of its own.
  Agent(1, false, true, true, false, 0, 0.7, 0.4);
  // Expected still holds the standing agent here, so this shows the somersault is not that pose.
  // The picture compared next differs from this call only in leaving out Searching.
  EXPECT_FALSE(SamePixels(Bitmap, Expected));
  Clear(Expected);
  DrawAgent(
      E,
      TAgentPose{.Facing = 1, .X = 100, .Y = 100, .Jumping = true, .JumpAngle = 0.7, .Time = 0.4});
  EXPECT_TRUE(SamePixels(Bitmap, Expected));
}

TEST_F(FigureTest, WalkingAtPhaseZeroHasLegsStraightDown) {
  Agent(1, true, false, false, false, 0, 0, 0);
  const TBounds Front = BoundsOf(PixelsOf(Bitmap, FrontLeg));
  // A 4-pixel pen centred on column 100 covers 100 - 2 to 100 + 1.
  EXPECT_EQ(Front.Left, 98);  // a 4-pixel stroke down column 100
  EXPECT_EQ(Front.Right, 101);
  Agent(1, true, false, false, false, std::numbers::pi / 2, 0, 0);
  EXPECT_EQ(BoundsOf(PixelsOf(Bitmap, FrontLeg)).Right, 110);  // swung to AX + 9, pen 1 beyond
}

TEST_F(FigureTest, SearchingWorksOneArm) {
  Agent(1, false, false, true, false, 0, 0, 0);
  TBitmap Later(200, 128);
  Clear(Later);
  // Same pose but for the time, 0.1 against 0, so any difference comes from the clock.
  DrawAgent(Later.Canvas(),
            TAgentPose{.Facing = 1, .X = 100, .Y = 100, .Searching = true, .Time = 0.1});
  EXPECT_FALSE(SamePixels(Bitmap, Later));
  EXPECT_EQ(PixelsOf(Bitmap, Leg), PixelsOf(Later, Leg));  // the legs stay put
  // Two empty sets would also be equal; this makes sure there were legs to compare.
  EXPECT_FALSE(PixelsOf(Bitmap, Leg).empty());
}

TEST_F(FigureTest, DyingBlinksColoursNotThePose) {
  // Both calls share time and walk phase, so dying is the sole difference. The blink is frac(18 *
  // time) > 0.5: 0.03 gives 0.54, blink colours; 0.02 gives 0.36, the ordinary ones.
  Agent(1, true, false, false, false, 0.8, 0, 0.03);
  const TPixelSet Shape = Drawn(Bitmap);
  Agent(1, true, false, false, true, 0.8, 0, 0.03);  // frac(0.54) > 0.5
  EXPECT_EQ(Drawn(Bitmap), Shape);
  EXPECT_TRUE(PixelsOf(Bitmap, Limb).empty());
  EXPECT_FALSE(PixelsOf(Bitmap, 0x00FFF578).empty());
  EXPECT_FALSE(PixelsOf(Bitmap, 0x00FFFFFF).empty());
  EXPECT_FALSE(PixelsOf(Bitmap, BackLeg).empty());  // the fixed colours stay

  Clear(Expected);
  DrawAgent(
      E,
      TAgentPose{.Facing = 1, .Walking = true, .X = 100, .Y = 100, .WalkPhase = 0.8, .Time = 0.02});
  Agent(1, true, false, false, true, 0.8, 0, 0.02);  // frac(0.36): normal
  EXPECT_TRUE(SamePixels(Bitmap, Expected));
}

// ------------------------------------------------------------------- robots

constexpr TColor OffBody = 0x006E5A50;
constexpr TColor OffAccent = 0x00372D28;
constexpr TColor BeamGlow = 0x00DC6E14;
constexpr TColor BeamCore = 0x00FFFAB4;
constexpr TColor BaseFill = 0x005A463C;

// Firing follows the state here; a test that needs the two to disagree sets it afterwards. A beam
// of 80 from X = 100 ends at column 20 or 180, inside the 200-pixel bitmap.
TRobot Robot(std::uint8_t AKind, std::uint8_t AState, int ADir = 1) {
  return {.Active = true,
          .Kind = AKind,
          .State = AState,
          .X = 100,
          .Y = 100,
          .Dir = ADir,
          .Firing = AState == rsFiring,
          .BeamLength = 80};
}

TEST_F(FigureTest, SwitchedOffRobotsAreGreyAndStill) {
  const TColor KindColours[] = {0x00E1CDC3, 0x004141FF, 0x004BC3EB, 0x00FFF55F,
                                0x005555EB, 0x0050F0FF, 0x00F55AB4};
  for (std::uint8_t Kind = 0; Kind < 4; ++Kind) {
    Clear(Bitmap);
    DrawRobot(C, Robot(Kind, rsSwitchedOff), 0.0);
    EXPECT_FALSE(PixelsOf(Bitmap, OffBody).empty()) << int{Kind};
    EXPECT_FALSE(PixelsOf(Bitmap, OffAccent).empty()) << int{Kind};
    for (TColor K : KindColours) EXPECT_TRUE(PixelsOf(Bitmap, K).empty()) << int{Kind};
    Clear(Expected);
    // The same two times make a patrolling robot of kind 0 bob in the next test, so equal pictures
    // here do mean stillness.
    DrawRobot(E, Robot(Kind, rsSwitchedOff), 0.05);
    EXPECT_TRUE(SamePixels(Bitmap, Expected)) << "a switched-off robot bobbed";
  }
  // Still round when switched off.
  Clear(Bitmap);
  DrawRobot(C, Robot(3, rsSwitchedOff), 0.0);
  // A point of body grey between two corners that stay Paper: a filled box would have covered the
  // corners.
  EXPECT_EQ(Bitmap.Pixel(92, 84), OffBody);
  EXPECT_EQ(Bitmap.Pixel(86, 70), Paper);
  EXPECT_EQ(Bitmap.Pixel(113, 97), Paper);
}

TEST_F(FigureTest, PatrollingRobotsBobButNotTheirBase) {
  DrawRobot(C, Robot(0, rsPatrolling), 0.0);
  DrawRobot(E, Robot(0, rsPatrolling), 0.05);
  EXPECT_FALSE(SamePixels(Bitmap, Expected));
  EXPECT_EQ(PixelsOf(Bitmap, BaseFill), PixelsOf(Expected, BaseFill));
  EXPECT_FALSE(PixelsOf(Bitmap, BaseFill).empty());
}

TEST_F(FigureTest, OnlyAFiringBoxRobotShowsItsBeam) {
  const struct {
    std::uint8_t Kind, State;
    // A beam needs all three: kind 0 or 2, state rsFiring and the Firing flag. The rows without
    // one break the state, the kind and state, the flag, and the kind in turn.
    bool Firing, Beam;
  } Cases[] = {{0, rsFiring, true, true},      {2, rsFiring, true, true},
               {0, rsPatrolling, true, false}, {1, rsSwitchedOff, true, false},
               {0, rsFiring, false, false},    {3, rsFiring, true, false}};
  for (const auto& K : Cases) {
    Clear(Bitmap);
    TRobot R = Robot(K.Kind, K.State);
    R.Firing = K.Firing;
    DrawRobot(C, R, 0.0);
    EXPECT_EQ(!PixelsOf(Bitmap, BeamCore).empty(), K.Beam) << int{K.Kind} << " " << int{K.State};
    EXPECT_EQ(!PixelsOf(Bitmap, BeamGlow).empty(), K.Beam) << int{K.Kind} << " " << int{K.State};
  }
}

TEST_F(FigureTest, LookingLeftMovesTheEyeAndTheBeamLeft) {
  constexpr TColor Eye = 0x004141FF;
  DrawRobot(C, Robot(0, rsFiring, -1), 0.0);
  const TBounds EyeBox = BoundsOf(PixelsOf(Bitmap, Eye));
  EXPECT_EQ(EyeBox.Left, 90);  // ex = X - 5: a 10-pixel slot from X - 10
  EXPECT_EQ(EyeBox.Right, 99);
  const TBounds Beam = BoundsOf(PixelsOf(Bitmap, BeamCore));
  // The bounds leave a pixel or two for the pen's width: 86 becomes 87, 20 becomes 19, and facing
  // right 114 becomes 112.
  EXPECT_LE(Beam.Right, 87);  // leaves from X - 14
  EXPECT_GE(Beam.Left, 19);   // towards X - BeamLength

  Clear(Bitmap);
  DrawRobot(C, Robot(0, rsFiring, 1), 0.0);
  EXPECT_EQ(BoundsOf(PixelsOf(Bitmap, Eye)).Left, 100);
  EXPECT_GE(BoundsOf(PixelsOf(Bitmap, BeamCore)).Left, 112);
}

TEST_F(FigureTest, InactiveSlotsDrawNothing) {
  TRobot R = Robot(0, rsFiring);
  R.Active = false;
  DrawRobot(C, R, 0.0);
  // Active is left out and so takes its default; the half-done search would show a bar if the
  // piece were drawn.
  DrawFurniture(
      C, TFurniture{.Kind = fkDesk, .X = 100, .Y = 100, .W = 60, .H = 30, .SearchProgress = 0.5},
      0.0);
  EXPECT_TRUE(Drawn(Bitmap).empty());
}

// ---------------------------------------------------------------- furniture

constexpr TColor BarFill = 0x0078FF50;

// Y is the bottom edge and X the middle, so the top T is 110 - AH: a height of 60 gives T = 50.
TFurniture Item(TFurnitureKind AKind, double AW, double AH) {
  return {.Active = true, .Kind = AKind, .X = 100, .Y = 110, .W = AW, .H = AH};
}

TEST_F(FigureTest, SearchBarFillsWithProgress) {
  const struct {
    double Progress;
    bool Searched;
    // The full bar is 52 columns: 0.5 gives 26, and 0.02 gives 1.04, cut to 1. At 0.01 or less, or
    // once searched, neither fill nor frame appears.
    int Columns;
  } Cases[] = {{0, false, 0},    {0.005, false, 0}, {0.01, false, 0}, {0.02, false, 1},
               {0.5, false, 26}, {1.0, false, 52},  {0.5, true, 0},   {1.0, true, 0}};
  for (const auto& K : Cases) {
    Clear(Bitmap);
    TFurniture F = Item(fkLocker, 30, 60);  // T = 50: the bar's fill on rows 34 to 38
    F.SearchProgress = K.Progress;
    F.Searched = K.Searched;
    DrawFurniture(C, F, 0.0);
    const TPixelSet Bar = PixelsOf(Bitmap, BarFill);
    int Columns = 0;
    for (int X = 0; X < 200; ++X) Columns += Bar.count({X, 36}) > 0;
    EXPECT_EQ(Columns, K.Columns) << K.Progress;
    if (K.Columns > 0) {
      EXPECT_EQ(BoundsOf(Bar).Left, 74);
      EXPECT_EQ(BoundsOf(Bar).Top, 34);
      EXPECT_EQ(BoundsOf(Bar).Bottom, 38);
    }
    EXPECT_EQ(PixelsOf(Bitmap, 0x00808080).empty(), K.Columns == 0);  // the frame's dark edge
  }
}

TEST_F(FigureTest, BookshelfShelvesByHeight) {
  constexpr TColor Board = 0x00467DB4;
  const struct {
    double H;
    // Shelves lie at T + 14 and every 16 rows below, as long as they are above row 104. Height 36
    // has T = 74, so 88 fits and 104 does not: one shelf. Height 37 has T = 73, so 87 and 103 both
    // fit.
    int Shelves;
  } Cases[] = {{20, 0}, {21, 1}, {36, 1}, {37, 2}, {52, 2}, {53, 3}, {68, 3}};
  for (const auto& K : Cases) {
    Clear(Bitmap);
    DrawFurniture(C, Item(fkBookshelf, 50, K.H), 0.0);
    int Shelves = 0;
    // Each board is one pixel high, so the board-coloured rows in the middle column count the
    // shelves.
    for (int Y = 0; Y < 128; ++Y) Shelves += Bitmap.Pixel(100, Y) == Board;
    EXPECT_EQ(Shelves, K.Shelves) << K.H;
    if (K.Shelves > 0) {
      EXPECT_EQ(C.Pen.Width, 1);
    }
  }
}

TEST_F(FigureTest, BooksInheritTheirWidth) {
  // The first shelf's books are 2 wide (left by the case's box), later ones
  // 1 wide (left by the board above them).
  constexpr TColor RedBook = 0x004646D7;
  DrawFurniture(C, Item(fkBookshelf, 50, 52), 0.0);  // T = 58: shelves at 72, 88
  int First = 0, Second = 0;
  for (int X = 0; X < 200; ++X) {
    // Rows 67 and 83 cut through the books five rows above each shelf. Giving the books a pen
    // width of their own, or drawing boards and books in another order, would change these counts.
    First += Bitmap.Pixel(X, 67) == RedBook;
    Second += Bitmap.Pixel(X, 83) == RedBook;
  }
  EXPECT_EQ(First, 2);
  EXPECT_EQ(Second, 1);
}

TEST_F(FigureTest, BedsAndLockersLookTheSame) {
  DrawFurniture(C, Item(fkBed, 70, 30), 0.0);
  DrawFurniture(E, Item(fkLocker, 70, 30), 0.0);
  EXPECT_TRUE(SamePixels(Bitmap, Expected));
  EXPECT_FALSE(PixelsOf(Bitmap, 0x00A5734B).empty());
}

TEST_F(FigureTest, MainframeLightChangesSides) {
  const TFurniture F = Item(fkMainframe, 44, 70);  // T = 40: the light on row 68
  // The light runs through four cycles a second: 0.2 gives 0.8 and 0.1 gives 0.4. The side without
  // it must show the cabinet's fill, so both lit at once would fail.
  DrawFurniture(C, F, 0.2);                        // frac(0.8) > 0.5: left, red
  EXPECT_EQ(Bitmap.Pixel(92, 68), 0x005050FFu);
  EXPECT_EQ(Bitmap.Pixel(108, 68), 0x005F4637u);
  Clear(Bitmap);
  DrawFurniture(C, F, 0.1);  // frac(0.4): right, green
  EXPECT_EQ(Bitmap.Pixel(108, 68), 0x006EFF50u);
  EXPECT_EQ(Bitmap.Pixel(92, 68), 0x005F4637u);
  // The reels are outlined in their own colour over the cabinet's fill.
  EXPECT_FALSE(PixelsOf(Bitmap, 0x00FFEB5F).empty());
}

TEST_F(FigureTest, EveryKindHasItsColours) {
  const struct {
    TFurnitureKind Kind;
    // Asks just that the colour appears somewhere in the piece, not where; kinds listed twice are
    // checked for two colours.
    TColor Colour;
  } Cases[] = {{fkDesk, 0x003773AF},      {fkDesk, 0x00285A91},     {fkBookshelf, 0x00234673},
               {fkMainframe, 0x005F4637}, {fkTerminal, 0x00695041}, {fkTerminal, 0x008C5F14},
               {fkBed, 0x00A5734B},       {fkLocker, 0x00A5734B}};
  for (const auto& K : Cases) {
    Clear(Bitmap);
    DrawFurniture(C, Item(K.Kind, 60, 40), 0.0);
    EXPECT_FALSE(PixelsOf(Bitmap, K.Colour).empty()) << int{K.Kind};
  }
}

}  // namespace
