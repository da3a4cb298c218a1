/*
 * Tests the rectangle mouse region. `update` reads the Action snapshot (X, Y, MouseKey, changed_Z)
 * and moves `activ` through states 0 to 4. It records Touchposition on a press or a wheel notch,
 * and Moveposition while a press lasts. It also raises `wheelactiv` for one update when the wheel
 * rolls over a hovered region.
 */
#include <array>

#include "controls/mouse_region.h"
#include "controls_test_support.h"

using MouseRegionTest = ControlsTest;

namespace {

// A region reacting on x 161..639 and y 25..503.
TRectMouseInteraction Region() { return TRectMouseInteraction::build(160, 24, 480, 480); }

// Sets the snapshot directly, including the wheel notches, so update sees exactly these values.
void Snapshot(int x, int y, int key, int dz = 0) {
  Action.X = x;
  Action.Y = y;
  Action.MouseKey = uint8_t(key);
  Action.changed_Z = dz;
}

}  // namespace

TEST_F(MouseRegionTest, StateTableRowByRow) {
  constexpr int kIn = 300, kOut = 100;
  struct Row {
    int before, x, key, dz;
    int after;
    bool touched, wheel;
  };
  // Each row is the state before, x, key, wheel notches, state after, and whether Touchposition
  // and the wheel flag were set. For example, {2, kOut, 1, ...} shows that a press dragged out
  // stays in state 3. A release outside from state 2 or 3 gives 0, and a notch while hovering
  // records the touch at (300, 200).
  const Row rows[] = {
      {0, kIn, 0, 0, 1, false, false},   {0, kIn, 1, 0, 0, false, false},
      {0, kOut, 0, 0, 0, false, false},  {1, kOut, 1, 0, 0, false, false},
      {1, kIn, 2, 0, 2, true, false},    {1, kIn, 0, 2, 1, true, true},
      {1, kIn, 0, 0, 1, false, false},   {2, kIn, 1, 0, 3, false, false},
      {2, kOut, 1, 0, 3, false, false},  {2, kIn, 0, 0, 4, false, false},
      {2, kOut, 0, 0, 0, false, false},  {3, kOut, 2, 0, 3, false, false},
      {3, kIn, 0, 0, 4, false, false},   {3, kOut, 0, 0, 0, false, false},
      {4, kIn, 1, 0, 1, false, false},   {4, kOut, 0, 0, 0, false, false},
  };
  for (const Row& r : rows) {
    TRectMouseInteraction region = Region();
    region.activ = uint8_t(r.before);
    // Starts at 1 so the test can see whether update cleared the flag.
    region.wheelactiv = 1;  // only a hover update inside may clear it
    Snapshot(r.x, 200, r.key, r.dz);
    region.update();
    SCOPED_TRACE(testing::Message() << "state " << r.before << " x " << r.x << " key " << r.key);
    EXPECT_EQ(region.activ, r.after);
    // A fresh region has Touchposition {0, 0}, so any other value means this update recorded the
    // touch.
    EXPECT_EQ(region.Touchposition, (r.touched ? std::array<int32_t, 2>{r.x, 200}
                                               : std::array<int32_t, 2>{0, 0}));
    const bool hoverInside = r.before == 1 && r.x == kIn;
    EXPECT_EQ(region.wheelactiv, hoverInside ? r.wheel : 1);
    // While pressed or dragging, Moveposition follows the pointer whether it is inside or not.
    if (r.before == 2 || r.before == 3) {
      EXPECT_EQ(region.Moveposition, (std::array<int32_t, 2>{r.x, 200}));
    }
  }
}

TEST_F(MouseRegionTest, EdgesOfTheRectangleAreOutside) {
  struct Case {
    int x, y;
    bool inside;
  };
  // The region starts one past 160 and 24 and ends before 160 + 480 and 24 + 480, so both edges
  // are outside.
  const Case cases[] = {{160, 200, false}, {161, 200, true}, {639, 200, true}, {640, 200, false},
                        {300, 24, false},  {300, 25, true},  {300, 503, true}, {300, 504, false}};
  for (const Case& c : cases) {
    TRectMouseInteraction region = Region();
    Snapshot(c.x, c.y, 0);
    region.update();
    EXPECT_EQ(region.activ, c.inside ? 1 : 0) << c.x << "," << c.y;
  }
}

TEST_F(MouseRegionTest, ClickWithoutMovingGoesThroughPressedAndReleased) {
  TRectMouseInteraction region = Region();
  // Hover gives 1, press gives 2, release inside gives 4, and the next idle update returns to 1.
  const int sequence[][2] = {{0, 1}, {1, 2}, {0, 4}, {0, 1}};  // key held, expected activ
  for (const auto& [key, expected] : sequence) {
    Snapshot(250, 260, key);
    region.update();
    EXPECT_EQ(region.activ, expected);
  }
  EXPECT_EQ(region.Touchposition, (std::array<int32_t, 2>{250, 260}));
  // The pointer never moved, so the drag end equals the press point.
  EXPECT_EQ(region.Moveposition, region.Touchposition);
}

TEST_F(MouseRegionTest, DragOutAndReleaseOutsideEndsWithoutRelease) {
  TRectMouseInteraction region = Region();
  Snapshot(200, 200, 0);
  region.update();
  Snapshot(200, 200, 1);
  region.update();
  const std::array<int32_t, 2> pressAt = region.Touchposition;  // a caller's copy
  Snapshot(700, 550, 1);
  region.update();
  EXPECT_EQ(region.activ, 3);
  // The drag offset is 700 - 200 = 500 and 550 - 200 = 350, taken from the press point the caller
  // kept.
  EXPECT_EQ(region.Moveposition[0] - pressAt[0], 500);
  EXPECT_EQ(region.Moveposition[1] - pressAt[1], 350);
  Snapshot(700, 550, 0);
  region.update();
  // Releasing outside ends the drag in state 0 and never passes through state 4.
  EXPECT_EQ(region.activ, 0);
}

TEST_F(MouseRegionTest, EnteringWithTheButtonHeldWaitsForTheRelease) {
  TRectMouseInteraction region = Region();
  // The press starts outside, so entering with the button held leaves the region at 0 through two
  // updates. Only the release inside makes it hover.
  Snapshot(50, 50, 1);
  region.update();
  Snapshot(300, 300, 1);
  region.update();
  region.update();
  EXPECT_EQ(region.activ, 0);
  Snapshot(300, 300, 0);
  region.update();
  EXPECT_EQ(region.activ, 1);
}

TEST_F(MouseRegionTest, WheelOverTheHoveredRegionIsFlaggedForOneUpdate) {
  TRectMouseInteraction region = Region();
  Snapshot(400, 100, 0);
  region.update();
  // A notch while hovering sets wheelactiv and copies changed_Z. It also moves Touchposition to
  // the pointer at the time of the notch.
  Snapshot(410, 110, 0, -1);
  region.update();
  EXPECT_EQ(region.wheelactiv, 1);
  EXPECT_EQ(region.changed_Z, -1);
  EXPECT_EQ(region.Touchposition, (std::array<int32_t, 2>{410, 110}));
  Snapshot(410, 110, 0, 0);
  region.update();
  EXPECT_EQ(region.wheelactiv, 0);
  EXPECT_EQ(region.changed_Z, -1);  // kept
}
