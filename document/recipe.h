// What made each result: the size of the picture it started from and the lumora-batch steps
// applied since, so that saving can write a line that lumora-batch replays.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "codec/picture_files.h"
#include "document/document.h"

struct ResultRecipe {
  int width = 0, height = 0;       // the loaded picture the chain starts from
  std::vector<std::string> steps;  // one lumora-batch step per applied filter, oldest first
  bool complete = true;            // false once a filter without a lumora-batch step was applied
  // What the loaded picture carried besides its pixels (profile, EXIF, XMP), saved with every
  // result made from it.
  std::shared_ptr<const PictureMetadata> metadata = nullptr;
};

// The recipe of every history slot, moved along with ResultPixmaps.
extern std::array<ResultRecipe, kHistorySlots> ResultRecipes;

// "picture width=W height=H | STEP | STEP": the chain as lumora-batch reads it. Empty when there
// is nothing to repeat: a loaded picture, or a chain with a step lumora-batch cannot take.
std::string RecipeText(const ResultRecipe& recipe);

// The recipe of a result made by applying `step` to a result made by `from`.
ResultRecipe ExtendRecipe(const ResultRecipe& from, const std::string& step);
