// Canvas drawing: blend modes, colour and alpha limits, rectangles, images (keying, frames,
// handles, mirroring, scaling, clipping) and text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "codec/picture_files.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

// Opaque part of a canvas pixel, compared member by member and printed by the operator below when
// an expectation fails.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Drops the alpha byte: red from bits 16 to 23, green 8 to 15, blue 0 to 7.
Rgb At(int x, int y) {
  uint32_t p = CanvasPixel(x, y);
  return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

// Alpha goes in the top byte; e.g. Argb(255, 10, 20, 30) is 0xFF0A141E.
uint32_t Argb(int a, int r, int g, int b) {
  return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// Calls f once per pixel, row by row, and stores its result through WritePixel, so a kRGB24 pixmap
// reads back opaque whatever alpha f gives.
PixmapPtr MakePixmap(int w, int h, PixmapFormat format, const std::function<uint32_t(int, int)>& f) {
  PixmapPtr p = NewPixmap(w, h, format);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) WritePixel(p, x, y, f(x, y));
  return p;
}

// Fills the whole canvas with one opaque colour, leaving the drawing state as it was.
void Background(int r, int g, int b) {
  int cr, cg, cb;
  // The state is saved first because the fill needs colour (r, g, b), alpha 1 and alpha blending,
  // any of which the caller may have changed.
  GetColor(cr, cg, cb);
  float a = GetAlpha();
  int mode = GetBlend();
  SetColor(r, g, b);
  SetAlpha(1);
  SetBlend(kBlendAlpha);
  // Opaque alpha-mode drawing over the whole canvas leaves exactly (r, g, b) in every pixel.
  DrawRect(0, 0, kCanvasW, kCanvasH);
  SetColor(cr, cg, cb);
  SetAlpha(a);
  SetBlend(mode);
}

// Canvas pixels that differ from the background colour bg.
int CountChanged(Rgb bg) {
  // Counts over the whole canvas, so a test comparing it with a shape's area also catches stray
  // pixels anywhere else.
  int n = 0;
  for (int y = 0; y < kCanvasH; ++y)
    for (int x = 0; x < kCanvasW; ++x) n += !(At(x, y) == bg);
  return n;
}

class Canvas : public ::testing::Test {
 protected:
  // Each test starts from ResetPlatform, alpha blending and a cleared canvas, so pixels nothing
  // was drawn on read (0, 0, 0).
  void SetUp() override {
    ResetPlatform();
    SetBlend(kBlendAlpha);
    Cls();
  }
};

TEST_F(Canvas, ClsMakesEveryPixelOpaqueBlack) {
  // A grey fill first, so the check shows Cls replaced every pixel, alpha byte included.
  Background(9, 9, 9);
  Cls();
  for (int i = 0; i < kCanvasW * kCanvasH; ++i) ASSERT_EQ(CanvasPixels()[i], 0xFF000000u) << i;
}

// Alpha mode mixes by alpha: at 0.5, 200 over 100 gives 150, 50 gives 75, 0 gives 50. Light mode
// adds colour times alpha: 100 + 200 * 0.5 = 200, 100 + 25 = 125, 100 + 0 = 100, and 100 + 200
// stops at 255.
TEST_F(Canvas, BlendModesOnAGreyBackground) {
  struct Case {
    int mode;
    Rgb colour;
    float alpha;
    Rgb expected;
  } cases[] = {
      {kBlendAlpha, {200, 50, 0}, 1.0f, {200, 50, 0}},
      {kBlendAlpha, {200, 50, 0}, 0.5f, {150, 75, 50}},
      {kBlendAlpha, {200, 50, 0}, 0.0f, {100, 100, 100}},
      {kBlendLight, {200, 50, 0}, 0.5f, {200, 125, 100}},
      {kBlendLight, {200, 200, 200}, 1.0f, {255, 255, 255}},  // saturates, never wraps
      {kBlendLight, {0, 0, 0}, 1.0f, {100, 100, 100}},
  };
  for (const Case& c : cases) {
    Background(100, 100, 100);
    SetBlend(c.mode);
    SetColor(c.colour.r, c.colour.g, c.colour.b);
    SetAlpha(c.alpha);
    // The same colour goes through DrawRect and Plot, and both must give the same pixel.
    DrawRect(10, 10, 5, 5);
    Plot(30, 30);
    EXPECT_EQ(At(12, 12), c.expected) << "mode " << c.mode << " alpha " << c.alpha;
    EXPECT_EQ(At(30, 30), c.expected) << "plot, mode " << c.mode << " alpha " << c.alpha;
    // Whatever the mode, the canvas alpha byte stays 255.
    EXPECT_EQ(CanvasPixel(12, 12) >> 24, 0xFFu);
  }
}

TEST_F(Canvas, ColourAndAlphaAreLimited) {
  // 300 is limited to 255 and -5 to 0; alpha 2 below is limited to 1.
  SetColor(300, -5, 128);
  int r, g, b;
  GetColor(r, g, b);
  EXPECT_EQ(Rgb({r, g, b}), Rgb({255, 0, 128}));
  SetAlpha(2.0f);
  EXPECT_EQ(GetAlpha(), 1.0f);
  DrawRect(0, 0, 1, 1);
  EXPECT_EQ(At(0, 0), Rgb({255, 0, 128}));

  Background(40, 40, 40);
  // Limited to 0, so the rect below leaves the grey as it was.
  SetAlpha(-3.0f);
  EXPECT_EQ(GetAlpha(), 0.0f);
  DrawRect(0, 0, 10, 10);
  EXPECT_EQ(At(5, 5), Rgb({40, 40, 40}));
}

// Edges round to whole pixels: 10.4 gives 10 and 20.6 gives 21, so that rect covers x 10..12, y
// 21..22. From 10.6 to 10.9 both edges round to 11, so nothing is drawn.
TEST_F(Canvas, RectCoversRoundedEdges) {
  struct Case {
    float x, y, w, h;
    int x0, y0, x1, y1;  // expected covered pixels, inclusive
  } cases[] = {
      {10, 20, 3, 2, 10, 20, 12, 21},
      {10.4f, 20.6f, 3, 2, 10, 21, 12, 22},
      {13, 22, -3, -2, 10, 20, 12, 21},  // negative size extends left and up
      {10.6f, 20, 0.3f, 1, 11, 20, 10, 20},  // rounds to an empty range
  };
  for (const Case& c : cases) {
    Cls();
    SetColor(255, 255, 255);
    DrawRect(c.x, c.y, c.w, c.h);
    // Area of the inclusive range; the empty case is written with x1 below x0, and max turns it
    // into 0.
    int expected = std::max(0, c.x1 - c.x0 + 1) * std::max(0, c.y1 - c.y0 + 1);
    EXPECT_EQ(CountChanged({0, 0, 0}), expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    if (expected > 0) {
      EXPECT_EQ(At(c.x0, c.y0), Rgb({255, 255, 255}));
      EXPECT_EQ(At(c.x1, c.y1), Rgb({255, 255, 255}));
    }
  }
}

// For every alpha 0..255, four colours and both modes, PlotARGB with the alpha in its top byte
// must give the same pixel as Plot after SetAlpha(a / 255) over the same background.
TEST_F(Canvas, PlotArgbMatchesAlphaColourPlot) {
  const uint32_t colours[] = {0x000000, 0xFFFFFF, 0xC83214, 0x07F080};
  for (int mode : {kBlendAlpha, kBlendLight}) {
    SetBlend(mode);
    for (uint32_t rgb : colours) {
      for (int a = 0; a < 256; ++a) {
        // The background changes with a, so each alpha is tried over its own colour too.
        uint32_t bg = Argb(255, (a * 7) & 255, 90, 255 - a);
        // Each alpha gets a 1x2 cell: x is a mod 200, and alphas 200..255 move down to rows 2 and
        // 3.
        int x = a % 200, y = 2 * (a / 200);
        // Both background pixels are drawn in opaque alpha mode before the mode under test is set
        // again.
        SetBlend(kBlendAlpha);
        SetAlpha(1);
        SetColor(int(bg >> 16) & 255, int(bg >> 8) & 255, int(bg) & 255);
        DrawRect(float(x), float(y), 1, 2);
        SetBlend(mode);
        // Top pixel through PlotARGB, bottom pixel through Plot with the same colour and alpha.
        PlotARGB(x, y, (uint32_t(a) << 24) | rgb);
        SetAlpha(float(a / 255.0));
        SetColor(int(rgb >> 16), int(rgb >> 8) & 255, int(rgb) & 255);
        Plot(float(x), float(y + 1));
        ASSERT_EQ(CanvasPixel(x, y), CanvasPixel(x, y + 1)) << "mode " << mode << " a " << a;
      }
    }
  }
  // Outside, one past each edge: ignored.
  const std::vector<uint32_t> before(CanvasPixels(), CanvasPixels() + kCanvasW * kCanvasH);
  // One past each edge and past both bottom corners: no pixel may differ from the snapshot.
  for (auto [x, y] : {std::pair{-1, 5}, {kCanvasW, 5}, {5, -1}, {5, kCanvasH}, {0, kCanvasH}, {kCanvasW - 1, kCanvasH}})
    PlotARGB(x, y, 0xFFFFFFFF);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), CanvasPixels()));
}

