// uSdlSplashWindow -- the modal loop waits for events no longer than the
// timer's next tick, so the window costs nothing while it is up.
#include "platform/sdl/uSdlSplashWindow.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "platform/sdl/uSdlHost.h"
#include "platform/sdl/uSdlPng.h"
#include "platform/sdl/uSdlSignals.h"
#include "platform/uApplication.h"

namespace {

// The bold humanist sans that stands in where the label's own family is not
// installed.
constexpr const char* StandInFamily = "Open Sans";
// Font sizes are in points, so at 96 dots to the inch a size of 12 becomes 16 pixels.
constexpr unsigned int ScreenDpi = 96;

// The size check comes first because std::equal is given no end for B and would read past a
// shorter one. The casts keep tolower defined for bytes above 127, which may be negative as plain
// char.
bool SameFamily(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) ==
                  std::tolower(static_cast<unsigned char>(Y));
         });
}

// fontconfig's best match for the family; AExact tells whether one of the
// file's family names is the one asked for.
TFontFile Match(FcConfig* AConfig, const std::string& AFamily, bool ABold, bool& AExact) {
  TFontFile Found;
  AExact = false;
  FcPattern* Pattern = FcPatternCreate();
  FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(AFamily.c_str()));
  FcPatternAddInteger(Pattern, FC_WEIGHT, ABold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(Pattern, FC_SLANT, FC_SLANT_ROMAN);
  // fontconfig expects both substitutions before a match: the first applies the configuration's
  // aliases, the second fills in what the pattern leaves open.
  FcConfigSubstitute(AConfig, Pattern, FcMatchPattern);
  FcDefaultSubstitute(Pattern);
  FcResult Result = FcResultNoMatch;
  FcPattern* Font = FcFontMatch(AConfig, Pattern, &Result);
  FcPatternDestroy(Pattern);
  if (Font == nullptr) return Found;
  FcChar8* File = nullptr;
  if (FcPatternGetString(Font, FC_FILE, 0, &File) == FcResultMatch) {
    // File points into memory that Font owns, so the path is copied before Font is destroyed
    // below.
    Found.Path = reinterpret_cast<const char*>(File);
  }
  FcPatternGetInteger(Font, FC_INDEX, 0, &Found.Index);
  int Weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(Font, FC_WEIGHT, 0, &Weight);
  // A semi-bold file counts as not bold, so ShowModal thickens it when the label asks for bold.
  Found.Bold = Weight >= FC_WEIGHT_BOLD;
  FcChar8* Family = nullptr;
  // A file can carry several family names. The first is kept unless one equals the name asked for,
  // which then replaces it in the file's own spelling.
  for (int I = 0; FcPatternGetString(Font, FC_FAMILY, I, &Family) == FcResultMatch; ++I) {
    const std::string Name = reinterpret_cast<const char*>(Family);
    if (I == 0) Found.Family = Name;
    if (SameFamily(Name, AFamily)) {
      AExact = true;
      Found.Family = Name;
    }
  }
  FcPatternDestroy(Font);
  return Found;
}

// The virtual-key code of a key that went down; 0 when the game has none.
int KeyOf(const SDL_KeyboardEvent& AKey) { return VirtualKeyOf(AKey.keysym.sym); }

}  // namespace

TFontFile FindFontFile(const std::string& AFamily, bool ABold) {
  // A configuration of its own, freed again: nothing of fontconfig stays
  // behind once the font file is known.
  TFontFile Result;
  FcConfig* Config = FcInitLoadConfigAndFonts();
  if (Config == nullptr) return Result;
  bool Exact = false;
  Result = Match(Config, AFamily, ABold, Exact);
  if (!Exact) {
    bool StandInExact = false;
    TFontFile StandIn = Match(Config, StandInFamily, ABold, StandInExact);
    if (StandInExact && !StandIn.Path.empty()) Result = StandIn;
  }
  FcConfigDestroy(Config);
  return Result;
}

