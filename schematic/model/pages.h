// The page table: the saved object lists and settings of every page.
//
// Only one page is current; its objects live in the global lists of
// model_globals.h. Each slot of gPageTable keeps the list heads and counts of
// a page that is not current, with the page's saved reference counters.
// Switching pages moves list heads only; the objects never move.
#pragma once

#include <cstdint>

struct JunctionRecord;
struct NodeLabelRecord;
struct PartRecord;
struct SubcktRecord;
struct TextRecord;
struct WireRecord;

constexpr int kMaxPages = 100;

// Node-numbering range and name of one page slot (16 bytes in the file's
// sheets block).
struct PageInfo {
  std::int32_t firstNode = 1;  // first automatic node number of the page
  std::int32_t lastNode = -1;  // set by the last numbering; -1 = not numbered yet
  std::int32_t renumber = 1;
  char* name = nullptr;        // optional page name, owned by the table
};

struct PageEntry {
  std::int32_t used;  // 1 once the slot was saved into
  PartRecord* partHead;
  PartRecord* partTail;
  std::int32_t partCount;
  WireRecord* wireHead;
  WireRecord* wireTail;
  std::int32_t wireCount;
  JunctionRecord* junctionHead;
  JunctionRecord* junctionTail;
  std::int32_t junctionCount;
  NodeLabelRecord* labelHead;
  NodeLabelRecord* labelTail;
  std::int32_t labelCount;
  TextRecord* textHead;
  TextRecord* textTail;
  std::int32_t textCount;
  SubcktRecord* circuitHead;  // the first circuit is the page's top-level circuit
  SubcktRecord* circuitTail;
  std::int32_t circuitCount;
  std::int32_t referenceCounters[26];  // saved copy of the top-level circuit's counters
};

// Empties every slot; one page, page 0 current, current lists emptied.
void ResetPageTable();
// Empties the current lists without freeing anything; no current circuit.
void ClearCurrentPageLists();
// Stores the current lists into slot n and marks it used, then refreshes the
// slot's reference counters. Returns 1.
int SavePageState(int n);
// Makes slot n's lists current and its first circuit the current circuit;
// 0 for a slot that was never saved.
int LoadPageLists(int n);
// LoadPageLists, then the slot's reference counters; 0 for an unused slot.
int LoadPageState(int n);
// Prepares the current page state for page n: lists emptied, n current. It
// neither saves the page that was current nor loads page n.
void SelectPage(int n);
