// Schematic files of format 70: the first block format of version 7.
//
// After the format code: a header (hierarchy flag, 14 reserved words,
// hierarchy level, bias display word, marker word), the model links (48-byte
// records with three counted strings each, then the counts of two lists this
// version never fills), ">SYMBOL BLOCK<" with 276-byte symbols, the sheets
// block as in the current format, and per page a sheet header and the
// circuit, label, part, wire, dot and text blocks followed by four blocks
// that hold only a count. Every integer is a little-endian int32, every
// marker 16 bytes (not compared, except by the search after a damaged
// block). The set-up is not in the file: it comes from the schematic's old
// set-up file (.SIM) beside it.
//
// Every count and length read is held to what the file can hold: a negative
// or oversized one is damage, never a size.
#pragma once

#include <cstdio>

#include "schematic/model/schematic_read_context.h"

// Reads the rest of the file (positioned after its format code) into
// ctx.doc, then, when readSetup is set (a document, not a hierarchy file)
// and the result is kReadOk or 20 and above, the old set-up file. kReadOk, or the error
// code (below 20 fatal). The caller closes the file and reports the code.
int ReadFormat70Schematic(SchematicReadContext& ctx, std::FILE* file, const char* path, bool readSetup = true);

// Header, links, symbols, sheets and every page: kReadOk or an error code.
int ReadFormat70Body(SchematicReadContext& ctx, std::FILE* file);
