// uSplash -- the splash screen built in code, with no form resource.
#include "app/uSplash.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/uPngImage.h"
#include "platform/uResources.h"
#include "platform/uVirtualKeys.h"

namespace {

// Only the ASCII letters a to z change. Every other byte, such as those of a UTF-8 accented
// letter, passes through as it is, and the locale plays no part.
std::string UpperCase(std::string_view AText) {
  std::string Result(AText);
  for (char& C : Result) {
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
  }
  return Result;
}

// The error_code overload makes a failed lookup come back as false instead of throwing. A folder
// of that name does not count either.
bool FileExists(const std::string& APath) {
  std::error_code Error;
  return std::filesystem::is_regular_file(APath, Error);
}

void ReportBadPicture(const std::string& AWhere, const std::string& AMessage,
                      std::string* AComplaint) {
  const std::string Line = "korvandel: splash picture " + AWhere + " could not be decoded (" +
                           AMessage + "); showing none";
  if (AComplaint != nullptr) {
    *AComplaint = Line;
  } else {
    std::fprintf(stderr, "%s\n", Line.c_str());
  }
}

}  // namespace

std::string ExtractFilePath(std::string_view APath) {
#ifdef _WIN32
  // A colon also ends the folder part, so "C:game.exe" gives "C:".
  const std::size_t Slash = APath.find_last_of("\\/:");
#else
  const std::size_t Slash = APath.find_last_of('/');
#endif
  // The separator is kept so that a caller can append a file name directly: "/opt/kv/game" gives
  // "/opt/kv/". A bare name gives an empty string, which makes the appended name relative to the
  // current directory.
  return Slash == std::string_view::npos ? std::string() : std::string(APath.substr(0, Slash + 1));
}

TSplashSource LoadSplashPicture(const TApplication& AApplication, TBitmap& APicture,
                                std::string* AComplaint) {
  // Emptied before anything can fail, so each ssNone return leaves no earlier picture behind.
  APicture.SetSize(0, 0);
  TPngImage Png(AApplication.PngDecoder());
  if (const TResourceEntry* Found =
          FindResource(AApplication.HInstance(), "SPLASH_IMG", RT_RCDATA)) {
    TResourceStream Stream(Found);
    // A resource that is present but does not decode ends the search here; splash.png is tried
    // only when there is no resource.
    if (!Png.LoadFromStream(Stream)) {
      ReportBadPicture("resource SPLASH_IMG", Png.ErrorText(), AComplaint);
      return ssNone;
    }
    APicture.Assign(Png.Picture());
    return ssResource;
  }
  const std::string File = ExtractFilePath(AApplication.ExeName()) + "splash.png";
  if (!FileExists(File)) return ssNone;
  if (!Png.LoadFromFile(File)) {
    ReportBadPicture(File, Png.ErrorText(), AComplaint);
    return ssNone;
  }
  APicture.Assign(Png.Picture());
  return ssFile;
}

std::unique_ptr<TSplashForm> TSplashForm::CreateSplash(TApplication& AApplication,
                                                       std::string_view AGameTitle,
                                                       std::string_view AVersion,
                                                       std::uint32_t ADurationMs) {
  std::unique_ptr<TSplashForm> Form(new TSplashForm(AApplication.CreateSplashWindow()));
  // The handlers below capture this plain pointer. It stays good when the unique_ptr is handed to
  // the caller, because the form itself does not move, but no handler may run once the form is
  // destroyed.
  TSplashForm* Self = Form.get();
  TSplashWindow& W = *Form->FWindow;
  // Borderless, on top, centred: what a splash window is. Black behind all.
  W.Color = 0x00000000;
  W.OnKeyDown = [Self](int AKey) { Self->KeyHandler(AKey); };
  W.OnClick = [Self] { Self->ClickHandler(); };
  W.ClientWidth = SplashWidth;
  W.ClientHeight = SplashHeight;

  Form->FImage = std::make_unique<TImage>();
  TImage& Image = *Form->FImage;
  W.Image = &Image;
  Image.Stretch = true;
  Image.Proportional = true;
  Image.OnClick = [Self] { Self->ClickHandler(); };
  TBitmap Picture;
  // The result can be ignored: with no picture the bitmap is empty and the title still shows on
  // black.
  LoadSplashPicture(AApplication, Picture);
  Image.AssignPicture(Picture);

  Form->FLblTitle = std::make_unique<TLabel>();
  TLabel& Label = *Form->FLblTitle;
  W.Label = &Label;
  Label.Transparent = true;
  Label.Alignment = taCenter;
  Label.Left = 20;
  Label.Width = SplashWidth - 40;
  // 540 * 0.905 is 488.7, rounded to 489; with its height of 36 the label ends at 525, 15 pixels
  // above the bottom edge.
  Label.Top = RoundEven(SplashHeight * 0.905);
  Label.Height = 36;
  Label.Caption = UpperCase(AGameTitle) + "  -  v" + std::string(AVersion);
  Label.Font = TFont{"Segoe UI", 15, true, SplashTextColor};
  Label.OnClick = [Self] { Self->ClickHandler(); };

  Form->FTimer = std::make_unique<TTimer>();
  TTimer& Timer = *Form->FTimer;
  W.Timer = &Timer;
  Timer.Interval = ADurationMs;
  Timer.OnTimer = [Self] { Self->TimerHandler(); };
  Timer.Enabled = true;
  return Form;
}

void TSplashForm::KeyHandler(int AKey) {
  if (AKey == VK_RETURN || AKey == VK_ESCAPE || AKey == VK_SPACE) Finish();
}

// Ending twice does no harm, since a second call stores the same two values.
void TSplashForm::Finish() {
  FTimer->Enabled = false;
  FWindow->ModalResult = mrOk;
}

void ShowSplash(TApplication& AApplication, std::string_view AGameTitle, std::string_view AVersion,
                std::uint32_t ADurationMs) {
  // Freed when it returns, whatever happened while it was shown.
  std::unique_ptr<TSplashForm> Splash =
      TSplashForm::CreateSplash(AApplication, AGameTitle, AVersion, ADurationMs);
  Splash->ShowModal();
}
