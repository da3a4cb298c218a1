/*
 * Binds the two vertical docks to the shared dock routines, each through its own traits struct.
 * Each struct names the members for length, frame height, half width and sensitive width, and how
 * a cell is drawn. Both string builds load images and hand them to the image builds, which centre
 * every handle before dock::Init. show, StopAnimation and Resting forward to dock::Show,
 * dock::StopAnimation and dock::FadeDone.
 */
#include "docks/vertical_dock.h"

#include <utility>

#include "codec/picture_files.h"
#include "controls/build_error.h"
#include "docks/dock_core.h"

namespace {

using Left = TMacDockImitat_Vertikal_Left;
using Right = TMacDockImitat_Vertikal_Right;

// The filter list: grows to the right from its left edge; cells are frames of one strip.
struct LeftTraits {
  static constexpr bool kHorizontal = false;
  static constexpr int32_t kAnchorSign = +1;
  static constexpr int32_t kFadeMs = 100;
  static constexpr bool kForgetsSelection = false;
  static constexpr auto Whole = &Left::WholeHeight;
  static constexpr auto Half = &Left::HalfHeight;
  static constexpr auto FrameLen = &Left::FrameHeight;
  static constexpr auto HalfCross = &Left::HalfFrameWidth;
  static constexpr auto Sensitive = &Left::Right_X;
  static void DrawCell(const Left& d, int i, float x, float y) { DrawImageFrame(d.Image, x, y, i); }
};

// The result list: grows to the left from its right edge; cells are separate images.
struct RightTraits {
  static constexpr bool kHorizontal = false;
  static constexpr int32_t kAnchorSign = -1;
  static constexpr int32_t kFadeMs = 300;
  static constexpr bool kForgetsSelection = false;
  static constexpr auto Whole = &Right::WholeHeight;
  static constexpr auto Half = &Right::HalfHeight;
  static constexpr auto FrameLen = &Right::FrameHeight;
  static constexpr auto HalfCross = &Right::HalfFrameWidth;
  static constexpr auto Sensitive = &Right::Left_X;
  static void DrawCell(const Right& d, int i, float x, float y) {
    // Each cell is its own image, drawn as frame 0; the left dock instead draws frame i of one
    // strip.
    DrawImageFrame(d.Image[size_t(i)], x, y, 0);
  }
};

}  // namespace

Left Left::build(int32_t wholeHeight, int32_t count, const std::string& image, int32_t width,
                 int32_t height) {
  ImagePtr strip = RequireImage(LoadDrawAnimImage(image, width, height, 0, count),
                                "TMacDockImitat_Vertikal_Left", image);
  return build(wholeHeight, count, std::move(strip), width, height);
}

Left Left::build(int32_t wholeHeight, int32_t count, ImagePtr strip, int32_t width,
                 int32_t height) {
  Left d;
  d.Image = std::move(strip);
  CentreImageHandle(d.Image);
  // Height goes before width because along this dock a cell's length is its height, while the
  // horizontal dock passes width first.
  dock::Init<LeftTraits>(d, wholeHeight, count, height, width);
  return d;
}

// x and y are swapped for Show, which takes the coordinate along the dock first (here the vertical
// centre y), then the anchored edge x.
int32_t Left::show(int32_t x, int32_t y) { return dock::Show<LeftTraits>(*this, y, x); }

void Left::StopAnimation() { dock::StopAnimation(*this); }

bool Left::Resting() const { return dock::FadeDone(*this); }

Right Right::build(int32_t wholeHeight, const std::string& image) {
  std::array<ImagePtr, 8> images;
  // All eight slots load the same file, each checked by its own RequireImage, so the list starts
  // with identical cells until the owner replaces them.
  for (ImagePtr& cell : images)
    cell = RequireImage(LoadDrawImage(image), "TMacDockImitat_Vertikal_Right", image);
  return build(wholeHeight, std::move(images));
}

Right Right::build(int32_t wholeHeight, std::array<ImagePtr, 8> images) {
  Right d;
  d.Image = std::move(images);
  for (const ImagePtr& cell : d.Image) CentreImageHandle(cell);
  // The cell count is the array size, 8, and all cells take the first image's size: its height
  // along the dock and its width across it.
  dock::Init<RightTraits>(d, wholeHeight, int32_t(d.Image.size()), ImageH(d.Image[0]),
                          ImageW(d.Image[0]));
  return d;
}

int32_t Right::show(int32_t x, int32_t y) { return dock::Show<RightTraits>(*this, y, x); }

void Right::StopAnimation() { dock::StopAnimation(*this); }

bool Right::Resting() const { return dock::FadeDone(*this); }
