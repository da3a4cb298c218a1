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

// The source pixel of the picture point (x, y) as the mapping reads, one point at a time with the
// platform's degree functions: the reference the lanes (filters/concentric_lanes.h) are tested
// against. r, theta, F * r and the source held as float32, everything else double.
SourcePos PlainConcentricSource(const ConcentricMapping& m, float x, float y);