TEST_F(Canvas, BlackIsTransparentOnlyForSourcesWithoutAlpha) {
  // Left half black, right half a colour; drawn 1:1, enlarged and shrunk (a reduced copy).
  for (float scale : {1.0f, 2.0f, 0.5f}) {
    for (PixmapFormat format : {kRGB24, kARGB32}) {
      Background(50, 60, 70);
      auto img = LoadDrawImage(MakePixmap(4, 2, format, [](int x, int) {
        return x < 2 ? Argb(255, 0, 0, 0) : Argb(255, 10, 20, 30);
      }));
      ASSERT_TRUE(img);
      SetDrawScale(scale, scale);
      DrawImage(img, 100, 100);
      // Last covered column: the 4-wide image spans int(4 * scale) columns, e.g. 100..107 at scale
      // 2 and 100..101 at 0.5.
      const int right = 100 + int(4 * scale) - 1;
      // Column 100 holds a black source pixel: from kRGB24 it is keyed out and the background (50,
      // 60, 70) shows, from kARGB32 it is drawn black.
      EXPECT_EQ(At(100, 100), format == kRGB24 ? Rgb({50, 60, 70}) : Rgb({0, 0, 0}))
          << "format " << format << " scale " << scale;
      EXPECT_EQ(At(right, 100), Rgb({10, 20, 30})) << "format " << format << " scale " << scale;
    }
  }
}

