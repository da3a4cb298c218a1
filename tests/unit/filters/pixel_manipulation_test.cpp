// Pixel manipulation: the mappings on worked cases, the fast forms against the plain ones on whole
// pictures, and sand's random order.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/state.h"
#include "filters/pixel_manipulation.h"
#include "filters/preview.h"
#include "filters/render.h"
#include "filters_fixture.h"
#include "platform/backend.h"
#include "platform/random.h"

namespace {

TEST(PixelManipulation, WorkedParameterValues) {
  const PixelManipulationParams glass = ManipulationOnSelection(
      ManipulationType::kGlassMosaic, ManipulationStartSliders(ManipulationType::kGlassMosaic), 639, 479);
  EXPECT_EQ(glass.refraction, 4.0f);
  EXPECT_FLOAT_EQ(glass.plateSize, 30.7f);  // 30.700005 in float32 arithmetic
  EXPECT_FLOAT_EQ(glass.plateShift, 61.4f);
  // Pixelate starts with square blocks of 1 + 0.02 * (MaxX + MaxY); a moved slider uses its own
  // side: 1 + a * MaxX / 5.
  PixelManipulationParams pix = ManipulationOnSelection(
      ManipulationType::kPixelate, ManipulationStartSliders(ManipulationType::kPixelate), 639, 479);
  EXPECT_FLOAT_EQ(pix.sizeX, 23.36f);
  EXPECT_FLOAT_EQ(pix.sizeY, 23.36f);
  ManipulationLeftSlider(pix, 0.2f, 639, 479);
  EXPECT_FLOAT_EQ(pix.sizeX, 26.56f);
  EXPECT_FLOAT_EQ(pix.sizeY, 23.36f);
  // The sliders apart: width from the left, height from the right, on selection and when moved.
  pix = ManipulationOnSelection(ManipulationType::kPixelate, {0.1f, 0.3f}, 639, 479);
  EXPECT_FLOAT_EQ(pix.sizeX, 12.18f);
  EXPECT_FLOAT_EQ(pix.sizeY, 34.54f);
  ManipulationRightSlider(pix, 0.5f, 639, 479);
  EXPECT_FLOAT_EQ(pix.sizeX, 12.18f);
  EXPECT_FLOAT_EQ(pix.sizeY, 48.9f);
  ManipulationLeftSlider(pix, 0.25f, 639, 479);
  EXPECT_FLOAT_EQ(pix.sizeX, 32.95f);
  EXPECT_FLOAT_EQ(pix.sizeY, 48.9f);
  const PixelManipulationParams sand = ManipulationOnSelection(
      ManipulationType::kSand, ManipulationStartSliders(ManipulationType::kSand), 639, 479);
  EXPECT_FLOAT_EQ(sand.sizeX, 9.585f);
  EXPECT_FLOAT_EQ(sand.sizeY, 7.185f);
}

struct SourceCase {
  float x, y;
  int sx, sy;
};

void ExpectSources(const ManipulationMapping& m, std::initializer_list<SourceCase> cases) {
  for (const SourceCase& c : cases) {
    const SourcePos s = ManipulatedSource(m, c.x, c.y);
    EXPECT_EQ(s.x, c.sx) << "(" << c.x << ", " << c.y << ")";
    EXPECT_EQ(s.y, c.sy) << "(" << c.x << ", " << c.y << ")";
  }
}

TEST(PixelManipulation, TileCopyMovesTheFirstQuarterTowardsTheCentre) {
  PixelManipulationParams p;
  p.type = ManipulationType::kTileCopy;
  p.sizeX = 4;
  p.sizeY = 4;
  // MaxX 10 is even: column 5 is the centre and never moves sideways; row 4 likewise.
  ExpectSources({p, 10, 8}, {{0, 0, 2, 2}, {1, 1, 3, 3}, {2, 0, 2, 0}, {0, 3, 0, 3}, {5, 1, 5, 3},
                             {9, 1, 7, 3}, {9, 5, 7, 3}, {4, 4, 6, 4}, {8, 0, 6, 2}, {0.5f, 1.5f, 2, 3}});
  // A tile wider than half the picture: the shifted point is limited to the picture.
  p.sizeX = 30;
  ExpectSources({p, 10, 8}, {{0, 0, 10, 2}, {9, 1, 0, 3}});
  // Size 0 on one side: the remainder is NaN, that side never decides "stay" and never shifts.
  p.sizeX = 0;
  ExpectSources({p, 10, 8}, {{3, 1, 3, 3}, {3, 2, 3, 2}, {9, 5, 9, 3}});
}

TEST(PixelManipulation, GlassMosaicAndPixelateWorkedPoints) {
  const PixelManipulationParams glass = ManipulationOnSelection(
      ManipulationType::kGlassMosaic, ManipulationStartSliders(ManipulationType::kGlassMosaic), 639, 479);
  // The middle of a plate (15.35) maps to itself; its neighbourhood is five times wider.
  ExpectSources({glass, 639, 479}, {{15.35f, 15.35f, 15, 15}, {20, 20, 38, 38}, {10, 0, 0, 0},
                                    {639, 479, 639, 479}, {40, 46.05f, 15, 46}});
  PixelManipulationParams pix;
  pix.type = ManipulationType::kPixelate;
  pix.sizeX = 2.5f;
  pix.sizeY = 3;
  ExpectSources({pix, 20, 20}, {{0, 0, 0, 0}, {4, 2, 2, 0}, {5, 3, 5, 3}, {7.9f, 5.5f, 7, 3}, {20, 20, 20, 18}});
}

// Every type with both sliders at 0 gives the picture unchanged (tile 0, refraction 0, block 1,
// displacement 0).
TEST(PixelManipulation, SlidersAtZeroLeaveThePictureUnchanged) {
  const Planes picture = NoisePlanes(30, 20, 5);
  const PlanesView view = picture.View();
  for (ManipulationType type : {ManipulationType::kTileCopy, ManipulationType::kGlassMosaic,
                                ManipulationType::kPixelate, ManipulationType::kSand}) {
    const ManipulationMapping m{ManipulationOnSelection(type, {0, 0}, 30, 20), 30, 20};
    RenderOutput out = type == ManipulationType::kSand
                           ? RenderFull(30, 20, SandPixelsOf<PlanesView>{m, view, 77})
                           : RenderFull(30, 20, ManipulatedPixelsOf<PlanesView>{MakeManipulationTables(m), view});
    EXPECT_EQ(out.planes.a, picture.a) << int(type);
    EXPECT_EQ(out.planes.r, picture.r) << int(type);
    EXPECT_EQ(out.planes.b, picture.b) << int(type);
  }
}

PixmapPtr PixmapOf(const PlanesView& v) {
  PixmapPtr p = NewPixmap(v.maxX + 1, v.maxY + 1, kARGB32);
  for (int x = 0; x <= v.maxX; ++x)
    for (int y = 0; y <= v.maxY; ++y) p->at(x, y) = v.ARGB(x, y);
  return p;
}

// The render's tables, walked by columns (the program) and by rows (lumora-batch), give what the
// plain mapping gives, pixel for pixel.
TEST(PixelManipulation, RenderEqualsThePlainMappingOnWholePictures) {
  const Planes picture = NoisePlanes(96, 60, 9);
  const PlanesView view = picture.View();
  const PixmapPtr asPixmap = PixmapOf(view);
  const PixmapView pixmapView(*asPixmap);
  struct Case {
    ManipulationType type;
    ManipulationSliders sliders;
  };
  for (const Case& c : {Case{ManipulationType::kTileCopy, {0.05f, 0.05f}}, {ManipulationType::kTileCopy, {0.3f, 0}},
                        {ManipulationType::kTileCopy, {0.71f, 0.9f}}, {ManipulationType::kGlassMosaic, {0.2f, 0.7f}},
                        {ManipulationType::kGlassMosaic, {0.9f, 0.95f}}, {ManipulationType::kPixelate, {0.2f, 0.2f}},
                        {ManipulationType::kPixelate, {0.03f, 1}}}) {
    const ManipulationMapping m{ManipulationOnSelection(c.type, c.sliders, 96, 60), 96, 60};
    const RenderOutput out = RenderFull(96, 60, ManipulatedPixelsOf<PlanesView>{MakeManipulationTables(m), view});
    const ManipulatedPixelsOf<PixmapView> rowWise{MakeManipulationTables(m), pixmapView};
    RenderOptions byRows;
    byRows.planes = ReplacedPlanes::kNone;
    byRows.byRows = true;
    const PixmapPtr rows = RenderFull(96, 60, rowWise, byRows).pixmap;
    int wrong = 0, moved = 0;
    for (int y = 0; y <= 60; ++y)
      for (int x = 0; x <= 96; ++x) {
        const SourcePos s = ManipulatedSource(m, float(x), float(y));
        wrong += out.pixmap->at(x, y) != view.ARGB(s);
        wrong += rows->at(x, y) != view.ARGB(s);
        moved += s.x != x || s.y != y;
      }
    EXPECT_EQ(wrong, 0) << int(c.type) << " " << c.sliders.left << " " << c.sliders.right;
    EXPECT_GT(moved, 0) << int(c.type);
  }
}

// Sand on all cores, each column's generator jumped to its start, equals the program's one
// generator drawing in column order; and leaves the generator where that order would.
TEST(PixelManipulation, SandRendersInTheOneGeneratorsOrder) {
  ResetPlatform();
  const int maxX = 70, maxY = 40;
  const Planes picture = CoordinatePlanes(maxX, maxY);
  const ManipulationMapping m{
      ManipulationOnSelection(ManipulationType::kSand, {0.6f, 0.5f}, maxX, maxY), maxX, maxY};
  ASSERT_EQ(TruncToInt(m.p.sizeX), 4);
  ASSERT_EQ(TruncToInt(m.p.sizeY), 2);
  SeedRandom(4242);
  const uint32_t start = RandomState();
  const SandPixelsOf<PlanesView> sand{m, picture.View(), start};
  RenderOptions threads;
  threads.threads = 2;
  const RenderOutput out = RenderFull(maxX, maxY, sand, threads);
  int wrong = 0;
  for (int x = 0; x <= maxX; ++x)
    for (int y = 0; y <= maxY; ++y) {
      const int sx = std::clamp(x + RandomInt(-4, 4), 0, maxX);
      const int sy = std::clamp(y + RandomInt(-2, 2), 0, maxY);
      const SourcePos got = CoordinateOf(out.pixmap->at(x, y));
      wrong += got.x != sx || got.y != sy;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(sand.EndState(), RandomState());
  ResetPlatform();
}

std::vector<uint32_t> Canvas() { return {CanvasPixels(), CanvasPixels() + kCanvasW * kCanvasH}; }

// The preview passes (column and row parts worked out once per scan line; sand's generators
// jumped to their columns) plot what the plain mapping plots, point by point in scan order with
// the program's one generator reseeded with 0; sand leaves the generator where that order does.
TEST(PixelManipulation, PreviewPassesEqualThePlainScan) {
  const Planes picture = NoisePlanes(499, 299, 4);  // alpha 0 included: not plotted
  const PlanesView view = picture.View();
  for (ManipulationType type : {ManipulationType::kTileCopy, ManipulationType::kGlassMosaic,
                                ManipulationType::kPixelate, ManipulationType::kSand}) {
    ResetPlatform();
    ResetProgramData();
    PreviewW = PreviewH = 200;
    PreviewLeft = 300;
    PreviewTop = 140;
    MaxX = 499;
    MaxY = 299;
    FitPreview();
    PreviewZoom(350, 200, -3);  // a step that is not a whole number, part of the picture shown
    const ManipulationMapping m{ManipulationOnSelection(type, {0.3f, 0.4f}, 499, 299), 499, 299};
    uint32_t leftState = 0;
    if (type == ManipulationType::kSand)
      leftState = PlotSandPreview(m, view);
    else
      PlotManipulationPreview(m, view);
    const std::vector<uint32_t> fast = Canvas();
    ResetPlatform();
    const int bx = TruncToInt(m.p.sizeX), by = TruncToInt(m.p.sizeY);
    PlotPreview(
        [&](float u, float v) {
          if (type != ManipulationType::kSand) return view.ARGB(ManipulatedSource(m, u, v));
          const float sx = std::clamp(u + float(RandomInt(-bx, bx)), 0.0f, 499.0f);
          const float sy = std::clamp(v + float(RandomInt(-by, by)), 0.0f, 299.0f);
          return view.ARGB(TruncToInt(sx), TruncToInt(sy));
        },
        PreviewOrder::kColumnsOuter, PreviewAlpha::kZeroHides);
    EXPECT_EQ(fast, Canvas()) << int(type);
    EXPECT_GT(std::count_if(fast.begin(), fast.end(), [](uint32_t c) { return c != 0xFF000000u; }), 20000);
    if (type == ManipulationType::kSand) {
      EXPECT_EQ(leftState, RandomState());
    }
  }
  ResetProgramData();
  ResetPlatform();
}

}  // namespace
