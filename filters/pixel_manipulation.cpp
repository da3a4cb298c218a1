/*
 * Turns the two slider positions into each manipulation type's parameters and maps a picture point
 * to its source pixel one axis at a time. AxisOf handles one coordinate, and a point moves only
 * when both its column part and row part move, so the tables and the preview can work out each
 * column and each row once. Sand draws two random offsets per point, and its preview jumps each
 * chunk's generator ahead so that the parallel pass draws exactly what a single thread would.
 */
#include "filters/pixel_manipulation.h"

#include <algorithm>
#include <cmath>

#include "filters/preview.h"
#include "platform/parallel.h"
#include "platform/platform.h"

ManipulationSliders ManipulationStartSliders(ManipulationType type) {
  switch (type) {
    case ManipulationType::kTileCopy:
      return {0.05f, 0.05f};
    case ManipulationType::kGlassMosaic:
      return {0.2f, 0.7f};
    case ManipulationType::kPixelate:
      return {0.2f, 0.2f};
    case ManipulationType::kSand:
      return {0.15f, 0.15f};
  }
  // Reached only for a value outside the four enumerators.
  return {0.05f, 0.05f};
}

namespace {
void UpdatePlateShift(PixelManipulationParams& p) { p.plateShift = p.refraction * p.plateSize / 2.0f; }
}  // namespace

PixelManipulationParams ManipulationOnSelection(ManipulationType type, ManipulationSliders sliders,
                                                int maxX, int maxY) {
  PixelManipulationParams p;
  p.type = type;
  const float a = sliders.left, b = sliders.right;
  if (type == ManipulationType::kPixelate) {
    // Square blocks from the mean picture size.
    p.sizeX = 1.0f + a * float(maxX + maxY) / 10.0f;
    // E.g. maxX 639, maxY 479, slider 0.2: 1 + 0.2 * 1118 / 10 = 23.36 pixels both ways, while the
    // per-slider formula would give different widths and heights.
    p.sizeY = 1.0f + b * float(maxX + maxY) / 10.0f;
    return p;
  }
  // The other types use the per-slider formulas directly, so selection and later slider moves
  // agree.
  ManipulationLeftSlider(p, a, maxX, maxY);
  ManipulationRightSlider(p, b, maxX, maxY);
  return p;
}

void ManipulationLeftSlider(PixelManipulationParams& p, float a, int maxX, int) {
  switch (p.type) {
    case ManipulationType::kTileCopy:
      p.sizeX = a * float(maxX);
      break;
    case ManipulationType::kGlassMosaic:
      p.refraction = 20.0f * a;
      // Plate shift depends on both refraction and plate size, so whichever of the two sliders
      // moves recomputes it.
      UpdatePlateShift(p);
      break;
    case ManipulationType::kPixelate:
      // Once moved, pixelate's left slider scales by the width alone: a = 0.2, maxX 639 gives 1 +
      // 127.8 / 5 = 26.56.
      p.sizeX = 1.0f + a * float(maxX) / 5.0f;
      break;
    case ManipulationType::kSand:
      p.sizeX = a * float(maxX) / 10.0f;
      break;
  }
}

void ManipulationRightSlider(PixelManipulationParams& p, float b, int, int maxY) {
  switch (p.type) {
    case ManipulationType::kTileCopy:
      p.sizeY = b * float(maxY);
      break;
    case ManipulationType::kGlassMosaic:
      p.plateSize = 100.0f - 99.0f * b;
      UpdatePlateShift(p);
      break;
    case ManipulationType::kPixelate:
      p.sizeY = 1.0f + b * float(maxY) / 5.0f;
      break;
    case ManipulationType::kSand:
      p.sizeY = b * float(maxY) / 10.0f;
      break;
  }
}

