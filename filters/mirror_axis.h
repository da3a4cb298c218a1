// Mirror axis: one side of a straight axis through (CenterX, CenterY) stays, the other side shows
// its mirror image.
//
// With axis direction u = (Cos h, Sin h) and normal n = (Cos(h + 90), Sin(h + 90)), the side n
// points to stays. At h = 270 the axis is vertical and n points to +x: the left half shows the
// mirrored right half.
#pragma once

#include "document/planes.h"
#include "filters/frame.h"

struct MirrorAxisParams {
  int centerX = 0, centerY = 0;  // a point of the axis, picture pixels
  float mirrorAngle = 270.0f;    // direction of the axis, degrees
};

// The dialog's start values for a picture with the given MaxX, MaxY.
MirrorAxisParams MirrorAxisStart(int maxX, int maxY);

struct FilterDeclaration;
struct ParamValues;
const FilterDeclaration& MirrorAxisDeclaration();
MirrorAxisParams MirrorAxisParamsOf(const ParamValues& values);

// Everything that depends only on the parameters, computed once per preview or render. The
// per-pixel work then repeats the formulas with these values, which is bit for bit what
// evaluating them afresh for every pixel would give.
struct MirrorAxisMapping {
  int centerX = 0, centerY = 0, maxX = 0, maxY = 0;
  float angle = 0;
  bool horizontal = false;  // |Cos(angle + 90)| < 0.001
  double cosH = 0, sinH = 0, tanH90 = 0, footDenominator = 0;
  float cn = 0, sn = 0;  // the normal, float32
};
MirrorAxisMapping MakeMirrorAxisMapping(const MirrorAxisParams& p, int maxX, int maxY);

struct MirrorAxisOffsetResult {
  float offset;  // twice the distance of the point from the axis
  float side;    // >= 0: the point is on the mirrored side or on the axis
};
MirrorAxisOffsetResult MirrorAxisOffset(const MirrorAxisMapping& m, float x, float y);

// Source pixel of the picture point (x, y): a scan position in the preview, a whole pixel in the
// render (exact as float).
SourcePos MirrorAxisSource(const MirrorAxisMapping& m, float x, float y);

template <class Source>
uint32_t MirrorAxisColour(const MirrorAxisMapping& m, const Source& source, float x, float y) {
  return source.ARGB(MirrorAxisSource(m, x, y));
}
