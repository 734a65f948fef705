// kvdigest -- draws a fixed sweep of canvas shapes and game figures and
// prints one line per case: its name and a digest of the pixels. Two builds
// of the game (Linux, the browser) that print the same lines draw the same
// pixels; a line that differs names the case to look at.
//   kvdigest            every case
//   kvdigest PREFIX     only the cases whose name starts with PREFIX
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "render/uVectorSprites.h"
#include "tools/cli/uToolIO.h"

namespace {

std::string GPrefix;

// FNV-1a over every byte of the bitmap, with its size in front.
std::uint64_t Digest(const TBitmap& ABitmap) {
  std::uint64_t H = 14695981039346656037ull;
  auto Mix = [&H](std::uint8_t AByte) {
    H ^= AByte;
    H *= 1099511628211ull;
  };
  for (int Shift = 0; Shift < 32; Shift += 8) {
    Mix(static_cast<std::uint8_t>(ABitmap.Width() >> Shift));
    Mix(static_cast<std::uint8_t>(ABitmap.Height() >> Shift));
  }
  for (int Y = 0; Y < ABitmap.Height(); ++Y) {
    const std::uint8_t* Row = ABitmap.ScanLine(Y);
    for (std::ptrdiff_t I = 0; I < ABitmap.Stride(); ++I) Mix(Row[I]);
  }
  return H;
}

int Fail(const char* AWhy) {
  std::fprintf(stderr, "kvdigest: %s\n", AWhy);
  return 1;
}

bool Wanted(const std::string& AName) { return AName.compare(0, GPrefix.size(), GPrefix) == 0; }

void Print(const std::string& AName, const TBitmap& ABitmap) {
  std::printf("%s %016llx\n", AName.c_str(), static_cast<unsigned long long>(Digest(ABitmap)));
}

void Clear(TBitmap& ABitmap) {
  TCanvas& C = ABitmap.Canvas();
  C.Brush.Color = 0x00201810;
  C.FillRect(0, 0, ABitmap.Width(), ABitmap.Height());
  C.Brush.Color = 0x0040C0FF;
  C.Pen.Color = 0x00FFFFFF;
  C.Pen.Width = 1;
}

// Ellipses and chords of many boxes and cut directions: the conics work
// with square roots, arc tangents, sines and cosines.
void Conics() {
  TBitmap B(80, 80);
  for (int W = 1; W <= 61; W += 3) {
    for (int H = 1; H <= 61; H += 4) {
      for (int Pen = 1; Pen <= 5; Pen += 2) {
        const std::string Name = "ellipse " + std::to_string(W) + "x" + std::to_string(H) +
                                 " pen " + std::to_string(Pen);
        if (!Wanted(Name)) continue;
        Clear(B);
        B.Canvas().Pen.Width = Pen;
        B.Canvas().Ellipse(10, 10, 10 + W, 10 + H);
        Print(Name, B);
      }
    }
  }
  // Chord ends on the border of a square around the box: every direction,
  // including the axes and the diagonals.
  constexpr int Ring = 24;
  auto RingPoint = [](int AIndex, int& AX, int& AY) {
    const int Side = AIndex / (Ring / 4), Step = AIndex % (Ring / 4) * 60 / (Ring / 4);
    const int Points[4][2] = {{70, 10 + Step}, {70 - Step, 70}, {10, 70 - Step}, {10 + Step, 10}};
    AX = Points[Side][0];
    AY = Points[Side][1];
  };
  const int Boxes[][4] = {{20, 20, 60, 60}, {15, 30, 66, 51}, {31, 12, 48, 69}, {25, 25, 30, 29}};
  for (int Box = 0; Box < 4; ++Box) {
    for (int S = 0; S < Ring; ++S) {
      for (int E = 0; E < Ring; ++E) {
        const std::string Name =
            "chord " + std::to_string(Box) + " " + std::to_string(S) + "-" + std::to_string(E);
        if (!Wanted(Name)) continue;
        int X3, Y3, X4, Y4;
        RingPoint(S, X3, Y3);
        RingPoint(E, X4, Y4);
        Clear(B);
        B.Canvas().Pen.Width = 1 + (S + E) % 3;
        const int* K = Boxes[Box];
        B.Canvas().Chord(K[0], K[1], K[2], K[3], X3, Y3, X4, Y4);
        Print(Name, B);
      }
    }
  }
}

// Strokes of every width in many directions.
void Lines() {
  TBitmap B(64, 64);
  for (int Pen = 1; Pen <= 9; ++Pen) {
    for (int DX = -24; DX <= 24; DX += 3) {
      const std::string Name = "lines pen " + std::to_string(Pen) + " dx " + std::to_string(DX);
      if (!Wanted(Name)) continue;
      Clear(B);
      TCanvas& C = B.Canvas();
      C.Pen.Width = Pen;
      for (int DY = -24; DY <= 24; DY += 5) {
        C.MoveTo(32, 32);
        C.LineTo(32 + DX, 32 + DY);
      }
      Print(Name, B);
    }
  }
}

// The figures through a sweep of their phases: their limbs, eyes and bobbing
// are placed with sines and cosines.
void Figures() {
  TBitmap B(120, 120);
  for (int Step = 0; Step < 126; ++Step) {
    const double Phase = 0.05 * Step;
    for (int Facing : {1, -1}) {
      const std::string Tail = std::to_string(Step) + (Facing > 0 ? " right" : " left");
      struct TPose {
        const char* Name;
        bool Walking, Jumping, Searching, Dying;
      };
      const TPose Poses[] = {{"agent walk ", true, false, false, false},
                             {"agent jump ", false, true, false, false},
                             {"agent search ", false, false, true, false},
                             {"agent die ", false, false, false, true}};
      for (const TPose& P : Poses) {
        const std::string Name = P.Name + Tail;
        if (!Wanted(Name)) continue;
        Clear(B);
        TAgentPose Pose;
        Pose.Facing = Facing;
        Pose.Walking = P.Walking;
        Pose.X = 60.25;
        Pose.Y = 90;
        Pose.Jumping = P.Jumping;
        Pose.Searching = P.Searching;
        Pose.Dying = P.Dying;
        Pose.WalkPhase = Phase;
        Pose.JumpAngle = Phase;
        Pose.Time = 0.0123 * Step;
        DrawAgent(B.Canvas(), Pose);
        Print(Name, B);
      }
      for (std::uint8_t Kind = rkPatroller; Kind <= rkRoller; ++Kind) {
        const std::string Name = "robot " + std::to_string(Kind) + " " + Tail;
        if (!Wanted(Name)) continue;
        const bool Firing = Step % 3 == 0;
        const TRobot R{.Active = true,
                       .Kind = Kind,
                       .State = Firing ? rsFiring : rsPatrolling,
                       .X = 60 + 0.1 * Step,
                       .Y = 100,
                       .Dir = Facing,
                       .Firing = Firing,
                       .BeamLength = 40,
                       .AnimPhase = Phase};
        Clear(B);
        DrawRobot(B.Canvas(), R, 0.0173 * Step);
        Print(Name, B);
      }
    }
    for (std::uint8_t Kind = fkDesk; Kind <= fkLocker; ++Kind) {
      const std::string Name = "furniture " + std::to_string(Kind) + " " + std::to_string(Step);
      if (!Wanted(Name)) continue;
      const TFurniture F{.Active = true,
                         .Kind = static_cast<TFurnitureKind>(Kind),
                         .X = 60,
                         .Y = 100,
                         .W = 50,
                         .H = 60,
                         .SearchProgress = Step / 125.0};
      Clear(B);
      DrawFurniture(B.Canvas(), F, 0.0173 * Step);
      Print(Name, B);
    }
  }
  TBitmap Text(400, 40);
  for (int Size = 4; Size <= 24; Size += 2) {
    const std::string Name = "text " + std::to_string(Size);
    if (!Wanted(Name)) continue;
    Clear(Text);
    DrawVectorTextBold(Text.Canvas(), "KORVANDEL 0123456789 TIME: 05:59", 0x00203080, 2.5, 4,
                       0.5 * Size, 0x0040C0FF);
    Print(Name, Text);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const TStandardStreams Streams = SecureStandardStreams();
  const int Code = ReadOneWord(argc, argv, "kvdigest",
                               "usage: kvdigest [PREFIX]\n"
                               "Draws a fixed sweep of shapes and figures and prints one line per\n"
                               "case (only those whose name starts with PREFIX): its name and a\n"
                               "digest of its pixels.\n",
                               GPrefix);
  if (Code >= 0) return Code;
  if (Streams.OutputClosed) return Fail("standard output is closed");
  Conics();
  Lines();
  Figures();
  return ExitStatus("kvdigest", true);
}
