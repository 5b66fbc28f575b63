// The state of the symbols and drawing code of the schematic editor.
//
// Declared here and defined in symbols_globals.cpp; ResetSymbolsGlobals puts
// all of it back to the state of a program that just started (tests call
// it). It frees nothing: release pens, fonts and symbols first.
#pragma once

#include <cstdint>

#include "common/draw_target.h"
#include "schematic/symbols/drawing_context.h"
#include "schematic/symbols/symbol_generators.h"

// The device all drawing goes to; null outside a paint or a direct redraw.
extern qv::DrawTarget* gDrawDC;
extern int gOutputMode;
extern SchPoint gGridStep;    // 8, 8
extern ScalePair gDrawScale;  // device units per schematic unit
extern SchPoint gViewOrigin;  // schematic point at the top-left of the drawing area
extern SheetExtent gSheetExtent;
extern DrawColourSlots gDrawColours;
extern DrawingState gDrawState;
extern FontState gFontState;
extern PenState gPenState;
extern TextAlignState gTextAlign;

// View settings of the current page (kept per page, stored in the file).
extern std::int16_t gZoomLevel;
extern std::int16_t gSymbolScale;  // 1 or 2
extern std::int16_t gSheetSize;    // 0-7
extern std::int16_t gGridDotsShown;
extern std::int16_t gBorderStyle;  // 0 none, 1 ruler, 2 box
extern std::int16_t gTitleBlockShown;

// Symbols.
extern int gSymbolCount;     // live SymbolRecords
extern SchPoint gDrawOffset;  // origin offset added while draw commands compile
// Set by the library readers while they read: the offset of an entry then
// lasts across the compiles of its views. Otherwise every compile ends with
// the offset back at 0, 0.
extern int gDrawOffsetKept;

// Fill state of the part being drawn: F makes the next closed shape filled.
enum FillState { kFillIdle, kFillPending, kFillHollow, kFillSolid };
extern FillState gFillState;
extern qv::BrushSpec gFillSavedBrush;  // the brush to put back after the shape

// The symbol generator's working settings.
extern SymbolGenSettings gGenSettings;

void ResetSymbolsGlobals();
