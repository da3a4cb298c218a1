// The dialogs of the concentric, the axis and the two-axes distortion as objects, for callers
// that need more than a run (the lumora-batch step of an apply).
#pragma once

#include <memory>

#include "filters/dialog.h"

std::unique_ptr<FilterDialog> MakeConcentricDialog();
std::unique_ptr<FilterDialog> MakeAxisDistortionDialog();
std::unique_ptr<FilterDialog> MakeTwoAxesDistortionDialog();
