// Pixel manipulation and texture: the mappings on worked cases, the fast forms against the plain
// ones on whole pictures, sand's random order, and the generator arithmetic it relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "app/state.h"
#include "filters/pixel_manipulation.h"
#include "filters/preview.h"
#include "filters/render.h"
#include "filters/texture.h"
#include "filters_fixture.h"
#include "platform/backend.h"
#include "platform/random.h"

namespace {

// The minimal-standard step written out, independent of MinStdRandom.
uint32_t Step(uint32_t s) { return uint32_t(uint64_t(s) * 48271u % 2147483647u); }

// Every later grain depends on each draw being exactly one step, also for an empty range.
TEST(Random, RandomIntIsAlwaysOneGeneratorStep) {
  ResetPlatform();
  for (auto [a, b] : {std::pair{0, 0}, {5, 5}, {-3, 3}, {7, -7}, {INT_MIN, INT_MAX}, {0, 1}}) {
    const uint32_t before = RandomState();
    const int v = RandomInt(a, b);
    EXPECT_EQ(RandomState(), Step(before)) << a << ".." << b;
    EXPECT_GE(v, std::min(a, b));
    EXPECT_LE(v, std::max(a, b));
  }
  ResetPlatform();
}

TEST(Random, JumpEqualsSteppingOneByOne) {
  for (uint32_t start : {1u, 12345u, 2147483646u}) {
    MinStdRandom stepped{start};
    uint64_t done = 0;
    for (uint64_t n : {0ull, 1ull, 2ull, 3ull, 1000ull, 65537ull}) {
      while (done < n) stepped.state = Step(stepped.state), ++done;
      MinStdRandom jumped{start};
      jumped.Jump(n);
      EXPECT_EQ(jumped.state, stepped.state) << start << " + " << n;
    }
  }
}

// --- Pixel manipulation -------------------------------------------------------------------------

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

// --- Texture ------------------------------------------------------------------------------------

TEST(Texture, ShadingAtTheNeutralDarkestAndBrightestTexel) {
  for (float s : {0.0f, 0.3f, 1.0f})
    for (int c : {0, 1, 100, 254, 255}) EXPECT_EQ(ShadeChannel(c, 165, s), c) << s << " " << c;
  for (int t : {0, 80, 255}) EXPECT_EQ(ShadeChannel(200, uint8_t(t), 0.0f), 200) << t;  // strength 0
  EXPECT_EQ(ShadeChannel(200, 0, 0.5f), 100);
  EXPECT_EQ(ShadeChannel(255, 0, 1.0f), 0);
  EXPECT_EQ(ShadeChannel(100, 255, 1.0f), 154);  // 100 * (1 + 90/165)
  EXPECT_EQ(ShadeChannel(200, 255, 1.0f), 255);  // limited
  const auto table = MakeTextureShading(0.37f);
  for (int t = 0; t < 256; t += 5)
    for (int c = 0; c < 256; c += 3)
      ASSERT_EQ((*table)[size_t(t) * 256 + size_t(c)], ShadeChannel(c, uint8_t(t), 0.37f)) << t << " " << c;
}

// The texture repeats every width - 1 columns; zoom 2 spreads a texel over two pixels, zoom 0.1
// skips ten texels a pixel; the shift starts the walk part-way into the period.
TEST(Texture, StepsWrapWithThePeriodWidthMinusOne) {
  const int period = 6;  // a texture 7 texels wide
  struct Case {
    float shift, zoom;
    std::vector<int> want;
  };
  for (const Case& c : {Case{0, 1.0f, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0}},
                        {0, 2.0f, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0}},
                        {0, 0.125f, {0, 2, 4, 0, 2, 4, 0, 2, 4, 0, 2, 4, 0}},
                        {0.5f, 1.0f, {3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3}}}) {
    EXPECT_EQ(TextureRenderSteps(c.shift, period, c.zoom, 13, period), c.want) << c.shift << " " << c.zoom;
    EXPECT_EQ(TexturePreviewSteps(0, c.shift, period, c.zoom, 1.0f, 13), c.want) << c.shift << " " << c.zoom;
  }
  // Zoom 0.1 (float32 0.100000001): the render steps by the double 9.99999985 and drifts below the
  // texel boundaries; the preview steps by the float 10.0 and does not.
  EXPECT_EQ(TextureRenderSteps(0, period, 0.1f, 9, period), (std::vector<int>{0, 3, 1, 5, 3, 1, 5, 3, 1}));
  EXPECT_EQ(TexturePreviewSteps(0, 0, period, 0.1f, 1.0f, 9), (std::vector<int>{0, 4, 2, 0, 4, 2, 0, 4, 2}));
  // A preview step of 2 picture pixels and a start inside the picture.
  EXPECT_EQ(TexturePreviewSteps(3, 0, period, 1.0f, 2.0f, 5), (std::vector<int>{3, 5, 1, 3, 5}));
}

