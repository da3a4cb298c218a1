/*
 * Tests the rectangle and oval buttons. `build` measures the picture to derive the edges or
 * centre. `show()` reads the Action snapshot (X, Y, MouseKey), moves `activ` through states 0 to 4
 * and returns 1 on a click. `contains` is the hit test, and the last tests check the error raised
 * for a missing picture file and the looks drawn on the canvas.
 */
#include "controls/buttons.h"
#include "controls_test_support.h"

namespace {

class ButtonsTest : public ControlsTest {
 protected:
  // A 100x50 rectangle button at (350, 20): inside is x 351..449, y 21..69.
  TRectButton Rect() { return TRectButton::build(350, 20, SolidImage(100, 50), 0.5f, 0.5f); }
  // A 100x50 oval button at (200, 300): centre (250, 325), half axes 50 and 25.
  TOvalButton Oval() { return TOvalButton::build(200, 300, SolidImage(100, 50), 0.5f, 0.5f); }
};

// Writes the Action fields directly instead of calling update, so show() sees exactly these
// values.
void Snapshot(int x, int y, int key) {
  Action.X = x;
  Action.Y = y;
  Action.MouseKey = uint8_t(key);
}

// Runs show() for each (x, y, key) and returns what the calls returned, as a string of digits.
template <class Button>
std::string RunFrames(Button& b, std::initializer_list<std::array<int, 3>> frames) {
  std::string results;
  for (const auto& [x, y, key] : frames) {
    Snapshot(x, y, key);
    // Each show() return becomes one digit, so five frames give a string such as "00010".
    results += char('0' + b.show());
  }
  return results;
}

}  // namespace

TEST_F(ButtonsTest, BuildMeasuresThePicture) {
  const TRectButton r = Rect();
  // Rechts = 350 + 100 and Unten = 20 + 50, both one past the last inside pixel.
  EXPECT_EQ(r.Rechts, 450);
  EXPECT_EQ(r.Unten, 70);
  const TOvalButton o = TOvalButton::build(273, 460, SolidImage(75, 75), 0.5f, 0.25f);
  // Half of 75 truncates to 37, so MitteX = 273 + 37 = 310 and MitteY = 460 + 37 = 497.
  EXPECT_EQ(o.HalbeBreite, 37);
  EXPECT_EQ(o.MitteX, 310);
  EXPECT_EQ(o.MitteY, 497);
  EXPECT_FLOAT_EQ(o.Shadefactor, 0.25f);
}

TEST_F(ButtonsTest, StateTableRowByRow) {
  constexpr int kIn = 400, kOut = 10;
  struct Row {
    int before, x, key, after, clicked;
  };
  // Each row is the state before, pointer x, key held, state after and show()'s return. For
  // example, {2, kIn, 0, 4, 1} means that a press released inside reaches state 4 and reports the
  // click. Every row with kOut ends in 0, and a press entering state 0 stays 0.
  const Row rows[] = {
      {0, kIn, 1, 0, 0}, {0, kOut, 2, 0, 0}, {0, kIn, 0, 1, 0}, {0, kOut, 0, 0, 0},
      {1, kIn, 1, 2, 0}, {1, kIn, 0, 1, 0},  {1, kOut, 0, 0, 0}, {1, kOut, 1, 0, 0},
      {2, kIn, 0, 4, 1}, {2, kIn, 2, 3, 0},  {2, kOut, 1, 0, 0}, {2, kOut, 0, 0, 0},
      {3, kIn, 0, 4, 1}, {3, kIn, 1, 3, 0},  {3, kOut, 1, 0, 0},
      {4, kIn, 0, 1, 0}, {4, kIn, 1, 1, 0},  {4, kOut, 0, 0, 0},
  };
  for (const Row& r : rows) {
    TRectButton b = Rect();
    b.activ = uint8_t(r.before);
    // y 40 lies inside 21..69, so only x decides whether the pointer is over the button.
    Snapshot(r.x, 40, r.key);
    EXPECT_EQ(b.show(), r.clicked) << "state " << r.before << " x " << r.x << " key " << r.key;
    EXPECT_EQ(b.activ, r.after) << "state " << r.before << " x " << r.x << " key " << r.key;
  }
}

TEST_F(ButtonsTest, OnlyAPressThatStartsOverTheButtonClicks) {
  struct Case {
    const char* what;
    std::initializer_list<std::array<int, 3>> frames;
    const char* returns;
  };
  // The return strings are read frame by frame. In the first case the release reports 1 and the
  // next frame reports 0, because state 4 falls back to 1. Once the pointer leaves during a press,
  // the state is 0 and coming back held never clicks.
  const Case cases[] = {
      {"click, then lit without a second report",
       {{400, 40, 0}, {400, 40, 1}, {400, 40, 1}, {400, 40, 0}, {400, 40, 0}}, "00010"},
      {"right button", {{400, 40, 0}, {400, 40, 2}, {400, 40, 0}}, "001"},
      {"press outside, slide on, release", {{10, 10, 1}, {400, 40, 1}, {400, 40, 0}}, "000"},
      {"press, leave, release outside", {{400, 40, 0}, {400, 40, 1}, {10, 40, 1}, {10, 40, 0}},
       "0000"},
      {"press, leave, come back held, release",
       {{400, 40, 0}, {400, 40, 1}, {10, 40, 1}, {400, 40, 1}, {400, 40, 0}}, "00000"},
  };
  for (const Case& c : cases) {
    TRectButton b = Rect();
    EXPECT_EQ(RunFrames(b, c.frames), c.returns) << c.what;
  }
}

