// Texture: its shading and steps on worked cases, the fast forms against the plain formula.
#include <gtest/gtest.h>

#include <algorithm>

#include "filters/preview.h"
#include "filters/render.h"
#include "filters/texture.h"
#include "filters_fixture.h"
#include "platform/backend.h"

namespace {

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
