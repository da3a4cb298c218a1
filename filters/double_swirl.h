// Double swirl: two swirls side by side on one row, in opposite directions. The columns left of
// the dividing column CenterX turn about the left centre (xL, CenterY), the others the other way
// about the right centre (xR, CenterY). Each side is the swirl's mapping with its own centre,
// the radial step of half the picture and a falloff exponent that need not be whole.
#pragma once

#include <cstddef>
#include <vector>

#include "document/planes.h"
#include "filters/frame.h"
#include "filters/swirl.h"

struct DoubleSwirlParams {
  int centerX = 0;               // the dividing column, MaxX / 2
  int centerY = 0;               // the row of both centres
  int leftX = 0, rightX = 0;     // xL and xR
  float strength = 30.0f;        // s, degrees, -100..100
  float falloff = 10.0f;         // exponent n, 1..51
};

// The dialog's start values for a picture with the given MaxX, MaxY.
DoubleSwirlParams DoubleSwirlStart(int maxX, int maxY);

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& DoubleSwirlDeclaration();
// The dividing column is the middle column of a picture maxX + 1 wide.
DoubleSwirlParams DoubleSwirlParamsOf(const ParamValues& values, int maxX);

// Slider 1 at value v: xL = trunc(CenterX - v * CenterX), xR = trunc(CenterX + v * CenterX).
void DoubleSwirlCentresFromSlider(DoubleSwirlParams& p, float v);

struct DoubleSwirlMapping {
  SwirlMapping left, right;  // the right one turns with -2s
  int centerX = 0, maxX = 0, maxY = 0;
  // Half the picture has no diagonal (at most two pixels wide, one high): the radial step
  // 180 / (D2 / 2) does not exist and every pixel stays where it is.
  bool identity = false;
};
DoubleSwirlMapping MakeDoubleSwirlMapping(const DoubleSwirlParams& p, int maxX, int maxY);

// The swirl that moves the points of column x: the left one left of the dividing column.
inline const SwirlMapping& DoubleSwirlSideOf(const DoubleSwirlMapping& m, float x) {
  return x < float(m.centerX) ? m.left : m.right;
}
// The pixel under (x, y), for a picture that stays as it is (identity).
SourcePos DoubleSwirlItself(const DoubleSwirlMapping& m, float x, float y);

// The source pixel of the picture point (x, y) as the mapping reads, one point at a time with the
// C library's functions and pow: the reference the swirl's lanes (filters/double_swirl_lanes.h)
// are tested against.
SourcePos PlainDoubleSwirlSource(const DoubleSwirlMapping& m, float x, float y);
