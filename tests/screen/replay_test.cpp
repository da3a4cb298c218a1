// Every parameter a dialog sets, replayed: the step the dialog recorded gives its pixels through
// lumora-batch on the same picture, and on a picture of another size the same pixels as a direct
// run with the positions scaled by hand.
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "app/history.h"
#include "codec/picture_files.h"
#include "document/recipe.h"
#include "screen_fixture.h"
#include "tests/batch_support.h"
#include "tools/recipe.h"

namespace {

constexpr int kReplayW = 61, kReplayH = 43;  // the picture the dialog works on
constexpr int kOtherW = 97, kOtherH = 58;  // the replay's other picture, of another shape

// An odd-sized picture with an alpha that varies, so a lost alpha or a swapped axis shows.
PixmapPtr VaryingAlphaPicture(int w, int h) {
  PixmapPtr p = MakeTestPicture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      WritePixel(p, x, y, (ReadPixel(p, x, y) & 0xFFFFFF) | uint32_t(255 - (x * 3 + y) % 200) << 24);
  p->format = kARGB32;
  return p;
}

// The positions, as the replay must scale them: x with the widths, y with the heights.
const std::map<std::string, char> kPositions = {{"centerx", 'x'}, {"leftx", 'x'}, {"rightx", 'x'}, {"centery", 'y'}};

class ReplayTest;

struct Replay {
  int cell;
  const char* param;
  std::function<void(ReplayTest&)> set;  // the input that sets the parameter
  // Text the recorded step must show; empty: the value must differ from the one recorded when
  // the dialog is applied at once (a dialog that starts at random has no such value).
  const char* shows = "";
  const char* how = "";  // told apart from another row for the same parameter
};

void PrintTo(const Replay& r, std::ostream* os) { *os << "cell " << r.cell << " " << r.param << " " << r.how; }

class ReplayTest : public ScreenTest, public ::testing::WithParamInterface<Replay> {
 public:
  using ScreenTest::B;
  using ScreenTest::Path;

  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_TRUE(SavePixmapAsPNG(VaryingAlphaPicture(kReplayW, kReplayH), Path("picture.png"), 1));
    ASSERT_TRUE(SavePixmapAsPNG(VaryingAlphaPicture(kOtherW, kOtherH), Path("other.png"), 1));
    StartLumora(LoadPixmap(Path("picture.png")));
  }

  // The slider moved down by 0.3 (or to 0) and up by 0.1: a different value from any start.
  void Slider(int i) {
    Then(Mouse(kSliderX[i], 200));
    Wait(1);
    Then([](InputState& in) { in.wheel -= 30; });
    Wait(1);
    Then([](InputState& in) { in.wheel += 10; });
    Wait(1);
  }
  void Press(int x, int y) {
    Click(x, y);
    Wait(1);
  }
  // With Ctrl held: a drag on the preview, or wheel notches over it.
  void CtrlDragOnPreview() {
    CtrlDrag(400, 220, 360, 250);
    Wait(1);
  }
  void CtrlWheelOnPreview(int notches) {
    Then(Key(162, true));
    Then(Mouse(400, 220));
    Wait(1);
    Then([=](InputState& in) { in.wheel += notches; });
    Wait(1);
    Then(Key(162, false));
    Wait(1);
  }
  // Slider i walked off the drag grid and its knob clicked, which snaps it back onto the grid by
  // less than a reported change.
  void SnappedSlider(int i) {
    WheelNotchesOnSlider(i, -7);
    ClickKnobMiddle(i);
    Wait(1);
  }
  // Basic colour i in the top row of a colour picker whose corner is at (x, y).
  void BasicColour(int x, int y, int i) { Press(x + 24 + 15 * i, y + 13); }

  // Opens the dialog of `cell` on the loaded picture, runs the scripted input and applies; the
  // recipe of the result.
  std::string Apply(int cell) {
    Tap(13);
    SelectResult(0);
    OpenFilter(cell);
    EXPECT_GT(LastResult, 0);
    return RecipeText(ResultRecipes[size_t(LastResult)]);
  }

  static std::vector<std::string> StepWords(const std::string& recipe) {
    std::vector<std::string> words;
    EXPECT_FALSE(SplitRecipe(recipe, words)) << recipe;
    const auto bar = std::find(words.begin(), words.end(), "|");
    return bar == words.end() ? std::vector<std::string>{} : std::vector<std::string>(bar + 1, words.end());
  }

