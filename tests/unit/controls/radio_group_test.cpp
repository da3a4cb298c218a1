/*
 * Drives a three-button horizontal radio group one frame of show() at a time. Each frame is set up
 * by writing the pointer and mouse key into Action. The tests then check the state activ, the
 * value show() returns, the one-hot selected and antiselected arrays, and the drawn pixels. In the
 * cell strips the red channel tells plain from selected and the green channel carries the button
 * index. Selections are 1-based, and a return of 0 means nothing new was selected.
 */
#include "controls/radio_group.h"
#include "controls_test_support.h"

namespace {

// Plain cells dark, selected cells bright, each with its index in the green channel.
uint32_t PlainColour(int i) { return 0xFF200000u | uint32_t(i) << 8; }
uint32_t SelectedColour(int i) { return 0xFFE00000u | uint32_t(i) << 8; }

class RadioGroupTest : public ControlsTest {
 protected:
  // Three buttons of 100x50 at (250, 14): the row reacts on x 251..549, y 15..63.
  TRectRadioButtonHorizontalGroup Group(int initial = 1) {
    // Static, so every group built in the tests shares the same two strips: red 0x20 is the plain
    // look and red 0xE0 the selected look.
    static const ImagePtr plain = StripImage(100, 50, 3, false, PlainColour);
    static const ImagePtr selected = StripImage(100, 50, 3, false, SelectedColour);
    return TRectRadioButtonHorizontalGroup::build(250, 14, plain, selected, 3, 100, 50, initial,
                                                  0.5f);
  }
  // Writes the pointer into Action before show(), so each call is exactly one frame with that
  // input; the default y of 40 lies inside the row's 15..63.
  static int ShowAt(TRectRadioButtonHorizontalGroup& g, int x, int key, int y = 40) {
    Action.X = x;
    Action.Y = y;
    Action.MouseKey = uint8_t(key);
    return g.show();
  }
  // index is 1-based: index 2 expects selected {0, 1, 0} and antiselected {1, 0, 1}.
  static void ExpectSelected(const TRectRadioButtonHorizontalGroup& g, int index) {
    ASSERT_EQ(g.selected.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(g.selected[size_t(i)], i + 1 == index ? 1 : 0) << "button " << i;
      EXPECT_EQ(g.antiselected[size_t(i)], 1 - g.selected[size_t(i)]) << "button " << i;
    }
    EXPECT_EQ(g.selectedIndex, index);
  }
};

constexpr int kOnSelected = 300;  // button 0, the selected one
constexpr int kOnPlain = 400;     // button 1
constexpr int kOutside = 10;

}  // namespace

TEST_F(RadioGroupTest, BuildClampsTheInitialSelection) {
  // Pairs of requested and resulting selection: anything below 1 becomes 1, and anything above the
  // three buttons becomes 3.
  const int cases[][2] = {{0, 1}, {-5, 1}, {2, 2}, {3, 3}, {9, 3}};
  for (const auto& [initial, index] : cases) {
    SCOPED_TRACE(initial);
    const TRectRadioButtonHorizontalGroup g = Group(initial);
    ExpectSelected(g, index);
    // Count is one less than the number of buttons; Rechts 550 = 250 + 3 * 100 and Unten 64 = 14 +
    // 50.
    EXPECT_EQ(g.Count, 2);
    EXPECT_EQ(g.Rechts, 550);
    EXPECT_EQ(g.Unten, 64);
    EXPECT_FLOAT_EQ(g.Shadefactor, 0.0f);
  }
}

TEST_F(RadioGroupTest, StateTableRowByRow) {
  struct Row {
    int before, x, key, after, returns;
  };
  // Key 0 over a plain button gives hover (1). A press from hover gives armed (2, or 3 while still
  // held). A release over a button from 2 or 3 goes to 4 and reports. A press that did not start
  // from hover ({0, plain, 1}) stays 0, and leaving the row drops back to 0.
  const Row rows[] = {
      {0, kOnPlain, 1, 0, 0},    {0, kOnPlain, 0, 1, 0},    {0, kOnSelected, 0, 0, 0},
      {0, kOutside, 0, 0, 0},    {1, kOnPlain, 2, 2, 0},    {1, kOnPlain, 0, 1, 0},
      {1, kOnSelected, 1, 1, 0}, {1, kOutside, 0, 0, 0},    {2, kOnPlain, 0, 4, 2},
      {2, kOnSelected, 0, 4, 1}, {2, kOnPlain, 1, 3, 0},    {2, kOutside, 0, 0, 0},
      {3, kOnSelected, 1, 1, 0}, {3, kOnPlain, 0, 4, 2},    {3, kOnPlain, 1, 3, 0},
      {3, kOutside, 1, 0, 0},    {4, kOnPlain, 1, 1, 0},    {4, kOnSelected, 0, 0, 0},
      {4, kOutside, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "state " << r.before << " x " << r.x << " key " << r.key);
    TRectRadioButtonHorizontalGroup g = Group(1);
    g.activ = uint8_t(r.before);
    EXPECT_EQ(ShowAt(g, r.x, r.key), r.returns);
    EXPECT_EQ(g.activ, r.after);
    // A non-zero return is the newly selected 1-based index, so the selection must match it;
    // otherwise button 1 from Group(1) is still selected.
    ExpectSelected(g, r.returns != 0 ? r.returns : 1);
  }
}

