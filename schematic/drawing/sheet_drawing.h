// Drawing a whole page: the sheet frame and the page's objects, and keeping
// the view origin on the sheet when the view scrolls.
#pragma once

#include "schematic/drawing/drawing_options.h"
#include "schematic/drawing/sheet_frame.h"

// What DrawPageObjects draws.
enum PageDrawMode {
  kDrawPage = 0,       // a paint: every object not being moved (colour index 3)
  kDrawSelection = 1,  // only the selected objects, parts outlined
  kDrawMovingImage = 2,  // the selection being moved: no rubber-band wires, no blocks
};

// The current page's objects in the order parts, wires, junction dots, node
// labels, subcircuit blocks, text, graphics, each only when it meets the
// view. On the screen disabled objects show in the disabled colour; other
// outputs show every object in its kind's colour. Parts without a symbol are
// noted for ReportMissingPartSymbols (part_drawing.h), which the paint's
// owner calls once the paint is over.
void DrawPageObjects(int mode);

// Moves a view origin that is not 0 up to the next multiple of two grid
// steps, the far edge with it.
void AlignViewOriginX();
void AlignViewOriginY();
// In each direction in which the whole sheet fits into the view, the origin
// goes back to 0 (after the window was resized).
void ResetViewOriginIfFits();
