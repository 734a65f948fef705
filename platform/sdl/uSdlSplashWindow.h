// uSdlSplashWindow -- the splash window over SDL2: a borderless, always on
// top window; the picture is scaled smoothly into its place, the text line
// drawn with SDL2_ttf in the font fontconfig finds for the label's family.
#pragma once

#include <string>

#include "platform/uSplashWindow.h"

class TApplication;

// The font file for a family and weight: fontconfig's match when it really
// is that family, else the bold humanist sans the set-up installs (Open
// Sans), else whatever fontconfig offers in its place. Empty when there is
// no font at all.
struct TFontFile {
  std::string Path;
  int Index = 0;
  std::string Family;  // as fontconfig names the file's family
  bool Bold = false;   // the file is bold itself (else bold is synthesized)
};
TFontFile FindFontFile(const std::string& AFamily, bool ABold);

class TSdlSplashWindow : public TSplashWindow {
 public:
  // ASkipTaskbar: the window carries no taskbar button of its own.
  TSdlSplashWindow(TApplication& AApplication, bool ASkipTaskbar)
      : FApplication(AApplication), FSkipTaskbar(ASkipTaskbar) {}
  TModalResult ShowModal() override;

 private:
  TApplication& FApplication;
  bool FSkipTaskbar;
};
