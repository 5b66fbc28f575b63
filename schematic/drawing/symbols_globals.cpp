/*
 * Puts the library globals back first, then overwrites view, document and session fields in place.
 * Most structures are value-initialised, while the grid step (8 by 8), zoom level (4) and symbol
 * scale (1) get explicit starting values.
 */
#include "schematic/drawing/symbols_globals.h"

#include "schematic/model/library_globals.h"
#include "schematic/model/schematic_state.h"

void ResetSymbolsGlobals() {
  ResetLibraryGlobals();
  View().gDrawDC = nullptr;
  View().gOutputMode = kOutputScreen;
  View().gGridStep = {8, 8};
  View().gDrawScale = {};
  View().gViewOrigin = {};
  View().gSheetExtent = {};
  View().gDrawColours = {};
  View().gDrawState = {};
  View().gFontState = {};
  View().gPenState = {};
  View().gTextAlign = {};
  Doc().gZoomLevel = 4;
  Doc().gSymbolScale = 1;
  Doc().gSheetSize = 0;
  Doc().gGridDotsShown = 1;
  Doc().gBorderStyle = 1;
  Doc().gTitleBlockShown = 1;
  Doc().gSymbolCount = 0;
  View().gDrawOffset = {};
  View().gDrawOffsetKept = 0;
  View().gFillState = kFillIdle;
  View().gFillSavedBrush = {};
  SymbolGenSettingsInit(&Session().gGenSettings);
}
