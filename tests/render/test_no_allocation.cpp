// Drawing never allocates: only SetSize does.
#include "tests/render/uBusyFrame.h"
#include "tests/render/uRenderTestKit.h"
#include "tests/uCountingNew.h"

namespace {

using KvTest::GAllocations;

// The sum runs over BusyTexts, so adding, removing or rewording one of those texts changes it, and
// the 400 here has to follow.
TEST(NoAllocation, TheBusyFrameHasItsFourHundredStrokes) {
  int Strokes = 0;
  for (std::string_view T : KvTest::BusyTexts) Strokes += KvTest::SegmentStrokes(T);
  EXPECT_EQ(Strokes, 400);
}

// The control for the next test: a counter that did not move would let that one pass whatever the
// drawing did.
TEST(NoAllocation, CountingSeesAnAllocation) {
  const long Before = GAllocations.load();
  TBitmap Bitmap(16, 16);  // SetSize allocates the pixels
  EXPECT_GT(GAllocations.load(), Before);
}

TEST(NoAllocation, DrawingAFrameAllocatesNothing) {
  TBitmap Bitmap(1024, 768);
  TCanvas& C = Bitmap.Canvas();
  // Read after the bitmap is built, so its pixels are not counted. From here to the comparison the
  // test's own code must not allocate either, a std::string in the loop included.
  const long Before = GAllocations.load();
  // The times are 0, 0.1 and 0.2, and the agent jumps in the middle frame only. No frame is left
  // out as a warm-up, so a buffer allocated on first use fails too.
  for (int Frame = 0; Frame < 3; ++Frame) {
    KvTest::DrawBusyFrame(C, Frame * 0.1);
    C.Pen.Width = 300;  // wider than the footprint table
    C.MoveTo(500, 400);
    C.LineTo(520, 430);
    C.Chord(100, 100, 200, 160, 200, 130, 100, 130);
    DrawRobot(C,
              TRobot{.Active = true,
                     .State = rsFiring,
                     .X = 300,
                     .Y = 500,
                     .Dir = -1,
                     .Firing = true,
                     .BeamLength = 90},
              Frame * 0.1);
    DrawFurniture(C,
                  TFurniture{.Active = true,
                             .Kind = fkBookshelf,
                             .X = 600,
                             .Y = 500,
                             .W = 60,
                             .H = 68,
                             .SearchProgress = 0.4},
                  Frame * 0.1);
    DrawAgent(C, TAgentPose{.Facing = 1,
                            .Walking = true,
                            .X = 700,
                            .Y = 500,
                            .Jumping = Frame == 1,
                            .Dying = true,
                            .WalkPhase = 1.0,
                            .JumpAngle = 2.0,
                            .Time = Frame * 0.1});
    DrawVectorTextBoldCentered(C, u"\u00A9 MISSION: 05:59", 0x00202080, 300, 16, 0x0040C0FF);
  }
  EXPECT_EQ(GAllocations.load(), Before);
}

}  // namespace
