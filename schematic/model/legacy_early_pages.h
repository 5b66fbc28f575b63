// Pages of schematic files of versions 2.x to 4.x and 5.00 to 5.09: the two
// page layouts before 5.10, read into the current page lists.
//
// Both layouts store the page header, the symbols, circuits, node labels,
// parts, wires, junctions and text objects in that order; 5.00 to 5.09 put
// a 16-byte marker before each list and store symbols in the wider records
// of later versions. Their records go through the intermediate form of
// format 70 (format70_records.h). Symbols are matched to parts by their id
// in the symbols-in-use table, every symbol of the page is added to it, and
// node labels keep no file index (wires and pins of these files find none).
//
// Any error ends the page with its code; a part without symbol is reported
// ("Loading part %s: symbol pointer invalid", code 185) after the rest of
// its data was read.
#pragma once

#include <cstdio>

#include "schematic/model/schematic_read_context.h"

// A page of versions 2.x to 4.x from the stream into ctx.doc; kReadOk or
// the page's code.
int ReadSheetV2to4(SchematicReadContext& ctx, std::FILE* f);

// A page of versions 5.00 to 5.09; the version text chooses the header
// ("5.00" stores only a cursor, the later ones a view origin too).
int ReadSheetV50(SchematicReadContext& ctx, std::FILE* f, const char* versionText);
