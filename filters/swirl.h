// Swirl: every point turns about the centre by an angle that depends only on its distance r from
// it: 2 * s at the centre, falling as ((1 + Cos(k * r)) / 2)^n to nothing at half the picture
// diagonal (k = 180 / (D / 2)). Points move along circles; r does not change.
#pragma once

#include "filters/planes.h"

struct SwirlParams {
  int centerX = 0, centerY = 0;  // picture pixels
  float strength = 30.0f;        // s, degrees, -100..100
  int falloff = 10;              // exponent n, 1..51
};

// The dialog's start values for a picture with the given MaxX, MaxY.
SwirlParams SwirlStart(int maxX, int maxY);

// The radial step k = 180 / (D / 2) in degrees per pixel, D the picture diagonal (double, then
// held as float32). A single-pixel picture (D = 0) gets k = 0: its one pixel maps to itself.
float SwirlRadialStep(int maxX, int maxY);

struct SwirlMapping {
  int centerX = 0, centerY = 0, maxX = 0, maxY = 0;
  float k = 0;
  double twoS = 0;  // 2.0 * s
  int n = 1;
};
SwirlMapping MakeSwirlMapping(const SwirlParams& p, int maxX, int maxY, float k);

// SinDeg(deg) and CosDeg(deg) in one call, bit for bit the same values.
void SinCosDeg(double deg, double& sinDeg, double& cosDeg);

// Source pixel of the picture point (x, y): a scan position in the preview, a whole pixel in the
// render (exact as float, so CenterX - x is exact).
SourcePos SwirlSource(const SwirlMapping& m, float x, float y);

inline uint32_t SwirlColour(const SwirlMapping& m, const PlanesView& planes, float x, float y) {
  return planes.ARGB(SwirlSource(m, x, y));
}

// The full-size pixel function for RenderFull. Column() gives the same pixels as operator() but
// works out the distance, direction and weight once for each pair of rows mirrored about the
// centre row (same distance, opposite direction), nearly halving the work of a full render.
struct SwirlPixels {
  SwirlMapping mapping;
  PlanesView planes;
  uint32_t operator()(int x, int y) const { return SwirlColour(mapping, planes, float(x), float(y)); }
  void Column(int x, uint32_t* out) const;
};