  static std::optional<std::string> ValueIn(const std::vector<std::string>& words, const std::string& name) {
    for (const std::string& w : words)
      if (w.rfind(name + "=", 0) == 0) return w.substr(name.size() + 1);
    return std::nullopt;
  }
};

TEST_P(ReplayTest, RecordedStepReplaysOnThisPictureAndScaledOnAnother) {
  const Replay& r = GetParam();
  Wait(2);
  const std::string atOnce = Apply(r.cell);
  Wait(2);
  r.set(*this);
  const std::string recipe = Apply(r.cell);
  const PixmapPtr window = ResultPixmaps[size_t(LastResult)];
  const std::vector<std::string> step = StepWords(recipe);
  ASSERT_FALSE(step.empty()) << recipe;
  if (*r.shows)
    EXPECT_NE(recipe.find(r.shows), std::string::npos) << recipe;
  else
    EXPECT_NE(ValueIn(step, r.param), ValueIn(StepWords(atOnce), r.param)) << recipe << "\nat once: " << atOnce;
  ASSERT_TRUE(ValueIn(step, r.param)) << recipe;

  // The same picture: the window's pixels, alpha included.
  BatchRun run = RunBatchCommand({"--recipe", recipe, Path("picture.png"), Path("again.png")});
  ASSERT_EQ(run.status, 0) << recipe << "\n" << run.err;
  EXPECT_EQ(DifferentPixels(LoadPixmap(Path("again.png")), window), 0) << recipe;

  // Another size: the recipe scales the positions as a direct run given the scaled values.
  std::vector<std::string> direct = {step[0]};
  for (size_t i = 1; i < step.size(); ++i) {
    const std::string name = step[i].substr(0, step[i].find('='));
    const auto position = kPositions.find(name);
    if (position == kPositions.end()) {
      direct.push_back(step[i]);
      continue;
    }
    const double v = std::stod(step[i].substr(name.size() + 1));
    const double from = position->second == 'x' ? kReplayW : kReplayH, to = position->second == 'x' ? kOtherW : kOtherH;
    direct.push_back(name + "=" + std::to_string(int(std::floor((v + 0.5) * to / from - 0.5 + 0.5))));
  }
  direct.push_back(Path("other.png"));
  direct.push_back(Path("direct.png"));
  run = RunBatchCommand(direct);
  ASSERT_EQ(run.status, 0) << run.err;
  run = RunBatchCommand({"--recipe", recipe, Path("other.png"), Path("scaled.png")});
  ASSERT_EQ(run.status, 0) << recipe << "\n" << run.err;
  EXPECT_EQ(DifferentPixels(LoadPixmap(Path("scaled.png")), LoadPixmap(Path("direct.png"))), 0) << recipe;
}

// A texture file whose name needs quoting in a recipe.
void TextureFile(ReplayTest& t) {
  const std::string path = t.Path("my tex|ture \"1\".png");
  PixmapPtr texture = MakeTestPicture(23, 17);
  ASSERT_TRUE(SavePixmapAsPNG(texture, path, 1));
  t.B().fileAnswers = {path};
  t.Press(26 + 16 * 44 + 22, 42);
}

auto SliderOf(int i) {
  return [i](ReplayTest& t) { t.Slider(i); };
}
auto PressAt(int x, int y) {
  return [x, y](ReplayTest& t) { t.Press(x, y); };
}
// Option `i` (0 first) of a row of options 100 pixels wide starting at x.
auto Option(int x, int i) { return PressAt(x + 100 * i + 50, 39); }
auto CtrlDragged() {
  return [](ReplayTest& t) { t.CtrlDragOnPreview(); };
}
auto CtrlWheeled(int notches) {
  return [notches](ReplayTest& t) { t.CtrlWheelOnPreview(notches); };
}
auto Snapped(int i) {
  return [i](ReplayTest& t) { t.SnappedSlider(i); };
}
auto OptionThenSlider(int x, int option, int slider) {
  return [=](ReplayTest& t) {
    Option(x, option)(t);
    t.Slider(slider);
  };
}

