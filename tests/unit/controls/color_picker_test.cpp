#include "controls/color_picker.h"
#include "controls_test_support.h"

namespace {

using RGB3 = std::array<int32_t, 3>;

class ColorPickerTest : public ControlsTest {
 protected:
  // The permutation dialog's first picker: cells 14 x 23, 198 x 147 pixels.
  static TColorPicker Picker(PickerColour rgb = nullptr, PickerColour memo = nullptr) {
    return TColorPicker::build(565, 40, 200, 150, std::move(rgb), std::move(memo));
  }
  // One frame of show() with the pointer at (x, y).
  static uint8_t ShowAt(TColorPicker& p, int x, int y, bool held = false) {
    Action.X = x;
    Action.Y = y;
    Action.MouseKey = held ? 1 : 0;
    Action.changed_Z = 0;
    return p.show();
  }
  // Hover, then press at (x, y): the press chooses.
  static uint8_t PressAt(TColorPicker& p, int x, int y) {
    ShowAt(p, x, y);
    return ShowAt(p, x, y, true);
  }
  static RGB3 CanvasRGB(int x, int y) {
    const uint32_t c = CanvasPixel(x, y);
    return {int32_t(c >> 16 & 255), int32_t(c >> 8 & 255), int32_t(c & 255)};
  }
};

TEST_F(ColorPickerTest, BuildDerivesCellsAndChecksTheSize) {
  const TColorPicker p = Picker();
  EXPECT_EQ(p.cell_width, 14);
  EXPECT_EQ(p.cell_height, 23);
  EXPECT_EQ(p.width, 198);
  EXPECT_EQ(p.height, 147);
  EXPECT_EQ(p.DrawStep, 1);
  EXPECT_EQ(ImageW(p.Image), 198);
  EXPECT_EQ(ImageH(p.Image), 147);
  EXPECT_EQ(p.RectMouseInteraction.Links, 567);
  EXPECT_EQ(p.RectMouseInteraction.Breite, 193);
  EXPECT_EQ(*p.RGB, (RGB3{255, 127, 0}));
  EXPECT_EQ(*p.Memo_RGB, (RGB3{0, 0, 255}));
  EXPECT_EQ(*p.Back_RGB, (RGB3{13, 11, 9}));

  const TColorPicker smallest = TColorPicker::build(0, 0, 81, 39);
  EXPECT_EQ(smallest.cell_width, 5);
  EXPECT_EQ(smallest.width, 81);
  EXPECT_EQ(smallest.height, 39);
  EXPECT_EXIT(TColorPicker::build(0, 0, 80, 150), testing::ExitedWithCode(255),
              "^Die Breite des TColorPicker-Objekts ist zu klein!\n$");
  EXPECT_EXIT(TColorPicker::build(0, 0, 200, 38), testing::ExitedWithCode(255),
              "^Die Hoehe bzw. Tiefe des TColorPicker-Objekts ist zu klein!\n$");
  // A wide picker draws its live bands in broader strips.
  EXPECT_EQ(TColorPicker::build(0, 0, 600, 150).DrawStep, 4);
}

TEST_F(ColorPickerTest, PaletteImageShowsTheCellsAndTheHueBand) {
  const TColorPicker p = Picker();
  const PixmapPtr image = LockImagePixmap(p.Image);
  struct Case {
    int px, py;
    uint32_t rgb;
  };
  for (const Case& c : std::initializer_list<Case>{
           {8, 13, 0x0B0B0B},   // darkest grey cell, drawn at level 11
           {8, 133, 0xFFFFFF},  // lightest grey cell
           {24, 13, 0xFF0080},  // basic colour 0
           {189, 13, 0xFF00FF},  // basic colour 11
           {24, 30, 0xFF0080},  // hue band: basic colour 0 at its cell's middle
           {83, 48, 0x88FF00},  // hue band: 14/15 of basic colour 4, 1/15 of colour 3
           {1, 1, 0x0D0B09},    // background
           {196, 146, 0x0D0B09},
       }) {
    EXPECT_EQ(image->at(c.px, c.py) & 0xFFFFFF, c.rgb) << c.px << "," << c.py;
  }
  // The one-pixel gap right of a basic cell carries the hue of the cell's last column.
  EXPECT_EQ(image->at(31, 30), image->at(30, 30));
  EXPECT_NE(image->at(31, 30), image->at(32, 30));
}

TEST_F(ColorPickerTest, PickGivesCellColoursHueMiddlesAndBandEnds) {
  TColorPicker p = Picker();
  struct Case {
    int px, py;
    RGB3 rgb;
  };
  for (const Case& c : std::initializer_list<Case>{
           {8, 13, {0, 0, 0}},           // the darkest grey chooses black
           {8, 37, {51, 51, 51}},
           {8, 133, {255, 255, 255}},
           {24, 13, {255, 0, 128}},      // basic colour 0, middle of its cell
           {24 + 15 * 5, 13, {0, 255, 0}},
           {24 + 15 * 11, 13, {255, 0, 255}},
           {24, 30, {255, 0, 128}},      // hue: basic colour 0 exactly at its cell's middle
           {24 + 15 * 7, 40, {0, 255, 255}},
           {23, 30, {255, 0, 136}},      // one column left already blends in colour 11
           {24 + 15 * 4 - 1, 30, {136, 255, 0}},  // 14/15 of colour 4, 1/15 of colour 3
           // Live bands from RGB 255,127,0: t = 1/181 at the left end, 179/181 at the right.
           {17, 60, {253, 126, 0}},      // to black
           {195, 60, {2, 1, 0}},
           {195, 84, {128, 127, 125}},   // to mid-grey
           {17, 132, {253, 126, 1}},     // to the previous colour 0,0,255
           {195, 132, {2, 1, 252}},
       }) {
    EXPECT_EQ(p.pickRGB(c.px, c.py), c.rgb) << c.px << "," << c.py;
  }
}

TEST_F(ColorPickerTest, PressChoosesAndKeepsThePreviousColour) {
  PickerColour rgb = MakePickerColour(10, 20, 30), memo = MakePickerColour(0, 0, 0);
  TColorPicker p = Picker(rgb, memo);
  EXPECT_EQ(ShowAt(p, 565 + 24, 40 + 13), 0);  // hover only
  EXPECT_EQ(ShowAt(p, 565 + 24, 40 + 13, true), 1);
  // The caller's own arrays receive the colours.
  EXPECT_EQ(*rgb, (RGB3{255, 0, 128}));
  EXPECT_EQ(*memo, (RGB3{10, 20, 30}));
  // Holding the button and dragging over other colours chooses nothing further.
  EXPECT_EQ(ShowAt(p, 565 + 24 + 15, 40 + 13, true), 0);
  EXPECT_EQ(ShowAt(p, 565 + 24 + 15, 40 + 13), 0);  // release
  EXPECT_EQ(*rgb, (RGB3{255, 0, 128}));
  EXPECT_EQ(PressAt(p, 565 + 8, 40 + 13), 1);  // the darkest grey
  EXPECT_EQ(*rgb, (RGB3{0, 0, 0}));
  EXPECT_EQ(*memo, (RGB3{255, 0, 128}));
  // The lowest band now runs from black to the first colour.
  EXPECT_EQ(p.pickRGB(195, 132), (RGB3{252, 0, 126}));
}

TEST_F(ColorPickerTest, HoverBoxShowsTheColourAndTheLiveBandsFollowTheChoice) {
  TColorPicker p = Picker();
  ShowAt(p, 300, 300);  // away: no box
  EXPECT_EQ(CanvasRGB(565 + 17, 40 + 60), (RGB3{253, 126, 0}));
  ShowAt(p, 565 + 24 + 15 * 9, 40 + 13);  // over basic colour 9, blue
  ShowAt(p, 565 + 24 + 15 * 9, 40 + 13);
  const int X = 565 + 24 + 15 * 9, Y = 40 + 13;
  EXPECT_EQ(CanvasRGB(X + 60, Y + 20), (RGB3{0, 0, 255}));     // the colour
  EXPECT_EQ(CanvasRGB(X + 20, Y + 48), (RGB3{13, 11, 9}));     // the box's frame
  EXPECT_EQ(CanvasRGB(X + 22, Y + 46), (RGB3{255, 255, 255}));  // the values' field
  ShowAt(p, X, Y, true);
  ShowAt(p, 300, 300);
  EXPECT_EQ(CanvasRGB(565 + 17, 40 + 60), (RGB3{0, 0, 253}));  // to black, from the new colour
}

TEST_F(ColorPickerTest, CopiesShareTheImageButNotTheColours) {
  TColorPicker first = Picker();
  TColorPicker second = first.copy(565, 220);
  EXPECT_EQ(second.Image, first.Image);
  EXPECT_EQ(second.width, first.width);
  EXPECT_EQ(second.RectMouseInteraction.Oben, 222);
  EXPECT_EQ(second.BasicGrey[0], 0);
  EXPECT_NE(second.RGB, first.RGB);
  EXPECT_EQ(*second.RGB, *first.RGB);
  EXPECT_EQ(PressAt(second, 565 + 24, 220 + 13), 1);
  EXPECT_EQ(*second.RGB, (RGB3{255, 0, 128}));
  EXPECT_EQ(*first.RGB, (RGB3{255, 127, 0}));
  EXPECT_EQ(*first.Memo_RGB, (RGB3{0, 0, 255}));
  // Pressing where the copy is does nothing to the original.
  EXPECT_EQ(ShowAt(first, 565 + 24, 220 + 13), 0);
  PickerColour shared = MakePickerColour(1, 2, 3);
  TColorPicker third = first.copy(565, 400, shared);
  EXPECT_EQ(third.RGB, shared);
}

// A drag that starts on the palette and leaves it keeps the region active; the pick then comes
// from the nearest point of the palette, never from outside its tables.
TEST_F(ColorPickerTest, DraggingOutPicksAtTheNearestEdge) {
  TColorPicker p = Picker();
  ASSERT_EQ(PressAt(p, 565 + 100, 40 + 100), 1);
  const RGB3 chosen = *p.RGB;
  for (auto [x, y] : {std::pair{565 + 100, 40 + 167}, {400, 10}, {790, 590}, {-50, -50}}) {
    EXPECT_EQ(ShowAt(p, x, y, true), 0);
    EXPECT_EQ(p.RectMouseInteraction.activ, 3);
  }
  // Below the middle of the palette: the lowest band at column 100.
  ShowAt(p, 565 + 100, 40 + 167, true);
  const RGB3 band = p.pickRGB(100, 144);
  EXPECT_EQ(CanvasRGB(565 + 100 + 60, 40 + 167 + 20), band);
  EXPECT_EQ(*p.RGB, chosen);
}

}  // namespace
