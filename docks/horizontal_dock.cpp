/*
 * Binds the horizontal dock to the shared dock routines through a traits struct. The struct names
 * which members hold the dock's length, half length, cell width, half cell height and sensitive
 * height, and how a cell is drawn. The string build loads the symbol strip and the optional title
 * strip and hands them to the image build. The image build centres their handles and then calls
 * dock::Init. show, StopAnimation and Resting forward to dock::Show, dock::StopAnimation and
 * dock::FadeDone.
 */
#include "docks/horizontal_dock.h"

#include <utility>

#include "codec/picture_files.h"
#include "controls/build_error.h"
#include "docks/dock_core.h"

namespace {

using Dock = TMacDockImitat_Horizontal;
// Passed to RequireImage with each file this dock loads.
const char* const kClassName = "TMacDockImitat_Horizontal";

// Cells side by side, standing on the bottom edge and growing upward.
struct HorizontalTraits {
  static constexpr bool kHorizontal = true;
  static constexpr int32_t kAnchorSign = -1;
  static constexpr int32_t kFadeMs = 150;
  static constexpr bool kForgetsSelection = true;
  static constexpr auto Whole = &Dock::WholeWidth;
  static constexpr auto Half = &Dock::HalfWidth;
  static constexpr auto FrameLen = &Dock::FrameWidth;
  static constexpr auto HalfCross = &Dock::HalfFrameHeight;
  static constexpr auto Sensitive = &Dock::TopY;
  static void DrawCell(const Dock& d, int i, float x, float y) { DrawImageFrame(d.Image, x, y, i); }
};

}  // namespace

Dock Dock::build(int32_t wholeWidth, int32_t count, const std::string& symbols, int32_t width,
                 int32_t height, const std::string& titles) {
  ImagePtr image =
      RequireImage(LoadDrawAnimImage(symbols, width, height, 0, count), kClassName, symbols);
  ImagePtr names;
  // Without a titles file, names stays null, so the image build skips centring it and Titels stays
  // absent.
  if (!titles.empty())
    names = RequireImage(LoadDrawAnimImage(titles, width, height, 0, count), kClassName, titles);
  return build(wholeWidth, count, std::move(image), width, height, std::move(names));
}

Dock Dock::build(int32_t wholeWidth, int32_t count, ImagePtr symbols, int32_t width,
                 int32_t height, ImagePtr titles) {
  Dock d;
  d.Image = std::move(symbols);
  CentreImageHandle(d.Image);
  d.Titels = std::move(titles);
  if (d.Titels) CentreImageHandle(d.Titels);
  dock::Init<HorizontalTraits>(d, wholeWidth, count, width, height);
  return d;
}

int32_t Dock::show(int32_t x, int32_t y) { return dock::Show<HorizontalTraits>(*this, x, y); }

void Dock::StopAnimation() { dock::StopAnimation(*this); }

bool Dock::Resting() const { return dock::FadeDone(*this); }