const Replay kReplays[] = {
    {0, "centerx", SliderOf(1)},
    {0, "centery", SliderOf(2)},
    {0, "angle", SliderOf(3)},
    {1, "centerx", SliderOf(1)},
    {1, "centery", SliderOf(2)},
    {1, "angle", SliderOf(3)},
    {1, "width", SliderOf(4)},
    {2, "centerx", SliderOf(1)},
    {2, "centery", SliderOf(2)},
    {2, "amplitude", SliderOf(3)},
    {2, "frequency", SliderOf(4)},
    {2, "angle", SliderOf(5)},
    {3, "centerx", SliderOf(1)},
    {3, "centery", SliderOf(2)},
    {3, "amplitude", SliderOf(3)},
    {3, "frequency", SliderOf(4)},
    {3, "angle", SliderOf(5)},
    {4, "centerx", SliderOf(1)},
    {4, "centery", SliderOf(2)},
    {4, "wave", Option(250, 1)},
    {4, "amplitude", SliderOf(3)},
    {4, "frequency", SliderOf(4)},
    {4, "centerx", CtrlDragged(), "", "ctrl_drag"},
    {4, "amplitude", CtrlWheeled(-6), "", "ctrl_wheel"},
    {4, "amplitude", OptionThenSlider(250, 2, 3), "", "tangent"},
    {4, "frequency", OptionThenSlider(250, 2, 4), "", "tangent"},
    {5, "centerx", SliderOf(1)},
    {5, "centery", SliderOf(2)},
    {5, "strength", SliderOf(3)},
    {5, "falloff", SliderOf(4)},
    {6, "leftx", SliderOf(1)},
    {6, "rightx", SliderOf(1)},
    {6, "centery", SliderOf(2)},
    {6, "strength", SliderOf(3)},
    {6, "falloff", SliderOf(4)},
    {7, "type", Option(200, 2)},
    {7, "width", SliderOf(2)},
    {7, "height", SliderOf(3)},
    {7, "refraction", OptionThenSlider(200, 1, 2)},
    {7, "plates", OptionThenSlider(200, 1, 3)},
    {7, "state", Option(200, 3)},
    {7, "width", OptionThenSlider(200, 2, 2), "", "pixelate"},
    {7, "height", Snapped(3), "", "snapped"},
    {8, "texture", PressAt(26 + 4 * 44 + 22, 42), " texture=5 "},
    {8, "file", TextureFile, " file=\""},
    {8, "shiftx", SliderOf(1)},
    {8, "shifty", SliderOf(2)},
    {8, "zoom", SliderOf(3)},
    {8, "strength", SliderOf(4)},
    {9, "depth", SliderOf(1)},
    {9, "tilt", SliderOf(2)},
    {9, "vanishing", SliderOf(3)},
    {9, "light", SliderOf(4)},
    {10, "pattern", Option(200, 0)},
    {10, "left", [](ReplayTest& t) { t.BasicColour(35, 420, 7); }},
    {10, "right", [](ReplayTest& t) { t.BasicColour(570, 420, 2); }},
    {10, "left-strength", SliderOf(0)},
    {10, "right-strength", SliderOf(5)},
    {10, "centerx", SliderOf(1)},
    {10, "centery", SliderOf(2)},
    {10, "angle", OptionThenSlider(200, 0, 3)},
    {10, "size", SliderOf(4)},
    {10, "centerx", CtrlDragged(), "", "ctrl_drag"},
    {10, "size", CtrlWheeled(-6), "", "ctrl_wheel"},
    {10, "size", Snapped(4), "", "snapped"},
    {10, "left-strength", Snapped(0), "", "snapped"},
    // The RGB permutation opens at random: each value is checked by what it must show.
    {11, "red", [](ReplayTest& t) { t.BasicColour(565, 40, 7); }, " red=0,255,255 "},
    {11, "green", [](ReplayTest& t) { t.BasicColour(565, 220, 7); }, " green=0,255,255 "},
    {11, "blue", [](ReplayTest& t) { t.BasicColour(565, 400, 7); }, " blue=0,255,255 "},
    {11, "invert-red", SliderOf(0), " invert-red=0."},
    {11, "invert-green", SliderOf(1), " invert-green=0."},
    {11, "invert-blue", SliderOf(2), " invert-blue=0."},
    {12, "red-step", SliderOf(3)},
    {12, "green-step", SliderOf(4)},
    {12, "blue-step", SliderOf(5)},
    {12, "offset", SliderOf(1)},
};

INSTANTIATE_TEST_SUITE_P(EveryParameter, ReplayTest, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                           std::string name = "cell" + std::to_string(info.param.cell) + "_" + info.param.param;
                           if (*info.param.how) name += std::string("_") + info.param.how;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
