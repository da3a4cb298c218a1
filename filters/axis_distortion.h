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

// The source pixel of the picture point (x, y) as both mappings read, one point at a time with the
// platform's degree functions: the reference the lanes (filters/axis_distortion_lanes.h) are
// tested against.
SourcePos PlainAxisWaveSource(const AxisWaveParams& p, bool twoAxes, int maxX, int maxY, float x, float y);
