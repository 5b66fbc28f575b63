// Small circuits for the editor's window tests: parts of the default symbol
// library and wires placed on the current page as the editing tools leave
// them.
#pragma once

struct PartRecord;
struct WireRecord;

// A part of the default library's symbol at a point, owned by the current
// circuit; value may be null. Null when the library has no such symbol.
PartRecord* PlaceLibraryPart(const char* symbol, const char* reference, const char* value, int x, int y);
// A wire between two points, its ends in order and its delta set.
WireRecord* AddWireBetween(int x1, int y1, int x2, int y2);
