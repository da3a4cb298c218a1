// The render and preview functions of a distortion that takes every pixel from one picture pixel
// found from its position alone, made from its lanes. `Lanes` names them:
//   using Mapping;                       the mapping made once per pass (with maxX, maxY)
//   Source(m, x, y)                      the source of one point
//   Sources(m, x, y, count, out)         those of the points (x, y[i]), i < count
//   MirrorRow(m)                         the row about which the work of rows is shared
// and either
//   ColumnSources(m, x, y0, y1, out)     rows y0..y1-1 of column x and their mirror rows about
//                                        MirrorRow (filters/mirrored_rows.h)
// or
//   RowSources(m, y, out, mirror)        row y and, with `mirror`, row 2 * MirrorRow - y.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/planes.h"
#include "filters/fast_hooks.h"

template <class Lanes>
concept LanesByColumns = requires(const typename Lanes::Mapping& m, SourcePos* out) {
  Lanes::ColumnSources(m, 0, 0, 0, out);
};

// The full-size pixel function for RenderFull, over the planes (the program) or the decoded
// pixmap (lumora-batch).
template <class Lanes, class Source>
struct MappedPixelsOf {
  static constexpr unsigned kFastHooks = kFillColumn | kFillColumns;
  typename Lanes::Mapping mapping;
  Source source;

  uint32_t operator()(int x, int y) const { return source.ARGB(Lanes::Source(mapping, float(x), float(y))); }
  void FillColumn(int x, uint32_t* out) const { FillColumns(x, x + 1, out); }
  void FillColumns(int x0, int x1, uint32_t* out) const {
    GatherColumns(source, x0, x1, size_t(mapping.maxY) + 1, [&](int x, SourcePos* at) { Sources(x, at); }, out);
  }
  // The source pixels of column x, rows 0..MaxY.
  void Sources(int x, SourcePos* at) const {
    if constexpr (LanesByColumns<Lanes>) {
      Lanes::ColumnSources(mapping, x, 0, mapping.maxY + 1, at);
    } else {
      thread_local std::vector<float> rows;
      if (rows.size() != size_t(mapping.maxY) + 1) {
        rows.resize(size_t(mapping.maxY) + 1);
        for (size_t y = 0; y < rows.size(); ++y) rows[y] = float(y);
      }
      Lanes::Sources(mapping, float(x), rows.data(), rows.size(), at);
    }
  }
  // Those of rows y0..y1-1 of column x and their mirror rows about MirrorRow().
  void SourceRows(int x, int y0, int y1, SourcePos* at) const
    requires LanesByColumns<Lanes>
  {
    Lanes::ColumnSources(mapping, x, y0, y1, at);
  }
  // Those of row y and, with `mirror`, of row 2 * MirrorRow() - y.
  void RowSources(int y, SourcePos* at, SourcePos* mirror) const
    requires(!LanesByColumns<Lanes>)
  {
    Lanes::RowSources(mapping, y, at, mirror);
  }
  int MirrorRow() const { return Lanes::MirrorRow(mapping); }
};

// A preview source for PlotPreviewSources: a column of scan positions at a time.
template <class Lanes>
struct MappedPreviewSource {
  static constexpr unsigned kFastHooks = kSourceColumn;
  typename Lanes::Mapping mapping;

  SourcePos operator()(float u, float v) const { return Lanes::Source(mapping, u, v); }
  void SourceColumn(float u, const float* v, size_t count, SourcePos* out) const {
    Lanes::Sources(mapping, u, v, count, out);
  }
};
