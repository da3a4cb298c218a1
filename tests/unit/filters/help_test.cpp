#include <gtest/gtest.h>

#include "filters/help.h"

// Bubbles 204 x 169 in an 800 x 600 window: one that sticks out moves in with the lines that start
// inside it; the others and their lines stay where they are.
TEST(HelpPage, BubblesStickingOutOfTheWindowMoveInWithTheirText) {
  const HelpPage page = MakeHelpPage({{624, 118, 1, 1}, {205, 18, -1, 1}, {300, -5, 1, 1}, {100, 500, 1, -1}},
                                     {HelpBlock(639, 130, {"right edge", "second line"}),
                                      HelpBlock(10, 30, {"inside a mirrored bubble"}),
                                      HelpBlock(314, 10, {"top edge"}), HelpBlock(110, 350, {"above its handle"})});
  const HelpPage fitted = FittedIntoWindow(page, 204, 169, 800, 600);
  struct Want {
    float x, y;
  };
  const Want bubbles[] = {{596, 118}, {205, 18}, {300, 0}, {100, 500}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(fitted.bubbles[i].x, bubbles[i].x) << i;
    EXPECT_EQ(fitted.bubbles[i].y, bubbles[i].y) << i;
    EXPECT_EQ(fitted.bubbles[i].sx, page.bubbles[i].sx) << i;
  }
  const HelpLine lines[] = {{611, 130, nullptr}, {611, 145, nullptr}, {10, 30, nullptr}, {314, 15, nullptr},
                            {110, 350, nullptr}};
  ASSERT_EQ(fitted.lines.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(fitted.lines[i].x, lines[i].x) << i;
    EXPECT_EQ(fitted.lines[i].y, lines[i].y) << i;
    EXPECT_STREQ(fitted.lines[i].text, page.lines[i].text) << i;
  }
}
