// uSplashWindow -- the picture control's copy and its placement.
#include "platform/uSplashWindow.h"

#include <cstring>

void TImage::AssignPicture(const TBitmap& APicture) {
  Picture.SetSize(APicture.Width(), APicture.Height());
  if (Picture.Width() > 0 && Picture.Height() > 0) {
    std::memcpy(
        Picture.Bits(), APicture.Bits(),
        static_cast<std::size_t>(APicture.Stride()) * static_cast<std::size_t>(APicture.Height()));
  }
}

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
