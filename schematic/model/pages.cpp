#include "schematic/model/pages.h"

#include <cstring>

#include "schematic/model/model_globals.h"
#include "schematic/model/reference_numbering.h"

void ResetPageTable() {
  std::memset(gPageTable, 0, sizeof gPageTable);
  gPageCount = 1;
  gCurrentPage = 0;
  ClearCurrentPageLists();
}

void ClearCurrentPageLists() {
  gPartListHead = nullptr;
  gPartListTail = nullptr;
  gPartCount = 0;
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
