#include "schematic/symbols/symbols_globals.h"

#include "schematic/symbols/library_globals.h"

qv::DrawTarget* gDrawDC = nullptr;
int gOutputMode = kOutputScreen;
SchPoint gGridStep{8, 8};
ScalePair gDrawScale;
SchPoint gViewOrigin;
SheetExtent gSheetExtent;
DrawColourSlots gDrawColours;
DrawingState gDrawState;
FontState gFontState;
PenState gPenState;
TextAlignState gTextAlign;

std::int16_t gZoomLevel = 4;
std::int16_t gSymbolScale = 1;
std::int16_t gSheetSize = 0;
std::int16_t gGridDotsShown = 1;
std::int16_t gBorderStyle = 1;
std::int16_t gTitleBlockShown = 1;

int gSymbolCount = 0;
SchPoint gDrawOffset;
int gDrawOffsetKept = 0;

FillState gFillState = kFillIdle;
qv::BrushSpec gFillSavedBrush;

SymbolGenSettings gGenSettings;

void ResetSymbolsGlobals() {
  ResetLibraryGlobals();
  gDrawDC = nullptr;
  gOutputMode = kOutputScreen;
  gGridStep = {8, 8};
  gDrawScale = {};
  gViewOrigin = {};
  gSheetExtent = {};
  gDrawColours = {};
  gDrawState = {};
  gFontState = {};
  gPenState = {};
  gTextAlign = {};
  gZoomLevel = 4;
  gSymbolScale = 1;
  gSheetSize = 0;
  gGridDotsShown = 1;
  gBorderStyle = 1;
  gTitleBlockShown = 1;
  gSymbolCount = 0;
  gDrawOffset = {};
  gDrawOffsetKept = 0;
  gFillState = kFillIdle;
  gFillSavedBrush = {};
  SymbolGenSettingsInit(&gGenSettings);
}
