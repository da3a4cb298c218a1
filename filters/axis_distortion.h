// Axis distortion: every point takes its colour from the point shifted across an axis (through
// the centre at the angle alpha) by a * SinDeg(f * d), d its distance from the axis; bands
// parallel to the axis are stretched and squeezed. Shifted positions are clamped to the picture.
//
// Two-axes distortion: the same wave across the axis at alpha, then across the axis at alpha + 90
// (both distances from the unshifted point), the second shift starting from the first, clamped.
#pragma once

#include <cstddef>
#include <vector>

#include "document/planes.h"
#include "filters/axis_distance.h"
#include "filters/frame.h"

struct AxisWaveParams {
  int centerX = 0, centerY = 0;  // picture pixels
  float amplitude = 0;           // a, pixels; negative shifts the other way
  float frequency = 0;           // f, degrees per pixel
  float angle = 0;               // alpha, degrees
};

// The amplitude unit U: a third of the distance from the corner to the start centre, truncated.
int AxisAmplitudeUnit(int maxX, int maxY);
// a, f and alpha from the values of sliders 3, 4 and 5.
float AxisAmplitude(int u, float v3);
float AxisFrequency(float v4);
float AxisAngle(float v5);
// The slider start values of the two dialogs: amplitude, frequency, angle.
inline constexpr float kAxisSliderStart[3] = {0.75f, 0.4f, 0.0f};
inline constexpr float kTwoAxesSliderStart[3] = {0.6f, 0.4f, 0.15f};
// The dialog right after it opens, for a picture with MaxX, MaxY.
AxisWaveParams AxisDistortionStart(int maxX, int maxY);
AxisWaveParams TwoAxesDistortionStart(int maxX, int maxY);

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& AxisDistortionDeclaration();
const FilterDeclaration& TwoAxesDistortionDeclaration();
AxisWaveParams AxisWaveParamsOf(const ParamValues& values);

struct AxisWaveMapping {
  int maxX = 0, maxY = 0;
  double a = 0, f = 0;  // float32 values
  bool twoAxes = false;
  AxisFrame first, second;  // axes at alpha and at alpha + 90 (the second only for two axes)
  double n1x = 0, n1y = 0;  // shift across the first axis: (CosDeg(alpha + 90.0), SinDeg(...)) as float32
  double n2x = 0, n2y = 0;  // across the second: (CosDeg(alpha), SinDeg(alpha)) as float32
};
AxisWaveMapping MakeAxisDistortionMapping(const AxisWaveParams& p, int maxX, int maxY);
AxisWaveMapping MakeTwoAxesDistortionMapping(const AxisWaveParams& p, int maxX, int maxY);

// Source pixel of the picture point (x, y).
SourcePos AxisWaveSource(const AxisWaveMapping& m, float x, float y);
// The sources of the points (x, y[i]) for i < count, equal to AxisWaveSource of each.
void AxisWaveSources(const AxisWaveMapping& m, float x, const float* y, size_t count, SourcePos* out);
// The sources of the whole pixels of row y, out[x] for x = 0..MaxX, and with `mirror` those of
// row 2 * CenterY - y too (a row inside the picture): each point and its mirror image through
// the centre share their shifts, so a pair of rows costs little more than one.
void AxisWaveRowSources(const AxisWaveMapping& m, int y, SourcePos* out, SourcePos* mirror);

// The full-size pixel function for RenderFull, over the planes (the program) or the decoded
// pixmap (lumora-batch).
template <class Source>
struct AxisWavePixelsOf {
  AxisWaveMapping mapping;
  Source source;
  uint32_t operator()(int x, int y) const { return source.ARGB(AxisWaveSource(mapping, float(x), float(y))); }
  void Column(int x, uint32_t* out) const { Columns(x, x + 1, out); }
  void Columns(int x0, int x1, uint32_t* out) const {
    GatherColumns(source, x0, x1, size_t(mapping.maxY) + 1, [&](int x, SourcePos* at) { Sources(x, at); }, out);
  }
  // The source pixels of column x, rows 0..MaxY.
  void Sources(int x, SourcePos* at) const {
    thread_local std::vector<float> rows;
    if (rows.size() != size_t(mapping.maxY) + 1) {
      rows.resize(size_t(mapping.maxY) + 1);
      for (size_t y = 0; y < rows.size(); ++y) rows[y] = float(y);
    }
    AxisWaveSources(mapping, float(x), rows.data(), rows.size(), at);
  }
  // Rows at a time, each with its mirror row through the centre (AxisWaveRowSources).
  void RowSources(int y, SourcePos* at, SourcePos* mirror) const { AxisWaveRowSources(mapping, y, at, mirror); }
  int MirrorRow() const { return int(mapping.first.centerY); }
};
using AxisWavePixels = AxisWavePixelsOf<PlanesView>;

// A preview source for PlotPreviewSources: a column of scan positions at a time.
struct AxisWavePreviewSource {
  AxisWaveMapping mapping;
  SourcePos operator()(float u, float v) const { return AxisWaveSource(mapping, u, v); }
  void Column(float u, const float* v, size_t count, SourcePos* out) const {
    AxisWaveSources(mapping, u, v, count, out);
  }
};
