// Pixel manipulation: four ways of rearranging the pixels of the picture. Every output pixel takes
// all four channels of one source pixel, nothing is mixed:
// - tile copy: in every tile of SizeX x SizeY the quarter in the first half of the tile both ways
//   shows the picture half a tile further towards the picture centre;
// - glass mosaic: every plate of PlateSize pixels shows its neighbourhood (1 + Refraction) times
//   reduced about the plate's middle;
// - pixelate: every block of SizeX x SizeY takes the colour of its top-left pixel;
// - sand: every pixel comes from a random position up to SizeX, SizeY away.
// All parameters and intermediate values are float32.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/planes.h"
#include "filters/fast_hooks.h"
#include "filters/frame.h"
#include "platform/random.h"

enum class ManipulationType : uint8_t { kTileCopy = 0, kGlassMosaic = 1, kPixelate = 2, kSand = 3 };

struct PixelManipulationParams {
  ManipulationType type = ManipulationType::kTileCopy;
  float sizeX = 0, sizeY = 0;  // tile, block or largest displacement, picture pixels
  float refraction = 0;        // glass mosaic, 0..20
  float plateSize = 100;       // glass mosaic, 1..100 picture pixels
  float plateShift = 0;        // refraction * plateSize / 2
};

// The positions the left (FilterSliders[2]) and right (FilterSliders[3]) slider take when the type
// is chosen.
struct ManipulationSliders {
  float left, right;
};
ManipulationSliders ManipulationStartSliders(ManipulationType type);

struct FilterDeclaration;
const FilterDeclaration& PixelManipulationDeclaration();

// The parameters right after the type is chosen, with the sliders at `sliders`. Pixelate makes
// square blocks from the mean picture size here; moving a slider switches that side to its own
// formula (ManipulationLeftSlider, ManipulationRightSlider).
PixelManipulationParams ManipulationOnSelection(ManipulationType type, ManipulationSliders sliders,
                                                int maxX, int maxY);
void ManipulationLeftSlider(PixelManipulationParams& p, float a, int maxX, int maxY);
void ManipulationRightSlider(PixelManipulationParams& p, float b, int maxX, int maxY);

struct ManipulationMapping {
  PixelManipulationParams p;
  int maxX = 0, maxY = 0;
};

// Source pixel of the picture point (x, y) for tile copy, glass mosaic and pixelate: a scan
// position in the preview, a whole pixel (exact as float) in the render.
SourcePos ManipulatedSource(const ManipulationMapping& m, float x, float y);

// Sand: the two draws of the point (x, y), horizontal first, from `random`.
SourcePos SandSource(const ManipulationMapping& m, float x, float y, MinStdRandom& random);

// Tile copy, glass mosaic and pixelate split into a part that depends on the column and one that
// depends on the row: the point (x, y) moves to (column[x].to, row[y].to) when both parts are
// `moved`, else it stays. Made once per render; equal to ManipulatedSource for every pixel.
struct ManipulationAxis {
  int to = 0;
  bool moved = false;
};
struct ManipulationTables {
  std::vector<ManipulationAxis> column, row;
};
ManipulationTables MakeManipulationTables(const ManipulationMapping& m);

// Row y, x = 0..maxX, of tile copy, glass mosaic or pixelate over `source`.
template <class Source>
void ManipulatedRow(const ManipulationTables& tables, const Source& source, int y, uint32_t* out) {
  const ManipulationAxis r = tables.row[size_t(y)];
  const size_t w = tables.column.size();
  for (size_t x = 0; x < w; ++x) {
    const ManipulationAxis& c = tables.column[x];
    out[x] = source.ARGB(c.moved && r.moved ? SourcePos{c.to, r.to} : SourcePos{int(x), y});
  }
}