TEST_F(Canvas, ColourAndAlphaMultiplyIntoImages) {
  auto img = LoadDrawImage(MakePixmap(1, 1, kARGB32, [](int, int) { return Argb(255, 200, 100, 50); }));
  auto half = LoadDrawImage(MakePixmap(1, 1, kARGB32, [](int, int) { return Argb(128, 200, 100, 50); }));
  SetColor(128, 255, 0);
  // The colour multiplies each channel: 200 * 128 / 255 is about 100, 100 * 255 / 255 = 100, 50 *
  // 0 = 0.
  DrawImage(img, 10, 10);
  EXPECT_EQ(At(10, 10), Rgb({100, 100, 0}));

  // Pixel alpha 128/255 times SetAlpha 0.5 over black: a quarter of the colour.
  SetColor(255, 255, 255);
  SetAlpha(0.5f);
  DrawImage(half, 20, 20);
  Rgb c = At(20, 20);
  // 200 * 128/255 * 0.5 is about 50, 100 gives 25 and 50 gives 12.5, hence a tolerance of 1.
  EXPECT_NEAR(c.r, 50, 1);
  EXPECT_NEAR(c.g, 25, 1);
  EXPECT_NEAR(c.b, 13, 1);

  // Light mode adds the tinted image.
  Background(100, 100, 100);
  SetAlpha(1);
  SetBlend(kBlendLight);
  SetColor(64, 64, 64);
  DrawImage(img, 30, 30);
  c = At(30, 30);
  // 100 plus the image tinted by 64/255: 200 adds about 50, 100 about 25 and 50 about 12.5.
  EXPECT_NEAR(c.r, 150, 1);
  EXPECT_NEAR(c.g, 125, 1);
  EXPECT_NEAR(c.b, 113, 1);
}

