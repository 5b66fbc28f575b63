#include "schematic/model/model_globals.h"

#include "schematic/model/pages.h"

#include <cstring>

PartRecord* gPartListHead = nullptr;
PartRecord* gPartListTail = nullptr;
int gPartCount = 0;
PartRecord* gSelectedPart = nullptr;
int gSubcktPinsChanged = 0;

WireRecord* gWireListHead = nullptr;
WireRecord* gWireListTail = nullptr;
int gWireCount = 0;
WireRecord* gSelectedWire = nullptr;
JunctionRecord* gJunctionListHead = nullptr;
JunctionRecord* gJunctionListTail = nullptr;
int gJunctionCount = 0;
JunctionRecord* gSelectedJunction = nullptr;
NodeLabelRecord* gLabelListHead = nullptr;
NodeLabelRecord* gLabelListTail = nullptr;
int gLabelCount = 0;
NodeLabelRecord* gSelectedLabel = nullptr;
TextRecord* gTextListHead = nullptr;
TextRecord* gTextListTail = nullptr;
int gTextCount = 0;
TextRecord* gSelectedText = nullptr;

SubcktRecord* gSubcktListHead = nullptr;
SubcktRecord* gSubcktListTail = nullptr;
int gSubcktCount = 0;
SubcktRecord* gCurrentCircuit = nullptr;
int gSubcktOpen = 0;

PageEntry gPageTable[kMaxPages];
int gPageCount = 1;
int gCurrentPage = 0;
PageInfo gPageInfo[kMaxPages];
int gSelectedPage = 0;
int gNodeNumbersShown = 0;
int gModifiedCount = 0;

TitleBlock gTitleBlock;
int gTitleStampCount = 0;

int gZoomPercent = 0;
SchPoint gScrollTarget;
int gCursorPending = 0;
int gScrollPending = 0;

void ResetModelGlobals() {
  ClearCurrentPageLists();
  gSubcktPinsChanged = 0;
  gSubcktOpen = 0;
  for (PageEntry& entry : gPageTable) entry = PageEntry{};
  gPageCount = 1;
  gCurrentPage = 0;
  for (PageInfo& info : gPageInfo) info = PageInfo{};
  gSelectedPage = 0;
  gNodeNumbersShown = 0;
  gModifiedCount = 0;
  gTitleBlock = TitleBlock{};
  gTitleStampCount = 0;
  gZoomPercent = 0;
  gScrollTarget = {};
  gCursorPending = 0;
  gScrollPending = 0;
}
