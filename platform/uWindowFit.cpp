#include "platform/uWindowFit.h"

#include <algorithm>
#include <numeric>

TWindowFit FitWindow(int AClientWidth, int AClientHeight, const TRect& ABorders,
                     const TRect& AUsable) {
  const int FrameWidth = ABorders.Left + ABorders.Right;
  const int FrameHeight = ABorders.Top + ABorders.Bottom;
  const int RoomWidth = AUsable.Width() - FrameWidth, RoomHeight = AUsable.Height() - FrameHeight;
  int Width = std::max(AClientWidth, 1), Height = std::max(AClientHeight, 1);
  if (Width > RoomWidth || Height > RoomHeight) {
    // Whole steps of the shape (4 by 3 for 1024 by 768) keep it exactly;
    // a shape too coarse for the room is scaled down, rounding down.
    const int Step = std::gcd(Width, Height);
    const int StepWidth = Width / Step, StepHeight = Height / Step;
    const int Steps = std::min(RoomWidth / StepWidth, RoomHeight / StepHeight);
    if (Steps >= 1) {
      Width = StepWidth * Steps;
      Height = StepHeight * Steps;
    } else {
      const double Scale = std::min(static_cast<double>(RoomWidth) / Width,
                                    static_cast<double>(RoomHeight) / Height);
      Width = std::max(1, static_cast<int>(Width * Scale));
      Height = std::max(1, static_cast<int>(Height * Scale));
    }
  }
  TWindowFit Fit;
  const int WindowWidth = Width + FrameWidth, WindowHeight = Height + FrameHeight;
  // Centred; on an area too small even for the frame, its top left corner
  // stays in view, where the caption and the window's buttons are.
  Fit.Window.Left = AUsable.Left + std::max(0, (AUsable.Width() - WindowWidth) / 2);
  Fit.Window.Top = AUsable.Top + std::max(0, (AUsable.Height() - WindowHeight) / 2);
  Fit.Window.Right = Fit.Window.Left + WindowWidth;
  Fit.Window.Bottom = Fit.Window.Top + WindowHeight;
  Fit.Client = {Fit.Window.Left + ABorders.Left, Fit.Window.Top + ABorders.Top,
                Fit.Window.Left + ABorders.Left + Width, Fit.Window.Top + ABorders.Top + Height};
  return Fit;
}