TEST_F(Canvas, LockImagePixmapGivesTheSourceItself) {
  auto p = MakePixmap(3, 3, kARGB32, [](int, int) { return 0xFF123456u; });
  auto img = LoadDrawImage(p);
  // Compared by pointer: the locked pixmap is the very object given to LoadDrawImage, kRGB24
  // sources included.
  EXPECT_EQ(LockImagePixmap(img).get(), p.get());
  auto rgb = MakePixmap(3, 3, kRGB24, [](int, int) { return 0xFF123456u; });
  EXPECT_EQ(LockImagePixmap(LoadDrawImage(rgb)).get(), rgb.get());
}

// A 3x2 picture whose every pixel has its own colour, so flips and offsets show.
PixmapPtr Asymmetric() {
  return MakePixmap(3, 2, kARGB32, [](int x, int y) { return Argb(255, 40 + 60 * x, 40 + 100 * y, 7); });
}
// Same formula as Asymmetric: red 40, 100, 160 by column, green 40, 140 by row.
Rgb AsymmetricPixel(int i, int j) { return {40 + 60 * i, 40 + 100 * j, 7}; }

// Without CentreImageHandle, scale -1 puts column i at 99 - i, so the frame lies left of the draw
// position, and -1 vertically puts row j at 49 - j. With the 3x2 frame's handle centred at (1, 1),
// column i lands at 99 + i, or at 100 - i when mirrored.
TEST_F(Canvas, MirroringIsAboutTheHandle) {
  struct Case {
    float sx, sy;
    bool centred;
    // Canvas position of frame pixel (i, j) when drawn at (100, 50).
    int (*px)(int);
    int (*py)(int);
  } cases[] = {
      {1, 1, false, [](int i) { return 100 + i; }, [](int j) { return 50 + j; }},
      {-1, 1, false, [](int i) { return 99 - i; }, [](int j) { return 50 + j; }},
      {1, -1, false, [](int i) { return 100 + i; }, [](int j) { return 49 - j; }},
      {-1, -1, false, [](int i) { return 99 - i; }, [](int j) { return 49 - j; }},
      // Centred handle (1, 1): the point between pixel columns 0 and 1 stays at x 100.
      {1, 1, true, [](int i) { return 99 + i; }, [](int j) { return 49 + j; }},
      {-1, -1, true, [](int i) { return 100 - i; }, [](int j) { return 50 - j; }},
  };
  for (const Case& c : cases) {
    Cls();
    auto img = LoadDrawImage(Asymmetric());
    if (c.centred) CentreImageHandle(img);
    SetDrawScale(c.sx, c.sy);
    DrawImage(img, 100, 50);
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(At(c.px(i), c.py(j)), AsymmetricPixel(i, j))
            << "scale " << c.sx << "," << c.sy << (c.centred ? " centred" : "") << " pixel " << i << "," << j;
    // Exactly six changed pixels: the flip adds no stray row or column.
    EXPECT_EQ(CountChanged({0, 0, 0}), 6);
  }
}

TEST_F(Canvas, MirroredBubbleExtendsLeftOfItsPosition) {
  auto bubble = LoadDrawImage(MakePixmap(204, 169, kARGB32, [](int, int) { return 0xFFFFFFFFu; }));
  // Mirrored, the 204-wide frame drawn at x 430 covers 226..429, the draw position being its right
  // edge, exclusive; rows keep their place, 320..488.
  SetDrawScale(-1, 1);
  DrawImage(bubble, 430, 320);
  EXPECT_EQ(At(430 - 205, 400), Rgb({0, 0, 0}));
  EXPECT_EQ(At(430 - 204, 400), Rgb({255, 255, 255}));
  EXPECT_EQ(At(429, 400), Rgb({255, 255, 255}));
  EXPECT_EQ(At(430, 400), Rgb({0, 0, 0}));
  EXPECT_EQ(At(300, 319), Rgb({0, 0, 0}));
  EXPECT_EQ(At(300, 320 + 168), Rgb({255, 255, 255}));
}

