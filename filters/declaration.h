// A filter declared once: its cell in the filter list, its lumora-batch name, and every parameter
// with its kind, range, start value, the slider that carries it and whether it is a position in
// the picture. The dialog takes its start values, slider positions and recipe step from here;
// lumora-batch its table, parsing and --help; a recipe its scaling and quoting.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "codec/row_stream.h"
#include "document/planes.h"
#include "filters/render.h"

struct AppliedResult;  // what a dialog hands back when applied (write_back.h)

enum class ParamKind {
  kNumber,  // a decimal number; whole numbers only when `integer`
  kChoice,  // one word of `choices`; its value is the word's index
  kColour,  // R,G,B with each 0..255; its value is R << 16 | G << 8 | B
  kText,    // any text (a path); kept in ParamValues::texts, not in the numbers
};

// A position in picture pixels along x or y: a recipe replayed on a picture of another size
// scales it.
enum class ParamAxis { kNone, kX, kY };

// How a dialog slider carries a parameter, with the arithmetic of the filter's own dialog
// (float32 or double, inverted): the value a slider position gives on a picture of maxX, maxY,
// and the position that shows a value.
struct SliderRule {
  int slider = -1;  // the index into FilterSliders; -1: no slider carries the parameter
  std::function<double(float position, int maxX, int maxY)> value = {};
  std::function<float(double value, int maxX, int maxY)> position = {};
  // Where the slider stands when the dialog opens, when that is not the start value's position.
  std::optional<float> start = {};
};

struct FilterParam {
  std::string name;
  std::string help;
  bool integer = false;  // whole numbers only
  double min = 0, max = 0;
  // The start value for a picture with the given MaxX, MaxY; none: the parameter is left out of
  // the values unless it is given (a choice the run function makes itself, a text).
  std::function<double(int maxX, int maxY)> start = {};
  ParamKind kind = ParamKind::kNumber;
  std::vector<std::string> choices = {};  // kChoice: the words, in index order
  // Written for the default in --help instead of the start value (a start that depends on the
  // picture, or a parameter without one).
  std::string defaultText = {};
  ParamAxis axis = ParamAxis::kNone;
  SliderRule slider = {};
  // The dialog holds the value as a float32 and writes it with as many digits as a float needs.
  bool float32 = false;
};

// Every given or defaulted parameter of a filter, by name: numbers, choice indices and packed
// colours in the map itself, texts in `texts`.
struct ParamValues : std::map<std::string, double> {
  std::map<std::string, std::string> texts;
};

// The colour of a kColour parameter.
struct ParamRGB {
  int r = 0, g = 0, b = 0;
};
inline ParamRGB ColourValue(const ParamValues& v, const std::string& name) {
  const int c = int(v.at(name));
  return {c >> 16 & 255, c >> 8 & 255, c & 255};
}
inline double PackedColour(int r, int g, int b) { return double(r << 16 | g << 8 | b); }

// Thrown by a run function for a failure it can name (a file given as a parameter that cannot be
// read, parameters that do not go together): lumora-batch prints the text and ends with `status`.
struct FilterRunError : std::runtime_error {
  int status;
  FilterRunError(const std::string& text, int exitStatus) : std::runtime_error(text), status(exitStatus) {}
};

struct FilterDeclaration {
  std::string name;  // the lumora-batch name
  std::string summary;
  std::vector<FilterParam> params;
  // The result pixmap of the filter over `picture` with `values`.
  std::function<PixmapPtr(const PixmapView& picture, const ParamValues& values)> run;
  // For a filter whose pixel depends only on its position and colour: the same filter over whole
  // rows, so that a JPEG picture can be filtered while it is decoded. Empty for other filters.
  std::function<RowTransform(const ParamValues& values)> rows = {};
  // For a filter whose output row reads the picture only a little below itself: its rows for a
  // picture of w x h, so that they can be worked out while the picture is decoded. Empty where
  // the values ask for more (sand).
  std::function<RowWindow(const ParamValues& values, int w, int h)> window = {};
  // For a filter whose every output pixel is one picture pixel found from its position alone:
  // those sources for a picture of w x h, so that they can be worked out while it is decoded.
  std::function<MappedSources(const ParamValues& values, int w, int h)> sources = {};
  // Its cell in the filter list (0 .. 12), the cell's label and the dialog the cell opens.
  int cell = -1;
  std::string label = {};
  std::optional<AppliedResult> (*dialog)() = nullptr;

  const FilterParam* Param(const std::string& name) const;
};

// Every declared filter, in the order lumora-batch lists them.
const std::vector<FilterDeclaration>& DeclaredFilters();
const FilterDeclaration* FindDeclaredFilter(const std::string& name);

// Parameter makers for the common kinds.
FilterParam ChoiceParam(std::string name, std::string help, std::vector<std::string> choices, int start);
FilterParam ColourParam(std::string name, std::string help, ParamRGB start);
FilterParam TextParam(std::string name, std::string help, std::string defaultText);
// The centre shared by the filters that have one: MaxX / 2, MaxY / 2, on sliders 1 and 2 that
// open at 0.5. `invertedY`: the vertical slider's top is the picture's top.
FilterParam CentreXParam();
FilterParam CentreYParam(bool invertedY);
// A slider value written and read in the picture's pixels along one side: trunc(position * max).
SliderRule PixelSlider(int slider, ParamAxis axis, bool inverted);
// A parameter given as its slider's position 0 .. 1, the dialog's slider itself.
SliderRule SliderItself(int slider);

// a / b, or 0 for b = 0 (a slider position on a picture one pixel wide or high).
double Ratio(double a, int b);

// A slider's own position 0 .. 1, held as a float32, on slider `slider`.
FilterParam SliderPositionParam(std::string name, std::string help, float start, int slider);

// Every parameter with a start value, at its start for a picture of maxX, maxY.
ParamValues StartValues(const FilterDeclaration& filter, int maxX, int maxY);

// The numbers of a recipe step: exact as lumora-batch reads them, or as the dialog holds them.
enum class StepNumbers { kExact, kDialog };
// The step as a recipe word list: "swirl centerx=31 centery=23 strength=45 falloff=10"; a value
// with blanks, '|' or '"' is quoted.
std::string StepText(const FilterDeclaration& filter, const ParamValues& values,
                     StepNumbers numbers = StepNumbers::kExact);
// A value as one recipe word: quoted when it would otherwise split or end the step.
std::string QuotedValue(const std::string& v);
