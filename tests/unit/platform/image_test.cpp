// Reduced copies handed from one drawable image to another of the same pixels: drawn small, the
// second shows exactly what the first did, and copies of another size are not taken.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/raster.h"

namespace {

PixmapPtr Grain(int w, int h) {
  PixmapPtr p = NewPixmap(w, h, kARGB32);
  uint32_t s = 7;
  for (uint32_t& v : p->px) v = (s = s * 1664525u + 1013904223u);
  return p;
}

std::vector<uint32_t> DrawnSmall(const ImagePtr& image, float scale) {
  Cls();
  SetDrawScale(scale, scale);
  DrawImage(image, 10, 10);
  SetDrawScale(1, 1);
  return std::vector<uint32_t>(CanvasPixels(), CanvasPixels() + kCanvasW * kCanvasH);
}

int LevelsMade(const ImagePtr& image) {
  int n = 0;
  for (const raster::Level& l : image->frames[0].reduced) n += l.w > 0;
  return n;
}

TEST(ImageReductions, AnImageThatAdoptsThemDrawsAsTheFirstDid) {
  ResetPlatform();
  SetBlend(kBlendAlpha);
  const PixmapPtr picture = Grain(1000, 700);
  const ImagePtr first = LoadDrawImage(picture);
  const std::vector<uint32_t> shown = DrawnSmall(first, 0.06f);
  // Only the copies of at most 40000 pixels (levels 3 and 4 of 1000 x 700) are handed on.
  const ImageReductionsPtr small = SmallReductions(first, 40000);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->levels.size(), 2u);
  EXPECT_EQ(small->levels.front().first, 3);

  const ImagePtr second = LoadDrawImage(CopyPixmap(picture));
  AdoptReductions(second, small);
  EXPECT_EQ(LevelsMade(second), 2);
  EXPECT_EQ(DrawnSmall(second, 0.06f), shown);
  EXPECT_EQ(LevelsMade(second), 2);  // nothing reduced anew
  // Larger, the levels left out are made from the picture as usual.
  const ImagePtr fresh = LoadDrawImage(CopyPixmap(picture));
  EXPECT_EQ(DrawnSmall(second, 0.4f), DrawnSmall(fresh, 0.4f));

  const ImagePtr other = LoadDrawImage(Grain(999, 700));
  AdoptReductions(other, small);
  EXPECT_EQ(LevelsMade(other), 0);
  ResetPlatform();
}

}  // namespace
