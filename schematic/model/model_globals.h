// The document state of the schematic editor: the current page's object
// lists, the circuits, the page table and the change count.
//
// The members live in SchematicDocument (schematic_state.h); ResetModelGlobals
// puts them back to the state of a program that just started. It frees
// nothing: clear the document first when it holds objects.
#pragma once

#include <cstdint>

#include "schematic/model/pages.h"
#include "schematic/model/title_block.h"
#include "schematic/model/view_types.h"

struct JunctionRecord;
struct NodeLabelRecord;
struct PartRecord;
struct SubcktRecord;
struct TextRecord;
struct WireRecord;

void ResetModelGlobals();
