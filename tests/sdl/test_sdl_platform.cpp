// The SDL backend's windows and services without a real display: PNG
// decoding, the font lookup, the refusal to run with no display, the main
// window's size and its one transfer, the splash window's modal loop.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/uSdlApplication.h"
#include "platform/sdl/uSdlMainWindow.h"
#include "platform/sdl/uSdlSplashWindow.h"
#include "platform/uVirtualKeys.h"
#include "tests/uPngBytes.h"
#include "tests/uWindowMemory.h"
#include "tools/png/uPngWriter.h"

namespace {

const TResourceModule NoResources{};

// Sets or clears environment variables for one test and puts them back.
class TEnvironment {
 public:
  void Set(const char* AName, const char* AValue) {
    const char* Old = std::getenv(AName);
    FSaved.push_back({AName, Old != nullptr, Old != nullptr ? Old : ""});
    if (AValue != nullptr) {
      setenv(AName, AValue, 1);
    } else {
      unsetenv(AName);
    }
  }
  ~TEnvironment() {
    for (auto I = FSaved.rbegin(); I != FSaved.rend(); ++I) {
      if (I->Had) {
        setenv(I->Name.c_str(), I->Value.c_str(), 1);
      } else {
        unsetenv(I->Name.c_str());
      }
    }
  }

 private:
  struct TSaved {
    std::string Name;
    bool Had;
    std::string Value;
  };
  std::vector<TSaved> FSaved;
};

std::vector<std::uint8_t> ReadAll(const std::string& APath) {
  std::ifstream In(APath, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), {}};
}

void FillCoded(TBitmap& ABitmap) {
  for (int Y = 0; Y < ABitmap.Height(); ++Y) {
    for (int X = 0; X < ABitmap.Width(); ++X) {
      ABitmap.Canvas().SetPixel(X, Y, static_cast<TColor>(X * 7 + Y * 3) * 0x010301u);
    }
  }
}

TEST(SdlPng, DecodesWhatWasWrittenExactlyAndRejectsWhatIsNoPicture) {
  TBitmap Picture(37, 21);
  FillCoded(Picture);
  const std::string Path =
      (std::filesystem::temp_directory_path() / ("kvpng-" + std::to_string(getpid()) + ".png"))
          .string();
  ASSERT_TRUE(SavePng(Picture, Path));
  const std::vector<std::uint8_t> Data = ReadAll(Path);
  std::filesystem::remove(Path);

  TSdlPngDecoder Decoder;
  TBitmap Decoded;
  std::string Error;
  ASSERT_TRUE(Decoder.Decode(Data.data(), Data.size(), Decoded, Error)) << Error;
  ASSERT_EQ(Decoded.Width(), 37);
  ASSERT_EQ(Decoded.Height(), 21);
  for (int Y = 0; Y < 21; ++Y) {
    for (int X = 0; X < 37; ++X) ASSERT_EQ(Decoded.Pixel(X, Y), Picture.Pixel(X, Y));
  }

  const std::string NotPng = "this is text, not a picture";
  EXPECT_FALSE(Decoder.Decode(reinterpret_cast<const std::uint8_t*>(NotPng.data()), NotPng.size(),
                              Decoded, Error));
  EXPECT_EQ(Error, "not a PNG file");
  EXPECT_EQ(Decoded.Width(), 0);

  // The signature and the header, and nothing of the pixels; and a picture
  // with a damaged chunk. The message is handed back, never printed.
  std::vector<std::uint8_t> Damaged = Data;
  Damaged[Damaged.size() / 2] ^= 0x5A;
  for (const auto& [Bytes, Size] :
       {std::pair{Data.data(), std::size_t{40}},
        std::pair{static_cast<const std::uint8_t*>(Damaged.data()), Damaged.size()}}) {
    Error.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Decoder.Decode(Bytes, Size, Decoded, Error));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(Error.empty());
    EXPECT_EQ(Decoded.Width(), 0);
  }
}

TEST(SdlPng, SixteenBitChannelsAreTheColoursTheySay) {
  // Levels of whole 8-bit steps (v * 257), which every build's reader agrees
  // on; read as linear light, 0x1212 would come back near 0x4C.
  const std::string File = KvTest::PngFile(
      {2, 1, 16, 2, false},
      KvTest::Bytes({0, 0x12, 0x12, 0xFF, 0xFF, 0x01, 0x01, 0x40, 0x40, 0x80, 0x80, 0x7F, 0x7F}));
  const std::vector<std::uint8_t> Data = KvTest::AsBytes(File);
  TSdlPngDecoder Decoder;
  TBitmap Decoded;
  std::string Error;
  ASSERT_TRUE(Decoder.Decode(Data.data(), Data.size(), Decoded, Error)) << Error;
  ASSERT_EQ(Decoded.Width(), 2);
  EXPECT_EQ(Decoded.Pixel(0, 0), 0x01FF12u);  // red 0x12, green 0xFF, blue 0x01
  EXPECT_EQ(Decoded.Pixel(1, 0), 0x7F8040u);
}

