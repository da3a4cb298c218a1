// The sixteen relief textures. Each is a height field around the neutral grey 165 (darker
// pixels deepen the picture, brighter ones lift it) drawn with wrap-around so it tiles.
#include <algorithm>
#include <cmath>
#include <functional>

#include "resources/artwork/parts.h"

namespace art {

// Width and height of each texture, read by DrawTextures by index, so the order must match its
// makers array; the last four entries, drawn by Marble13 to Tartan16, carry true in the third
// field.
const TextureSpec kTextures[16] = {
    {464, 412, false}, {400, 400, false}, {200, 200, false}, {250, 250, false},
    {55, 64, false},   {500, 500, false}, {200, 200, false}, {300, 300, false},
    {260, 300, false}, {400, 400, false}, {300, 300, false}, {300, 300, false},
    {336, 336, true},  {240, 218, true},  {374, 384, true},  {336, 336, true}};

namespace {

constexpr double kNeutral = 165;
constexpr double kTau = 2 * M_PI;

using Field = std::vector<double>;  // w*h heights, row-major

// Fractional part, also for negative values: Frac(-0.25) is 0.75, not -0.25.
double Frac(double v) { return v - std::floor(v); }
// Smoothstep from 0 at e0 to 1 at e1, for example Smooth(0, 6, 3) gives 0.5; e0 must differ from
// e1.
double Smooth(double e0, double e1, double v) {
  double t = std::clamp((v - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Torus distance components.
double WrapD(double d, double period) {
  // Shortest distance around a loop of the given period, so pixels near opposite edges count as
  // neighbours: d = 90 with period 100 gives 10. It assumes |d| is at most one period.
  d = std::fabs(d);
  return std::min(d, period - d);
}

// Cellular noise on the torus: distances to the nearest and second-nearest feature point.
struct Cells {
  int w, h;
  std::vector<double> px, py;
  // Places gx*gy points, which may exceed n. For 240x218 and n = 90: gx = lround(sqrt(90*240/218))
  // = 10 and gy = 9, so 90 points, with cells close to square.
  Cells(int w_, int h_, int n, uint64_t seed) : w(w_), h(h_) {
    Rng rng(seed);
    // Jittered grid: evenly spread but irregular cells.
    int gx = std::max(1, int(std::lround(std::sqrt(n * double(w) / h))));
    int gy = std::max(1, (n + gx - 1) / gx);
    for (int j = 0; j < gy; ++j)
      for (int i = 0; i < gx; ++i) {
        // Each point sits in its own grid cell, offset by Range(0.1, 0.9) of a cell, which keeps
        // points from bunching at cell corners.
        px.push_back((i + rng.Range(0.1, 0.9)) * w / gx);
        py.push_back((j + rng.Range(0.1, 0.9)) * h / gy);
      }
  }
  // Brute-force search over every point for each query. f1 is the nearest distance, f2 the second
  // nearest, and id the index of the nearest point. Callers use f2 - f1, which is 0 on the border
  // between two cells, as a distance to the joint.
  void Nearest(double x, double y, double& f1, double& f2, int& id) const {
    f1 = f2 = 1e18;
    id = 0;
    for (size_t k = 0; k < px.size(); ++k) {
      double dx = WrapD(x - px[k], w), dy = WrapD(y - py[k], h);
      double d = std::sqrt(dx * dx + dy * dy);
      // A new nearest point pushes the old nearest distance down to second place.
      if (d < f1) f2 = f1, f1 = d, id = int(k);
      else if (d < f2) f2 = d;
    }
  }
};

// Row-major like the Pixels data, index y*w + x, so ToGrey can copy it element by element.
Field MakeField(int w, int h, const std::function<double(int, int)>& f) {
  Field out(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = f(x, y);
  return out;
}

// Maps a height field to grey levels with the given spread, then nudges the mean onto 165.
Pixels ToGrey(const Field& f, int w, int h, double spread) {
  // Rescales to zero mean and unit deviation, then multiplies by spread: with spread 30, a value
  // one deviation above the mean becomes 195. The 1e-9 keeps a flat field from dividing by zero,
  // and such a field comes out all 165.
  double mean = 0, var = 0;
  for (double v : f) mean += v;
  mean /= f.size();
  for (double v : f) var += (v - mean) * (v - mean);
  const double sd = std::sqrt(var / f.size()) + 1e-9;
  std::vector<double> g(f.size());
  for (size_t i = 0; i < f.size(); ++i) g[i] = kNeutral + spread * (f[i] - mean) / sd;
  Pixels p{w, h, 1, std::vector<uint8_t>(f.size())};
  double shift = 0;
  // Clamping to 0..255 moves the mean off 165, so four rounds add the remaining gap to shift. If
  // round one averages 163.2, shift becomes 1.8 and the image is redrawn with it.
  for (int round = 0; round < 4; ++round) {
    double sum = 0;
    for (size_t i = 0; i < g.size(); ++i) {
      p.data[i] = uint8_t(std::clamp(std::lround(g[i] + shift), 0L, 255L));
      sum += p.data[i];
    }
    shift += kNeutral - sum / g.size();
  }
  return p;
}

// Colour textures: the blue channel carries the relief, so its mean is brought onto 165.
Pixels ToColour(const std::vector<Rgb>& c, int w, int h) {
  // Rgb components are scaled by 255. One shift moves all three channels, but only the blue mean
  // is measured.
  Pixels p{w, h, 3, std::vector<uint8_t>(c.size() * 3)};
  double shift = 0;
  for (int round = 0; round < 4; ++round) {
    double sum = 0;
    for (size_t i = 0; i < c.size(); ++i) {
      const double v[3] = {c[i].r, c[i].g, c[i].b};
      for (int k = 0; k < 3; ++k)
        p.data[i * 3 + k] = uint8_t(std::clamp(std::lround(v[k] * 255 + shift), 0L, 255L));
      sum += p.data[i * 3 + 2];
    }
    shift += kNeutral - sum / c.size();
  }
  return p;
}

// 1: linen canvas, a plain weave of slightly uneven threads (period 4 px).
Pixels Canvas1(int w, int h) {
  TileFbm slub(w, h, 29, 26, 3, 11), fine(w, h, 116, 103, 2, 12);
  return ToGrey(MakeField(w, h, [&](int x, int y) {
    // The weave repeats every 4 px in a checkerboard of which thread lies on top. ax and ay sample
    // pixel centres: x%4 = 0 gives 0.125 (sin 0.38), and x%4 = 1 gives 0.375 (sin 0.92), so each
    // thread is highest in its middle.
    const int i = x / 4, j = y / 4;
    const bool warpOnTop = (i + j) % 2 == 0;
    const double ax = (x % 4 + 0.5) / 4, ay = (y % 4 + 0.5) / 4;
    const double across = warpOnTop ? ax : ay, along = warpOnTop ? ay : ax;
    double v = std::sin(M_PI * across) * (0.75 + 0.25 * std::sin(M_PI * along));
    v += 0.35 * slub.At(x, y) + 0.15 * fine.At(x, y);
    return v;
  }), w, h, 30);
}

// 2: brick wall, 8 bricks a row, 16 rows, half-brick bond, bevelled faces and mortar joints.
Pixels Brick2(int w, int h) {
  TileFbm grain(w, h, 40, 40, 3, 21), patch(w, h, 8, 8, 3, 22);
  Rng rng(23);
  std::vector<double> tone(16 * 8);
  for (double& t : tone) t = rng.Range(-0.35, 0.35);
  // For 400x400 a brick is 50 by 25 px.
  const double bw = w / 8.0, bh = h / 16.0;
  return ToGrey(MakeField(w, h, [&](int x, int y) {
    const int row = int(y / bh);
    // Odd rows shift by half a brick; fmod wraps the shifted x back into the tile before the
    // column is found.
    const double sx = x + (row % 2) * bw / 2;
    const int col = int(std::fmod(sx, w) / bw);
    const double lx = std::fmod(sx, bw), ly = std::fmod(double(y), bh);
    // Distance to the nearest brick border. Below 2.2 px the pixel is mortar and gets a deep
    // value, rising slightly towards the brick.
    const double edge = std::min({lx, bw - lx, ly, bh - ly});
    const double mortar = 2.2;
    if (edge < mortar) return -1.6 + 0.3 * grain.At(x, y) + 0.3 * edge / mortar;
    const double bevel = Smooth(mortar, mortar + 3.5, edge);
    const double light = (ly < bh / 2 ? 0.25 : -0.15) * (1 - bevel);  // lit from above
    return 0.6 * bevel + light + tone[row * 8 + col] + 0.3 * grain.At(x, y) +
           0.25 * patch.At(x, y);
  }), w, h, 38);
}

// 3: cobblestones, rounded cells with dark joints.
Pixels Cobble3(int w, int h) {
  Cells cells(w, h, 20, 31);
  TileFbm grain(w, h, 25, 25, 3, 32);
  return ToGrey(MakeField(w, h, [&](int x, int y) {
    double f1, f2;
    int id;
    cells.Nearest(x, y, f1, f2, id);
    // Half the gap is roughly the distance to the joint. The dome grows as a square root and is
    // flat at 1 from 12 px inwards. The id term shifts each stone by one of seven steps between
    // -0.1 and 0.1.
    const double edge = (f2 - f1) / 2;
    const double dome = std::sqrt(std::clamp(edge / 12.0, 0.0, 1.0));
    return 1.3 * dome + 0.25 * grain.At(x, y) + 0.1 * ((id * 37) % 7 - 3) / 3.0;
  }), w, h, 36);
}

// 4: wood grain running vertically, with wavy growth rings.
Pixels Wood4(int w, int h) {
  TileFbm warp(w, h, 3, 2, 4, 41), fibre(w, h, 60, 4, 3, 42);
  return ToGrey(MakeField(w, h, [&](int x, int y) {
    // Nine ring periods across the width keep the rings tiling. In each ring, the band from 0.55
    // to 0.85 darkens, then falls back by 1.0.
    const double u = x / double(w) * 9 + 1.6 * warp.At(x, y);
    const double ring = Frac(u);
    const double late = Smooth(0.55, 0.85, ring) * (1 - Smooth(0.9, 1.0, ring));
    return -1.0 * late + 0.45 * fibre.At(x, y);
  }), w, h, 32);
}

// 5: small knurled plate: raised diamonds, two per tile.
Pixels Diamond5(int w, int h) {
  return ToGrey(MakeField(w, h, [&](int x, int y) {
    // Frac(u+v) and Frac(u-v) make two diagonal groove families where they equal 0.5. The a-b term
    // tilts each facet by side, and only away from the grooves (d > 0.05).
    const double u = (x + 0.5) / w, v = (y + 0.5) / h;
    const double a = std::fabs(Frac(u + v) - 0.5), b = std::fabs(Frac(u - v) - 0.5);
    const double d = std::min(a, b);  // distance to the nearest groove
    const double ridge = Smooth(0.0, 0.18, d);
    return ridge + 0.35 * (a - b) * (d > 0.05 ? 1 : 0);  // side lit facets
  }), w, h, 40);
}

// 6: hand-made paper: cloudy pulp and scattered fibres.
Pixels Paper6(int w, int h) {
  TileFbm cloud(w, h, 6, 6, 5, 61, 0.55), fine(w, h, 125, 125, 2, 62);
  Field f = MakeField(w, h, [&](int x, int y) {
    return 0.7 * cloud.At(x, y) + 0.25 * fine.At(x, y);
  });
  Rng rng(63);
  // Each fibre walks len one-pixel steps, turning by bend each step. Every third fibre (n%3 == 0)
  // has negative amp and forms a groove. The modulo pair wraps negative coordinates too.
  for (int n = 0; n < 900; ++n) {  // fibres: short bent strokes, wrapped around the edges
    double x = rng.Range(0, w), y = rng.Range(0, h), a = rng.Range(0, kTau);
    const double bend = rng.Range(-0.08, 0.08), amp = rng.Range(0.25, 0.7) * (n % 3 ? 1 : -1);
    const int len = rng.Int(8, 30);
    for (int s = 0; s < len; ++s) {
      int ix = ((int(x) % w) + w) % w, iy = ((int(y) % h) + h) % h;
      f[size_t(iy) * w + ix] += amp;
      x += std::cos(a), y += std::sin(a), a += bend;
    }
  }
  return ToGrey(f, w, h, 22);
}

// 7: leather: a pebbled grain of small domed cells, soft creases and a few long wrinkles.
Pixels Leather7(int w, int h) {
  Cells cells(w, h, 420, 71);
  TileFbm wrinkle(w, h, 3, 3, 2, 72), fine(w, h, 50, 50, 2, 73);
  return ToGrey(MakeField(w, h, [&](int x, int y) {
    double f1, f2;
    int id;
    cells.Nearest(x, y, f1, f2, id);
    // The dome saturates when f2 - f1 reaches 6 px.
    const double dome = std::sqrt(std::min(1.0, (f2 - f1) / 6.0));
    // The crease is 1 where the wrinkle noise crosses zero and drops fast: |wrinkle| = 0.033 gives
    // exp(-1), about 0.37, so the creases are thin lines.
    const double crease = std::exp(-std::pow(std::fabs(wrinkle.At(x, y)) * 30, 2));
    return dome - 0.7 * crease + 0.15 * fine.At(x, y);
  }), w, h, 30);
}

// 8: water waves: crossing swells, slightly turbulent.
Pixels Waves8(int w, int h) {
  TileFbm turb(w, h, 3, 3, 4, 81);
  return ToGrey(MakeField(w, h, [&](int x, int y) {
    const double u = x / double(w), v = y / double(h);
    // The integer frequencies (2,4) and (-3,2) over the tile let both swells tile. turb.At(y, x)
    // reads the same noise with x and y swapped as a second distortion.
    const double p = kTau * (2 * u + 4 * v) + 2.2 * turb.At(x, y);
    const double q = kTau * (-3 * u + 2 * v) + 1.5 * turb.At(y, x);
    return std::sin(p) + 0.45 * std::sin(q) + 0.25 * std::sin(3 * p);
  }), w, h, 34);
}

// 9: fish scales: five per row, ten rows, rows offset by half a scale; each row overlaps the
// one above it.
Pixels Scales9(int w, int h) {
  // For 400x400: scales are 80 by 40 px with radius 49.6. Rows are tried from base+2 downwards and
  // the first hit returns, so a lower row covers the one above. The ((row%2)+2)%2 form keeps the
  // offset right for negative rows.
  const double sw = w / 5.0, sh = h / 10.0, radius = sw * 0.62;
  TileFbm fine(w, h, 26, 30, 2, 91);
  return ToGrey(MakeField(w, h, [&](int x, int y) {
    const int base = int(y / sh);
    for (int row = base + 2; row >= base - 2; --row) {
      const double off = (((row % 2) + 2) % 2) * sw / 2;
      const double cx = (std::floor((x - off) / sw) + 0.5) * sw + off;
      for (double c : {cx, cx - sw, cx + sw}) {
        const double dx = WrapD(x - c, w), dy = y - row * sh;
        const double r = std::sqrt(dx * dx + dy * dy) / radius;
        if (r < 1) return 1.2 * std::sqrt(1 - r) - 0.8 * Smooth(0.85, 1.0, r) + 0.15 * fine.At(x, y);
      }
    }
    return 0.15 * fine.At(x, y);
  }), w, h, 34);
}

// 10: dried mud: flat plates split by deep cracks.
Pixels Crackle10(int w, int h) {
  Cells cells(w, h, 45, 101);
  TileFbm warp(w, h, 12, 12, 3, 102), grain(w, h, 80, 80, 2, 103);
  return ToGrey(MakeField(w, h, [&](int x, int y) {
    double f1, f2;
    int id;
    // Warping the lookup by up to 6 noise units makes the cracks wobble. A crack is fully dark
    // where f2 - f1 < 0.5 and gone above 3.5.
    cells.Nearest(x + 6 * warp.At(x, y), y + 6 * warp.At(y, x), f1, f2, id);
    const double crack = 1 - Smooth(0.5, 3.5, f2 - f1);
    const double rim = Smooth(2, 9, f2 - f1);
    return -2.2 * crack + 0.3 * rim + 0.2 * grain.At(x, y) + 0.15 * ((id * 13) % 5 - 2) / 2.0;
  }), w, h, 34);
}

// 11: hammered metal: overlapping round dents, lit from the top left so each shows a shadowed
// and a bright flank.
Pixels Hammered11(int w, int h) {
  // Depth starts at 0, and each dent stores the minimum, so where dents overlap the deeper one
  // wins. A dent with r = 10 is -10 at its centre and -7.5 halfway out (d2 = 0.25).
  Field depth(size_t(w) * h, 0.0);
  Rng rng(111);
  for (int n = 0; n < 700; ++n) {
    const double cx = rng.Range(0, w), cy = rng.Range(0, h), r = rng.Range(6, 14);
    for (int dy = -int(r); dy <= int(r); ++dy)
      for (int dx = -int(r); dx <= int(r); ++dx) {
        const double d2 = (dx * dx + dy * dy) / (r * r);
        if (d2 >= 1) continue;
        const int x = ((int(cx) + dx) % w + w) % w, y = ((int(cy) + dy) % h + h) % h;
        depth[size_t(y) * w + x] = std::min(depth[size_t(y) * w + x], -r * (1 - d2));
      }
  }
  TileFbm fine(w, h, 60, 60, 2, 112);
  return ToGrey(MakeField(w, h, [&](int x, int y) {
    const int xl = (x + w - 2) % w, yu = (y + h - 2) % h;
    // Compares each pixel with the one 2 px up and to the left. On the dent flank facing the top
    // left, the pixel is deeper than its neighbour and comes out dark; the far flank comes out
    // bright.
    const double slope = depth[size_t(y) * w + x] - depth[size_t(yu) * w + xl];
    return slope + 0.05 * depth[size_t(y) * w + x] + 0.3 * fine.At(x, y);
  }), w, h, 30);
}

// 12: basket weave: blocks of three flat strips, alternating direction.
Pixels Basket12(int w, int h) {
  // The block is 50 px and each strip 16 px, leaving a 2 px sliver per block. A 300 px tile holds
  // six blocks, an even count, so the checkerboard tiles.
  const int block = 50, strip = block / 3;
  TileFbm grain(w, h, 30, 30, 3, 121);
  return ToGrey(MakeField(w, h, [&](int x, int y) {
    const bool horizontal = ((x / block) + (y / block)) % 2 == 0;
    const int across = horizontal ? y % block : x % block;
    const int along = horizontal ? x % block : y % block;
    const double t = (std::min(across % strip, strip - 1) + 0.5) / strip;
    const double round = std::sin(M_PI * t);
    // The strip ends fall off over 6 px at each block border.
    const double ends = Smooth(0, 6, std::min(along, block - 1 - along));
    // The grain is sampled stretched along the strip's direction (scales 0.3 and 3), so it reads
    // as fibres.
    const double g = horizontal ? grain.At(x * 0.3, y * 3) : grain.At(x * 3, y * 0.3);
    return 1.2 * round * (0.4 + 0.6 * ends) + 0.25 * g;
  }), w, h, 34);
}

// 13: veined marble in warm tones.
Pixels Marble13(int w, int h) {
  TileFbm turb(w, h, 4, 4, 5, 131, 0.55), cloud(w, h, 3, 3, 4, 132);
  std::vector<Rgb> c(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = x / double(w), v = y / double(h);
      // |sin|^0.35 stays near 1 except close to the sine's zeros: |sin| = 0.01 gives 0.2, so veins
      // are narrow. Frequencies 1 and 2 keep them tiling.
      const double vein = std::pow(std::fabs(std::sin(kTau * (u + 2 * v) + 5 * turb.At(x, y))), 0.35);
      Rgb base = Mix(Hex(0xd9c7ae), Hex(0xeadfcf), 0.5 + 0.5 * cloud.At(x, y));
      c[size_t(y) * w + x] = Mix(Hex(0x5a4a52), base, vein);
    }
  return ToColour(c, w, h);
}

// 14: glass mosaic of irregular coloured tesserae in light grout.
Pixels Mosaic14(int w, int h) {
  Cells cells(w, h, 90, 141);
  TileFbm grain(w, h, 30, 27, 2, 142);
  const Rgb tones[] = {Hex(0x2f6f9e), Hex(0x3f8fb8), Hex(0xc0643a), Hex(0xd89a4a),
                       Hex(0x2a8a7a), Hex(0x9fc2d6), Hex(0x7a4f8f)};
  std::vector<Rgb> c(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double f1, f2;
      int id;
      cells.Nearest(x, y, f1, f2, id);
      const double edge = f2 - f1;
      // Maps each cell index to one of the seven tones.
      Rgb t = tones[(id * 5 + id / 3) % 7];
      t = Lighter(t, 0.25 * Smooth(2, 8, edge));  // glassy bulge
      t = Mix(t, {0, 0, 0}, 0.08 * (1 + grain.At(x, y)));
      // Where f2 - f1 is under about 1 px, the pixel is grout; by 2.6 px it is fully the tile
      // colour.
      c[size_t(y) * w + x] = Mix(Hex(0xe4ddd0), t, Smooth(1.0, 2.6, edge));
    }
  return ToColour(c, w, h);
}

// 15: speckled granite.
Pixels Granite15(int w, int h) {
  TileFbm cloud(w, h, 5, 5, 3, 151), grains(w, h, 90, 90, 2, 152), specks(w, h, 180, 180, 1, 153);
  std::vector<Rgb> c(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double g = grains.At(x, y), s = specks.At(x, y);
      Rgb t = Mix(Hex(0xb48c86), Hex(0x9a9ea6), 0.5 + 0.5 * cloud.At(x, y));
      // Only grain values above 0.35 blend towards the dark colour, and only speck values above
      // 0.55 towards the light one.
      if (g > 0.35) t = Mix(t, Hex(0x2a2528), Smooth(0.35, 0.5, g));
      if (s > 0.55) t = Mix(t, Hex(0xf2efe8), Smooth(0.55, 0.7, s));
      c[size_t(y) * w + x] = t;
    }
  return ToColour(c, w, h);
}

// 16: tartan woven in a twill, four setts across the tile.
Pixels Tartan16(int w, int h) {
  // q ranges over 0..83 and picks bands at 24, 30, 54 and 58. Warp and weft share one band
  // sequence, so they cross into checks.
  const int sett = w / 4;  // 84 px
  auto band = [&](int p) -> Rgb {
    const int q = p % sett;
    if (q < 24) return Hex(0x1f4f8a);
    if (q < 30) return Hex(0xe8d9a0);
    if (q < 54) return Hex(0x2a6b3c);
    if (q < 58) return Hex(0xc43a2e);
    return Hex(0x3b6fae);
  };
  std::vector<Rgb> c(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // (x+y)/2 alternates every 2 px along diagonals, giving the twill's slanted lines.
      const bool warp = ((x + y) / 2) % 2 == 0;  // 2/2 twill
      Rgb t = warp ? band(x) : band(y);
      const double thread = std::sin(M_PI * ((warp ? y : x) % 2 + 0.5) / 2);
      c[size_t(y) * w + x] = Darker(t, 0.25 * (1 - thread));
    }
  return ToColour(c, w, h);
}

}  // namespace

// Draws each texture at its kTextures size, hands it to sink as "PSP-Textures/Nr.<i+1>.png", and
// returns all sixteen in the same order.
std::vector<Pixels> DrawTextures(Sink& sink) {
  using Maker = Pixels (*)(int, int);
  const Maker makers[16] = {Canvas1,   Brick2,     Cobble3,    Wood4,    Diamond5, Paper6,
                            Leather7,  Waves8,     Scales9,    Crackle10, Hammered11,
                            Basket12,  Marble13,   Mosaic14,   Granite15, Tartan16};
  std::vector<Pixels> out;
  for (int i = 0; i < 16; ++i) {
    out.push_back(makers[i](kTextures[i].w, kTextures[i].h));
    sink.Put("PSP-Textures/Nr." + std::to_string(i + 1) + ".png", out.back());
  }
  return out;
}

}  // namespace art
