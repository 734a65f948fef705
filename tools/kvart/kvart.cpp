// kvart -- draws the program's pictures with the game's own renderer: the
// splash picture (the title over a room of the facility as the game's
// screens draw it, with the agent in it) and the program icon (the agent on a tile) at every size
// the window and the desktop use. The results are committed in assets/.
//
//   kvart [assets folder]   (default: assets)
//   writes splash.png and icons/korvandel-<size>.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "render/uScreens.h"
#include "render/uVectorSprites.h"
#include "tools/cli/uToolIO.h"
#include "tools/png/uPngWriter.h"
#include "world/uLevelData.h"

namespace {

// Writes the picture and names it; false, with one line on standard error,
// when it cannot be written.
bool Saved(const TBitmap& APicture, const std::string& APath) {
  if (!SavePng(APicture, APath)) {
    std::fprintf(stderr, "kvart: cannot write %s\n", QuotedWord(APath).c_str());
    return false;
  }
  std::printf("wrote %s\n", APath.c_str());
  return true;
}

constexpr int SplashWidth = 1672;
constexpr int SplashHeight = 941;
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

TColor Rgb(int AR, int AG, int AB) {
  return static_cast<TColor>(AR) | static_cast<TColor>(AG) << 8 | static_cast<TColor>(AB) << 16;
}

TColor Mix(TColor AFrom, TColor ATo, double AT) {
  auto Channel = [&](int AShift) {
    const double A = (AFrom >> AShift) & 0xFF, B = (ATo >> AShift) & 0xFF;
    return static_cast<TColor>(RoundEven(A + (B - A) * AT)) << AShift;
  };
  return Channel(0) | Channel(8) | Channel(16);
}

// Rows from ATop to ABottom shading from AFrom to ATo.
void Gradient(TBitmap& ABitmap, int ATop, int ABottom, TColor AFrom, TColor ATo) {
  TCanvas& C = ABitmap.Canvas();
  for (int Y = ATop; Y < ABottom; ++Y) {
    C.Brush.Color = Mix(AFrom, ATo, static_cast<double>(Y - ATop) / std::max(1, ABottom - ATop));
    C.FillRect(0, Y, ABitmap.Width(), Y + 1);
  }
}

// ASource copied onto ATarget with its top left at (AX, AY), leaving out
// the pixels of AKey (the picture's backdrop shows through there).
void Blit(TBitmap& ATarget, const TBitmap& ASource, int AX, int AY, TColor AKey) {
  for (int Y = 0; Y < ASource.Height(); ++Y) {
    for (int X = 0; X < ASource.Width(); ++X) {
      const TColor Pixel = ASource.Pixel(X, Y);
      if (Pixel != AKey) ATarget.Canvas().SetPixel(AX + X, AY + Y, Pixel);
    }
  }
}

// Area-weighted resampling of a square picture: every source pixel counts
// by how much of it each target pixel covers.
void Resample(const TBitmap& ASource, TBitmap& ATarget, int ASize) {
  ATarget.SetSize(ASize, ASize);
  const double Step = static_cast<double>(ASource.Width()) / ASize;
  for (int Y = 0; Y < ASize; ++Y) {
    for (int X = 0; X < ASize; ++X) {
      double Sum[3] = {0, 0, 0}, Weight = 0;
      const double X0 = X * Step, X1 = (X + 1) * Step, Y0 = Y * Step, Y1 = (Y + 1) * Step;
      for (int SY = static_cast<int>(Y0); SY < std::ceil(Y1); ++SY) {
        const double WY = std::min<double>(SY + 1, Y1) - std::max<double>(SY, Y0);
        for (int SX = static_cast<int>(X0); SX < std::ceil(X1); ++SX) {
          const double W = WY * (std::min<double>(SX + 1, X1) - std::max<double>(SX, X0));
          const TColor P = ASource.Pixel(SX, SY);
          for (int K = 0; K < 3; ++K) Sum[K] += W * ((P >> (8 * K)) & 0xFF);
          Weight += W;
        }
      }
      ATarget.Canvas().SetPixel(
          X, Y,
          Rgb(RoundEven(Sum[0] / Weight), RoundEven(Sum[1] / Weight), RoundEven(Sum[2] / Weight)));
    }
  }
}

// The title in heavy strokes: a soft halo, then the bold face on top.
void Title(TCanvas& ACanvas, std::string_view AText, double AX, double AY, double ASize) {
  for (int R = 6; R >= 2; R -= 2) {
    const TColor Halo = Mix(0x00402010, 0x00C08030, (6 - R) / 6.0);
    for (int DY = -R; DY <= R; DY += 2) {
      for (int DX = -R; DX <= R; DX += 2) {
        if (DX * DX + DY * DY <= R * R)
          DrawVectorText(ACanvas, AText, Halo, AX + DX, AY + DY, ASize);
      }
    }
  }
  for (int D = -1; D <= 1; ++D) {
    DrawVectorText(ACanvas, AText, 0x00FFE8B0, AX + D, AY, ASize);
    DrawVectorText(ACanvas, AText, 0x00FFE8B0, AX, AY + D, ASize);
  }
  DrawVectorText(ACanvas, AText, 0x00FFFFFF, AX, AY, ASize);
}

bool Splash(const std::string& AFolder) {
  TBitmap Picture(SplashWidth, SplashHeight);
  Gradient(Picture, 0, SplashHeight, 0x00301808, 0x00080402);

  // A room of the facility as the game draws it, the agent on its way in,
  // framed below the title.
  TKVScreens Game;
  BuildFacility(Game.FRooms, Game.FPieces);
  Game.FState = gsRoom;
  Game.FCurrentRoom = 1;
  const TRoomData& Room = Game.FRooms[1];
  Game.FAFacing = Room.EntryLeft ? +1 : -1;
  Game.FAX = Room.EntryLeft ? 190 : 834;
  Game.FAY = Room.EntryY;
  Game.FAOnGround = true;
  Game.FAWalkPhase = 0.6;
  Game.FGameTime = 0.3;
  TBitmap Frame(1024, 768);
  Game.DrawRoom(Frame.Canvas());
  // Without the help line under the room: the splash writes its own there.
  Frame.Canvas().Brush.Color = 0x00000000;
  Frame.Canvas().FillRect(0, 700, 1024, 768);
  const int RoomX = (SplashWidth - 1024) / 2;
  const int RoomY = 150;
  Blit(Picture, Frame, RoomX, RoomY, 0x00000000);

  // The title across the top.
  constexpr double TitleSize = 52;
  const double Width = VectorTextWidth(std::string_view("KORVANDEL"), TitleSize);
  Title(Picture.Canvas(), "KORVANDEL", (SplashWidth - Width) / 2, 34, TitleSize);

  // A dark band where the splash screen writes its line of text.
  for (int Y = 820; Y < SplashHeight; ++Y) {
    for (int X = 0; X < SplashWidth; ++X) {
      const double T = std::min(1.0, (Y - 820) / 40.0) * 0.75;
      Picture.Canvas().SetPixel(X, Y, Mix(Picture.Pixel(X, Y), 0x00040202, T));
    }
  }
  const std::string Path = AFolder + "/splash.png";
  return Saved(Picture, Path);
}

// The agent on a dark tile with a lit edge, 64 pixels square, drawn once and
// resampled to each size (whole multiples above it stay crisp).
bool Icons(const std::string& AFolder) {
  constexpr int Base = 64;
  TBitmap Tile(Base, Base);
  TCanvas& C = Tile.Canvas();
  C.Brush.Color = 0x00100804;
  C.FillRect(0, 0, Base, Base);
  DrawBevelBox(C, 0x00402010, 0x00F0B060, 1, 1, Base - 1, Base - 1, 0x00200C04);
  DrawPlatform(C, 0x00F0C070, 0x00FFE0A0, 4, 52, Base - 4);
  DrawAgent(C, {.Facing = +1, .Walking = true, .X = Base / 2.0, .Y = 52, .WalkPhase = 0.3});

  for (const int Size : IconSizes) {
    TBitmap Icon;
    if (Size >= Base && Size % Base == 0) {
      const int Zoom = Size / Base;
      Icon.SetSize(Size, Size);
      for (int Y = 0; Y < Size; ++Y) {
        for (int X = 0; X < Size; ++X) Icon.Canvas().SetPixel(X, Y, Tile.Pixel(X / Zoom, Y / Zoom));
      }
    } else {
      Resample(Tile, Icon, Size);
    }
    const std::string Path = AFolder + "/icons/korvandel-" + std::to_string(Size) + ".png";
    if (!Saved(Icon, Path)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SecureStandardStreams();
  std::string Folder = "assets";
  const int Code =
      ReadOneWord(argc, argv, "kvart",
                  "usage: kvart [FOLDER]\n"
                  "Draws the splash picture and the program icon at every size into\n"
                  "FOLDER (default: assets) as splash.png and icons/korvandel-SIZE.png,\n"
                  "and names each picture written.\n",
                  Folder);
  if (Code >= 0) return Code;
  std::error_code Ignored;  // a folder that cannot be made fails at its first picture
  std::filesystem::create_directories(std::filesystem::path(Folder) / "icons", Ignored);
  // The first picture that cannot be written ends the run.
  const bool Ok = Splash(Folder) && Icons(Folder);
  return ExitStatus("kvart", Ok);
}
