// The splash screen: where its picture comes from (resource over file over
// none, an unreadable picture counted as none with one line on standard
// error), how the picture is placed, the text line, and what closes it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/uSplash.h"
#include "platform/scripted/uScriptedWindows.h"
#include "platform/uVirtualKeys.h"
#include "tests/uScratchFolder.h"

namespace {

constexpr TColor ResourceColor = 0x000000FF;
constexpr TColor FileColor = 0x0000FF00;

const std::vector<std::uint8_t>& GoodResource() {
  static const auto Data = TScriptedPngDecoder::Encode(4, 3, ResourceColor);
  return Data;
}
const std::vector<std::uint8_t>& BadData() {
  static const std::vector<std::uint8_t> Data = {'J', 'U', 'N', 'K', '!', 0, 1, 2};
  return Data;
}

enum TPresence { pNone, pGood, pCorrupt };

// A program folder of its own for each case, with or without splash.png.
class TProgramFolder {
 public:
  explicit TProgramFolder(TPresence AFile) : FFolder("kvsplash") {
    if (AFile == pNone) return;
    const auto Data = AFile == pGood ? TScriptedPngDecoder::Encode(2, 2, FileColor) : BadData();
    std::ofstream(File(), std::ios::binary)
        .write(reinterpret_cast<const char*>(Data.data()),
               static_cast<std::streamsize>(Data.size()));
  }
  std::string Exe() const { return FFolder.File("korvandel"); }
  std::string File() const { return FFolder.File("splash.png"); }

 private:
  KvTest::TScratchFolder FFolder;
};

struct TLookupCase {
  TPresence Resource, File;
  TSplashSource Source;
  TColor Color;    // of the picture found; none when Source is ssNone
  bool Complaint;  // one line on standard error
};

class SplashLookup : public ::testing::TestWithParam<TLookupCase> {};

TEST_P(SplashLookup, ResourceOverFileOverNoneAndABadPictureCountsAsNone) {
  const TLookupCase& C = GetParam();
  TProgramFolder Folder(C.File);
  TScriptedApplication App;
  App.FExeName = Folder.Exe();
  std::vector<TResourceEntry> Entries;
  if (C.Resource != pNone) {
    const auto& Data = C.Resource == pGood ? GoodResource() : BadData();
    Entries.push_back({"SPLASH_IMG", "RCDATA", Data.data(), Data.size()});
  }
  App.FResources.Entries = Entries;

  TBitmap Picture;
  std::string Complaint;
  const TSplashSource Source = LoadSplashPicture(App, Picture, &Complaint);

  EXPECT_EQ(Source, C.Source);
  if (C.Source == ssNone) {
    EXPECT_EQ(Picture.Width(), 0);
  } else {
    ASSERT_GT(Picture.Width(), 0);
    EXPECT_EQ(Picture.Pixel(0, 0), C.Color);
  }
  if (C.Complaint) {
    EXPECT_EQ(Complaint.find('\n'), std::string::npos) << Complaint;
    EXPECT_NE(Complaint.find("not a scripted picture"), std::string::npos) << Complaint;
    const std::string Named = C.Resource == pCorrupt ? "SPLASH_IMG" : Folder.File();
    EXPECT_NE(Complaint.find(Named), std::string::npos) << Complaint;
  } else {
    EXPECT_EQ(Complaint, "");
  }
}

TEST(SplashLookup, TheComplaintIsOneLineOnStandardErrorAndTheSplashStillComes) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "under Node standard error is not a descriptor that can be captured";
#endif
  TProgramFolder Folder(pCorrupt);
  TScriptedApplication App;
  App.FExeName = Folder.Exe();
  App.FSplashEvents = {{TSplashEvent::ekTick}};
  ::testing::internal::CaptureStderr();
  const auto Splash = TSplashForm::CreateSplash(App, "KORVANDEL", "0.4.3", 3000);
  const std::string Errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(Errors.begin(), Errors.end(), '\n'), 1) << Errors;
  EXPECT_EQ(Errors.back(), '\n');
  EXPECT_NE(Errors.find(Folder.File()), std::string::npos) << Errors;
  // Shown all the same, black with its line of text.
  EXPECT_EQ(Splash->Image().Picture.Width(), 0);
  EXPECT_EQ(Splash->ShowModal(), mrOk);
}

