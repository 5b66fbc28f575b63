// State of the editor shell that the document core reads.
#pragma once

#include <cstdint>

#include "schematic/model/part_records.h"
#include "schematic/symbols/drawing_context.h"

// The editor's cursor point in schematic units, on the grid; the hit tests
// look here.
extern SchPoint gCursorPoint;
// Extent written into metafile pictures (export and clipboard copy).
extern int gMetafileExtentWidth;
extern int gMetafileExtentHeight;

// Editing state of the drawing window; -1 is idle.
extern int gEditState;
// Select mode: 0 Object, 1 Group, 2 Subcircuit, 3 Area, 4 All, 5 Node Net.
extern int gSelectMode;
// Selected objects of the current page, as last counted.
extern int gSelectedCount;

// The one rubber box that placements and area drags hang on the cursor.
struct PlacementBox {
  std::int32_t state = 0;  // 0 off, 1 tracking, 2 complete
  std::int32_t kind = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x1 = 0;  // corners in schematic units
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
  std::int32_t colour = 0;
};
extern PlacementBox gPlacementBox;

// The part the placement tool puts down on the next click.
extern PartRecord gPendingPart;

void ResetShellGlobals();
