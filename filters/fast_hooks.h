// The optional fast paths a filter's functions may offer the render and preview drivers beside
// the plain call per pixel. Each has a name of its own, and a type lists the ones it offers in
// `static constexpr unsigned kFastHooks`. The drivers take a hook only where it is listed, and
// CheckFastHooks fails the build where a listed hook is missing or has another signature, or
// where a type has a hook it does not list: a misspelt name can no longer fall back to the slow
// path in silence. Every hook must give exactly what the plain call gives for each of its pixels.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "document/planes.h"

enum FastHook : unsigned {
  // Pixel functions pixel(x, y) -> ARGB of RenderFull, a picture of maxX + 1 by maxY + 1:
  kFillColumn = 1u << 0,       // FillColumn(x, out): out[y] for y = 0..maxY
  kFillColumns = 1u << 1,      // FillColumns(x0, x1, out): column x at out + (x - x0) * (maxY + 1)
  kFillColumnPairs = 1u << 2,  // ColumnPairSum() = s (negative: none) and FillColumnPair(x, out,
                               // mirrorOut): columns x and s - x at once, for a pattern
                               // symmetric about a point
  kFillRow = 1u << 3,          // FillRow(y, out): out[x] for x = 0..maxX
  // Colour functions colour(x, y, argb) -> ARGB, changing pixels in place:
  kChangeRun = 1u << 4,          // ChangeRun(in, out, n): for a colour that ignores the position
  kChangeColumn = 1u << 5,       // ChangeColumn(x, argb, h): rows 0..h-1 of column x
  kChangeRow = 1u << 6,          // ChangeRow(y, argb, w): columns 0..w-1 of row y
  kChangeColumnPairs = 1u << 7,  // ColumnPairSum() and ChangeColumnPair(x, argb, mirror, h)
  // Preview functions of the scan positions (u, v[j]), j < count:
  kPreviewColumn = 1u << 8,  // PreviewColumn(u, v, count, argb): colour(u, v[j]) -> argb[j]
  kSourceColumn = 1u << 9,   // SourceColumn(u, v, count, out): source(u, v[j]) -> out[j]
  kPatternColumn = 1u << 10,  // PatternColumn(u, v, count, argb): colour(u, v[j], argb[j]) in place
};

// The hooks type T lists, none where it lists nothing (a plain lambda).
template <class T>
constexpr unsigned StatedHooks() {
  if constexpr (requires { T::kFastHooks; })
    return unsigned(T::kFastHooks);
  else
    return 0u;
}
template <class T>
constexpr bool Offers(FastHook hook) {
  return (StatedHooks<T>() & hook) != 0;
}

namespace fast_hooks {
template <class F>
concept FillColumn = requires(const F& f, int x, uint32_t* out) { f.FillColumn(x, out); };
template <class F>
concept FillColumns = requires(const F& f, int x, uint32_t* out) { f.FillColumns(x, x, out); };
template <class F>
concept ColumnPairSum = requires(const F& f) {
  { f.ColumnPairSum() } -> std::convertible_to<int64_t>;
};
template <class F>
concept FillColumnPair = requires(const F& f, int x, uint32_t* out) { f.FillColumnPair(x, out, out); };
template <class F>
concept FillRow = requires(const F& f, int y, uint32_t* out) { f.FillRow(y, out); };
template <class F>
concept ChangeRun = requires(const F& f, const uint32_t* in, uint32_t* out, size_t n) { f.ChangeRun(in, out, n); };
template <class F>
concept ChangeColumn = requires(const F& f, int x, uint32_t* argb, int n) { f.ChangeColumn(x, argb, n); };
template <class F>
concept ChangeRow = requires(const F& f, int y, uint32_t* argb, int n) { f.ChangeRow(y, argb, n); };
template <class F>
concept ChangeColumnPair = requires(const F& f, int x, uint32_t* argb, int n) { f.ChangeColumnPair(x, argb, argb, n); };
template <class F>
concept PreviewColumn = requires(const F& f, float u, const float* v, size_t n, uint32_t* argb) {
  f.PreviewColumn(u, v, n, argb);
};
template <class F>
concept SourceColumn = requires(const F& f, float u, const float* v, size_t n, SourcePos* out) {
  f.SourceColumn(u, v, n, out);
};
template <class F>
concept PatternColumn = requires(const F& f, float u, const float* v, size_t n, uint32_t* argb) {
  f.PatternColumn(u, v, n, argb);
};
}  // namespace fast_hooks

// Compiles only where F offers exactly the hooks it lists, each with its signature.
template <class F>
consteval bool CheckFastHooks() {
  namespace h = fast_hooks;
  static_assert(Offers<F>(kFillColumn) == h::FillColumn<F>, "FillColumn(x, out): listed and offered must agree");
  static_assert(Offers<F>(kFillColumns) == h::FillColumns<F>, "FillColumns(x0, x1, out): listed and offered must agree");
  static_assert(Offers<F>(kFillColumnPairs) == (h::FillColumnPair<F> && h::ColumnPairSum<F>),
                "FillColumnPair(x, out, mirrorOut) and ColumnPairSum(): listed and offered must agree");
  static_assert(Offers<F>(kFillRow) == h::FillRow<F>, "FillRow(y, out): listed and offered must agree");
  static_assert(Offers<F>(kChangeRun) == h::ChangeRun<F>, "ChangeRun(in, out, n): listed and offered must agree");
  static_assert(Offers<F>(kChangeColumn) == h::ChangeColumn<F>, "ChangeColumn(x, argb, h): listed and offered must agree");
  static_assert(Offers<F>(kChangeRow) == h::ChangeRow<F>, "ChangeRow(y, argb, w): listed and offered must agree");
  static_assert(Offers<F>(kChangeColumnPairs) == (h::ChangeColumnPair<F> && h::ColumnPairSum<F>),
                "ChangeColumnPair(x, argb, mirror, h) and ColumnPairSum(): listed and offered must agree");
  static_assert(Offers<F>(kPreviewColumn) == h::PreviewColumn<F>,
                "PreviewColumn(u, v, count, argb): listed and offered must agree");
  static_assert(Offers<F>(kSourceColumn) == h::SourceColumn<F>,
                "SourceColumn(u, v, count, out): listed and offered must agree");
  static_assert(Offers<F>(kPatternColumn) == h::PatternColumn<F>,
                "PatternColumn(u, v, count, argb): listed and offered must agree");
  return true;
}
