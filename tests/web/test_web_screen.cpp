// The main window on a page, run under Node against a stand-in canvas
// (installed by the test as the module's canvas, as the page has it): the
// client area in device pixels, the transfer of a picture into the canvas
// pixel for pixel, a resize seen between frames, and a close asked for.
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../uWindowMemory.h"
#include "platform/web/uWebHost.h"
#include "platform/web/uWebMainWindow.h"

// clang-format off
// A canvas whose box is AWidth by AHeight CSS pixels at the pixel ratio
// ARatio; with AObserved, the page's ResizeObserver measures it in device
// pixels as AObservedWidth by AObservedHeight. Without a canvas: none.
EM_JS(void, FakeCanvas, (int AHave, double AWidth, double AHeight, double ARatio, int AObserved,
                         int AObservedWidth, int AObservedHeight), {
  globalThis.devicePixelRatio = ARatio;
  globalThis.ImageData = function (Data, W, H) { this.data = Data; this.width = W; this.height = H; };
  if (AObserved) {
    globalThis.ResizeObserver = function (Callback) { this.Callback = Callback; };
    ResizeObserver.prototype.observe = function (Target, Options) {
      if (Options.box !== 'device-pixel-content-box') throw new TypeError('box');
      this.Callback([{ devicePixelContentBoxSize: [{ inlineSize: AObservedWidth,
                                                     blockSize: AObservedHeight }] }]);
    };
    ResizeObserver.prototype.disconnect = function () {};
  } else {
    delete globalThis.ResizeObserver;
  }
  if (!AHave) { Module['canvas'] = null; return; }
  var Canvas = { clientWidth: AWidth, clientHeight: AHeight, width: 300, height: 150, Puts: [],
                 Contexts: 0 };
  Canvas.getContext = function (Kind) {
    if (Kind !== '2d') return null;
    ++Canvas.Contexts;
    return { putImageData: function (Image, X, Y, DX, DY, DW, DH) {
      var Part = arguments.length > 3 ? [DX, DY, DW, DH] : [0, 0, Image.width, Image.height];
      Canvas.Puts.push({ X: X, Y: Y, W: Image.width, H: Image.height, Part: Part,
                         Data: new Uint8Array(Image.data),
                         CanvasW: Canvas.width, CanvasH: Canvas.height });
    } };
  };
  Module['canvas'] = Canvas;
});

// The canvas as the last transfer left it: puts so far, the canvas size,
// the part of the picture put (6 to 9: left, top, width, height), and the
// picture, four bytes a pixel, copied to AOut (up to ASize).
EM_JS(int, FakePuts, (), { return Module['canvas'].Puts.length; });
EM_JS(int, FakeLastPut, (int AWhat), {
  var P = Module['canvas'].Puts[Module['canvas'].Puts.length - 1];
  return [P.X, P.Y, P.W, P.H, P.CanvasW, P.CanvasH].concat(P.Part)[AWhat];
});
EM_JS(void, FakeLastPicture, (std::uint8_t* AOut, int ASize), {
  var P = Module['canvas'].Puts[Module['canvas'].Puts.length - 1];
  HEAPU8.set(P.Data.subarray(0, ASize), AOut);
});
// clang-format on

