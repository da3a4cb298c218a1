// The program's icon for desktops: a rounded tile in the program's palette with a swirl of light
// drawn as a spiral of arcs, at each size of the hicolor theme it is installed in.
#include <cmath>
#include <filesystem>

#include "resources/artwork/parts.h"
#include "resources/resources.h"

namespace art {
namespace {

void RoundedSquare(cairo_t* cr, double x, double y, double side, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + side - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + side - radius, y + side - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, y + side - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Drawn on a 256 unit square, scaled to `size` pixels.
Pixels Icon(int size) {
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  cairo_scale(cr, size / 256.0, size / 256.0);
  RoundedSquare(cr, 12, 12, 232, 48);
  FillLinear(cr, 0, 12, 0, 244, {{0, pal::kSlateLight}, {0.55, pal::kSlate}, {1, pal::kNight}});
  RoundedSquare(cr, 12, 12, 232, 48);
  SetRgb(cr, pal::kTealLight, 0.8);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // Three arms of a swirl: arcs whose radius grows as they turn, thinning towards the centre.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const Rgb arms[3] = {pal::kCyan, pal::kAmber, pal::kTealLight};
  for (int arm = 0; arm < 3; ++arm) {
    const double start = arm * 2 * M_PI / 3;
    for (int i = 0; i < 48; ++i) {
      const double t0 = i / 48.0, t1 = (i + 1) / 48.0;
      auto point = [&](double t, double& x, double& y) {
        const double angle = start + t * 1.6 * M_PI, r = 10 + t * 92;
        x = 128 + r * std::cos(angle);
        y = 128 + r * std::sin(angle);
      };
      double x0, y0, x1, y1;
      point(t0, x0, y0);
      point(t1, x1, y1);
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
      SetRgb(cr, arms[arm], 0.35 + 0.65 * t1);
      cairo_set_line_width(cr, 4 + 18 * t1);
      cairo_stroke(cr);
    }
  }
  cairo_arc(cr, 128, 128, 14, 0, 2 * M_PI);
  SetRgb(cr, pal::kWhite);
  cairo_fill(cr);
  return FromSurface(c.surface(), 4);
}

}  // namespace

void DrawWindowIcons(Sink& sink) {
  for (int size : kWindowIconSizes)
    sink.Put("images/lumora-icon-" + std::to_string(size) + ".png", Icon(size));
}

bool WriteIcons(const std::string& dir) {
  for (int size : {48, 128, 256}) {
    const std::string sub = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(dir) / "hicolor" / sub / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!WritePng(Icon(size), (folder / "lumora.png").string())) return false;
  }
  return true;
}

}  // namespace art