PixmapPtr TexturePixmap(int w, int h) {
  PixmapPtr t = NewPixmap(w, h, kARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) WritePixel(t, x, y, 0xFF000000u | uint32_t(x * 37 + y * 11) << 8 | uint32_t((x * 53 + y * 97) & 255));
  return t;
}

// Column render (the program), colour function (lumora-batch) and the plain per-channel formula agree;
// a texture one texel wide or high uses its single column or row.
TEST(Texture, ColumnAndRowRendersEqualThePlainFormula) {
  const int maxX = 57, maxY = 33;
  const Planes picture = NoisePlanes(maxX, maxY, 3);
  for (auto [w, h] : {std::pair{9, 7}, {1, 5}, {6, 1}, {1, 1}}) {
    const TextureTexels texels = TexelsOf(*TexturePixmap(w, h));
    ASSERT_EQ(texels.maxX, std::max(1, w - 1));
    const TextureParams p{0.3f, 0.8f, TextureZoomOf(0.2f), 0.9f};
    const RenderOutput out = RenderFull(maxX, maxY, MakeTexturedPixels(texels, p, picture.View(), maxX, maxY),
                                        RenderOptions{ReplacedPlanes::kColour, 0, {}});
    const TextureColour colour = MakeTextureColour(std::make_shared<TextureTexels>(texels), p, 300, 200);
    const std::vector<int> tx = TextureRenderSteps(p.shiftX, texels.maxX, p.zoom, maxX + 1, w - 1);
    const std::vector<int> ty = TextureRenderSteps(p.shiftY, texels.maxY, p.zoom, maxY + 1, h - 1);
    int wrong = 0, changed = 0;
    for (int x = 0; x <= maxX; ++x)
      for (int y = 0; y <= maxY; ++y) {
        ASSERT_LT(tx[size_t(x)], w);
        ASSERT_LT(ty[size_t(y)], h);
        const uint32_t in = picture.View().ARGB(x, y);
        const uint8_t t = texels.At(tx[size_t(x)], ty[size_t(y)]);
        const uint32_t want = (in & 0xFF000000u) | uint32_t(ShadeChannel(int(in >> 16 & 255), t, p.strength)) << 16 |
                              uint32_t(ShadeChannel(int(in >> 8 & 255), t, p.strength)) << 8 |
                              uint32_t(ShadeChannel(int(in & 255), t, p.strength));
        wrong += out.pixmap->at(x, y) != want;
        wrong += colour(x, y, in) != want;
        changed += want != in;
      }
    EXPECT_EQ(wrong, 0) << w << "x" << h;
    EXPECT_GT(changed, 0) << w << "x" << h;
    EXPECT_TRUE(out.planes.a.empty());  // the alpha plane is kept
  }
}

// With a period of 1 the walk's remainder, held as float32, can round up to 1.0: at this zoom the
// 98th column's does, one texel past a table one texel wide.
TEST(Texture, ASingleTexelWideOrHighTextureStaysInsideItsTable) {
  const TextureTexels texels = TexelsOf(*TexturePixmap(1, 1));
  const TextureParams p{0.0f, 0.0f, 0.225058004f, 0.9f};
  const Planes picture = NoisePlanes(119, 119, 3);
  const auto pixels = MakeTexturedPixels(texels, p, picture.View(), 119, 119);
  const TextureColour colour = MakeTextureColour(std::make_shared<TextureTexels>(texels), p, 120, 120);
  const std::vector<int> zeros(120, 0);
  EXPECT_EQ(pixels.tx, zeros);
  EXPECT_EQ(pixels.ty, zeros);
  EXPECT_EQ(colour.tx, zeros);
  EXPECT_EQ(colour.ty, zeros);
}

}  // namespace
