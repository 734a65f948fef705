// kvsheets -- writes PNG sheets of everything the game draws from vector
// parts, to be looked at by eye: every glyph at a few sizes, the agent in
// each pose both ways, every robot and piece of furniture, and the canvas
// primitives. Each sheet is written as drawn and enlarged four times.
//
//   kvsheets [output folder]   (default: the current folder)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

#include "render/uVectorSprites.h"
#include "tools/cli/uToolIO.h"
#include "tools/png/uPngWriter.h"

namespace {

constexpr TColor Backdrop = 0x00201810;
constexpr TColor FloorColor = 0x00606060;
constexpr TColor Label = 0x00B0B0B0;
constexpr double Pi = std::numbers::pi;

// The folder is the program's only shared state: main hands it to ReadOneWord before the first
// sheet, and Save reads it for both paths.
std::string GOutDir = ".";

// Writes the plain picture first and then the enlarged one, stopping at the first failure, so a
// failed second write leaves the plain file behind. False ends the whole run, since main chains
// the sheets with &&.
bool Save(const TBitmap& ABitmap, const std::string& AName) {
  const std::string Plain = GOutDir + "/" + AName + ".png";
  const std::string Big = GOutDir + "/" + AName + "-x4.png";
  constexpr int Zoom = 4;
  TBitmap Enlarged(ABitmap.Width() * Zoom, ABitmap.Height() * Zoom);
  for (int Y = 0; Y < Enlarged.Height(); ++Y) {
    // Whole-number division repeats each source row Zoom times: rows 0 to 3 come from row 0, rows
    // 4 to 7 from row 1.
    const std::uint8_t* From = ABitmap.ScanLine(Y / Zoom);
    std::uint8_t* To = Enlarged.ScanLine(Y);
    for (int X = 0; X < Enlarged.Width(); ++X) {
      // Pixels repeat as rows do: X = 5 takes source pixel 1, so bytes 15 to 17 are copied from
      // bytes 3 to 5. Nothing is blended, so single pixels keep hard edges.
      for (int C = 0; C < 3; ++C) To[3 * X + C] = From[3 * (X / Zoom) + C];
    }
  }
  // The loop runs over pointers so that comparing addresses tells which of the two pictures
  // belongs to the path.
  for (const std::string* Path : {&Plain, &Big}) {
    if (!SavePng(Path == &Plain ? ABitmap : Enlarged, *Path)) {
      std::fprintf(stderr, "kvsheets: cannot write %s\n", QuotedWord(*Path).c_str());
      return false;
    }
  }
  std::printf("wrote %s\n", Plain.c_str());
  return true;
}

// Every sheet calls this before drawing. It leaves the brush at Backdrop, so a figure that needs
// another fill must set its own.
void Clear(TBitmap& ABitmap) {
  TCanvas& C = ABitmap.Canvas();
  C.Brush.Color = Backdrop;
  C.FillRect(0, 0, ABitmap.Width(), ABitmap.Height());
}

bool FontSheet() {
  TBitmap Sheet(1024, 560);
  Clear(Sheet);
  TCanvas& C = Sheet.Canvas();
  std::u16string All;
  for (char16_t Code = 32; Code < 127; ++Code) All += Code;
  All += CopyrightSign;
  double Y = 8;
  for (double Size : {6.0, 10.0, 16.0}) {
    // Lines start at 8 and take up at most 1000 pixels, which keeps them inside the 1024 of the
    // sheet. The count is cut to a whole number and must stay at least 1, or the loop below would
    // not advance.
    const int PerLine = static_cast<int>(1000 / (GlyphAdvance * Size));
    for (std::size_t I = 0; I < All.size(); I += PerLine) {
      // substr shortens the last piece by itself when fewer than PerLine glyphs remain.
      DrawVectorText(C, std::u16string_view(All).substr(I, PerLine), 0x0080FFC0, 8, Y, Size);
      // The line step grows with the glyphs: 20 pixels at size 6, 28 at size 10 and 40 at size 16.
      Y += 2 * Size + 8;
    }
    Y += 6;
  }
  DrawVectorText(C, "A:B abc ABC 0123456789", 0x00FFFFFF, 8, Y, 24);
  Y += 60;
  DrawVectorTextBold(C, u"\u00A9 KORVANDEL 1.0", 0x00203080, 8, Y, 20, 0x0040C0FF);
  // Here the text colour and the last colour argument are equal, unlike in the line above, to show
  // what becomes of the bold text then.
  DrawVectorTextBold(C, "SAME COLOURS", 0x0040C0FF, 560, Y, 20, 0x0040C0FF);
  Y += 52;
  DrawVectorTextCentered(C, "TIME: 05:59  SCORE: 120", Label, Y, 12);
  // A thin upright line at 512, half of the sheet's 1024, crosses the centred text so that an
  // uneven placing shows.
  C.Pen.Color = 0x004040FF;
  C.Pen.Width = 1;
  C.MoveTo(512, static_cast<int>(Y) - 4);
  C.LineTo(512, static_cast<int>(Y) + 30);
  return Save(Sheet, "font");
}

// Changes the pen's colour and width and does not put them back; callers set the pen again if they
// need another.
void FloorLine(TCanvas& AC, int AX1, int AX2, int AY) {
  AC.Pen.Color = FloorColor;
  AC.Pen.Width = 1;
  AC.MoveTo(AX1, AY);
  AC.LineTo(AX2, AY);
}

bool AgentSheet() {
  TBitmap Sheet(1024, 300);
  Clear(Sheet);
  TCanvas& C = Sheet.Canvas();
  struct TSheetPose {
    const char* Name;
    TAgentPose Pose;  // the sheet sets where it stands and which way it faces
  };
  // Fields not named keep the defaults of TAgentPose. The angles are quarter turns in radians, and
  // the paired SEARCH and DIE entries differ only in Time, so each pair shows two moments of one
  // pose.
  const TSheetPose Poses[] = {
      {"STAND", {}},
      {"WALK 0", {.Walking = true}},
      {"WALK 1", {.Walking = true, .WalkPhase = Pi / 2}},
      {"WALK 3", {.Walking = true, .WalkPhase = 3 * Pi / 2}},
      {"SEARCH", {.Searching = true}},
      {"SEARCH", {.Searching = true, .Time = 0.1}},
      {"FLIP 0", {.Jumping = true}},
      {"FLIP 1", {.Jumping = true, .JumpAngle = Pi / 2}},
      {"FLIP 2", {.Jumping = true, .JumpAngle = Pi}},
      {"FLIP 3", {.Jumping = true, .JumpAngle = 3 * Pi / 2}},
      {"DIE ON", {.Dying = true, .Time = 0.03}},
      {"DIE OFF", {.Dying = true, .Time = 0.02}},
  };
  int Column = 0;
  for (const TSheetPose& P : Poses) {
    // Twelve poses 80 apart stand at 45 to 925, so a floor line reaching 30 to either side stays
    // on the sheet.
    const double X = 45 + 80 * Column++;
    for (int Facing : {1, -1}) {
      const double Feet = Facing == 1 ? 120 : 250;
      FloorLine(C, static_cast<int>(X) - 30, static_cast<int>(X) + 30, static_cast<int>(Feet));
      // A copy, because the table is const and each pose is placed twice, once for each facing.
      TAgentPose Pose = P.Pose;
      Pose.Facing = Facing;
      Pose.X = X;
      Pose.Y = Feet;
      DrawAgent(C, Pose);
    }
    DrawVectorText(C, P.Name, Label, X - 32, 270, 5);
  }
  DrawVectorText(C, "FACING RIGHT", Label, 8, 8, 6);
  DrawVectorText(C, "FACING LEFT", Label, 8, 138, 6);
  return Save(Sheet, "agent");
}

bool RobotSheet() {
  TBitmap Sheet(1024, 420);
  Clear(Sheet);
  TCanvas& C = Sheet.Canvas();
  struct TCase {
    const char* Name;
    std::uint8_t State;
    std::int32_t Dir;
    double Phase;
  };
  const TCase Cases[] = {
      {"PATROL R", rsPatrolling, 1, 0}, {"PATROL L", rsPatrolling, -1, Pi / 2},
      {"FIRE R", rsFiring, 1, 0},       {"FIRE L", rsFiring, -1, 0},
      {"OFF R", rsSwitchedOff, 1, 0},   {"OFF L", rsSwitchedOff, -1, 0},
  };
  const TRobotKind Kinds[] = {rkPatroller, rkGunner, rkHunter, rkRoller};
  for (const TRobotKind Kind : Kinds) {
    // The row comes from the enumerator's value, not from its place in Kinds. Values 0 to 3 give
    // floors at 80, 175, 270 and 365; a value of 4 would give 460, below the sheet's 420.
    const double Floor = 80 + 95 * Kind;
    int Column = 0;
    for (const TCase& K : Cases) {
      // Column moves on inside the initialiser, once for each robot, and starts again at 0 for
      // each kind. The floor lines reach 75 to either side of centres 160 apart, leaving gaps of
      // 10.
      const TRobot R{.Active = true,
                     .Kind = Kind,
                     .State = K.State,
                     .X = 90.0 + 160 * Column++,
                     .Y = Floor,
                     .Dir = K.Dir,
                     .Firing = K.State == rsFiring,
                     .BeamLength = 70,
                     .AnimPhase = K.Phase};
      FloorLine(C, static_cast<int>(R.X) - 75, static_cast<int>(R.X) + 75, static_cast<int>(Floor));
      DrawRobot(C, R, 0.3);
      // The case names are written once, above the first kind's row, and serve as headings for the
      // rows below.
      if (Kind == Kinds[0]) DrawVectorText(C, K.Name, Label, R.X - 30, 6, 5);
    }
  }
  return Save(Sheet, "robots");
}

bool FurnitureSheet() {
  TBitmap Sheet(1024, 300);
  Clear(Sheet);
  TCanvas& C = Sheet.Canvas();
  struct TCase {
    TFurnitureKind Kind;
    double W, H, Progress;
    bool Searched;
  };
  // The three bookshelves differ in height, and the progress values cover none, part and all of a
  // search. Only the locker is already searched.
  const TCase Cases[] = {
      {fkDesk, 70, 36, 0, false},         {fkBookshelf, 50, 20, 0, false},
      {fkBookshelf, 50, 36, 0, false},    {fkBookshelf, 50, 68, 0.5, false},
      {fkMainframe, 44, 70, 0.02, false}, {fkBed, 80, 26, 1.0, false},
      {fkTerminal, 50, 40, 0.75, false},  {fkLocker, 30, 64, 0.9, true},
  };
  int Column = 0;
  for (const TCase& K : Cases) {
    for (int Row = 0; Row < 2; ++Row) {
      const TFurniture F{.Active = true,
                         .Kind = K.Kind,
                         .X = 64.0 + 124 * Column,
                         .Y = 130.0 + 140 * Row,
                         .W = K.W,
                         .H = K.H,
                         .Searched = K.Searched,
                         .SearchProgress = K.Progress};
      FloorLine(C, static_cast<int>(F.X) - 58, static_cast<int>(F.X) + 58, static_cast<int>(F.Y));
      DrawFurniture(C, F, Row == 0 ? 0.1 : 0.2);  // both sides of the status light
    }
    // Moves on only after both rows, so the two drawings of a piece stand one above the other.
    ++Column;
  }
  return Save(Sheet, "furniture");
}

bool PrimitiveSheet() {
  TBitmap Sheet(512, 300);
  Clear(Sheet);
  TCanvas& C = Sheet.Canvas();
  // A star of lines in every direction at three widths.
  const int Widths[] = {1, 2, 5};
  for (int I = 0; I < 3; ++I) {
    const int CX = 60 + 110 * I, CY = 60;
    C.Pen.Width = Widths[I];
    for (int K = 0; K < 16; ++K) {
      // Sixteen steps of 22.5 degrees make a full turn.
      const double A = K * Pi / 8;
      C.Pen.Color = K % 2 == 0 ? 0x0080FFFF : 0x00FF80FF;
      C.MoveTo(CX, CY);
      // Ends are rounded to whole pixels: at K = 2 both offsets are 45 * 0.707 = 31.8, so the line
      // ends 32 right of and 32 below the centre.
      C.LineTo(CX + RoundEven(45 * std::cos(A)), CY + RoundEven(45 * std::sin(A)));
    }
  }
  C.Pen.Width = 7;
  C.Pen.Color = 0x000000FF;
  C.MoveTo(400, 30);
  C.LineTo(400, 30);  // a dot
  C.MoveTo(380, 60);
  C.LineTo(480, 90);
  // Ellipses, a rectangle and chords at widths 1, 2, 3.
  for (int I = 0; I < 3; ++I) {
    // The groups start at 20, 180 and 340; the widest figure reaches X + 140, which is 480 of the
    // sheet's 512.
    const int X = 20 + 160 * I, Y = 130;
    C.Pen.Width = I + 1;
    C.Pen.Color = 0x00FFFFFF;
    C.Brush.Color = 0x00806040;
    C.Ellipse(X, Y, X + 40, Y + 28);
    C.Rectangle(X + 50, Y, X + 80, Y + 28);
    // The last two points of this chord lie at one height, those of the next at opposite corners
    // of its box, so one cut is level and the other slants.
    C.Chord(X + 90, Y, X + 140, Y + 40, X + 140, Y + 24, X + 90, Y + 24);
    C.Chord(X + 20, Y + 50, X + 70, Y + 90, X + 70, Y + 50, X + 20, Y + 90);
  }
  DrawGlowLine(C, 0x00DC6E14, 0x00FFFAB4, 20, 250, 200, 262, 3);
  DrawBevelBox(C, 0x00806040, 0x00FFFFFF, 230, 235, 300, 275, 0x00402010);
  DrawPlatform(C, 0x00A0A0A0, 0x00C0C0C0, 315, 250, 455);
  return Save(Sheet, "primitives");
}

// A few figures small enough that the enlarged copy shows single pixels.
bool CloseUpSheet() {
  // Enlarged, this sheet is still only 960 by 360.
  TBitmap Sheet(240, 90);
  Clear(Sheet);
  TCanvas& C = Sheet.Canvas();
  TRobot R{.Active = true, .Kind = rkPatroller, .X = 30, .Y = 70, .Dir = 1};
  DrawRobot(C, R, 0);
  R.Kind = rkRoller;
  R.X = 75;
  DrawRobot(C, R, 0);
  DrawAgent(C, TAgentPose{.Facing = 1, .X = 115, .Y = 70});
  DrawFurniture(C,
                TFurniture{.Active = true,
                           .Kind = fkBookshelf,
                           .X = 170,
                           .Y = 70,
                           .W = 50,
                           .H = 40,
                           .SearchProgress = 0.5},
                0);
  DrawVectorText(C, "A:B", 0x00FFFFFF, 200, 10, 10);
  return Save(Sheet, "closeup");
}

}  // namespace

int main(int AArgc, char** AArgv) {
  SecureStandardStreams();
  const int Code =
      ReadOneWord(AArgc, AArgv, "kvsheets",
                  "usage: kvsheets [FOLDER]\n"
                  "Writes PNG sheets of the font, the agent, the robots, the furniture and the\n"
                  "canvas primitives into FOLDER (default: the current folder), each as drawn\n"
                  "and enlarged four times, and names each sheet written.\n",
                  GOutDir);
  // A negative code means go on with the folder read; any other value is already the exit status.
  if (Code >= 0) return Code;
  std::error_code Ignored;  // a folder that cannot be made fails at its first sheet
  // Makes missing parent folders too, and with the error_code argument reports failure there
  // instead of throwing.
  std::filesystem::create_directories(GOutDir, Ignored);
  // The first sheet that cannot be written ends the run.
  const bool Ok = FontSheet() && AgentSheet() && RobotSheet() && FurnitureSheet() &&
                  PrimitiveSheet() && CloseUpSheet();
  return ExitStatus("kvsheets", Ok);
}
