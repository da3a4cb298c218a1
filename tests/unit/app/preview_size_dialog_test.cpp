// The preview-size dialog's slider.
#include <gtest/gtest.h>

#include "app/preview_size_dialog.h"

namespace {

TEST(PreviewSize, SliderMapsOntoOneHundredToThreeHundred) {
  // Sizes follow 100 + 200 * s, truncated: 0.333 gives 166.6, so 166.
  EXPECT_EQ(PreviewSizeForSlider(0.0f), 100);
  EXPECT_EQ(PreviewSizeForSlider(0.5f), 200);
  EXPECT_EQ(PreviewSizeForSlider(0.333f), 166);
  EXPECT_EQ(PreviewSizeForSlider(1.0f), 300);
}

}  // namespace
