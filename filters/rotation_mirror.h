// Rotation mirror: one wedge of the picture, starting at WedgeAngle and WedgeWidth degrees wide,
// is repeated all around the centre. Every point takes the colour of the point at the same
// distance inside that wedge, at its direction towards the centre reduced modulo the width.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "document/planes.h"

// The wedge widths the slider offers: the divisors of 360 from 1 to 180.
inline constexpr std::array<int, 22> kWedgeWidths = {1,  2,  3,  4,  5,  6,  8,  9,  10, 12,  15,
                                                     18, 20, 24, 30, 40, 45, 60, 72, 90, 120, 180};

struct RotationMirrorParams {
  int centerX = 0, centerY = 0;  // picture pixels
  float wedgeAngle = 30.0f;      // degrees, 0 = +x, 90 = down
  int wedgeWidth = 40;           // degrees, one of kWedgeWidths
};

// The dialog's start values for a picture with the given MaxX, MaxY.
RotationMirrorParams RotationMirrorStart(int maxX, int maxY);

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& RotationMirrorDeclaration();
RotationMirrorParams RotationMirrorParamsOf(const ParamValues& values);

// The width slider at value v: kWedgeWidths[trunc((1.0 - v) * 21)], 1 at the top, 180 at the
// bottom.
int WedgeWidthFromSlider(float v);

struct RotationMirrorMapping {
  int centerX = 0, centerY = 0, maxX = 0, maxY = 0;
  float wedgeAngle = 0;
  float turned = 0;  // 720 - WedgeAngle, held as float32
  int wedgeWidth = 1;
};
RotationMirrorMapping MakeRotationMirrorMapping(const RotationMirrorParams& p, int maxX, int maxY);

// The source pixel of the picture point (x, y) as the rule reads, one point at a time with the C
// library's functions: the reference the lanes (filters/rotation_mirror_lanes.h) are tested
// against. The differences from the centre in float32 (an integer minus a float position), their
// squares in double, 720 - WedgeAngle in float32, the rest in double, r, phi and the source held
// as float32.
SourcePos PlainRotationMirrorSource(const RotationMirrorMapping& m, float x, float y);
