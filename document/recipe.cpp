/*
 * Builds replay lines from recipes and each result's recipe from its parent's; ResultRecipes holds
 * one recipe per history slot.
 */
#include "document/recipe.h"

std::array<ResultRecipe, kHistorySlots> ResultRecipes;

std::string RecipeText(const ResultRecipe& recipe) {
  if (!recipe.complete || recipe.steps.empty()) return {};
  std::string text =
      "picture width=" + std::to_string(recipe.width) + " height=" + std::to_string(recipe.height);
  for (const std::string& step : recipe.steps) text += " | " + step;
  return text;
}

ResultRecipe ExtendRecipe(const ResultRecipe& from, const std::string& step) {
  ResultRecipe made = from;
  made.steps.push_back(step);
  // The step is kept even when it is empty, but completeness, once lost, never returns.
  made.complete = from.complete && !step.empty();
  return made;
}