TEST_F(RadioGroupTest, ClicksSelectOnlyPlainButtonsArmedFromHover) {
  struct Case {
    const char* what;
    std::initializer_list<std::array<int, 2>> frames;  // x, key
    int selectedAfter;
    int reports;  // the value of the one non-zero show() result, or 0
  };
  constexpr int kP = kOnPlain, kS = kOnSelected, kO = kOutside, k3 = 500;
  const Case cases[] = {
      {"click on button 2", {{kP, 0}, {kP, 1}, {kP, 0}}, 2, 2},
      {"click on the selected button", {{kS, 0}, {kS, 1}, {kS, 0}}, 1, 0},
      {"press outside, slide on", {{kO, 1}, {kP, 1}, {kP, 0}}, 1, 0},
      {"press, slide off, release", {{kP, 0}, {kP, 1}, {kO, 1}, {kO, 0}}, 1, 0},
      {"press on 2, slide to 3", {{kP, 0}, {kP, 1}, {kP, 1}, {k3, 1}, {k3, 0}}, 3, 3},
      {"press on 2, slide over 1 to 3",
       {{kP, 0}, {kP, 1}, {kP, 1}, {kS, 1}, {k3, 1}, {k3, 1}, {k3, 0}}, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRectRadioButtonHorizontalGroup g = Group(1);
    int reported = 0;
    for (const auto& [x, key] : c.frames) {
      const int r = ShowAt(g, x, key);
      if (r != 0) reported = r;
    }
    EXPECT_EQ(reported, c.reports);
    ExpectSelected(g, c.selectedAfter);
  }
}

TEST_F(RadioGroupTest, BorderOfTheRowIsNotHovered) {
  // With the middle button selected, both ends of the row are plain buttons.
  const int points[][3] = {{250, 40, 0}, {251, 40, 1}, {549, 40, 1}, {550, 40, 0},
                           {300, 14, 0}, {300, 15, 1}, {300, 63, 1}, {300, 64, 0}};
  for (const auto& [x, y, hovered] : points) {
    // Group(2) puts plain buttons at both ends, so the probes at x 250/251 and 549/550 can reach
    // hover state 1.
    TRectRadioButtonHorizontalGroup g = Group(2);
    ShowAt(g, x, 0, y);
    EXPECT_EQ(g.activ, hovered) << x << "," << y;
  }
}

TEST_F(RadioGroupTest, SetSelectedClampsAndReportsOnlyAChange) {
  TRectRadioButtonHorizontalGroup g = Group(1);
  // Each row is request, expected return, expected index. 200 clamps to 3 and returns 0 because 3
  // is already selected, while 0 clamps to 1, which is a real change.
  const int cases[][3] = {{1, 0, 1}, {3, 1, 3}, {200, 0, 3}, {0, 1, 1}, {2, 1, 2}};
  for (const auto& [n, changed, index] : cases) {
    EXPECT_EQ(g.setSelected(uint8_t(n)), changed) << n;
    ExpectSelected(g, index);
  }
}

// Pressing a plain button shows it in the selected look; selecting moves the bright look to it.
TEST_F(RadioGroupTest, PressedAndSelectedLooksOnTheCanvas) {
  TRectRadioButtonHorizontalGroup g = Group(1);
  auto red = [](int x) { return (CanvasPixel(x, 40) >> 16) & 0xFFu; };
  auto green = [](int x) { return (CanvasPixel(x, 40) >> 8) & 0xFFu; };
  Cls();
  g.show_without_action();
  EXPECT_EQ(red(300), 0xE0u);
  EXPECT_EQ(red(400), 0x20u);
  EXPECT_EQ(green(500), 2u);  // frame i is drawn for button i

  // Hover first, because a press arms a plain button only when it comes from hover.
  ShowAt(g, kOnPlain, 0);
  Cls();
  ShowAt(g, kOnPlain, 1);
  EXPECT_EQ(red(400), 0xE0u);
  EXPECT_EQ(red(300), 0xE0u);

  Cls();
  EXPECT_EQ(ShowAt(g, kOnPlain, 0), 2);
  EXPECT_EQ(red(400), 0xE0u);
  EXPECT_EQ(red(300), 0x20u);
}
