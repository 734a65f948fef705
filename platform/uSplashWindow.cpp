// uSplashWindow -- the picture control's copy and its placement, and where
// a click on the splash window goes.
#include "platform/uSplashWindow.h"

void TImage::AssignPicture(const TBitmap& APicture) { Picture.Assign(APicture); }

TRect TImage::PictureRect(int AClientWidth, int AClientHeight) const {
  std::int64_t W = Picture.Width();
  std::int64_t H = Picture.Height();
  const std::int64_t CW = AClientWidth;
  const std::int64_t CH = AClientHeight;
  if (W <= 0 || H <= 0) return {};
  if (Stretch || (Proportional && (W > CW || H > CH))) {
    if (Proportional) {
      // Longer side first, the other truncated; the other way round if that
      // does not fit. Integer ratios keep it exact.
      const std::int64_t PW = W, PH = H;
      if (PW > PH) {
        W = CW;
        H = CW * PH / PW;
        if (H > CH) {
          H = CH;
          W = CH * PW / PH;
        }
      } else {
        H = CH;
        W = CH * PW / PH;
        if (W > CW) {
          W = CW;
          H = CW * PH / PW;
        }
      }
    } else {
      W = CW;
      H = CH;
    }
  }
  return {0, 0, static_cast<int>(W), static_cast<int>(H)};
}

namespace {

bool Inside(int AX, int AY, int ALeft, int ATop, int AWidth, int AHeight) {
  return AX >= ALeft && AX < ALeft + AWidth && AY >= ATop && AY < ATop + AHeight;
}

}  // namespace

void TSplashWindow::RouteClick(int AX, int AY) {
  if (Label != nullptr && Label->OnClick &&
      Inside(AX, AY, Label->Left, Label->Top, Label->Width, Label->Height)) {
    Label->OnClick();
  } else if (Image != nullptr && Image->OnClick &&
             Inside(AX, AY, 0, 0, ClientWidth, ClientHeight)) {
    Image->OnClick();
  } else if (OnClick) {
    OnClick();
  }
}
