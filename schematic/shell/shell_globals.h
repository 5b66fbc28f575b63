// State of the editor shell that the document core reads.
#pragma once

#include "schematic/symbols/drawing_context.h"

// The editor's cursor point in schematic units, on the grid; the hit tests
// look here.
extern SchPoint gCursorPoint;
// Extent written into metafile pictures (export and clipboard copy).
extern int gMetafileExtentWidth;
extern int gMetafileExtentHeight;

void ResetShellGlobals();
