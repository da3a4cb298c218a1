// Swirl: every point turns about the centre by an angle that depends only on its distance r from
// it: 2 * s at the centre, falling as ((1 + Cos(k * r)) / 2)^n to nothing at half the picture
// diagonal (k = 180 / (D / 2)). Points move along circles; r does not change.
#pragma once

#include <cstddef>
#include <vector>

#include "document/planes.h"
#include "filters/frame.h"

struct SwirlParams {
  int centerX = 0, centerY = 0;  // picture pixels
  float strength = 0;            // s, degrees, -100..100
  int falloff = 1;               // exponent n, 1..51
};

// The dialog's start values for a picture with the given MaxX, MaxY.
SwirlParams SwirlStart(int maxX, int maxY);

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& SwirlDeclaration();
SwirlParams SwirlParamsOf(const ParamValues& values);

// The radial step k = 180 / (D / 2) in degrees per pixel, D the picture diagonal (double, then
// held as float32). A single-pixel picture (D = 0) gets k = 0: its one pixel maps to itself.
float SwirlRadialStep(int maxX, int maxY);

struct SwirlMapping {
  int centerX = 0, centerY = 0, maxX = 0, maxY = 0;
  float k = 0;
  double twoS = 0;  // 2.0 * s; negative turns the other way
  int n = 1;
  // An exponent that is not a whole number (the double swirl's): the weight is then
  // pow(max(0, base), realN), since a cosine a hair below -1 would give NaN.
  bool wholeN = true;
  double realN = 0;
};
SwirlMapping MakeSwirlMapping(const SwirlParams& p, int maxX, int maxY, float k);

// The source pixel of the picture point (x, y) as the formula reads, one point at a time with the
// C library's functions: the reference the lanes (filters/swirl_lanes.h) are tested against. r,
// theta and the source held as float32, everything else double.
SourcePos PlainSwirlSource(const SwirlMapping& m, float x, float y);