TEST(SdlPng, AHeaderClaimingAHugePictureIsRefusedBeforeAnythingIsAllocated) {
  // A hundred bytes must not ask for gigabytes: past the limits the picture
  // is refused on its header alone. Within them the header is believed, and
  // the missing pixels are what fails.
  struct TCase {
    std::uint32_t Width, Height;
    bool TooLarge;
  } const Cases[] = {
      {1000000, 1000000, true},
      {30000, 30000, true},
      {MaxPictureSide + 1, 1, true},
      {1, MaxPictureSide + 1, true},
      {8192, 4097, true},  // each side within, the whole above
      {MaxPictureSide, 1, false},
      {1, MaxPictureSide, false},
      {5793, 5792, false},  // just below the whole
  };
  TSdlPngDecoder Decoder;
  for (const TCase& C : Cases) {
    const std::vector<std::uint8_t> Png = KvTest::HeaderOnlyPng(C.Width, C.Height);
    TBitmap Decoded(2, 2);
    std::string Error;
    EXPECT_FALSE(Decoder.Decode(Png.data(), Png.size(), Decoded, Error));
    EXPECT_EQ(Error.find("too large") != std::string::npos, C.TooLarge)
        << C.Width << " by " << C.Height << ": " << Error;
    EXPECT_EQ(Decoded.Width(), 0);
  }
}

TEST(SdlFont, TheLabelsFamilyOrTheBoldStandInIsFound) {
  const TFontFile File = FindFontFile("Segoe UI", true);
  ASSERT_FALSE(File.Path.empty());
  EXPECT_TRUE(std::filesystem::exists(File.Path)) << File.Path;
  // Where the family itself is missing, the set-up's stand-in answers.
  EXPECT_TRUE(File.Family == "Segoe UI" || File.Family == "Open Sans") << File.Family;
  EXPECT_TRUE(File.Bold) << File.Path;
}

TEST(SdlApplication, WithNoDisplayItSaysSoInOneLineAndOpensNothing) {
  TEnvironment Env;
  Env.Set("DISPLAY", nullptr);
  Env.Set("WAYLAND_DISPLAY", nullptr);
  Env.Set("SDL_VIDEODRIVER", nullptr);
  TSdlApplication App(NoResources);
  EXPECT_FALSE(App.Initialize());
  const std::string Error = App.ErrorText();
  EXPECT_NE(Error.find("no display"), std::string::npos) << Error;
  EXPECT_EQ(Error.find('\n'), std::string::npos);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

class SdlWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    Env.Set("SDL_VIDEODRIVER", "dummy");
    ASSERT_TRUE(App.Initialize()) << App.ErrorText();
  }
  TEnvironment Env;
  TSdlApplication App{NoResources};
};

TEST_F(SdlWindows, TheMainWindowTakesItsClientSizeAndShowsTheFrameInOneTransfer) {
  std::unique_ptr<TMainWindow> Window = App.CreateMainWindow();
  ASSERT_NE(Window, nullptr) << App.ErrorText();
  Window->SetClientSize(320, 200);
  EXPECT_EQ(Window->ClientWidth(), 320);
  EXPECT_EQ(Window->ClientHeight(), 200);
  Window->SetCaption("KORVANDEL (v0.4.3)");
  EXPECT_EQ(Window->Caption(), "KORVANDEL (v0.4.3)");
  EXPECT_STREQ(SDL_GetWindowTitle(static_cast<TSdlMainWindow&>(*Window).Window()),
               "KORVANDEL (v0.4.3)");

  TBitmap Frame(320, 200);
  FillCoded(Frame);
  ASSERT_TRUE(Window->ShowPicture(Frame, 320, 200)) << SDL_GetError();
  SDL_Surface* Surface = SDL_GetWindowSurface(static_cast<TSdlMainWindow&>(*Window).Window());
  ASSERT_NE(Surface, nullptr);
  for (const auto& [X, Y] : {std::pair{0, 0}, {319, 0}, {0, 199}, {319, 199}, {123, 77}}) {
    const std::uint8_t* P = static_cast<const std::uint8_t*>(Surface->pixels) + Y * Surface->pitch +
                            X * Surface->format->BytesPerPixel;
    Uint32 Value = 0;
    std::memcpy(&Value, P, Surface->format->BytesPerPixel);
    Uint8 R, G, B;
    SDL_GetRGB(Value, Surface->format, &R, &G, &B);
    const TColor Want = Frame.Pixel(X, Y);
    EXPECT_EQ(R, Want & 0xFF) << X << "," << Y;
    EXPECT_EQ(G, (Want >> 8) & 0xFF) << X << "," << Y;
    EXPECT_EQ(B, (Want >> 16) & 0xFF) << X << "," << Y;
  }
}