TEST_F(Canvas, CentreHandleTruncatesHalfTheFrame) {
  auto img = LoadDrawImage(MakePixmap(5, 4, kARGB32, [](int, int) { return 0xFFFFFFFFu; }));
  // Half of 5 truncates to 2 and half of 4 is 2, so the handle is (2, 2).
  CentreImageHandle(img);
  DrawImage(img, 10, 10);
  // Handle (2, 2): the frame spans x 8..12, y 8..11.
  EXPECT_EQ(At(8, 8), Rgb({255, 255, 255}));
  EXPECT_EQ(At(12, 11), Rgb({255, 255, 255}));
  // 5 x 4 = 20: no pixel lost or doubled.
  EXPECT_EQ(CountChanged({0, 0, 0}), 20);
}

TEST_F(Canvas, AnimImageCutsCellsRowByRow) {
  // 3 cells per row, 2 rows, 4x3 cells; cell k is coloured (k*40, 255-k*40, 9).
  auto sheet = MakePixmap(12, 6, kARGB32, [](int x, int y) {
    // Cell row (y / 3) times three plus cell column (x / 4); e.g. pixel (5, 4) is in cell 4.
    int k = (y / 3) * 3 + x / 4;
    return Argb(255, k * 40, 255 - k * 40, 9);
  });
  // The loader takes a source name, so go through a file.
  std::string path = testing::TempDir() + "canvas_strip.png";
  ASSERT_TRUE(SavePixmapAsPNG(sheet, path, 1));
  // 4x3 cells from cell 2, three frames: cells 2, 3 and 4, which run from the first row of cells
  // into the second.
  auto anim = LoadDrawAnimImage(path, 4, 3, 2, 3);
  ASSERT_TRUE(anim);
  EXPECT_EQ(ImageW(anim), 4);
  EXPECT_EQ(ImageH(anim), 3);
  EXPECT_EQ(ImageFrames(anim), 3);
  for (int f = 0; f < 3; ++f) {
    Cls();
    DrawImageFrame(anim, 20, 20, f);
    int k = 2 + f;
    EXPECT_EQ(At(20, 20), Rgb({k * 40, 255 - k * 40, 9})) << "frame " << f;
    EXPECT_EQ(At(23, 22), Rgb({k * 40, 255 - k * 40, 9})) << "frame " << f;
    // 12 = 4 x 3, one cell's pixels.
    EXPECT_EQ(CountChanged({0, 0, 0}), 12);
  }
  Cls();
  DrawImageFrame(anim, 20, 20, 3);  // no such frame
  DrawImageFrame(anim, 20, 20, -1);
  EXPECT_EQ(CountChanged({0, 0, 0}), 0);

  // Start 2 with 5 frames needs cells up to 6, but the 12x6 sheet holds only cells 0 to 5.
  EXPECT_FALSE(LoadDrawAnimImage(path, 4, 3, 2, 5));   // runs past the last cell
  EXPECT_FALSE(LoadDrawAnimImage(path, 13, 3, 0, 1));  // cell wider than the source
  EXPECT_FALSE(LoadDrawAnimImage(path, 0, 3, 0, 1));
  EXPECT_FALSE(LoadDrawAnimImage(testing::TempDir() + "no_such_strip.png", 4, 3, 0, 1));
  EXPECT_FALSE(LoadDrawImage(testing::TempDir() + "no_such_picture.png"));
  std::remove(path.c_str());
}

TEST_F(Canvas, ScaledImageCoversItsScaledExtent) {
  auto img = LoadDrawImage(MakePixmap(10, 10, kARGB32, [](int, int) { return 0xFFFF0000u; }));
  struct Case {
    float scale;
    int x0, x1;  // covered columns (inclusive) when drawn at x = 100
  } cases[] = {{2, 100, 119}, {0.5f, 100, 104}, {-2, 80, 99}, {3.5f, 100, 134}};
  for (const Case& c : cases) {
    Cls();
    SetDrawScale(c.scale, std::fabs(c.scale));
    DrawImage(img, 100, 200);
    EXPECT_EQ(At(c.x0, 200), Rgb({255, 0, 0})) << c.scale;
    EXPECT_EQ(At(c.x1, 200), Rgb({255, 0, 0})) << c.scale;
    int side = c.x1 - c.x0 + 1;
    EXPECT_EQ(CountChanged({0, 0, 0}), side * side) << c.scale;
  }
}