TEST(SplashLookup, AFileLargerThanAnyPictureIsRefusedUnread) {
  // Gigabytes of nothing named splash.png would otherwise be read whole
  // into memory before the decoder looks at the first byte.
  TProgramFolder Folder(pNone);
  std::ofstream(Folder.File()).flush();
  std::filesystem::resize_file(Folder.File(), MaxPngFileBytes + 1);
  TScriptedApplication App;
  App.FExeName = Folder.Exe();
  TBitmap Picture;
  std::string Complaint;
  EXPECT_EQ(LoadSplashPicture(App, Picture, &Complaint), ssNone);
  EXPECT_EQ(Picture.Width(), 0);
  EXPECT_NE(Complaint.find("larger than any picture"), std::string::npos) << Complaint;
  EXPECT_NE(Complaint.find(Folder.File()), std::string::npos) << Complaint;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplashLookup,
    ::testing::Values(TLookupCase{pGood, pGood, ssResource, ResourceColor, false},
                      TLookupCase{pGood, pNone, ssResource, ResourceColor, false},
                      TLookupCase{pNone, pGood, ssFile, FileColor, false},
                      TLookupCase{pNone, pNone, ssNone, 0, false},
                      TLookupCase{pNone, pCorrupt, ssNone, 0, true},
                      // The resource decides alone: its failure does not send
                      // the lookup on to the file.
                      TLookupCase{pCorrupt, pGood, ssNone, 0, true}));

TEST(SplashLookup, TheFolderIsThatOfTheProgramFile) {
  EXPECT_EQ(ExtractFilePath("/usr/games/korvandel"), "/usr/games/");
  EXPECT_EQ(ExtractFilePath("/korvandel"), "/");
  EXPECT_EQ(ExtractFilePath("korvandel"), "");
#ifdef _WIN32
  EXPECT_EQ(ExtractFilePath("C:\\Games\\korvandel.exe"), "C:\\Games\\");
  EXPECT_EQ(ExtractFilePath("C:korvandel.exe"), "C:");
#endif
}

TEST(SplashPicture, ScaledToFitWithItsAspectKeptAtTheTopLeft) {
  struct TCase {
    int W, H;
    TRect Expected;
  } const Cases[] = {
      {1672, 941, {0, 0, 960, 540}},  // the built-in picture fills the window
      {960, 540, {0, 0, 960, 540}},  {1920, 1080, {0, 0, 960, 540}},
      {100, 100, {0, 0, 540, 540}},   // square: as high as the window
      {2000, 500, {0, 0, 960, 240}},  // wide: as wide, 960 x 500 / 2000 high
      {500, 2000, {0, 0, 135, 540}},  // tall: as high, 540 x 500 / 2000 wide
      {1000, 600, {0, 0, 900, 540}},  // the width would make it 576 high
      {0, 0, {0, 0, 0, 0}},           // no picture
  };
  TImage Image;
  Image.Stretch = true;
  Image.Proportional = true;
  for (const TCase& C : Cases) {
    TBitmap Picture(C.W, C.H);
    Image.AssignPicture(Picture);
    EXPECT_EQ(Image.PictureRect(SplashWidth, SplashHeight), C.Expected) << C.W << "x" << C.H;
  }
}

TEST(SplashScreen, IsBuiltAsTheStartUpSequenceNeedsIt) {
  TScriptedApplication App;
  const auto Splash = TSplashForm::CreateSplash(App, "korvandel", "0.4.3", 3000);
  EXPECT_EQ(Splash->Window().ClientWidth, 960);
  EXPECT_EQ(Splash->Window().ClientHeight, 540);
  EXPECT_EQ(Splash->Window().Color, 0x00000000u);
  const TLabel& L = Splash->LblTitle();
  EXPECT_EQ(L.Left, 20);
  EXPECT_EQ(L.Width, 920);
  EXPECT_EQ(L.Top, 489);  // 540 x 0.905 = 488.7
  EXPECT_EQ(L.Height, 36);
  // The title in capitals, two blanks either side of the hyphen.
  EXPECT_EQ(L.Caption, "KORVANDEL  -  v0.4.3");
  EXPECT_EQ(L.Font.Name, "Segoe UI");
  EXPECT_EQ(L.Font.Size, 15);
  EXPECT_TRUE(L.Font.Bold);
  EXPECT_EQ(L.Font.Color, 0x00FFF55Au);
  EXPECT_EQ(L.Alignment, taCenter);
  EXPECT_TRUE(L.Transparent);
  EXPECT_TRUE(Splash->Image().Stretch);
  EXPECT_TRUE(Splash->Image().Proportional);
  EXPECT_EQ(Splash->Image().Picture.Width(), 0);  // no picture anywhere: black
  EXPECT_EQ(Splash->Timer().Interval, 3000u);
  EXPECT_TRUE(Splash->Timer().Enabled);
  EXPECT_EQ(Splash->Window().Image, &Splash->Image());
  EXPECT_EQ(Splash->Window().Label, &Splash->LblTitle());
}

struct TCloseCase {
  const char* Name;
  TSplashEvent Event;
  bool Closes;
};

