// Chains of lumora-batch steps: read from command-line words or from a recipe line, replayed on a
// picture, and written back as the recipe line of what was done.
//
// Recipe line: STEP { "|" STEP }, a STEP being FILTER followed by name=value words; a value with
// spaces, '|' or '"' is written in double quotes with \" and \\ inside. A first step
// "picture width=W height=H" names the size the positions were chosen on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/shown_text.h"
#include "tools/batch_filters.h"

struct ChainStep {
  const BatchFilter* filter = nullptr;
  BatchValues given;  // the parameters given, checked against the filter's
};

struct Chain {
  // The picture the positions were chosen on; 0 when not known (positions are used as given).
  int width = 0, height = 0;
  std::vector<ChainStep> steps;
};

// An error text, or nothing when all went well.
using ParseError = std::optional<std::string>;

// The given name=value words, checked against the filter's parameters.
ParseError ParseValues(const BatchFilter& f, const std::vector<std::string>& pairs, BatchValues& given);

// The most filters one chain or recipe may hold: far more than any real chain, few enough that
// a hostile recipe cannot keep lumora-batch busy for hours.
inline constexpr size_t kMaxChainSteps = 256;

// Command-line words: steps separated by the word "|".
ParseError ParseChain(const std::vector<std::string>& words, Chain& chain);
// The words of a recipe line: quotes removed, each '|' outside quotes a word of its own.
ParseError SplitRecipe(const std::string& text, std::vector<std::string>& words);
// A recipe line, as saved pictures carry it.
ParseError ParseRecipe(const std::string& text, Chain& chain);

// Every parameter of `step` for an input of maxX, maxY whose chain started on a picture of
// width x height: the given ones, positions scaled when that picture's size differs from the
// chain's, and the start values of the others.
BatchValues StepValues(const Chain& chain, const ChainStep& step, int width, int height, int maxX,
                       int maxY);

// "picture width=W height=H": the first step of a recipe made on such a picture.
std::string PictureStep(int w, int h);

// Runs every step on the previous step's result. `recipe`, when given, receives the line that
// repeats exactly what was done. nullptr when a step could not make its result.
PixmapPtr RunChain(const Chain& chain, const PixmapPtr& picture, std::string* recipe = nullptr);

// A number for messages and --help (ten significant digits).
std::string FormatNumber(double v);
// The registered filters' names, comma-separated.
std::string FilterNames();