namespace {

// A colour no other pixel of a picture up to 1024 by 768 has.
TColor Unique(int AX, int AY) { return static_cast<TColor>(AX | (AY << 10)); }

void Paint(TBitmap& ABitmap) {
  for (int Y = 0; Y < ABitmap.Height(); ++Y)
    for (int X = 0; X < ABitmap.Width(); ++X) ABitmap.Canvas().SetPixel(X, Y, Unique(X, Y));
}

TEST(WebMainWindow, TheClientAreaIsTheCanvassBoxInDevicePixels) {
  const struct {
    const char* Page;
    bool Have;
    double Width, Height, Ratio;
    bool Observed;
    int ObservedWidth, ObservedHeight;
    int WantWidth, WantHeight;
  } Cases[] = {
      {"one to one", true, 1024, 768, 1, false, 0, 0, 1024, 768},
      {"a dense screen", true, 1024, 768, 2, false, 0, 0, 2048, 1536},
      {"a fractional ratio", true, 1001, 701, 1.5, false, 0, 0, 1502, 1052},
      {"measured by the page in device pixels", true, 1001, 701, 1.5, true, 1501, 1051, 1501, 1051},
      {"a hidden canvas", true, 0, 0, 2, false, 0, 0, 0, 0},
      {"no canvas", false, 0, 0, 1, false, 0, 0, 0, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Page);
    FakeCanvas(C.Have, C.Width, C.Height, C.Ratio, C.Observed, C.ObservedWidth, C.ObservedHeight);
    TWebMainWindow Window;
    EXPECT_EQ(Window.ClientWidth(), C.WantWidth);
    EXPECT_EQ(Window.ClientHeight(), C.WantHeight);
  }
}

TEST(WebMainWindow, ATransferPutsThePicturePixelForPixelAndTheCanvasTakesItsSize) {
  FakeCanvas(1, 800, 600, 1, 0, 0, 0);
  TWebMainWindow Window;
  TBitmap Picture(11, 5);
  Paint(Picture);
  // Widths around the four pixels done at a time, a part of the picture,
  // and more than it has (black beyond it).
  const struct {
    int Width, Height;
  } Sizes[] = {{11, 5}, {8, 5}, {7, 3}, {1, 1}, {4, 2}, {13, 6}, {11, 5}};
  int Puts = 0;
  for (const auto& S : Sizes) {
    SCOPED_TRACE(std::to_string(S.Width) + "x" + std::to_string(S.Height));
    ASSERT_TRUE(Window.ShowPicture(Picture, S.Width, S.Height));
    ASSERT_EQ(FakePuts(), ++Puts);
    EXPECT_EQ(FakeLastPut(0), 0);
    EXPECT_EQ(FakeLastPut(1), 0);
    EXPECT_EQ(FakeLastPut(2), S.Width);
    EXPECT_EQ(FakeLastPut(3), S.Height);
    EXPECT_EQ(FakeLastPut(4), S.Width);
    EXPECT_EQ(FakeLastPut(5), S.Height);
    std::vector<std::uint8_t> Got(4 * static_cast<std::size_t>(S.Width * S.Height));
    FakeLastPicture(Got.data(), static_cast<int>(Got.size()));
    for (int Y = 0; Y < S.Height; ++Y) {
      for (int X = 0; X < S.Width; ++X) {
        const TColor C = Picture.Pixel(X, Y);  // 0 beyond the picture
        const std::uint8_t* P = &Got[4 * static_cast<std::size_t>(Y * S.Width + X)];
        const std::uint8_t Want[4] = {static_cast<std::uint8_t>(C & 0xFF),
                                      static_cast<std::uint8_t>((C >> 8) & 0xFF),
                                      static_cast<std::uint8_t>((C >> 16) & 0xFF), 0xFF};
        ASSERT_TRUE(std::equal(Want, Want + 4, P)) << X << "," << Y;
      }
    }
  }
  // Nothing lent, a size other than the one lent, or nothing at all: no
  // transfer.
  EXPECT_FALSE(Window.BitBlt(11, 5));
  TWindowPixels Pixels;
  ASSERT_TRUE(Window.LockPixels(11, 5, Pixels));
  EXPECT_EQ(Pixels.Layout, plRgba);
  EXPECT_FALSE(Window.BitBlt(12, 5));
  EXPECT_FALSE(Window.ShowPicture(Picture, 0, 5));
  EXPECT_EQ(FakePuts(), Puts);

  FakeCanvas(0, 0, 0, 1, 0, 0, 0);
  EXPECT_FALSE(Window.ShowPicture(Picture, 11, 5)) << "a page with no canvas took the picture";
}

// The page's memory is the window's own: kept from frame to frame, made
// anew only for another size.
TEST(WebMainWindow, ItsMemoryIsKeptFromLendingToLendingUntilTheSizeChanges) {
  FakeCanvas(1, 800, 600, 1, 0, 0, 0);
  TWebMainWindow Window;
  KvTest::ExpectMemoryKeptUntilTheSizeChanges(Window, 11, 5);
}

// Rows alone go into the canvas as the part of the picture put; none, no
// put at all; a canvas that takes a new size, and with it is blank, all.
TEST(WebMainWindow, ATransferOfSomeRowsPutsThemAloneUnlessTheCanvasIsNew) {
  FakeCanvas(1, 800, 600, 1, 0, 0, 0);
  TWebMainWindow Window;
  const struct {
    const char* Why;
    int W, H, Top, Bottom;
    int Puts;  // the puts it adds
    int PartTop, PartHeight;
  } Transfers[] = {
      {"a new canvas", 11, 5, 1, 3, 1, 0, 5},
      {"two rows", 11, 5, 1, 3, 1, 1, 2},
      {"the last row, the bottom past it", 11, 5, 4, 9, 1, 4, 1},
      {"no rows", 11, 5, 3, 3, 0, 4, 1},
      {"a canvas of another size", 11, 6, 2, 3, 1, 0, 6},
  };
  for (const auto& T : Transfers) {
    SCOPED_TRACE(T.Why);
    TWindowPixels Pixels;
    ASSERT_TRUE(Window.LockPixels(T.W, T.H, Pixels));
    const int Before = FakePuts();
    EXPECT_TRUE(Window.BitBltRows(T.W, T.H, T.Top, T.Bottom));
    EXPECT_EQ(FakePuts(), Before + T.Puts);
    EXPECT_EQ(FakeLastPut(6), 0);
    EXPECT_EQ(FakeLastPut(7), T.PartTop);
    EXPECT_EQ(FakeLastPut(8), T.W);
    EXPECT_EQ(FakeLastPut(9), T.PartHeight);
  }
}

TEST(WebMainWindow, AResizeIsSeenOnceBetweenFrames) {
  FakeCanvas(1, 800, 600, 1, 0, 0, 0);
  TWebMainWindow Window;
  int Resizes = 0;
  Window.OnResize = [&] { ++Resizes; };
  Window.CheckSize();  // the first look only learns the size
  Window.CheckSize();
  EXPECT_EQ(Resizes, 0);
  FakeCanvas(1, 1000, 600, 1, 0, 0, 0);
  Window.CheckSize();
  Window.CheckSize();
  EXPECT_EQ(Resizes, 1);
  FakeCanvas(1, 1000, 600, 2, 0, 0, 0);  // the same box on a denser screen
  Window.CheckSize();
  EXPECT_EQ(Resizes, 2);
}

// The game's Escape asks the host; the window hears of it only when the
// loop next turns, once.
TEST(WebHost, ACloseIsTakenOnceByTheLoop) {
  TWebHost Host;
  EXPECT_FALSE(Host.TakeClose());
  Host.Close();
  EXPECT_TRUE(Host.TakeClose());
  EXPECT_FALSE(Host.TakeClose());
}

}  // namespace