namespace {
float Clamped(float v, int hi) { return std::max(0.0f, std::min(float(hi), v)); }
float Sgn(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// One axis of the mapping: where coordinate t of an axis of `hi` + 1 pixels moves, and whether it
// moves at all (tile copy moves only the first half of every tile, both ways).
ManipulationAxis AxisOf(ManipulationType type, float t, float size, int hi, float refraction,
                        float plateSize, float plateShift) {
  switch (type) {
    case ManipulationType::kTileCopy:
      // A size of 0 makes the remainder NaN: the comparison fails and the shift is 0.
      if (std::fmod(t, size) >= size / 2.0f) return {TruncToInt(t), false};
      // Sgn(hi - 2t) is +1 before the axis middle, -1 after it and 0 exactly on it, so the shift
      // points towards the centre. E.g. hi 99, size 20, t 5: fmod 5 < 10, so 5 + 10 = 15.
      return {TruncToInt(Clamped(t + Sgn(float(hi) - 2.0f * t) * size / 2.0f, hi)), true};
    case ManipulationType::kGlassMosaic:
      // E.g. plateSize 10, refraction 2, so shift 10: t 23 gives 23 - 10 + 2 * fmod(23, 10) = 13 +
      // 6 = 19, then clamped to 0..hi.
      return {TruncToInt(Clamped((t - plateShift) + refraction * std::fmod(t, plateSize), hi)), true};
    case ManipulationType::kPixelate:
      // Snaps down to the block start without clamping: size 23.36, t 50 gives 23.36 * 2 = 46.72,
      // truncated to 46.
      return {TruncToInt(size * float(TruncToInt(t / size))), true};
    case ManipulationType::kSand:
      // Sand has no fixed mapping here; it falls through to the unmoved result.
      break;
  }
  return {TruncToInt(t), false};
}

ManipulationAxis AxisX(const ManipulationMapping& m, float x) {
  return AxisOf(m.p.type, x, m.p.sizeX, m.maxX, m.p.refraction, m.p.plateSize, m.p.plateShift);
}
ManipulationAxis AxisY(const ManipulationMapping& m, float y) {
  return AxisOf(m.p.type, y, m.p.sizeY, m.maxY, m.p.refraction, m.p.plateSize, m.p.plateShift);
}
}  // namespace

SourcePos ManipulatedSource(const ManipulationMapping& m, float x, float y) {
  const ManipulationAxis cx = AxisX(m, x), cy = AxisY(m, y);
  // Both parts must move; otherwise the point keeps its own pixel, which leaves tile copy's other
  // three quarters of each tile unchanged.
  if (cx.moved && cy.moved) return {cx.to, cy.to};
  return {TruncToInt(x), TruncToInt(y)};
}

SourcePos SandSource(const ManipulationMapping& m, float x, float y, MinStdRandom& random) {
  // Horizontal draw first, then vertical: exactly two steps per point, which the jump distances
  // elsewhere count on.
  const int rx = random.Int(TruncToInt(-m.p.sizeX), TruncToInt(m.p.sizeX));
  const int ry = random.Int(TruncToInt(-m.p.sizeY), TruncToInt(m.p.sizeY));
  // Clamping keeps each source inside the picture, so pixels near an edge repeat edge pixels
  // instead.
  return {TruncToInt(Clamped(x + float(rx), m.maxX)), TruncToInt(Clamped(y + float(ry), m.maxY))};
}

ManipulationTables MakeManipulationTables(const ManipulationMapping& m) {
  ManipulationTables t;
  t.column.resize(size_t(m.maxX) + 1);
  t.row.resize(size_t(m.maxY) + 1);
  // One entry per whole column and row; the render looks them up by pixel index instead of
  // recomputing AxisOf.
  for (int x = 0; x <= m.maxX; ++x) t.column[size_t(x)] = AxisX(m, float(x));
  for (int y = 0; y <= m.maxY; ++y) t.row[size_t(y)] = AxisY(m, float(y));
  return t;
}

void PlotManipulationPreview(const ManipulationMapping& m, const PlanesView& planes) {
  const PreviewScan scan = CurrentPreviewScan();
  if (scan.Empty()) return;
  // The mapping splits into a column part and a row part: each worked out once per scan line.
  std::vector<ManipulationAxis> columns(scan.u.size()), rows(scan.v.size());
  for (size_t i = 0; i < columns.size(); ++i) columns[i] = AxisX(m, scan.u[i]);
  for (size_t j = 0; j < rows.size(); ++j) rows[j] = AxisY(m, scan.v[j]);
  std::vector<uint32_t> argb(columns.size() * rows.size());
  // Chunks of 16 columns; each chunk writes only its own columns, column i at offset i * rows in
  // argb, so chunks never share output.
  ForEachChunk(int(columns.size()), 16, WorkerCount(0), [&](int begin, int end) {
    std::vector<SourcePos> at(rows.size());
    for (int i = begin; i < end; ++i) {
      const ManipulationAxis c = columns[size_t(i)];
      const int x = TruncToInt(scan.u[size_t(i)]);
      for (size_t j = 0; j < rows.size(); ++j)
        at[j] = c.moved && rows[j].moved ? SourcePos{c.to, rows[j].to} : SourcePos{x, TruncToInt(scan.v[j])};
      GatherARGB(planes, at.data(), rows.size(), argb.data() + size_t(i) * rows.size());
    }
  });
  PlotPreviewColours(scan, argb, PreviewAlpha::kZeroHides);
}

uint32_t PlotSandPreview(const ManipulationMapping& m, const PlanesView& planes) {
  const PreviewScan scan = CurrentPreviewScan();
  // Seeded afresh on every pass, so the grain stays identical between passes.
  MinStdRandom seeded{MinStdRandom::StateOfSeed(0)};
  // With no scan positions the seed state is returned without any draws.
  if (scan.Empty()) return seeded.state;
  const size_t rows = scan.v.size();
  const int cols = int(scan.u.size());
  std::vector<uint32_t> argb(size_t(cols) * rows);
  // Column i of the scan starts 2 * rows * i draws after the seed.
  ForEachChunk(cols, 8, WorkerCount(0), [&](int begin, int end) {
    MinStdRandom random = seeded;
    // E.g. 100 rows: the chunk beginning at column 8 skips 2 * 100 * 8 = 1600 steps.
    random.Jump(uint64_t(2) * rows * uint64_t(begin));
    std::vector<SourcePos> at(rows);
    for (int i = begin; i < end; ++i) {
      // Columns outer, rows inner: the same order the jump distance assumes.
      for (size_t j = 0; j < rows; ++j) at[j] = SandSource(m, scan.u[size_t(i)], scan.v[j], random);
      GatherARGB(planes, at.data(), rows, argb.data() + size_t(i) * rows);
    }
  });
  PlotPreviewColours(scan, argb, PreviewAlpha::kZeroHides);
  // The returned state follows all 2 * rows * cols draws, the same state a single thread would
  // reach.
  seeded.Jump(uint64_t(2) * rows * uint64_t(cols));
  return seeded.state;
}
