// The project's model file links in the netlist: one ".LIB", ".INC" or
// ".INC/MDB" line per link near the top of the netlist (or, for the engines
// that cannot read the model database, the database model's own text).
#pragma once

#include <cstdio>

#include "schematic/simulation/netlist_engine_options.h"

struct LibraryLink;
struct SchematicDocument;

// Writes the link block; the number of links of kinds 0 to 2 written.
// Nothing when the list is empty.
int WriteLibraryLinkLines(std::FILE* netlist, const NetlistEngineOptions& engine);
int WriteLibraryLinkLines(SchematicDocument& document, std::FILE* netlist, const NetlistEngineOptions& engine);
// The same for the engine the session has chosen.
int WriteLibraryLinkLines(std::FILE* netlist);

// A part's model database link that names its library alone ("SIGFET"):
// the part's value is the model, so it is written with the part.
bool NamesLibraryOnly(const LibraryLink* link);
// The part's ".INC/MDB library value" line (or the model's text for the
// engines that cannot read the database).
void WritePartDatabaseModel(std::FILE* netlist, const char* library, const char* value,
                            const NetlistEngineOptions& engine);