// Runs its own event loop until ModalResult is no longer mrNone. A quit or a close sets it here;
// any other ending has to come from the callbacks the loop runs.
TModalResult TSdlSplashWindow::ShowModal() {
  ModalResult = mrNone;
  Uint32 Flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_HIDDEN;
  if (FSkipTaskbar) Flags |= SDL_WINDOW_SKIP_TASKBAR;
  SDL_Window* Window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(ClientWidth, 1), std::max(ClientHeight, 1), Flags);
  if (Window == nullptr) return ModalResult = mrCancel;
  const Uint32 WindowId = SDL_GetWindowID(Window);

  // The text line, rendered once.
  SDL_Surface* Text = nullptr;
  // TTF_Init counts its calls and nothing here undoes one, so it is called only when the library
  // is not yet up.
  const bool FontReady =
      Label != nullptr && !Label->Caption.empty() && (TTF_WasInit() != 0 || TTF_Init() == 0);
  if (FontReady) {
    const TFontFile File = FindFontFile(Label->Font.Name, Label->Font.Bold);
    TTF_Font* Font = File.Path.empty() ? nullptr
                                       : TTF_OpenFontIndexDPI(File.Path.c_str(), Label->Font.Size,
                                                              File.Index, ScreenDpi, ScreenDpi);
    if (Font != nullptr) {
      if (Label->Font.Bold && !File.Bold) TTF_SetFontStyle(Font, TTF_STYLE_BOLD);
      const TColor C = Label->Font.Color;
      // The lowest byte is red: 0x0080FF gives red 255, green 128, blue 0.
      const SDL_Color Colour{static_cast<Uint8>(C & 0xFF), static_cast<Uint8>((C >> 8) & 0xFF),
                             static_cast<Uint8>((C >> 16) & 0xFF), 255};
      Text = TTF_RenderUTF8_Blended(Font, Label->Caption.c_str(), Colour);
      TTF_CloseFont(Font);
    }
  }
  // This surface borrows the bitmap's pixels, so no callback may change the picture before the
  // surface is freed at the end.
  SDL_Surface* Picture =
      Image != nullptr && Image->Picture.Width() > 0 ? SurfaceOver(Image->Picture) : nullptr;
  SDL_Surface* PictureForWindow = nullptr;

  auto Paint = [&] {
    SDL_Surface* Target = SDL_GetWindowSurface(Window);
    if (Target == nullptr) return;
    SDL_FillRect(
        Target, nullptr,
        SDL_MapRGB(Target->format, Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF));
    if (Picture != nullptr) {
      // Converted at the first paint, when the window's format is known, and kept for later ones.
      if (PictureForWindow == nullptr) {
        PictureForWindow = SDL_ConvertSurfaceFormat(Picture, Target->format->format, 0);
      }
      const TRect R = Image->PictureRect(ClientWidth, ClientHeight);
      SDL_Rect Place{R.Left, R.Top, R.Width(), R.Height()};
      // The smooth stretch refuses surfaces that are not 32-bit and places that reach outside the
      // window; the plain scaled blit then takes over and clips.
      if (PictureForWindow != nullptr &&
          SDL_SoftStretchLinear(PictureForWindow, nullptr, Target, &Place) != 0) {
        SDL_BlitScaled(PictureForWindow, nullptr, Target, &Place);
      }
    }
    if (Text != nullptr) {
      int X = Label->Left;
      // With Left 10, Width 200 and a text 120 wide, centred text starts at 50 and right-aligned
      // text at 90. A centred text 240 wide starts at -10 and is cut on both sides by the clip
      // below.
      if (Label->Alignment == taCenter) X += (Label->Width - Text->w) / 2;
      if (Label->Alignment == taRightJustify) X += Label->Width - Text->w;
      const SDL_Rect Box{Label->Left, Label->Top, Label->Width, Label->Height};
      if (!Label->Transparent) {
        SDL_FillRect(
            Target, &Box,
            SDL_MapRGB(Target->format, Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF));
      }
      SDL_SetClipRect(Target, &Box);
      SDL_Rect At{X, Label->Top, Text->w, Text->h};
      SDL_BlitSurface(Text, nullptr, Target, &At);
      // SDL keeps the window surface between paints, so a clip left in place would confine the
      // next background fill to the label's box.
      SDL_SetClipRect(Target, nullptr);
    }
    SDL_UpdateWindowSurface(Window);
  };

  // Shown, the window's loop is as good as running: a quit waits for it.
  const TQuitSignalsHeard Heard;
  SDL_ShowWindow(Window);
  SDL_RaiseWindow(Window);
  Paint();
  Uint64 TimerStart = SDL_GetTicks64();
  while (ModalResult == mrNone) {
    int Wait = -1;
    if (Timer != nullptr && Timer->Enabled) {
      // An interval of 0 counts as 1 ms, so Due always lies after TimerStart.
      const Uint64 Due = TimerStart + std::max<Uint32>(Timer->Interval, 1);
      const Uint64 Now = SDL_GetTicks64();
      if (Now >= Due) {
        // Counting from Due, not Now, keeps the rhythm: with interval 50 and start 1000, a tick
        // noticed at 1057 is still followed by one due at 1100. Missed ticks are made up one by
        // one before events are read again.
        TimerStart = Due;
        if (Timer->OnTimer) Timer->OnTimer();
        // Back to the loop's condition, since the handler may have set ModalResult or disabled the
        // timer.
        continue;
      }
      Wait = static_cast<int>(Due - Now);
    } else {
      TimerStart = SDL_GetTicks64();
    }
    SDL_Event Event;
    // Zero means no event came in time; the next turn finds the tick due. A Wait of -1 has no time
    // limit.
    if (SDL_WaitEventTimeout(&Event, Wait) == 0) continue;
    switch (Event.type) {
      case SDL_QUIT:
        // Asked to end the whole program: the main window will not stay.
        FApplication.Terminate();
        ModalResult = mrCancel;
        break;
      case SDL_KEYDOWN:
        if (Event.key.windowID == WindowId && OnKeyDown) {
          // Keys without a code yield 0 and are dropped.
          if (const int Key = KeyOf(Event.key)) OnKeyDown(Key);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (Event.button.windowID == WindowId && Event.button.button == SDL_BUTTON_LEFT) {
          RouteClick(Event.button.x, Event.button.y);
        }
        break;
      case SDL_WINDOWEVENT:
        if (Event.window.windowID != WindowId) break;
        if (Event.window.event == SDL_WINDOWEVENT_EXPOSED) Paint();
        if (Event.window.event == SDL_WINDOWEVENT_CLOSE) ModalResult = mrCancel;
        break;
      default:
        break;
    }
  }

  // SDL_FreeSurface accepts null, so whatever was never made needs no check. The window's own
  // surface goes with the window and must not be freed here.
  SDL_FreeSurface(PictureForWindow);
  SDL_FreeSurface(Picture);
  SDL_FreeSurface(Text);
  SDL_DestroyWindow(Window);
  return ModalResult;
}
