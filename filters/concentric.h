// Concentric distortion: every point takes its colour from the point on its own ray from the
// centre at distance r + A * g(F * r), g the wave (sine, cosine or tangent), so circles about the
// centre are pushed in and out. Source positions are clamped to the picture.
#pragma once

#include <cstddef>
#include <vector>

#include "document/planes.h"

// The option row's cells, in order.
enum class ConcentricWave { kSine = 0, kCosine = 1, kTangent = 2 };

struct ConcentricParams {
  int centerX = 0, centerY = 0;  // picture pixels
  ConcentricWave wave = ConcentricWave::kSine;
  float amplitude = 0;  // A, pixels
  float frequency = 0;  // F, degrees per pixel
};

// The ring unit q: an eighth of the distance from the corner to the start centre, truncated.
int ConcentricRingUnit(int maxX, int maxY);
// Slider 4's start value 8.485281 / q, limited to 0.1..1.0; 1.0 when q is 0.
float ConcentricFrequencySliderStart(int q);
// A and F from the amplitude and frequency slider values for a wave.
float ConcentricAmplitude(ConcentricWave wave, int q, float v3);
float ConcentricFrequency(ConcentricWave wave, float v4);
inline constexpr float kConcentricAmplitudeSliderStart = 0.3f;
// The dialog right after it opens and the wave is chosen, for a picture with MaxX, MaxY.
ConcentricParams ConcentricStart(int maxX, int maxY, ConcentricWave wave);

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& ConcentricDeclaration();
ConcentricParams ConcentricParamsOf(const ParamValues& values, int maxX, int maxY);

struct ConcentricMapping {
  int centerX = 0, centerY = 0, maxX = 0, maxY = 0;
  ConcentricWave wave = ConcentricWave::kSine;
  double a = 0, f = 0;  // float32 values
};
ConcentricMapping MakeConcentricMapping(const ConcentricParams& p, int maxX, int maxY);

// Source pixel of the picture point (x, y).
SourcePos ConcentricSource(const ConcentricMapping& m, float x, float y);
// The sources of the points (x, y[i]) for i < count, equal to ConcentricSource of each.
void ConcentricSources(const ConcentricMapping& m, float x, const float* y, size_t count, SourcePos* out);
// The sources of the whole pixels of column x, out[y] for the rows y0..y1-1 and their mirror
// rows about the centre row inside the picture (MirroredRows), equal to ConcentricSource of each;
// each pair of mirrored rows is worked out once (same distance and column, opposite direction).
void ConcentricColumnSources(const ConcentricMapping& m, int x, int y0, int y1, SourcePos* out);
// The same for rows 0..MaxY.
inline void ConcentricColumnSources(const ConcentricMapping& m, int x, SourcePos* out) {
  ConcentricColumnSources(m, x, 0, m.maxY + 1, out);
}

// The full-size pixel function for RenderFull, over the planes (the program) or the decoded
// pixmap (lumora-batch).
template <class Source>
struct ConcentricPixelsOf {
  ConcentricMapping mapping;
  Source source;
  uint32_t operator()(int x, int y) const { return source.ARGB(ConcentricSource(mapping, float(x), float(y))); }
  void Column(int x, uint32_t* out) const { Columns(x, x + 1, out); }
  void Columns(int x0, int x1, uint32_t* out) const {
    GatherColumns(source, x0, x1, size_t(mapping.maxY) + 1, [&](int x, SourcePos* at) { Sources(x, at); }, out);
  }
  // The source pixels of column x, rows 0..MaxY.
  void Sources(int x, SourcePos* at) const { SourceRows(x, 0, mapping.maxY + 1, at); }
  // Those of rows y0..y1-1 and their mirror rows about MirrorRow().
  void SourceRows(int x, int y0, int y1, SourcePos* at) const { ConcentricColumnSources(mapping, x, y0, y1, at); }
  int MirrorRow() const { return mapping.centerY; }
};
using ConcentricPixels = ConcentricPixelsOf<PlanesView>;

// A preview source for PlotPreviewSources: a column of scan positions at a time.
struct ConcentricPreviewSource {
  ConcentricMapping mapping;
  SourcePos operator()(float u, float v) const { return ConcentricSource(mapping, u, v); }
  void Column(float u, const float* v, size_t count, SourcePos* out) const {
    ConcentricSources(mapping, u, v, count, out);
  }
};