// A lending is kept from the one before until SDL makes the surface anew
// (a resize, even back to the old size before the next frame) or the
// window fills it itself (an erase).
TEST_F(SdlWindows, TheWindowSurfaceIsKeptFromFrameToFrameUntilMadeAnewOrErased) {
  std::unique_ptr<TMainWindow> Made = App.CreateMainWindow();
  ASSERT_NE(Made, nullptr) << App.ErrorText();
  auto& Window = static_cast<TSdlMainWindow&>(*Made);
  Window.SetClientSize(320, 200);
  const auto Lend = [&Window] {
    TWindowPixels Pixels;
    EXPECT_TRUE(Window.LockPixels(320, 200, Pixels)) << SDL_GetError();
    EXPECT_TRUE(Window.BitBlt(320, 200)) << SDL_GetError();
    return Pixels;
  };
  KvTest::ExpectMemoryKeptUntilTheSizeChanges(Window, 320, 200);

  Window.SetClientSize(300, 180);
  Window.SetClientSize(320, 200);
  EXPECT_FALSE(Lend().Kept) << "resized and back";
  EXPECT_TRUE(Lend().Kept);

  SDL_Event Exposed{};
  Exposed.type = SDL_WINDOWEVENT;
  Exposed.window.windowID = Window.WindowId();
  Exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  Window.HandleEvent(Exposed);
  EXPECT_FALSE(Lend().Kept) << "filled with the window's colour";
  EXPECT_TRUE(Lend().Kept);
}

TEST_F(SdlWindows, TheHostsCloseReachesTheMainWindowAsItsCloseButtonWould) {
  std::unique_ptr<TMainWindow> Window = App.CreateMainWindow();
  ASSERT_NE(Window, nullptr);
  int Closes = 0;
  Window->OnClose = [&] { ++Closes; };
  App.Host().Close();
  EXPECT_EQ(Closes, 0);  // not inside the frame that asked
  SDL_Event Event;
  while (SDL_PollEvent(&Event) != 0) static_cast<TSdlMainWindow&>(*Window).HandleEvent(Event);
  EXPECT_EQ(Closes, 1);
}

TEST_F(SdlWindows, TheSplashWindowEndsOnItsTimerOrOnAClosingKey) {
  TTimer Timer;
  Timer.Interval = 20;
  TLabel Label;
  Label.Left = 20, Label.Top = 489, Label.Width = 920, Label.Height = 36;
  Label.Caption = "KORVANDEL  -  v0.4.3";
  Label.Font = TFont{"Segoe UI", 15, true, 0x00FFF55A};
  TImage Image;
  TBitmap Picture(16, 9);
  FillCoded(Picture);
  Image.AssignPicture(Picture);
  Image.Stretch = Image.Proportional = true;

  std::unique_ptr<TSplashWindow> Splash = App.CreateSplashWindow();
  Splash->ClientWidth = 960;
  Splash->ClientHeight = 540;
  Splash->Image = &Image;
  Splash->Label = &Label;
  Splash->Timer = &Timer;
  int Ticks = 0;
  Timer.OnTimer = [&] {
    ++Ticks;
    Timer.Enabled = false;
    Splash->ModalResult = mrOk;
  };
  EXPECT_EQ(Splash->ShowModal(), mrOk);
  EXPECT_EQ(Ticks, 1);

  // A key that went down reaches the handler as its virtual-key code.
  std::unique_ptr<TSplashWindow> Again = App.CreateSplashWindow();
  Again->ClientWidth = 100;
  Again->ClientHeight = 50;
  std::vector<int> Keys;
  Again->OnKeyDown = [&](int AKey) {
    Keys.push_back(AKey);
    if (AKey == VK_SPACE) Again->ModalResult = mrOk;
  };
  TTimer Pusher;  // sends the keys once the window is up
  Pusher.Interval = 10;
  Pusher.OnTimer = [&] {
    Pusher.Enabled = false;
    for (const SDL_Keycode Key : {SDLK_a, SDLK_SPACE}) {
      SDL_Event Event{};
      Event.type = SDL_KEYDOWN;
      Event.key.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
      Event.key.keysym.sym = Key;
      if (Event.key.windowID == 0) {
        // The dummy driver gives no focus: the newest window is ours.
        for (Uint32 Id = 1; Id < 64; ++Id) {
          if (SDL_GetWindowFromID(Id) != nullptr) Event.key.windowID = Id;
        }
      }
      SDL_PushEvent(&Event);
    }
  };
  Again->Timer = &Pusher;
  EXPECT_EQ(Again->ShowModal(), mrOk);
  EXPECT_EQ(Keys, (std::vector<int>{VK_A, VK_SPACE}));
}

}  // namespace
