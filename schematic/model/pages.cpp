#include "schematic/model/pages.h"

#include <cstring>

#include "schematic/model/junctions.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_view.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/title_block.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"
#include "schematic/model/zoom.h"
#include "schematic/shell/graphics_objects.h"
#include "schematic/shell/selection.h"
#include "schematic/shell/shell_globals.h"
#include "schematic/shell/shell_services.h"
#include "schematic/simulation/bias_display.h"
#include "schematic/simulation/netlist_globals.h"
#include "schematic/symbols/drawing_context.h"
#include "schematic/symbols/symbols_globals.h"

namespace {

bool InTable(int n) { return n >= 0 && n < kMaxPages; }

// A slot as ResetPageTable leaves it: the title block is the default one,
// which the caller has just made in gTitleBlock.
PageEntry ResetSlot() {
  PageEntry e;
  e.titleBlock = gTitleBlock;
  return e;
}

}  // namespace

// ---- The table ----

void ResetPageTable() {
  gPageCount = 1;
  gCurrentPage = 0;
  InitTitleBlock();
  for (PageEntry& e : gPageTable) e = ResetSlot();
  for (PageInfo& info : gPageInfo) info = PageInfo{};
  ClearCurrentPageLists();
}

void ClearPageTable() {
  for (int i = 0; i < gPageCount && i < kMaxPages; ++i) {
    MemFree(gPageInfo[i].name);
    gPageInfo[i].name = nullptr;
  }
  ResetPageTable();
}

void ClearCurrentPageLists() {
  gPartListHead = gPartListTail = nullptr;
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
  gGraphicListHead = gGraphicListTail = nullptr;
  gGraphicCount = 0;
  gGraphicToolKind = 0;
  gSubcktListHead = gSubcktListTail = nullptr;
  gSubcktCount = 0;
  gCurrentCircuit = nullptr;
}

int SavePageState(int n) {
  if (!InTable(n)) return 0;
  StampRevision();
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
  e.graphicHead = gGraphicListHead;
  e.graphicTail = gGraphicListTail;
  e.graphicCount = gGraphicCount;
  e.fileObjectCount = 0;
  e.markerCount = 0;
  e.measureCount = 0;
  e.circuitHead = gSubcktListHead;
  e.circuitTail = gSubcktListTail;
  e.circuitCount = gSubcktCount;
  e.titleBlock = gTitleBlock;
  PageView& v = e.view;
  v.firstNodeNumber = gFirstNodeNumber;
  v.zoomLevel = gZoomLevel;
  v.borderStyle = gBorderStyle;
  v.gridDotsShown = gGridDotsShown;
  v.titleBlockShown = gTitleBlockShown;
  v.sheetSize = gSheetSize;
  v.symbolScale = gSymbolScale;
  v.nodeNumbersShown = gNodeNumbersShown;
  v.viewOriginX = gViewOrigin.x;
  v.viewOriginY = gViewOrigin.y;
  // The counters are saved from the page being saved: make it the page
  // they are written to for that moment.
  int current = gCurrentPage;
  gCurrentPage = n;
  RecountReferences();
  SavePageReferenceCounters();
  gCurrentPage = current;
  return 1;
}

int LoadPageLists(int n) {
  if (!InTable(n) || !gPageTable[n].used) return 0;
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
  gGraphicListHead = e.graphicHead;
  gGraphicListTail = e.graphicTail;
  gGraphicCount = e.graphicCount;
  gSubcktListHead = e.circuitHead;
  gSubcktListTail = e.circuitTail;
  gSubcktCount = e.circuitCount;
  gCurrentCircuit = gSubcktListHead;
  return 1;
}

