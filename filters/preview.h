// Geometry of the filter preview square (pan, zoom, fit) and the walk that turns its screen
// pixels into picture positions. The geometry lives in the globals of filters/frame.h.
//
// Mapping: picture x = (screen x - PreviewOriginX) * PreviewStep, likewise for y. Every float to
// int conversion truncates toward zero, also for negative values.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "document/planes.h"
#include "filters/fast_hooks.h"
#include "platform/parallel.h"

// Fits the whole picture (MaxX, MaxY) into the preview square and resets pan and zoom.
void FitPreview();
// Recomputes PreviewFirst* and PreviewEnd* from the origin and the step.
void UpdatePreviewScan();
// The three mouse operations on the preview.
void PreviewPanStart(int touchX, int touchY);
void PreviewPanMove(int moveX, int moveY);
void PreviewZoom(int touchX, int touchY, int wheelDelta);

// The positions one preview pass visits: screen column firstScreenX + i samples picture x u[i],
// screen row firstScreenY + j samples picture y v[j]. Every column visits the same rows, so the
// two lists describe the whole walk. Positions advance by repeated float32 addition of the
// step, exactly as the scan does, never by multiplication.
struct PreviewScan {
  int firstScreenX = 0, firstScreenY = 0;
  std::vector<float> u, v;
  bool Empty() const { return u.empty() || v.empty(); }
};
PreviewScan CurrentPreviewScan();

enum class PreviewOrder {
  kAnyOrder,      // colours are pure functions of (u, v): computed on all hardware threads
  kColumnsOuter,  // one thread, columns outer and rows inner (colours that draw random numbers)
  kRowsOuter,     // one thread, rows outer and columns inner
};

// How a preview colour's alpha byte A is used when it is plotted.
enum class PreviewAlpha {
  kPicture,    // SetAlpha(A / 255.0): partly transparent pixels blend over the black square
  kOpaque,     // the alpha stays 1.0 whatever A is
  kZeroHides,  // A = 0 is not plotted at all (also: points that map to nothing); any other A opaque
};

// Plots ARGB colours at the scan's screen pixels, argb[i * v.size() + j] at column i, row j, each
// blended as SetAlpha(A / 255.0); SetColor(R, G, B); Plot(sx, sy) would, with A as `alpha`
// says. The colour and alpha of the drawing state are left as they were.
void PlotPreviewColours(const PreviewScan& scan, const std::vector<uint32_t>& argb,
                        PreviewAlpha alpha = PreviewAlpha::kPicture);

// One preview pass: colour(u, v) gives the ARGB of the picture position (u, v), as floats; its
// fast hook PreviewColumn gives a whole column of scan positions at once.
template <class ColourFn>
void PlotPreview(ColourFn&& colour, PreviewOrder order = PreviewOrder::kAnyOrder,
                 PreviewAlpha alpha = PreviewAlpha::kPicture) {
  using F = std::remove_cvref_t<ColourFn>;
  static_assert(CheckFastHooks<F>());
  PreviewScan scan = CurrentPreviewScan();
  if (scan.Empty()) return;
  const size_t rows = scan.v.size();
  const int cols = int(scan.u.size());
  std::vector<uint32_t> argb(size_t(cols) * rows);
  auto columns = [&](int begin, int end) {
    for (int i = begin; i < end; ++i)
      if constexpr (Offers<F>(kPreviewColumn))
        colour.PreviewColumn(scan.u[size_t(i)], scan.v.data(), rows, argb.data() + size_t(i) * rows);
      else
        for (size_t j = 0; j < rows; ++j) argb[size_t(i) * rows + j] = colour(scan.u[size_t(i)], scan.v[j]);
  };
  switch (order) {
    case PreviewOrder::kAnyOrder:
      ForEachChunk(cols, 8, WorkerCount(0), columns);
      break;
    case PreviewOrder::kColumnsOuter:
      columns(0, cols);
      break;
    case PreviewOrder::kRowsOuter:
      for (size_t j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) argb[size_t(i) * rows + j] = colour(scan.u[size_t(i)], scan.v[j]);
      break;
  }
  PlotPreviewColours(scan, argb, alpha);
}

// One preview pass for a filter whose colour is the planes' pixel at a source position:
// source(u, v) gives the SourcePos of the picture position (u, v). Equal to
// PlotPreview([&](float u, float v) { return planes.ARGB(source(u, v)); }), but a column's
// positions are worked out first and their pixels fetched with prefetching, since scattered
// reads from four large planes otherwise stall on memory at every pixel. Its fast hook
// SourceColumn gives a whole column of scan positions at once.
template <class SourceFn>
void PlotPreviewSources(SourceFn&& source, const PlanesView& planes,
                        PreviewAlpha alpha = PreviewAlpha::kPicture) {
  using F = std::remove_cvref_t<SourceFn>;
  static_assert(CheckFastHooks<F>());
  PreviewScan scan = CurrentPreviewScan();
  if (scan.Empty()) return;
  const size_t rows = scan.v.size();
  const int cols = int(scan.u.size());
  std::vector<uint32_t> argb(size_t(cols) * rows);
  ForEachChunk(cols, 8, WorkerCount(0), [&](int begin, int end) {
    std::vector<SourcePos> at(rows);
    for (int i = begin; i < end; ++i) {
      const float u = scan.u[size_t(i)];
      if constexpr (Offers<F>(kSourceColumn))
        source.SourceColumn(u, scan.v.data(), rows, at.data());
      else
        for (size_t j = 0; j < rows; ++j) at[j] = source(u, scan.v[j]);
      GatherARGB(planes, at.data(), rows, argb.data() + size_t(i) * rows);
    }
  });
  PlotPreviewColours(scan, argb, alpha);
}
