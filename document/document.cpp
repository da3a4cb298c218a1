/*
 * Defines the document globals with their start-up values. ResetDocument restores the same values
 * and also clears ResultRecipes.
 */
#include "document/document.h"

#include "document/recipe.h"

ResultSlots ResultPixmaps;
int LastResult = -1;
int CurrentResult = -1;
int PlanesResult = 0;
ImagePtr CurrentImage;
int CurrentImageW = 0, CurrentImageH = 0;

UnfilledVector<uint8_t> PlaneA, PlaneR, PlaneG, PlaneB;
int MaxX = -1, MaxY = -1;

void ResetDocument() {
  ResultPixmaps = {};
  ResultRecipes = {};
  LastResult = -1;
  CurrentResult = -1;
  PlanesResult = 0;
  CurrentImage.reset();
  CurrentImageW = CurrentImageH = 0;
  PlaneA.clear(); PlaneR.clear(); PlaneG.clear(); PlaneB.clear();
  MaxX = MaxY = -1;
}