int LoadPageState(int n) {
  if (!LoadPageLists(n)) return 0;
  const PageEntry& e = gPageTable[n];
  const PageView& v = e.view;
  gFirstNodeNumber = v.firstNodeNumber;
  gZoomLevel = static_cast<std::int16_t>(v.zoomLevel);
  gBorderStyle = static_cast<std::int16_t>(v.borderStyle);
  gGridDotsShown = static_cast<std::int16_t>(v.gridDotsShown);
  gTitleBlockShown = static_cast<std::int16_t>(v.titleBlockShown);
  gSheetSize = static_cast<std::int16_t>(v.sheetSize);
  gSymbolScale = static_cast<std::int16_t>(v.symbolScale);
  gNodeNumbersShown = v.nodeNumbersShown;
  gViewOrigin = {v.viewOriginX, v.viewOriginY};
  gTitleBlock = e.titleBlock;
  int current = gCurrentPage;
  gCurrentPage = n;
  LoadPageReferenceCounters();
  RecountReferences();
  gCurrentPage = current;
  CountSelectedObjects();
  return 1;
}

void SelectPage(int n) {
  UndoClear();
  ClearCurrentPageLists();
  FreeBiasData();
  gGridDotsShown = 1;
  gBorderStyle = 1;
  gEditState = -1;
  gNodeNumbersShown = 0;
  gBiasVoltagesShown = 0;
  gZoomLevel = 4;
  gViewOrigin = {0, 0};
  // The new page number first, so that the fresh title block names it.
  gCurrentPage = n;
  InitTitleBlock();
}

void AddPage(int n) {
  ClearSelection();
  SelectPage(n);
  NewTopLevelCircuit();
  gNodesDirty = 1;
}

int FreePage(int n) {
  if (!LoadPageLists(n)) return 0;
  // The circuit list writes itself back into the current page's slot while
  // it is freed: let that be slot n, not the page on show.
  int current = gCurrentPage;
  gCurrentPage = n;
  FreePartList();
  FreeWireList();
  FreeJunctionList();
  FreeNodeLabelList();
  FreeTextList();
  FreeSubcktList();
  FreeGraphicsList();
  gCurrentPage = current;
  PageEntry& e = gPageTable[n];
  int used = e.used;
  TitleBlock title = e.titleBlock;
  PageView view = e.view;
  e = PageEntry{};
  e.used = used;
  e.titleBlock = title;
  e.view = view;
  ClearCurrentPageLists();
  return 1;
}

int GoToPage(int n) {
  if (n < 0 || n >= gPageCount) {
    ErrorBox(0, "Cannot open page %d - invalid page number", n);
    return 0;
  }
  int old = gCurrentPage;
  SelectPage(n);
  if (!LoadPageState(n)) {
    ErrorBox(0, "Cannot open page %d", n);
    if (old == n) old = 0;
    SelectPage(old);
    LoadPageState(old);
  }
  gScrollTarget = gViewOrigin;
  gScrollPending = 1;
  RedrawSheet();
  gNodesDirty = 1;
  gEditState = -1;
  SetSheetSize();
  UpdateTitlePageField();
  PageShownHook();
  UpdateStatusBar();
  return 1;
}

int NextPageFirstNode(int n) {
  const PageInfo& previous = gPageInfo[n];
  if (previous.lastNode > 0) return (previous.lastNode / 10 + 1) * 10;
  return ((previous.firstNode + 10) / 10) * 10;
}

void ShiftPageNodeNumbers() {
  if (gPageCount <= 1) return;
  for (int i = gCurrentPage + 1; i < gPageCount && i < kMaxPages; ++i) {
    if (gPageInfo[i].firstNode <= gPageInfo[i - 1].lastNode) {
      gPageInfo[i].firstNode = (gPageInfo[i - 1].lastNode / 10 + 1) * 10;
      gPageInfo[i].renumber = 1;
    }
  }
}

// ---- Visiting every page ----

int VisitAllPages(const std::function<int(int page)>& visit) {
  int start = gCurrentPage;
  if (gPageCount > 1) SavePageState(start);
  int visited = 0;
  for (int i = 0; i < gPageCount && i < kMaxPages; ++i) {
    if (i != gCurrentPage) {
      SelectPage(i);
      if (!LoadPageState(i)) continue;
    }
    ++visited;
    int result = visit(i);
    if (result & kPageVisitChanged) SavePageState(i);
    if (result & kPageVisitStop) break;
  }
  if (gCurrentPage != start) {
    SelectPage(start);
    LoadPageState(start);
  }
  return visited;
}

