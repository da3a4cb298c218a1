#include "app/state.h"

#include "app/recipe.h"

std::array<PixmapPtr, kHistorySlots> ResultPixmaps;
int LastResult = -1;
int CurrentResult = -1;
int PlanesResult = 0;
ImagePtr CurrentImage;
int CurrentImageW = 0, CurrentImageH = 0;

BigVector<uint8_t> PlaneA, PlaneR, PlaneG, PlaneB;
int MaxX = -1, MaxY = -1;

int ViewX = 0, ViewY = 0;
float ViewZoom = 1.0f;
int DragAnchorX = 0, DragAnchorY = 0;

int PreviewW = 200, PreviewH = 200, PreviewLeft = 300, PreviewTop = 140;
std::string SettingsPath;

int PreviewOriginX = 0, PreviewOriginY = 0;
float PreviewStep = 1.0f;
int PreviewLimitX = 0, PreviewLimitY = 0;
float PreviewFirstImageX = 0, PreviewFirstImageY = 0;
int PreviewFirstScreenX = 0, PreviewFirstScreenY = 0;
int PreviewEndScreenX = 0, PreviewEndScreenY = 0;

int CenterX = 0, CenterY = 0;

void ResetProgramData() {
  ResultPixmaps = {};
  ResultRecipes = {};
  LastResult = -1;
  CurrentResult = -1;
  PlanesResult = 0;
  CurrentImage.reset();
  CurrentImageW = CurrentImageH = 0;
  PlaneA.clear(); PlaneR.clear(); PlaneG.clear(); PlaneB.clear();
  MaxX = MaxY = -1;
  ViewX = ViewY = 0;
  ViewZoom = 1.0f;
  DragAnchorX = DragAnchorY = 0;
  PreviewW = PreviewH = 200;
  PreviewLeft = 300;
  PreviewTop = 140;
  SettingsPath.clear();
  PreviewOriginX = PreviewOriginY = 0;
  PreviewStep = 1.0f;
  PreviewLimitX = PreviewLimitY = 0;
  PreviewFirstImageX = PreviewFirstImageY = 0;
  PreviewFirstScreenX = PreviewFirstScreenY = 0;
  PreviewEndScreenX = PreviewEndScreenY = 0;
  CenterX = CenterY = 0;
}
