// State of the node tables, the label assignment and the cross-reference
// map while the editor numbers nodes and compiles a netlist.
//
// The members live in SchematicDocument (schematic_state.h); ResetNetlistGlobals
// puts them back to the state of a program that just started. It frees nothing: the node tables belong to their circuit records.
#pragma once

#include <cstdio>

struct NodeRecord;

void ResetNetlistGlobals();
