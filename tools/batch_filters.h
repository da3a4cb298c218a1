// The filters lumora-batch can apply: each one a table entry with its parameters (the dialog's,
// in the filter's own units, defaults = the dialog's start values) and a run function that uses
// the dialog's pixel function and the shared render driver.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "filters/planes.h"
#include "filters/render.h"
#include "platform/row_stream.h"

enum class BatchParamKind {
  kNumber,  // a decimal number; whole numbers only when `integer`
  kChoice,  // one word of `choices`; its value is the word's index
  kColour,  // R,G,B with each 0..255; its value is R << 16 | G << 8 | B
  kText,    // any text (a path); kept in BatchValues::texts, not in the numbers
};

enum class BatchAxis { kNone, kX, kY };

struct BatchParam {
  std::string name;
  std::string help;
  bool integer = false;  // whole numbers only
  double min = 0, max = 0;
  // The start value for a picture with the given MaxX, MaxY; none: the parameter is left out of
  // the values unless it is given (a choice the run function makes itself, a text).
  std::function<double(int maxX, int maxY)> start = {};
  BatchParamKind kind = BatchParamKind::kNumber;
  std::vector<std::string> choices = {};  // kChoice: the words, in index order
  // Written for the default in --help instead of the start value (a start that depends on the
  // picture, or a parameter without one).
  std::string defaultText = {};
  // A position in picture pixels along x or y: a recipe replayed on a picture of another size
  // scales it.
  BatchAxis axis = BatchAxis::kNone;
};

// Every given or defaulted parameter of the filter, by name: numbers, choice indices and packed
// colours in the map itself, texts in `texts`.
struct BatchValues : std::map<std::string, double> {
  std::map<std::string, std::string> texts;
};

// The colour of a kColour parameter.
struct BatchRGB {
  int r = 0, g = 0, b = 0;
};
inline BatchRGB ColourValue(const BatchValues& v, const std::string& name) {
  const int c = int(v.at(name));
  return {c >> 16 & 255, c >> 8 & 255, c & 255};
}
inline double PackedColour(int r, int g, int b) { return double(r << 16 | g << 8 | b); }

// Parameter constructors for the common kinds.
BatchParam ChoiceParam(std::string name, std::string help, std::vector<std::string> choices, int start);
BatchParam ColourParam(std::string name, std::string help, BatchRGB start);
BatchParam TextParam(std::string name, std::string help, std::string defaultText);

// Thrown by a run function for a failure it can name (a file given as a parameter that cannot be
// read, parameters that do not go together): lumora-batch prints the text and ends with `status`.
struct BatchError : std::runtime_error {
  int status;
  BatchError(const std::string& text, int exitStatus) : std::runtime_error(text), status(exitStatus) {}
};

struct BatchFilter {
  std::string name;
  std::string summary;
  std::vector<BatchParam> params;
  // The result pixmap of the filter over `picture` with `values`.
  std::function<PixmapPtr(const PixmapView& picture, const BatchValues& values)> run;
  // For a filter whose pixel depends only on its position and colour: the same filter over whole
  // rows, so that a JPEG picture can be filtered while it is decoded. Empty for other filters.
  std::function<RowTransform(const BatchValues& values)> rows = {};
  // For a filter whose output row reads the picture only a little below itself: its rows for a
  // picture of w x h, so that they can be worked out while the picture is decoded. Empty where
  // the values ask for more (sand).
  std::function<RowWindow(const BatchValues& values, int w, int h)> window = {};
  // For a filter whose every output pixel is one picture pixel found from its position alone:
  // those sources for a picture of w x h, so that they can be worked out while it is decoded.
  std::function<MappedSources(const BatchValues& values, int w, int h)> sources = {};
};

const std::vector<BatchFilter>& BatchFilters();
const BatchFilter* FindBatchFilter(const std::string& name);
