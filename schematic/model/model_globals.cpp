#include "schematic/model/model_globals.h"

#include <cstring>

PartRecord* gPartListHead = nullptr;
PartRecord* gPartListTail = nullptr;
int gPartCount = 0;
PartRecord* gSelectedPart = nullptr;
int gSubcktPinsChanged = 0;

SubcktRecord* gSubcktListHead = nullptr;
SubcktRecord* gSubcktListTail = nullptr;
int gSubcktCount = 0;
SubcktRecord* gCurrentCircuit = nullptr;
int gSubcktOpen = 0;

PageEntry gPageTable[kMaxPages];
int gPageCount = 1;
int gCurrentPage = 0;
int gModifiedCount = 0;

void ResetModelGlobals() {
  gPartListHead = nullptr;
  gPartListTail = nullptr;
  gPartCount = 0;
  gSelectedPart = nullptr;
  gSubcktPinsChanged = 0;
  gSubcktListHead = nullptr;
  gSubcktListTail = nullptr;
  gSubcktCount = 0;
  gCurrentCircuit = nullptr;
  gSubcktOpen = 0;
  std::memset(gPageTable, 0, sizeof gPageTable);
  gPageCount = 1;
  gCurrentPage = 0;
  gModifiedCount = 0;
}