// ---- Commands ----

int NewPageCommand() {
  if (gPageCount >= kMaxPages) {
    InfoBox("Exceeds maximum number of pages");
    return 0;
  }
  SavePageState(gCurrentPage);
  int n = gPageCount;
  gPageCount = n + 1;
  PageInfo& info = gPageInfo[n];
  info.name = nullptr;
  info.renumber = 1;
  info.lastNode = -1;
  info.firstNode = NextPageFirstNode(n - 1);
  TitleBlock previous = gTitleBlock;
  AddPage(n);
  // The new page continues the drawing set: same title, number, revision
  // and author; everything else starts fresh.
  TitleBlock& t = gTitleBlock;
  std::memcpy(t.title, previous.title, sizeof t.title);
  std::memcpy(t.number, previous.number, sizeof t.number);
  std::memcpy(t.revision, previous.revision, sizeof t.revision);
  std::memcpy(t.drawnBy, previous.drawnBy, sizeof t.drawnBy);
  if (gSubcktListHead) gSubcktListHead->rebuildNodes = 1;
  gModifiedCount = 1;
  InvalidateSheet();
  PageShownHook();
  UpdateStatusBar();
  return 1;
}

void DeletePageCommand() {
  int k = gSelectedPage;
  // The first page holds the schematic's own settings and is never deleted.
  if (k <= 0 || k >= gPageCount) return;
  if (AskQuestionBox(0, "Are you sure you want to delete page %d?", k + 1) != 1) return;
  SavePageState(gCurrentPage);
  FreePage(k);
  MemFree(gPageInfo[k].name);
  gPageInfo[k].name = nullptr;
  int last = gPageCount - 1;
  for (int i = k; i < last; ++i) {
    gPageTable[i] = gPageTable[i + 1];
    gPageInfo[i] = gPageInfo[i + 1];
  }
  gPageTable[last] = PageEntry{};
  gPageInfo[last] = PageInfo{};
  gPageCount = last;
  int show = gCurrentPage < gPageCount ? gCurrentPage : gPageCount - 1;
  ClearSelection();
  // The lists on show were page k's, now freed: nothing of them may be kept.
  ClearCurrentPageLists();
  GoToPage(show);
  gModifiedCount = 1;
}

int PageCommand(void*, int commandId) {
  gSelectedPage = gCurrentPage;
  switch (commandId) {
    case kMenuPageNew: gSelectedPage = gPageCount; break;
    case kMenuPagePrevious:
      if (gCurrentPage > 0) gSelectedPage = gCurrentPage - 1;
      break;
    case kMenuPageNext:
      if (gCurrentPage < gPageCount - 1) gSelectedPage = gCurrentPage + 1;
      break;
    case kMenuPageFirst: gSelectedPage = 0; break;
    default: break;
  }
  if (gSelectedPage == gCurrentPage) return 1;
  CloseSubcktView();
  if (gSelectedPage == gPageCount) {
    NewPageCommand();
  } else {
    SavePageState(gCurrentPage);
    GoToPage(gSelectedPage);
  }
  return 1;
}

void EnablePageMenuItems(const std::function<void(int id, bool enabled)>& enable) {
  enable(kMenuPageOpen, true);
  enable(kMenuPageNew, gPageCount < kMaxPages);
  enable(kMenuPagePrevious, gCurrentPage != 0);
  enable(kMenuPageNext, gCurrentPage != gPageCount - 1);
  enable(kMenuPageFirst, gCurrentPage != 0);
}

void MarkModified() {
  ++gModifiedCount;
  if (!gBiasVoltagesShown) return;
  gBiasVoltagesShown = 0;
  FreeBiasData();
  if (gNodeNumbersShown == 2) gNodeNumbersShown = 0;
}

void PageShownHook() {}
