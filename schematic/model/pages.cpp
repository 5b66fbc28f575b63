#include "schematic/model/pages.h"

#include <cstring>

#include "schematic/model/model_globals.h"
#include "schematic/model/reference_numbering.h"

void ResetPageTable() {
  std::memset(gPageTable, 0, sizeof gPageTable);
  for (PageInfo& info : gPageInfo) info = PageInfo{};
  gPageCount = 1;
  gCurrentPage = 0;
  ClearCurrentPageLists();
}

void ClearCurrentPageLists() {
  gPartListHead = nullptr;
  gPartListTail = nullptr;
  gPartCount = 0;
  gSelectedPart = nullptr;
  gWireListHead = gWireListTail = nullptr;
  gWireCount = 0;
  gSelectedWire = nullptr;
  gJunctionListHead = gJunctionListTail = nullptr;
  gJunctionCount = 0;
  gSelectedJunction = nullptr;
  gLabelListHead = gLabelListTail = nullptr;
  gLabelCount = 0;
  gSelectedLabel = nullptr;
  gTextListHead = gTextListTail = nullptr;
  gTextCount = 0;
  gSelectedText = nullptr;
  gSubcktListHead = nullptr;
  gSubcktListTail = nullptr;
  gSubcktCount = 0;
  gCurrentCircuit = nullptr;
}

int SavePageState(int n) {
  if (n < 0 || n >= kMaxPages) return 0;
  PageEntry& e = gPageTable[n];
  e.used = 1;
  e.partHead = gPartListHead;
  e.partTail = gPartListTail;
  e.partCount = gPartCount;
  e.wireHead = gWireListHead;
  e.wireTail = gWireListTail;
  e.wireCount = gWireCount;
  e.junctionHead = gJunctionListHead;
  e.junctionTail = gJunctionListTail;
  e.junctionCount = gJunctionCount;
  e.labelHead = gLabelListHead;
  e.labelTail = gLabelListTail;
  e.labelCount = gLabelCount;
  e.textHead = gTextListHead;
  e.textTail = gTextListTail;
  e.textCount = gTextCount;
  e.circuitHead = gSubcktListHead;
  e.circuitTail = gSubcktListTail;
  e.circuitCount = gSubcktCount;
  RecountReferences();
  SavePageReferenceCounters();
  return 1;
}

int LoadPageLists(int n) {
  if (n < 0 || n >= kMaxPages || !gPageTable[n].used) return 0;
  const PageEntry& e = gPageTable[n];
  gPartListHead = e.partHead;
  gPartListTail = e.partTail;
  gPartCount = e.partCount;
  gWireListHead = e.wireHead;
  gWireListTail = e.wireTail;
  gWireCount = e.wireCount;
  gJunctionListHead = e.junctionHead;
  gJunctionListTail = e.junctionTail;
  gJunctionCount = e.junctionCount;
  gLabelListHead = e.labelHead;
  gLabelListTail = e.labelTail;
  gLabelCount = e.labelCount;
  gTextListHead = e.textHead;
  gTextListTail = e.textTail;
  gTextCount = e.textCount;
  gSubcktListHead = e.circuitHead;
  gSubcktListTail = e.circuitTail;
  gSubcktCount = e.circuitCount;
  gCurrentCircuit = gSubcktListHead;
  return 1;
}

int LoadPageState(int n) {
  if (!LoadPageLists(n)) return 0;
  LoadPageReferenceCounters();
  RecountReferences();
  return 1;
}

void SelectPage(int n) {
  ClearCurrentPageLists();
  gCurrentPage = n;
}
