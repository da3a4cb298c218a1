// The main view: fitting the picture, wheel zoom and drag.
#include <gtest/gtest.h>

#include "app/state.h"
#include "app/view.h"
#include "controls/mouse_region.h"

namespace {

struct FitCase {
  int w, h;
  float zoom;
  int x, y;
};

TEST(FitView, FitsLongerSideAndCentres) {
  const FitCase cases[] = {
      {1000, 500, 480.0f / 1000, 160, 144}, {640, 480, 0.75f, 160, 84},
      {300, 600, 480.0f / 600, 279, 24},    {800, 600, 480.0f / 800, 160, 83},
      {200, 100, 1.0f, 300, 214},           {481, 481, 480.0f / 481, 160, 24},
      {480, 480, 1.0f, 160, 24},            {1, 1, 1.0f, 399, 263},
  };
  for (const FitCase& c : cases) {
    ResetProgramData();
    CurrentImageW = c.w;
    CurrentImageH = c.h;
    FitView();
    EXPECT_EQ(ViewZoom, c.zoom) << c.w << "x" << c.h;
    EXPECT_EQ(ViewX, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(ViewY, c.y) << c.w << "x" << c.h;
  }
}

TRectMouseInteraction WheelAt(int x, int y) {
  TRectMouseInteraction region = TRectMouseInteraction::build(160, 24, 480, 480);
  region.activ = 1;
  region.wheelactiv = 1;
  region.Touchposition = {x, y};
  return region;
}

TEST(MainView, WheelZoomStepsByATenthAndStopsAtATenth) {
  ResetProgramData();
  CurrentImageW = 1000;
  CurrentImageH = 500;
  FitView();
  const float expected[] = {0.38f, 0.28f, 0.18f, 0.1f, 0.1f};
  for (float zoom : expected) {
    HandleViewInteraction(WheelAt(400, 264), 1);  // one notch away from the user
    EXPECT_NEAR(ViewZoom, zoom, 1e-6);
  }
  EXPECT_GE(ViewZoom, 0.1f);
}

TEST(MainView, WheelZoomKeepsThePixelUnderThePointer) {
  ResetProgramData();
  CurrentImageW = 200;
  CurrentImageH = 100;
  FitView();  // 1:1 at (300, 214)
  HandleViewInteraction(WheelAt(400, 264), -1);
  EXPECT_FLOAT_EQ(ViewZoom, 1.1f);
  // Picture pixel (100, 50) was under the pointer and stays there to within a pixel: 1.1f lies
  // slightly above 1.1, so 400 - 100 * 1.1f truncates to 289.
  EXPECT_EQ(ViewX, 289);
  EXPECT_EQ(ViewY, 208);
}

TEST(MainView, WheelActsOnlyWhenTurnedOverTheView) {
  ResetProgramData();
  CurrentImageW = 1000;
  CurrentImageH = 500;
  FitView();
  const float fitted = ViewZoom;
  // The flag of an earlier turn stays set after the pointer left, and a frame without a turn
  // carries 0 notches: neither may zoom.
  TRectMouseInteraction left = WheelAt(400, 264);
  left.activ = 0;
  HandleViewInteraction(left, 1);
  HandleViewInteraction(WheelAt(400, 264), 0);
  EXPECT_EQ(ViewZoom, fitted);
}

TEST(MainView, DragFollowsThePointerFromTheGrabPoint) {
  ResetProgramData();
  ViewX = 160;
  ViewY = 84;
  TRectMouseInteraction region = TRectMouseInteraction::build(160, 24, 480, 480);
  region.activ = 2;
  region.Touchposition = {300, 200};
  HandleViewInteraction(region, 0);
  region.activ = 3;
  region.Moveposition = {250, 260};
  HandleViewInteraction(region, 0);
  EXPECT_EQ(ViewX, 110);
  EXPECT_EQ(ViewY, 144);
}

}  // namespace
