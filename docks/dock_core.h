// The magnification algorithm shared by the three docks. A dock class supplies a traits struct
// naming only what differs:
//   kHorizontal        cells lie along x (else along y)
//   kAnchorSign        +1: cells and sensitive area extend from the anchor edge toward larger
//                      coordinates, -1: toward smaller ones
//   kFadeMs            fade-in/out time
//   kForgetsSelection  the selection becomes -1 once a fade-out has ended
//   Whole, Half, FrameLen, HalfCross, Sensitive: the class's fields for the length at rest, its
//                      half, the cell picture's length, half its cross size, the sensitive width
//   DrawCell(dock, i, x, y)
// Along the row, "start" is the first cell's edge at rest; across, "anchor" is the edge the
// cells stand on.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace dock {

template <class T, class Dock>
int32_t RestSensitive(const Dock& d) {
  return TruncToInt(d.GeneralZoom * 2.0f * float(d.*T::HalfCross));
}

template <class T, class Dock>
void Init(Dock& d, int32_t whole, int32_t count, int32_t frameLen, int32_t crossLen) {
  d.*T::Whole = whole;
  d.*T::Half = TruncToInt(0.5 * whole);
  d.FrameCount = count - 1;
  d.*T::FrameLen = frameLen;
  d.*T::HalfCross = TruncToInt(0.5 * crossLen);
  d.Interval = float(whole) / float(count);
  d.GeneralZoom = d.Interval / float(frameLen);
  d.*T::Sensitive = RestSensitive<T>(d);
  d.AddZoom.assign(size_t(std::max(count, 0)), 0.0f);
  d.MemoSelectedFrame = T::kForgetsSelection ? -1 : 0;
}

template <class Dock>
void StopAnimation(Dock& d) {
  d.Animation = 0;
  d.AnimationStartValue = 0;
  d.AnimationFactor = 0;
}

// True once the fade in its current direction has run its course: with the pointer and buttons
// as they were, the next frames draw the dock as the last one did.
template <class Dock>
bool FadeDone(const Dock& d) {
  const float end = d.Animation == 1 ? d.AnimationStartValue + d.AnimationFactor
                                     : d.AnimationStartValue - d.AnimationFactor;
  return d.AnimationZoom == end;
}

// Each change of direction restarts the clock from the current strength, so an interrupted fade
// reverses from where it was and still takes the full fade time. Returns true when it advanced
// the strength, false in the frame that turned the direction.
template <class Dock>
bool Fade(Dock& d, bool in, int32_t fadeMs) {
  if (d.Animation == (in ? 1 : 0)) {
    d.SpeedControl.UpdateTime();
    d.SpeedControl.UpdateStates(fadeMs, 0);
    const float ramp = d.AnimationFactor * d.SpeedControl.GetValue(0, 0);
    d.AnimationZoom = in ? d.AnimationStartValue + ramp : d.AnimationStartValue - ramp;
    d.MemoAnimationZoom = d.AnimationZoom;
    return true;
  }
  d.AnimationStartValue = d.MemoAnimationZoom;
  d.AnimationFactor = in ? 1.0f - d.MemoAnimationZoom : d.MemoAnimationZoom;
  d.AnimationZoom = d.MemoAnimationZoom;
  d.Animation = in ? 1 : 0;
  d.SpeedControl.Start();
  return false;
}

// A tent of height 1 and half-width two cells centred on the pointer (p along the row).
inline void TentProfile(std::vector<float>& addZoom, int s, float p, float interval) {
  std::fill(addZoom.begin(), addZoom.end(), 0.0f);
  const int last = int(addZoom.size()) - 1;
  addZoom[size_t(s)] = 1.0f - 0.5f * std::fabs(p - (float(s) + 0.5f) * interval) / interval;
  for (int k : {s + 1, s + 2, s - 1, s - 2}) {
    if (k < 0 || k > last) continue;
    const float dist = std::fabs(p - (float(k) + 0.5f) * interval) / interval;
    addZoom[size_t(k)] = 1.0f - 0.5f * std::min(2.0f, dist);
  }
}