// Alternating grey 128 and white 255 average to about 191.5; at each scale every sampled pixel
// must be within 8 of 192, with red equal to green.
TEST_F(Canvas, ShrunkCheckerboardTurnsGreyNotBlackOrWhite) {
  auto board = LoadDrawImage(MakePixmap(400, 400, kRGB24, [](int x, int y) {
    return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF808080u;  // grey, not black: black would be keyed out
  }));
  for (float scale : {0.5f, 0.3f, 0.25f, 0.12f}) {
    Cls();
    SetDrawScale(scale, scale);
    DrawImage(board, 10, 10);
    // Every third pixel from 12 to a little short of the drawn edge at 400 * scale, away from
    // where the image meets the black border.
    int n = int(400 * scale) - 2;
    for (int y = 12; y < 10 + n; y += 3)
      for (int x = 12; x < 10 + n; x += 3) {
        Rgb c = At(x, y);
        ASSERT_NEAR(c.r, 192, 8) << "scale " << scale << " at " << x << "," << y;
        ASSERT_EQ(c.r, c.g);
      }
  }
}

TEST_F(Canvas, DrawingOutsideTheCanvasIsClipped) {
  auto img = LoadDrawImage(MakePixmap(50, 40, kARGB32, [](int, int) { return 0xFF00FF00u; }));
  struct Case {
    float x, y, sx, sy;
    int visible;  // pixels expected on the canvas
  } cases[] = {
      {-25, -20, 1, 1, 25 * 20},
      {kCanvasW - 10, kCanvasH - 5, 1, 1, 10 * 5},
      {10, kCanvasH - 5, -1, 1, 10 * 5},
      {-1000, 300, 1, 1, 0},
      {300, 1e9f, 1, 1, 0},
      {-20, -20, 20, 20, kCanvasW * kCanvasH},  // 1000x800 covers everything
      {790, 590, 2, 2, 10 * 10},
      {5, 5, -3, -3, 5 * 5},
      {1e30f, -1e30f, 1, 1, 0},
  };
  for (const Case& c : cases) {
    Cls();
    SetDrawScale(c.sx, c.sy);
    DrawImage(img, c.x, c.y);
    EXPECT_EQ(CountChanged({0, 0, 0}), c.visible) << c.x << "," << c.y << " scale " << c.sx;
  }
  // Scale back to 1 so the rects and plots below are neither mirrored nor enlarged.
  SetDrawScale(1, 1);
  Cls();
  SetColor(255, 255, 255);
  // From -1e9 with size 2e9 the rect covers the canvas, so every pixel must turn white.
  DrawRect(-1e9f, -1e9f, 2e9f, 2e9f);
  EXPECT_EQ(CountChanged({255, 255, 255}), 0);
  Cls();
  // Starting two columns from the right edge and 3 rows above the top, only a 2x2 corner lands;
  // the Plots one past an edge add nothing.
  DrawRect(kCanvasW - 2, -3, 100, 5);
  Plot(-1, 0);
  Plot(kCanvasW, 0);
  Plot(0, kCanvasH);
  EXPECT_EQ(CountChanged({0, 0, 0}), 2 * 2);
}

// ---- Text ---------------------------------------------------------------------------------------

class CanvasText : public Canvas {
 protected:
  void SetUp() override {
    Canvas::SetUp();
    // If the font cannot be loaded from this path, relative to the working directory, the ASSERT
    // stops the test.
    font = LoadTextFont("images/fontin.ttf", 12, 4);
    ASSERT_TRUE(font);
    SetTextFont(font);
  }
  FontPtr font;
};

// All ink must lie in the box from (x, y) that is TextPixelWidth wide and TextPixelHeight high,
// start within 2 pixels of x, and carry no green or blue.
TEST_F(CanvasText, InkLiesRightOfXBelowYWithinTheWidth) {
  for (const std::string text : {"Bild wird bearbeitet . . .", "Abbrechen", "Wj|", "TAV"}) {
    Cls();
    const int x = 100, y = 200;
    const int w = TextPixelWidth(text);
    ASSERT_GT(w, 0);
    SetColor(255, 0, 0);
    DrawTextAt(text, x, y);
    int ink = 0, minX = kCanvasW, maxX = -1, minY = kCanvasH, maxY = -1;
    for (int py = 0; py < kCanvasH; ++py)
      for (int px = 0; px < kCanvasW; ++px) {
        Rgb c = At(px, py);
        if (c == Rgb({0, 0, 0})) continue;
        ++ink;
        // The text colour is pure red, so even edge pixels keep green and blue at 0.
        EXPECT_EQ(c.g | c.b, 0) << "colour applied";
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
      }
    EXPECT_GT(ink, 10) << text;
    EXPECT_GE(minX, x) << text;
    EXPECT_LT(maxX, x + w) << text;
    EXPECT_GE(minY, y) << text;
    EXPECT_LT(maxY, y + TextPixelHeight()) << text;
    EXPECT_LE(minX, x + 2) << text;
  }
}

