// State of the node tables, the label assignment and the cross-reference
// map while the editor numbers nodes and compiles a netlist.
//
// Declared here and defined in netlist_globals.cpp; ResetNetlistGlobals puts
// all of it back to the state of a program that just started (tests call
// it). It frees nothing: the node tables belong to their circuit records.
#pragma once

#include <cstdio>

struct NodeRecord;

// The working node table: a view of the current circuit's own table
// (SelectNodeTable loads it, the build stores it back).
extern NodeRecord* gNodeTable;
extern int gNodeCount;     // entries in use, ground (0) included
extern int gNodeCapacity;  // entries allocated
extern int gFirstNodeNumber;
extern int gNextNodeNumber;  // the next automatic node name

// Set whenever connectivity may have changed: every circuit is rebuilt.
extern int gNodesDirty;
// Set when any table was rebuilt (the node number display clears it).
extern int gNodeTablesRebuilt;

// Findings of one build of the page's node tables.
extern int gBadLabelCount;
extern int gOpenPinCount;
extern int gFloatingWireCount;

// Label assignment: gLabelBatch and gPreferFreeTargets are set only while
// all labels of a circuit are assigned; the conflict counts of single
// labels start again after every AssignAllLabels; gLabelsReported keeps the unassigned-label
// summary from repeating until a clean pass.
extern int gLabelBatch;
extern int gPreferFreeTargets;
extern int gWireLabelConflicts;
extern int gPinLabelConflicts;
extern int gLabelsReported;

// The netlist cross-reference map, open only while a netlist is compiled.
extern std::FILE* gMapFile;

// The netlist being compiled: an in-memory stream that replaces the netlist
// file once the compile is done (null outside a compile); the statements
// written so far; set when the netlist asks the engine for output (user
// commands file, a dot command of the sheet, the set-up's commands).
extern std::FILE* gNetlistFile;
extern int gStatementCount;
extern int gOutputCommandsFlag;

void ResetNetlistGlobals();
