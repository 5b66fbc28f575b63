// Saving a subcircuit block, or the whole schematic as one subcircuit, as a
// model in a model library or as a user part.
#pragma once

#include <string>

#include "schematic/model/user_part_file.h"

// Subcircuit > Save As Model (285): the current subcircuit's ".SUBCKT"
// definition appended to a model library (a definition of the same name
// replaced after asking) or written as a model file of its own; its symbol
// goes into the symbol library of the same name beside it.
void SaveSubcktAsModel(void* owner);
// Subcircuit > Save As User Part (317) and File > Save As User Part (122):
// the subcircuit (or the schematic) compiled into a temporary netlist whose
// text becomes the model text of a user part with the circuit's symbol (or
// the default box symbol); editor opens on it, and the user saves it there.
void SaveSubcktAsUserPart(void* owner, const UserPartEditor& editor);
void SaveSchematicAsUserPart(void* owner, const UserPartEditor& editor);

// The user part of a subcircuit named name: the netlist text (any line
// ends) as model text, symbol embedded, SPICE device "X". False when the
// symbol cannot be copied.
bool FillUserPartFromNetlist(const std::string& name, const char* description, const std::string& netlistText,
                             const SymbolRecord& symbol, UserPart* part);
