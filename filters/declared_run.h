// The pieces a declaration's run functions share: whole-picture renders on all hardware threads,
// the row form of a colour filter, and distortions as makers of their pixel function over any
// source (the decoded picture for the run, no picture for the sources alone).
#pragma once

#include <type_traits>
#include <vector>

#include "filters/colour_filter.h"
#include "filters/declaration.h"

// The pixmap of a pure pixel function over the whole picture, on all hardware threads.
template <class PixelFn>
PixmapPtr RenderPicture(const PixmapView& picture, PixelFn&& pixel) {
  RenderOptions options;
  options.planes = ReplacedPlanes::kNone;
  return RenderFull(picture.maxX, picture.maxY, pixel, options).pixmap;
}

// The pixmap of a colour filter: colour(x, y, argb) of every pixel, rows on all hardware threads.
template <class ColourFn>
PixmapPtr RenderColours(const PixmapView& picture, const ColourFn& colour) {
  PixmapPtr out = NewPixmapToFill(picture.maxX + 1, picture.maxY + 1, kARGB32);
  if (!out) return out;
  ForEachChunk(picture.maxY + 1, 16, WorkerCount(0), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      uint32_t* row = out->px.data() + size_t(y) * size_t(out->w);
      for (int x = 0; x <= picture.maxX; ++x) row[x] = picture.ARGB({x, y});
      ColourRow(colour, y, row, picture.maxX + 1);
    }
  });
  return out;
}

// The row form of a colour filter: the same function along the row.
template <class ColourFn>
RowTransform ColourRows(ColourFn colour) {
  return [colour](int y, uint32_t* row, int w) { ColourRow(colour, y, row, w); };
}

// The source a distortion's pixel function reads when only its sources are wanted.
struct NoPicture {};

template <class Source>
using SourceOf = std::remove_cvref_t<Source>;

// The run of a distortion made by make(source, values, maxX, maxY).
template <class Make>
std::function<PixmapPtr(const PixmapView&, const ParamValues&)> RunOf(Make make) {
  return [make](const PixmapView& picture, const ParamValues& v) {
    return RenderPicture(picture, make(picture, v, picture.maxX, picture.maxY));
  };
}

// The sources of the pixel function as picture indices, along columns or, where it works along
// rows, along rows.
template <class Make>
std::function<MappedSources(const ParamValues&, int, int)> SourcesOf(Make make) {
  return [make](const ParamValues& v, int w, int h) {
    const auto pixels = make(NoPicture{}, v, w - 1, h - 1);
    const auto index = [w](SourcePos s) { return uint32_t(s.y) * uint32_t(w) + uint32_t(s.x); };
    if constexpr (requires { pixels.RowSources(0, nullptr, nullptr); }) {
      return MappedSources{{}, pixels.MirrorRow(), [pixels, w, index](int y, uint32_t* at, uint32_t* mirror) {
                             thread_local std::vector<SourcePos> row, mirrored;
                             row.resize(size_t(w));
                             mirrored.resize(size_t(w));
                             pixels.RowSources(y, row.data(), mirror ? mirrored.data() : nullptr);
                             for (size_t x = 0; x < size_t(w); ++x) at[x] = index(row[x]);
                             if (mirror)
                               for (size_t x = 0; x < size_t(w); ++x) mirror[x] = index(mirrored[x]);
                           }};
    } else {
      return MappedSources{[pixels, h, index](int x, int y0, int y1, uint32_t* at) {
                             thread_local std::vector<SourcePos> column;
                             column.resize(size_t(h));
                             pixels.SourceRows(x, y0, y1, column.data());
                             const auto [m0, m1] = MirrorRowsOf(pixels.MirrorRow(), y0, y1, h);
                             for (auto [r0, r1] : {std::pair{y0, y1}, std::pair{m0, m1}})
                               for (int y = r0; y < r1; ++y) at[y] = index(column[size_t(y)]);
                           },
                           pixels.MirrorRow()};
    }
  };
}