// The full-size pixel function for RenderFull over the planes (the program) or the decoded pixmap
// (lumora-batch), for tile copy, glass mosaic and pixelate.
template <class Source>
struct ManipulatedPixelsOf {
  static constexpr unsigned kFastHooks = kFillColumn | kFillRow;
  ManipulationTables tables;
  Source source;
  uint32_t operator()(int x, int y) const {
    const ManipulationAxis& c = tables.column[size_t(x)];
    const ManipulationAxis& r = tables.row[size_t(y)];
    return source.ARGB(c.moved && r.moved ? SourcePos{c.to, r.to} : SourcePos{x, y});
  }
  // Row y, x = 0..maxX (for RenderRows).
  void FillRow(int y, uint32_t* out) const { ManipulatedRow(tables, source, y, out); }
  void FillColumn(int x, uint32_t* out) const {
    const ManipulationAxis c = tables.column[size_t(x)];
    const size_t h = tables.row.size();
    if (!c.moved) {
      for (size_t y = 0; y < h; ++y) out[y] = source.ARGB(SourcePos{x, int(y)});
      return;
    }
    for (size_t y = 0; y < h; ++y) {
      const ManipulationAxis& r = tables.row[y];
      out[y] = source.ARGB(r.moved ? SourcePos{c.to, r.to} : SourcePos{x, int(y)});
    }
  }
};
static_assert(CheckFastHooks<ManipulatedPixelsOf<PlanesView>>());

// Sand over the whole picture in the one generator's order (column x = 0..maxX outer, rows inner,
// two draws per pixel), starting from state `start`. Every draw is one generator step, so column x
// starts 2 * (maxY + 1) * x steps after `start`: the columns can be worked out on all cores by
// generators jumped ahead to their start, bit-identical to the one-thread order.
template <class Source>
struct SandPixelsOf {
  static constexpr unsigned kFastHooks = kFillColumn;
  ManipulationMapping mapping;
  Source source;
  uint32_t start = 1;
  // SandSource for whole pixels, in integers. A generator step waits for the one before it, so the
  // column is drawn as four runs of rows at once, each with a generator jumped to its first row.
  void FillColumn(int x, uint32_t* out) const {
    constexpr int kRuns = 4;
    const int h = mapping.maxY + 1, run = (h + kRuns - 1) / kRuns;
    MinStdRandom random[kRuns];
    for (int k = 0; k < kRuns; ++k) {
      random[k].state = start;
      random[k].Jump(uint64_t(2) * (uint64_t(h) * uint64_t(x) + uint64_t(std::min(h, k * run))));
    }
    const int bx = TruncToInt(mapping.p.sizeX), by = TruncToInt(mapping.p.sizeY);
    for (int i = 0; i < run; ++i)
      for (int k = 0; k < kRuns; ++k) {
        const int y = k * run + i;
        if (y >= h) break;
        const int sx = std::clamp(x + random[k].InRange(-bx, bx), 0, mapping.maxX);
        const int sy = std::clamp(y + random[k].InRange(-by, by), 0, mapping.maxY);
        out[y] = source.ARGB(SourcePos{sx, sy});
      }
  }
  // One pixel alone (a generator jumped to its draws); the render works by columns.
  uint32_t operator()(int x, int y) const {
    MinStdRandom random{start};
    random.Jump(uint64_t(2) * (uint64_t(mapping.maxY + 1) * uint64_t(x) + uint64_t(y)));
    return source.ARGB(SandSource(mapping, float(x), float(y), random));
  }
  // The generator state after all draws of the picture.
  uint32_t EndState() const {
    MinStdRandom random{start};
    random.Jump(uint64_t(2) * uint64_t(mapping.maxX + 1) * uint64_t(mapping.maxY + 1));
    return random.state;
  }
};
static_assert(CheckFastHooks<SandPixelsOf<PlanesView>>());

// One preview pass of tile copy, glass mosaic or pixelate: the planes' pixel at
// ManipulatedSource of every scan position; alpha 0 is not plotted, any other alpha opaque.
void PlotManipulationPreview(const ManipulationMapping& m, const PlanesView& planes);

// Sand's preview pass: the scan positions' sources in scan order (columns outer), drawn from a
// generator reseeded with 0, so every pass shows the same grain. Returns the generator state the
// pass leaves, where the render continues.
uint32_t PlotSandPreview(const ManipulationMapping& m, const PlanesView& planes);