// State: 0 ready -> 1 when a button goes down; 1 -> 0 on release, reporting the cell.
inline int32_t Click(int32_t& state, bool down, int32_t cell) {
  if (state == 0) {
    if (down) state = 1;
    return -1;
  }
  if (down) return -1;
  state = 0;
  return cell;
}

template <class T, class Dock>
void DrawCellAt(const Dock& d, int i, float along, float across) {
  if constexpr (T::kHorizontal) T::DrawCell(d, i, along, across);
  else T::DrawCell(d, i, across, along);
}

// Cells are laid out from the end far from the selection, so the column grows away from it.
template <class T, class Dock>
void Draw(const Dock& d, int32_t start, int32_t anchor) {
  const float a = d.AnimationZoom, h = 1.0f - d.GeneralZoom;
  const float fl = float(d.*T::FrameLen);
  const bool forward = float(d.MemoSelectedFrame) > 0.5f * float(d.FrameCount);
  float c = forward ? float(start) - a * h * fl
                    : float(start) + d.GeneralZoom * float(d.FrameCount + 1) * fl + a * h * fl;
  for (int n = 0; n <= d.FrameCount; ++n) {
    const int i = forward ? n : d.FrameCount - n;
    const float z = d.GeneralZoom + a * h * d.AddZoom[size_t(i)];
    const float half = 0.5f * z * fl;
    c += forward ? half : -half;
    const float across = float(anchor) + float(T::kAnchorSign) * z * float(d.*T::HalfCross);
    SetDrawScale(z, z);
    DrawCellAt<T>(d, i, c, across);
    if (i == d.MemoSelectedFrame) {
      if constexpr (requires { d.Titels; }) {
        if (d.Titels)
          DrawImageFrame(d.Titels, T::kHorizontal ? c : across, T::kHorizontal ? across : c, i);
      }
      if (d.State == 1) {  // the pressed cell lights up
        SetBlend(kBlendLight);
        SetColor(64, 64, 64);
        DrawCellAt<T>(d, i, c, across);
        SetColor(255, 255, 255);
        SetBlend(kBlendAlpha);
      }
    }
    c += forward ? half : -half;
  }
}

// One frame: pointer, fade, profile, click, drawing. The docks read the platform's pointer and
// buttons directly. Returns the clicked cell or -1.
template <class T, class Dock>
int32_t Show(Dock& d, int32_t centre, int32_t anchor) {
  const int32_t mx = MouseXPos(), my = MouseYPos();
  if constexpr (requires { d.Mx; }) {
    d.Mx = mx;
    d.My = my;
  }
  const int32_t along = T::kHorizontal ? mx : my;
  const int32_t across = T::kHorizontal ? my : mx;
  const bool down = MouseButtonDown(1) || MouseButtonDown(2);
  const int32_t start = centre - d.*T::Half;
  const int32_t whole = d.*T::Whole;
  int32_t& sensitive = d.*T::Sensitive;
  const int32_t reach = anchor + T::kAnchorSign * sensitive;
  const bool over = start < along && along < start + whole &&
                    std::min(anchor, reach) <= across && across <= std::max(anchor, reach);

  int32_t result = -1;
  if (over && d.State >= 0) {
    Fade(d, true, T::kFadeMs);
    const int32_t s = (d.FrameCount + 1) * (along - start) / whole;
    d.MemoSelectedFrame = s;
    TentProfile(d.AddZoom, s, float(along - start), d.Interval);
    // Widen the sensitive area to cell s at full size so the pointer stays over the dock.
    sensitive = TruncToInt((d.GeneralZoom + (1.0f - d.GeneralZoom) * d.AddZoom[size_t(s)]) *
                           2.0f * float(d.*T::HalfCross));
    result = Click(d.State, down, s);
  } else if (over) {
    // A press that began outside: the dock stays frozen until the button is released.
    if (!down) d.State = 0;
  } else {
    const bool faded = Fade(d, false, T::kFadeMs);  // the profile is kept while it fades
    if (T::kForgetsSelection && faded && d.AnimationZoom < 0.000001f)
      d.MemoSelectedFrame = -1;
    sensitive = RestSensitive<T>(d);
    d.State = down ? -1 : 0;
  }
  Draw<T>(d, start, anchor);
  return result;
}

}  // namespace dock
