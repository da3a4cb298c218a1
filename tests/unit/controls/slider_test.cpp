#include "controls/slider.h"
#include "controls_test_support.h"

namespace {

class SliderTest : public ControlsTest {
 protected:
  // The filter sliders' measures: bar 38x292, button 38x38, so the button's top travels
  // from y 95 (value 1) to y 349 (value 0).
  TVerticalSlider Slider(float start = 0.5f) {
    return TVerticalSlider::build(52, 95, SolidImage(38, 292), SolidImage(38, 38), start, 0.01f);
  }
  // One frame of show() with the pointer at (x, y).
  static int ShowAt(TVerticalSlider& s, int x, int y, int key, int dz = 0) {
    Action.X = x;
    Action.Y = y;
    Action.MouseKey = uint8_t(key);
    Action.changed_Z = dz;
    return s.show();
  }
};

}  // namespace

TEST_F(SliderTest, BuildDerivesTheTravel) {
  const TVerticalSlider s = Slider();
  EXPECT_EQ(s.Rechts, 90);
  EXPECT_EQ(s.Unten, 387);
  EXPECT_EQ(s.HalfButton, 19);
  EXPECT_FLOAT_EQ(s.SliderLength, 254.0f);
  EXPECT_FLOAT_EQ(s.SliderEnd, 349.0f);
  EXPECT_FLOAT_EQ(s.ButtonPosition, 222.0f);
  const TVerticalSlider high = Slider(1.7f);
  EXPECT_FLOAT_EQ(high.Value, 1.0f);
  EXPECT_FLOAT_EQ(high.ButtonPosition, 95.0f);
}

TEST_F(SliderTest, SetValueClampsAndIgnoresChangesWithinATenThousandth) {
  struct Case {
    float v;
    int reported;
    float value, position;
  };
  const Case cases[] = {
      {1.7f, 1, 1.0f, 95.0f},     {-3.0f, 1, 0.0f, 349.0f},  {0.25f, 1, 0.25f, 285.5f},
      {0.50005f, 0, 0.50005f, 222.0f},  // value taken, button left where it was
      {0.5f, 0, 0.5f, 222.0f},
  };
  for (const Case& c : cases) {
    TVerticalSlider s = Slider(0.5f);
    EXPECT_EQ(s.setValue(c.v), c.reported) << c.v;
    EXPECT_FLOAT_EQ(s.Value, c.value) << c.v;
    EXPECT_FLOAT_EQ(s.ButtonPosition, c.position) << c.v;
  }
}

TEST_F(SliderTest, DragFollowsThePointerWithinTheBarAndReportsEachChangeOnce) {
  TVerticalSlider s = Slider(0.5f);
  EXPECT_EQ(ShowAt(s, 70, 300, 0), 0);  // hover
  EXPECT_EQ(ShowAt(s, 70, 300, 1), 0);  // press only arms the drag
  EXPECT_EQ(s.activ, 2);
  EXPECT_FLOAT_EQ(s.ButtonPosition, 222.0f);

  EXPECT_EQ(ShowAt(s, 70, 300, 1), 1);  // the button's middle jumps under the pointer
  EXPECT_FLOAT_EQ(s.ButtonPosition, 281.0f);
  EXPECT_FLOAT_EQ(s.Value, 1.0f - 186.0f / 254.0f);
  EXPECT_EQ(ShowAt(s, 70, 300, 1), 0);  // held still: no second report

  EXPECT_EQ(ShowAt(s, 300, 10, 1), 1);  // far above and off the bar: top, value 1
  EXPECT_FLOAT_EQ(s.ButtonPosition, 95.0f);
  EXPECT_FLOAT_EQ(s.Value, 1.0f);
  EXPECT_EQ(ShowAt(s, 300, 590, 1), 1);  // below: bottom, value 0
  EXPECT_FLOAT_EQ(s.ButtonPosition, 349.0f);
  EXPECT_FLOAT_EQ(s.Value, 0.0f);
  EXPECT_EQ(ShowAt(s, 300, 590, 0), 0);  // released off the bar ends the drag
  EXPECT_EQ(s.activ, 0);
}

TEST_F(SliderTest, PressThatStartsOffTheSliderDoesNotDrag) {
  TVerticalSlider s = Slider(0.5f);
  ShowAt(s, 300, 300, 1);
  ShowAt(s, 70, 300, 1);
  ShowAt(s, 70, 200, 1);
  EXPECT_EQ(s.activ, 0);
  EXPECT_FLOAT_EQ(s.Value, 0.5f);
}

TEST_F(SliderTest, WheelMovesByItsSpeedAndStopsAtTheEnds) {
  TVerticalSlider s = Slider(1.0f);
  ShowAt(s, 70, 200, 0);
  EXPECT_EQ(ShowAt(s, 70, 200, 0, +1), 0);  // already at the top
  EXPECT_FLOAT_EQ(s.Value, 1.0f);
  EXPECT_EQ(ShowAt(s, 70, 200, 0, -3), 1);
  EXPECT_NEAR(s.Value, 0.97f, 1e-6);
  EXPECT_NEAR(s.ButtonPosition, 95.0f + 0.03f * 254.0f, 1e-3);
  EXPECT_EQ(ShowAt(s, 70, 200, 0, 0), 0);
  EXPECT_EQ(ShowAt(s, 20, 200, 0, +1), 0);  // off the bar the wheel is not for this slider
  EXPECT_NEAR(s.Value, 0.97f, 1e-6);
}

TEST_F(SliderTest, CloneSharesPicturesButHasItsOwnRange) {
  const TVerticalSlider first = Slider(0.5f);
  TVerticalSlider c = first.clone(580, 200, 0.25f, 0.05f);
  EXPECT_EQ(c.BarImage, first.BarImage);
  EXPECT_EQ(c.ButtonImage, first.ButtonImage);
  EXPECT_EQ(c.Rechts, 618);
  EXPECT_FLOAT_EQ(c.SliderEnd, 454.0f);
  EXPECT_FLOAT_EQ(c.ButtonPosition, 200.0f + 0.75f * 254.0f);
  EXPECT_FLOAT_EQ(c.Wheelspeed, 0.05f);

  ShowAt(c, 600, 300, 0);
  ShowAt(c, 600, 300, 1);
  ShowAt(c, 600, 0, 1);
  EXPECT_FLOAT_EQ(c.ButtonPosition, 200.0f);
  ShowAt(c, 600, 599, 1);
  EXPECT_FLOAT_EQ(c.ButtonPosition, 454.0f);
  EXPECT_FLOAT_EQ(c.Value, 0.0f);
}

TEST_F(SliderTest, MissingBarStopsTheProgramNamingTheFile) {
  EXPECT_THROW(TVerticalSlider::build(52, 95, "images/none.png", "images/none2.png", 0.5f, 0.01f),
               ProgramEnded);
  ASSERT_EQ(Headless()->notifications.size(), 1u);
  EXPECT_EQ(Headless()->notifications[0],
            "Error while building 'TVerticalSlider':\nThe file 'images/none.png'\nwasn't found. "
            "The program will stop!");
}

TEST_F(SliderTest, DrawsBarThenButtonAtItsPosition) {
  TVerticalSlider s = TVerticalSlider::build(52, 95, SolidImage(38, 292, 0xFF202020u),
                                             SolidImage(38, 38, 0xFFE0E0E0u), 1.0f, 0.01f);
  Cls();
  s.show_without_action();
  EXPECT_EQ(CanvasPixel(70, 100) & 0xFFu, 0xE0u);  // button at the top
  EXPECT_EQ(CanvasPixel(70, 300) & 0xFFu, 0x20u);  // bar below it
}
