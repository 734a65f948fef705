// The recorder: every drawing operation is seen once, as asked for, with
// the pen and brush it was drawn with; replaying the list gives the same
// pixels; MoveTo is folded into the LineTo that follows.
#include <vector>

#include "tests/render/uRenderTestKit.h"

namespace {

using namespace KvTest;

struct TOpList : TCanvasRecorder {
  std::vector<TCanvasOp> Ops;
  void Record(const TCanvasOp& AOp) override { Ops.push_back(AOp); }
};

// Each operation once, with pens of both kinds and the state changes
// between them, some of it clipped.
void DrawEveryKind(TCanvas& AC) {
  AC.Pen.Color = Ink;
  AC.Pen.Width = 1;
  AC.MoveTo(3, 4);
  AC.LineTo(30, 9);
  AC.LineTo(12, 40);  // from where the last line ended
  AC.Pen.Width = 5;
  AC.MoveTo(-4, 20);
  AC.LineTo(50, 44);
  AC.Brush.Color = Fill;
  AC.Pen.Width = 2;
  AC.Rectangle(40, 2, 60, 14);
  AC.Pen.Width = 0;  // draws as 1, recorded as set
  AC.Ellipse(5, 30, 25, 46);
  AC.Pen.Width = 3;
  AC.Chord(30, 20, 62, 46, 62, 33, 30, 33);
  AC.Brush.Color = 0x00777777;
  AC.FillRect(55, 40, 70, 52);
  AC.SetPixel(1, 1, 0x000000FF);
}

TEST(CanvasRecorder, SeesEachOperationWithItsPenAndBrush) {
  TBitmap Bitmap(64, 48);
  TOpList List;
  Bitmap.Canvas().SetRecorder(&List);
  DrawEveryKind(Bitmap.Canvas());

  struct TExpected {
    TCanvasOpKind Kind;
    std::array<int, 8> Args;
    int PenWidth;
    TColor Brush;
  };
  const TBrush Default;
  const TExpected Expected[] = {
      {okLineTo, {3, 4, 30, 9}, 1, Default.Color},
      {okLineTo, {30, 9, 12, 40}, 1, Default.Color},
      {okLineTo, {-4, 20, 50, 44}, 5, Default.Color},
      {okRectangle, {40, 2, 60, 14}, 2, Fill},
      {okEllipse, {5, 30, 25, 46}, 0, Fill},
      {okChord, {30, 20, 62, 46, 62, 33, 30, 33}, 3, Fill},
      {okFillRect, {55, 40, 70, 52}, 3, 0x00777777},
      {okSetPixel, {1, 1}, 3, 0x00777777},
  };
  ASSERT_EQ(List.Ops.size(), std::size(Expected));
  for (std::size_t I = 0; I < std::size(Expected); ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(List.Ops[I].Kind, Expected[I].Kind);
    EXPECT_EQ(List.Ops[I].Args, Expected[I].Args);
    EXPECT_EQ(List.Ops[I].Pen.Width, Expected[I].PenWidth);
    EXPECT_EQ(List.Ops[I].Pen.Color, Ink);
    EXPECT_EQ(List.Ops[I].Brush.Color, Expected[I].Brush);
  }
  EXPECT_EQ(List.Ops.back().Color, 0x000000FFu);
}

TEST(CanvasRecorder, ReplayingTheListGivesTheSamePixels) {
  TBitmap Drawn(64, 48), Replayed(64, 48);
  Clear(Drawn);
  Clear(Replayed);
  TOpList List;
  Drawn.Canvas().SetRecorder(&List);
  DrawEveryKind(Drawn.Canvas());
  // The clear before the recorder came is not in the list.
  ASSERT_EQ(List.Ops.size(), 8u);
  for (const TCanvasOp& Op : List.Ops) Replayed.Canvas().Apply(Op);
  EXPECT_TRUE(SamePixels(Drawn, Replayed)) << FirstDifference(Drawn, Replayed);
  EXPECT_EQ(Replayed.Canvas().PenPos().X, 50);  // the last line's end
  EXPECT_EQ(Replayed.Canvas().PenPos().Y, 44);
}

TEST(CanvasRecorder, DetachedSeesNothingMore) {
  TBitmap Bitmap(64, 48);
  TOpList List;
  Bitmap.Canvas().SetRecorder(&List);
  Bitmap.Canvas().FillRect(0, 0, 4, 4);
  Bitmap.Canvas().SetRecorder(nullptr);
  DrawEveryKind(Bitmap.Canvas());
  EXPECT_EQ(List.Ops.size(), 1u);
}

}  // namespace
