// The filters lumora-batch can apply: each one a table entry with its parameters (the dialog's,
// in the filter's own units, defaults = the dialog's start values) and a run function that uses
// the dialog's pixel function and the shared render driver.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "filters/planes.h"
#include "filters/render.h"

struct BatchParam {
  std::string name;
  std::string help;
  bool integer = false;  // whole numbers only
  double min = 0, max = 0;
  // The start value for a picture with the given MaxX, MaxY.
  std::function<double(int maxX, int maxY)> start;
};

using BatchValues = std::map<std::string, double>;  // every parameter of the filter, by name

struct BatchFilter {
  std::string name;
  std::string summary;
  std::vector<BatchParam> params;
  // The result pixmap of the filter over `picture` with `values`.
  std::function<PixmapPtr(const PixmapView& picture, const BatchValues& values)> run;
};

const std::vector<BatchFilter>& BatchFilters();
const BatchFilter* FindBatchFilter(const std::string& name);
