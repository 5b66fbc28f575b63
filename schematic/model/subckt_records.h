// Circuit records: the top-level circuit of a page and its subcircuit blocks.
//
// Every page holds a list of circuit records; the first is the page's
// top-level circuit. Every object of a page points to the circuit that owns
// it. The record also carries the reference counters of its parts.
#pragma once

#include <cstdint>

struct NodeRecord;
struct PartRecord;
struct SubcktParam;
struct SymbolGenSettings;
struct SymbolRecord;

struct SubcktRecord {
  std::int32_t index;  // position in the page's list (0 = top-level circuit), -1 when new
  char* description;
  char name[32];
  char reserved1[32];
  std::int32_t pinCount;
  PartRecord** pins;  // the circuit's I/O pin parts in pin order (not owned)
  std::int32_t paramCount;
  SubcktParam* params;
  std::int32_t referenceCounters[26];  // highest reference number per prefix letter
  std::int32_t areaX1;  // block area, all four 0 = no area
  std::int32_t areaY1;
  std::int32_t areaX2;
  std::int32_t areaY2;
  std::int32_t drawBorder;
  std::int32_t firstNode;
  std::int32_t nodeCapacity;
  std::int32_t nodeCount;
  NodeRecord* nodeTable;
  std::int32_t rebuildNodes;
  std::int32_t autoSymbol;
  std::int32_t reserved2;
  SymbolGenSettings* symbolSettings;
  SymbolRecord* symbol;
  SubcktRecord* next;
};