class SplashClosing : public ::testing::TestWithParam<TCloseCase> {};

TEST_P(SplashClosing, TheTimerAClickOrEnterEscapeSpaceCloseItAndNoOtherKey) {
  const TCloseCase& C = GetParam();
  TScriptedApplication App;
  App.FSplashEvents = {C.Event};
  const auto Splash = TSplashForm::CreateSplash(App, "KORVANDEL", "0.4.3", 3000);
  auto& Window = static_cast<TScriptedSplashWindow&>(Splash->Window());
  // A second event the splash screen must not wait for once it has closed.
  App.FSplashEvents.push_back({TSplashEvent::ekKey, 'Q'});
  const TModalResult Result = Splash->ShowModal();
  if (C.Closes) {
    EXPECT_EQ(Result, mrOk);
    EXPECT_EQ(Window.FEventsRun, 1);
    EXPECT_FALSE(Splash->Timer().Enabled);
  } else {
    EXPECT_EQ(Result, mrCancel);  // still up when the script ran out
    EXPECT_EQ(Window.FEventsRun, 2);
    EXPECT_TRUE(Splash->Timer().Enabled);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Events, SplashClosing,
    ::testing::Values(TCloseCase{"Enter", {TSplashEvent::ekKey, VK_RETURN}, true},
                      TCloseCase{"Escape", {TSplashEvent::ekKey, VK_ESCAPE}, true},
                      TCloseCase{"Space", {TSplashEvent::ekKey, VK_SPACE}, true},
                      TCloseCase{"Timer", {TSplashEvent::ekTick}, true},
                      TCloseCase{"ClickOnPicture", {TSplashEvent::ekClick, 0, 100, 100}, true},
                      TCloseCase{"ClickOnLabel", {TSplashEvent::ekClick, 0, 480, 500}, true},
                      TCloseCase{"A", {TSplashEvent::ekKey, VK_A}, false},
                      TCloseCase{"Tab", {TSplashEvent::ekKey, VK_TAB}, false},
                      TCloseCase{"Left", {TSplashEvent::ekKey, VK_LEFT}, false},
                      TCloseCase{"Ctrl", {TSplashEvent::ekKey, VK_CONTROL}, false}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Where a click goes on every backend's splash window: the label's box
// first, then the picture over the whole client area, then the window; a
// control without a click handler lets the click through.
TEST(SplashScreen, AClickGoesToTheLabelThenThePictureThenTheWindow) {
  struct TCase {
    int X, Y;
    bool LabelTakes, ImageTakes;
    char Expected;  // 'L'abel, 'I'mage, 'W'indow
  };
  // A 100 by 50 client with the label at (10, 30) and 80 by 10.
  const TCase Cases[] = {
      {10, 30, true, true, 'L'},  {89, 39, true, true, 'L'},  // the box's corners
      {90, 39, true, true, 'I'},  {89, 40, true, true, 'I'},  // just outside it
      {9, 30, true, true, 'I'},   {0, 0, true, true, 'I'},     {99, 49, true, true, 'I'},
      {50, 35, false, true, 'I'}, {50, 35, false, false, 'W'}, {0, 0, true, false, 'W'},
      {100, 10, true, true, 'W'}, {10, 50, true, true, 'W'},  // beyond the client
      {-1, 10, true, true, 'W'},
  };
  for (const TCase& C : Cases) {
    std::deque<TSplashEvent> None;
    TScriptedSplashWindow Window(None);
    TImage Image;
    TLabel Label;
    Label.Left = 10;
    Label.Top = 30;
    Label.Width = 80;
    Label.Height = 10;
    Window.ClientWidth = 100;
    Window.ClientHeight = 50;
    Window.Image = &Image;
    Window.Label = &Label;
    char Got = '-';
    if (C.LabelTakes) Label.OnClick = [&] { Got = 'L'; };
    if (C.ImageTakes) Image.OnClick = [&] { Got = 'I'; };
    Window.OnClick = [&] { Got = 'W'; };
    Window.RouteClick(C.X, C.Y);
    EXPECT_EQ(Got, C.Expected) << "at " << C.X << ", " << C.Y;
  }
}

TEST(SplashScreen, ShowSplashReturnsOnceItHasClosed) {
  TScriptedApplication App;
  App.FSplashEvents = {
      {TSplashEvent::ekKey, VK_A}, {TSplashEvent::ekTick}, {TSplashEvent::ekKey, VK_SPACE}};
  ShowSplash(App, "KORVANDEL", "0.4.3", 3000);
  // The key was ignored, the tick closed it, and the last event was never
  // waited for.
  ASSERT_EQ(App.FSplashEvents.size(), 1u);
  EXPECT_EQ(App.FSplashEvents.front().Key, VK_SPACE);
}

}  // namespace