TEST_F(ButtonsTest, RectangleEdgesAreOutside) {
  // Each third value marks inside. The frame pixels x 350 and 450 and y 20 and 70 count as
  // outside.
  const int points[][3] = {{350, 40, 0}, {351, 40, 1}, {449, 40, 1}, {450, 40, 0},
                           {400, 20, 0}, {400, 21, 1}, {400, 69, 1}, {400, 70, 0}};
  const TRectButton b = Rect();
  for (const auto& [x, y, inside] : points)
    EXPECT_EQ(b.contains(x, y), inside != 0) << x << "," << y;
}

TEST_F(ButtonsTest, OvalHitTestIncludesTheEllipseItself) {
  // A point is inside when (dx/50)^2 + (dy/25)^2 is at most 1, measured from the centre (250,
  // 325). The equality cases are therefore included.
  const int points[][3] = {
      {300, 325, 1}, {301, 325, 0},  // end of the long half axis
      {250, 350, 1}, {250, 351, 0},  // end of the short one
      {280, 345, 1}, {280, 346, 0},  // 30^2/50^2 + 20^2/25^2 = 1 exactly
      {210, 310, 1}, {209, 309, 0},  // 40^2/50^2 + 15^2/25^2 = 1 exactly
  };
  TOvalButton b = Oval();
  for (const auto& [x, y, inside] : points) {
    EXPECT_EQ(b.contains(x, y), inside != 0) << x << "," << y;
    // show() must use the same test: from state 0 with no key, it reaches state 1 exactly at the
    // inside points.
    b.activ = 0;
    Snapshot(x, y, 0);
    b.show();
    EXPECT_EQ(b.activ, inside) << "show at " << x << "," << y;
  }
}

TEST_F(ButtonsTest, MissingPictureStopsTheProgramWithItsMessage) {
  // The build throws ProgramEnded only after posting exactly one notification with the file name.
  EXPECT_THROW(TOvalButton::build(0, 0, "images/missing.png", 0.5f, 0.5f), ProgramEnded);
  ASSERT_EQ(Headless()->notifications.size(), 1u);
  EXPECT_EQ(Headless()->notifications[0],
            "Error while building 'TOvalButton':\nThe file 'images/missing.png'\nwasn't found. "
            "The program will stop!");
  EXPECT_THROW(TRectButton::build(0, 0, "nope.png", 0.5f, 0.5f), ProgramEnded);
  // rfind with position 0 returns 0 only when the text starts with the prefix, so this checks the
  // message's start.
  EXPECT_EQ(Headless()->notifications.back().rfind("Error while building 'TRectButton'", 0), 0u);
}

// Looks, read back from the canvas at the button's middle: lit is brighter than plain, pressed
// deepens a half-transparent picture, and show_without_action draws plain without a state change.
TEST_F(ButtonsTest, LooksOnTheCanvas) {
  TRectButton b = TRectButton::build(350, 20, SolidImage(100, 50, 0x80606060u), 0.5f, 0.5f);
  auto drawn = [&](auto draw) {
    Cls();
    draw();
    // Clears the canvas and draws one look, then keeps the blue byte of the pixel at the button's
    // middle.
    return CanvasPixel(400, 45) & 0xFFu;
  };
  Snapshot(10, 10, 0);
  const uint32_t plain = drawn([&] { b.show(); });
  Snapshot(400, 45, 0);
  const uint32_t lit = drawn([&] { b.show(); });
  EXPECT_EQ(b.activ, 1);
  // Drawing without action leaves activ at 1 even though the pointer is inside.
  const uint32_t hoveredPlain = drawn([&] { b.show_without_action(); });
  EXPECT_EQ(b.activ, 1);
  Snapshot(400, 45, 1);
  const uint32_t pressed = drawn([&] { b.show(); });
  EXPECT_EQ(b.activ, 2);

  EXPECT_GT(plain, 0u);
  EXPECT_GT(lit, plain);
  EXPECT_EQ(hoveredPlain, plain);
  EXPECT_GT(pressed, plain);
  EXPECT_EQ(GetBlend(), kBlendAlpha);  // the lit look restores blending and alpha
  EXPECT_FLOAT_EQ(GetAlpha(), 1.0f);
}