TEST_F(CanvasText, WidthAddsUpAndDecodesUtf8) {
  EXPECT_EQ(TextPixelWidth(""), 0);
  EXPECT_GT(TextPixelWidth("MM"), TextPixelWidth("M"));
  EXPECT_GT(TextPixelWidth("M"), TextPixelWidth("."));
  // "ä" as UTF-8 and as the Latin-1 byte is one character of the same width.
  EXPECT_EQ(TextPixelWidth("\xC3\xA4"), TextPixelWidth("\xE4"));
  EXPECT_EQ(TextPixelWidth("a\xE4"), TextPixelWidth("a") + TextPixelWidth("\xE4"));
  // The number of the preview-size dialog ends where its digits end.
  SetColor(255, 255, 255);
  // Drawn right-aligned at 400, so the last inked column must lie between 395 and 399.
  DrawTextAt("40000", 400 - TextPixelWidth("40000"), 230);
  int right = -1;
  for (int py = 230; py < 230 + TextPixelHeight(); ++py)
    for (int px = 300; px < 420; ++px)
      if (!(At(px, py) == Rgb({0, 0, 0}))) right = std::max(right, px);
  EXPECT_LT(right, 400);
  EXPECT_GE(right, 395);
}

TEST_F(CanvasText, AlphaAndLightApplyToText) {
  Background(100, 100, 100);
  SetColor(0, 0, 0);
  // Alpha 0 leaves the grey untouched; then light mode adds at most 50, so red stays within
  // 100..150 and more than ten pixels must brighten.
  SetAlpha(0);
  DrawTextAt("Hilfe", 10, 10);
  EXPECT_EQ(CountChanged({100, 100, 100}), 0);
  SetAlpha(1);
  SetBlend(kBlendLight);
  SetColor(50, 50, 50);
  DrawTextAt("Hilfe", 10, 10);
  int brighter = 0;
  for (int py = 10; py < 30; ++py)
    for (int px = 10; px < 60; ++px) {
      Rgb c = At(px, py);
      ASSERT_GE(c.r, 100);
      ASSERT_LE(c.r, 150);
      brighter += c.r > 100;
    }
  EXPECT_GT(brighter, 10);
}

TEST_F(CanvasText, MirroredTextGrowsLeftwards) {
  SetColor(255, 255, 255);
  SetDrawScale(-1, 1);
  // Mirrored, all ink must lie between 300 minus the width and 300, the draw position being its
  // right edge.
  DrawTextAt("Text", 300, 100);
  const int w = TextPixelWidth("Text");
  int ink = 0;
  for (int py = 100; py < 100 + TextPixelHeight(); ++py)
    for (int px = 0; px < kCanvasW; ++px)
      if (!(At(px, py) == Rgb({0, 0, 0}))) {
        ++ink;
        EXPECT_GE(px, 300 - w);
        EXPECT_LT(px, 300);
      }
  EXPECT_GT(ink, 10);
}

TEST(CanvasFont, UnreadableFontGivesNothing) {
  std::string junk = testing::TempDir() + "canvas_junk.ttf";
  FILE* f = std::fopen(junk.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fputs("not a font at all", f);
  std::fclose(f);
  // Junk content, a missing file and size 0 all give a null font.
  EXPECT_FALSE(LoadTextFont(junk, 12, 4));
  EXPECT_FALSE(LoadTextFont(testing::TempDir() + "no_such_font.ttf", 12, 4));
  EXPECT_FALSE(LoadTextFont("images/fontin.ttf", 0, 4));
  std::remove(junk.c_str());
}

}  // namespace
