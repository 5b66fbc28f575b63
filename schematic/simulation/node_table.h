// Node tables: which wires and part pins of a circuit form one electrical
// node, and the name each node gets in the netlist ("0" for ground, a node
// label's text, or an automatic number).
//
// Each circuit record keeps its own table; the working table of
// schematic_state.h is a view of the current circuit's. Tables are rebuilt
// per circuit when something changed, and for every circuit of the page when
// a netlist or part list is written.
#pragma once

#include <cstdint>

struct SchematicDocument;

struct NodeRecord {
  std::int32_t connections;  // wires and pins on the node
  std::int32_t pins;         // part pins on the node
  std::int32_t nameState;    // 1 waiting for an automatic number, 0 named, -1 marked for display
  std::int32_t labelSide;    // placement of the displayed name, -1 none
  std::int32_t alignH;
  std::int32_t alignV;
  std::int32_t labelX;
  std::int32_t labelY;
  char name[32];
};

constexpr int kNodeTableGrowth = 32;

enum NodeTableMode {
  kNodesForDisplay = 0,   // node number display: changed circuits only, no map, no summary boxes
  kNodesForNetlist = 1,   // every circuit, node tables written to the map
  kNodesForPartList = 2,  // every circuit, nets written to the part list
};

// Builds the node tables of the current page's circuits. 0 when the page has
// no parts or memory ran out, -1 when bad labels were found or the user
// cancelled after an open-pin or floating-wire report, 1 when nothing
// needed rebuilding, 2 when a table was rebuilt. gCurrentCircuit is the same
// afterwards.
int BuildNodeTables(int mode);
int BuildNodeTables(SchematicDocument& document, int mode);
// A new table for the current circuit sized by the pins of its parts: 1, 0
// when out of memory, -1 when the circuit has no part with pins.
int AllocNodeTable();
int AllocNodeTable(SchematicDocument& document);
// The first entry from 1 up whose connection count is 0, or a new one at
// gNodeCount (the caller raises the count when it uses it), initialised and
// waiting for an automatic number; 0 when the table cannot grow.
int AllocNodeNumber();
int AllocNodeNumber(SchematicDocument& document);
// Entry index (1 when below) initialised and waiting for an automatic
// number, the table grown when it does not reach it; 0 when it cannot grow.
int TakeNodeNumber(SchematicDocument& document, int index);
void InitNodeRecord(int index);
void InitNodeRecord(SchematicDocument& document, int index);
// Loads the current circuit's table into the working table.
void SelectNodeTable();
void SelectNodeTable(SchematicDocument& document);
// Stores the working table back into the current circuit.
void StoreNodeTable();
void StoreNodeTable(SchematicDocument& document);
// Frees the working table, which is the current circuit's.
void FreeNodeTable();
void FreeNodeTable(SchematicDocument& document);
// A name that is a number from 1 to 9999 not below the next automatic
// number moves the next automatic number above it.
void NoteNumericNodeName(const char* name);
void NoteNumericNodeName(SchematicDocument& document, const char* name);
// Names a node that waits for a number and has no name with the next
// automatic number; 1 when it did.
int AutoNameNode(int index);
int AutoNameNode(SchematicDocument& document, int index);
