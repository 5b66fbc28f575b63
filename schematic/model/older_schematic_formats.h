// Schematic files older than the current format: version 1 files, files
// before version 7.00 (with their sheet files) and format 70 files of
// version 7. The reader hands such a file here once its header is read.
#pragma once

#include <cstdio>

#include "schematic/model/schematic_read_context.h"

// Reads the rest of an older file (positioned after its header) into the
// document; kReadOk, or a read error code. The caller closes the file. Format 70
// files are read by format70_reader.h, the files below version 7.00 by
// legacy_schematic_reader.h and version 1 files by version1_reader.h; all
// but the version 1 files have their set-up in a .SIM file beside them,
// which a document read takes in too.
int ReadOlderSchematicFile(SchematicReadContext& ctx, std::FILE* file, const char* path, int mode);
