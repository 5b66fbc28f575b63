#include "schematic/model/pages.h"

#include <cstring>

#include "schematic/model/bias_display.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_view.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/title_block.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"

namespace {

bool InTable(int n) { return n >= 0 && n < kMaxPages; }

// A slot as ResetPageTable leaves it: the title block is the default one,
// which the caller has just made in gTitleBlock.
PageEntry ResetSlot() {
  PageEntry e;
  e.titleBlock = Doc().gTitleBlock;
  return e;
}

}  // namespace

// ---- The table ----

void ResetPageTable() {
  Doc().gPageCount = 1;
  Doc().gCurrentPage = 0;
  InitTitleBlock();
  for (PageEntry& e : Doc().gPageTable) e = ResetSlot();
  for (PageInfo& info : Doc().gPageInfo) info = PageInfo{};
  ClearCurrentPageLists();
}

void ClearPageTable() {
  for (int i = 0; i < Doc().gPageCount && i < kMaxPages; ++i) {
    MemFree(Doc().gPageInfo[i].name);
    Doc().gPageInfo[i].name = nullptr;
  }
  ResetPageTable();
}

void ClearCurrentPageLists() {
  Doc().gPartListHead = Doc().gPartListTail = nullptr;
  Doc().gPartCount = 0;
  Doc().gSelectedPart = nullptr;
  Doc().gWireListHead = Doc().gWireListTail = nullptr;
  Doc().gWireCount = 0;
  Doc().gSelectedWire = nullptr;
  Doc().gJunctionListHead = Doc().gJunctionListTail = nullptr;
  Doc().gJunctionCount = 0;
  Doc().gSelectedJunction = nullptr;
  Doc().gLabelListHead = Doc().gLabelListTail = nullptr;
  Doc().gLabelCount = 0;
  Doc().gSelectedLabel = nullptr;
  Doc().gTextListHead = Doc().gTextListTail = nullptr;
  Doc().gTextCount = 0;
  Doc().gSelectedText = nullptr;
  Doc().gGraphicListHead = Doc().gGraphicListTail = nullptr;
  Doc().gGraphicCount = 0;
  View().gGraphicToolKind = 0;
  Doc().gSubcktListHead = Doc().gSubcktListTail = nullptr;
  Doc().gSubcktCount = 0;
  Doc().gCurrentCircuit = nullptr;
}

int SavePageState(int n) {
  if (!InTable(n)) return 0;
  StampRevision();
  PageEntry& e = Doc().gPageTable[n];
  e.used = 1;
  e.partHead = Doc().gPartListHead;
  e.partTail = Doc().gPartListTail;
  e.partCount = Doc().gPartCount;
  e.wireHead = Doc().gWireListHead;
  e.wireTail = Doc().gWireListTail;
  e.wireCount = Doc().gWireCount;
  e.junctionHead = Doc().gJunctionListHead;
  e.junctionTail = Doc().gJunctionListTail;
  e.junctionCount = Doc().gJunctionCount;
  e.labelHead = Doc().gLabelListHead;
  e.labelTail = Doc().gLabelListTail;
  e.labelCount = Doc().gLabelCount;
  e.textHead = Doc().gTextListHead;
  e.textTail = Doc().gTextListTail;
  e.textCount = Doc().gTextCount;
  e.graphicHead = Doc().gGraphicListHead;
  e.graphicTail = Doc().gGraphicListTail;
  e.graphicCount = Doc().gGraphicCount;
  e.fileObjectCount = 0;
  e.markerCount = 0;
  e.measureCount = 0;
  e.circuitHead = Doc().gSubcktListHead;
  e.circuitTail = Doc().gSubcktListTail;
  e.circuitCount = Doc().gSubcktCount;
  e.titleBlock = Doc().gTitleBlock;
  PageView& v = e.view;
  v.firstNodeNumber = Doc().gFirstNodeNumber;
  v.zoomLevel = Doc().gZoomLevel;
  v.borderStyle = Doc().gBorderStyle;
  v.gridDotsShown = Doc().gGridDotsShown;
  v.titleBlockShown = Doc().gTitleBlockShown;
  v.sheetSize = Doc().gSheetSize;
  v.symbolScale = Doc().gSymbolScale;
  v.nodeNumbersShown = View().gNodeNumbersShown;
  v.viewOriginX = View().gViewOrigin.x;
  v.viewOriginY = View().gViewOrigin.y;
  // The counters are saved from the page being saved: make it the page
  // they are written to for that moment.
  int current = Doc().gCurrentPage;
  Doc().gCurrentPage = n;
  RecountReferences();
  SavePageReferenceCounters();
  Doc().gCurrentPage = current;
  return 1;
}

int LoadPageLists(int n) {
  if (!InTable(n) || !Doc().gPageTable[n].used) return 0;
  const PageEntry& e = Doc().gPageTable[n];
  Doc().gPartListHead = e.partHead;
  Doc().gPartListTail = e.partTail;
  Doc().gPartCount = e.partCount;
  Doc().gWireListHead = e.wireHead;
  Doc().gWireListTail = e.wireTail;
  Doc().gWireCount = e.wireCount;
  Doc().gJunctionListHead = e.junctionHead;
  Doc().gJunctionListTail = e.junctionTail;
  Doc().gJunctionCount = e.junctionCount;
  Doc().gLabelListHead = e.labelHead;
  Doc().gLabelListTail = e.labelTail;
  Doc().gLabelCount = e.labelCount;
  Doc().gTextListHead = e.textHead;
  Doc().gTextListTail = e.textTail;
  Doc().gTextCount = e.textCount;
  Doc().gGraphicListHead = e.graphicHead;
  Doc().gGraphicListTail = e.graphicTail;
  Doc().gGraphicCount = e.graphicCount;
  Doc().gSubcktListHead = e.circuitHead;
  Doc().gSubcktListTail = e.circuitTail;
  Doc().gSubcktCount = e.circuitCount;
  Doc().gCurrentCircuit = Doc().gSubcktListHead;
  return 1;
}

int LoadPageState(int n) {
  if (!LoadPageLists(n)) return 0;
  const PageEntry& e = Doc().gPageTable[n];
  const PageView& v = e.view;
  Doc().gFirstNodeNumber = v.firstNodeNumber;
  Doc().gZoomLevel = static_cast<std::int16_t>(v.zoomLevel);
  Doc().gBorderStyle = static_cast<std::int16_t>(v.borderStyle);
  Doc().gGridDotsShown = static_cast<std::int16_t>(v.gridDotsShown);
  Doc().gTitleBlockShown = static_cast<std::int16_t>(v.titleBlockShown);
  Doc().gSheetSize = static_cast<std::int16_t>(v.sheetSize);
  Doc().gSymbolScale = static_cast<std::int16_t>(v.symbolScale);
  View().gNodeNumbersShown = v.nodeNumbersShown;
  View().gViewOrigin = {v.viewOriginX, v.viewOriginY};
  Doc().gTitleBlock = e.titleBlock;
  int current = Doc().gCurrentPage;
  Doc().gCurrentPage = n;
  LoadPageReferenceCounters();
  RecountReferences();
  Doc().gCurrentPage = current;
  CountSelectedAndDisabledObjects();
  return 1;
}

void SelectPage(int n) {
  UndoClear();
  ClearCurrentPageLists();
  CountDisabledObjects();
  FreeBiasData();
  Doc().gGridDotsShown = 1;
  Doc().gBorderStyle = 1;
  View().gEditState = -1;
  View().gNodeNumbersShown = 0;
  View().gBiasVoltagesShown = 0;
  Doc().gZoomLevel = 4;
  View().gViewOrigin = {0, 0};
  // The new page number first, so that the fresh title block names it.
  Doc().gCurrentPage = n;
  InitTitleBlock();
}

void AddPage(int n) {
  ClearSelection();
  SelectPage(n);
  NewTopLevelCircuit();
  Doc().gNodesDirty = 1;
}

int FreePage(int n) {
  if (!LoadPageLists(n)) return 0;
  // The circuit list writes itself back into the current page's slot while
  // it is freed: let that be slot n, not the page on show.
  int current = Doc().gCurrentPage;
  Doc().gCurrentPage = n;
  FreePartList();
  FreeWireList();
  FreeJunctionList();
  FreeNodeLabelList();
  FreeTextList();
  FreeSubcktList();
  FreeGraphicsList();
  Doc().gCurrentPage = current;
  PageEntry& e = Doc().gPageTable[n];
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
  if (n < 0 || n >= Doc().gPageCount) {
    ErrorBox(0, "Cannot open page %d - invalid page number", n);
    return 0;
  }
  int old = Doc().gCurrentPage;
  SelectPage(n);
  if (!LoadPageState(n)) {
    ErrorBox(0, "Cannot open page %d", n);
    if (old == n) old = 0;
    SelectPage(old);
    LoadPageState(old);
  }
  View().gScrollTarget = View().gViewOrigin;
  View().gScrollPending = 1;
  RedrawSheet();
  Doc().gNodesDirty = 1;
  View().gEditState = -1;
  SetSheetSize();
  UpdateTitlePageField();
  PageShownHook();
  UpdateStatusBar();
  return 1;
}

int NextPageFirstNode(int n) {
  const PageInfo& previous = Doc().gPageInfo[n];
  if (previous.lastNode > 0) return (previous.lastNode / 10 + 1) * 10;
  return ((previous.firstNode + 10) / 10) * 10;
}

void ShiftPageNodeNumbers() {
  if (Doc().gPageCount <= 1) return;
  for (int i = Doc().gCurrentPage + 1; i < Doc().gPageCount && i < kMaxPages; ++i) {
    if (Doc().gPageInfo[i].firstNode <= Doc().gPageInfo[i - 1].lastNode) {
      Doc().gPageInfo[i].firstNode = (Doc().gPageInfo[i - 1].lastNode / 10 + 1) * 10;
      Doc().gPageInfo[i].renumber = 1;
    }
  }
}

// ---- Visiting every page ----

int VisitAllPages(const std::function<int(int page)>& visit) {
  int start = Doc().gCurrentPage;
  if (Doc().gPageCount > 1) SavePageState(start);
  int visited = 0;
  for (int i = 0; i < Doc().gPageCount && i < kMaxPages; ++i) {
    if (i != Doc().gCurrentPage) {
      SelectPage(i);
      if (!LoadPageState(i)) continue;
    }
    ++visited;
    int result = visit(i);
    if (result & kPageVisitChanged) SavePageState(i);
    if (result & kPageVisitStop) break;
  }
  if (Doc().gCurrentPage != start) {
    SelectPage(start);
    LoadPageState(start);
  }
  return visited;
}

// ---- Commands ----

int NewPageCommand() {
  if (Doc().gPageCount >= kMaxPages) {
    InfoBox("Exceeds maximum number of pages");
    return 0;
  }
  SavePageState(Doc().gCurrentPage);
  int n = Doc().gPageCount;
  Doc().gPageCount = n + 1;
  PageInfo& info = Doc().gPageInfo[n];
  info.name = nullptr;
  info.renumber = 1;
  info.lastNode = -1;
  info.firstNode = NextPageFirstNode(n - 1);
  TitleBlock previous = Doc().gTitleBlock;
  AddPage(n);
  // The new page continues the drawing set: same title, number, revision
  // and author; everything else starts fresh.
  TitleBlock& t = Doc().gTitleBlock;
  std::memcpy(t.title, previous.title, sizeof t.title);
  std::memcpy(t.number, previous.number, sizeof t.number);
  std::memcpy(t.revision, previous.revision, sizeof t.revision);
  std::memcpy(t.drawnBy, previous.drawnBy, sizeof t.drawnBy);
  if (Doc().gSubcktListHead) Doc().gSubcktListHead->rebuildNodes = 1;
  ++Doc().gModifiedCount;
  InvalidateSheet();
  PageShownHook();
  UpdateStatusBar();
  return 1;
}

void DeletePageCommand() {
  int k = Doc().gSelectedPage;
  // The first page holds the schematic's own settings and is never deleted.
  if (k <= 0 || k >= Doc().gPageCount) return;
  if (AskQuestionBox(0, "Are you sure you want to delete page %d?", k + 1) != 1) return;
  SavePageState(Doc().gCurrentPage);
  FreePage(k);
  MemFree(Doc().gPageInfo[k].name);
  Doc().gPageInfo[k].name = nullptr;
  int last = Doc().gPageCount - 1;
  for (int i = k; i < last; ++i) {
    Doc().gPageTable[i] = Doc().gPageTable[i + 1];
    Doc().gPageInfo[i] = Doc().gPageInfo[i + 1];
  }
  Doc().gPageTable[last] = PageEntry{};
  Doc().gPageInfo[last] = PageInfo{};
  Doc().gPageCount = last;
  int show = Doc().gCurrentPage < Doc().gPageCount ? Doc().gCurrentPage : Doc().gPageCount - 1;
  ClearSelection();
  // The lists on show were page k's, now freed: nothing of them may be kept.
  ClearCurrentPageLists();
  GoToPage(show);
  ++Doc().gModifiedCount;
}

int PageCommand(void*, int commandId) {
  Doc().gSelectedPage = Doc().gCurrentPage;
  switch (commandId) {
    case kMenuPageNew: Doc().gSelectedPage = Doc().gPageCount; break;
    case kMenuPagePrevious:
      if (Doc().gCurrentPage > 0) Doc().gSelectedPage = Doc().gCurrentPage - 1;
      break;
    case kMenuPageNext:
      if (Doc().gCurrentPage < Doc().gPageCount - 1) Doc().gSelectedPage = Doc().gCurrentPage + 1;
      break;
    case kMenuPageFirst: Doc().gSelectedPage = 0; break;
    default: break;
  }
  if (Doc().gSelectedPage == Doc().gCurrentPage) return 1;
  CloseSubcktView();
  if (Doc().gSelectedPage == Doc().gPageCount) {
    NewPageCommand();
  } else {
    SavePageState(Doc().gCurrentPage);
    GoToPage(Doc().gSelectedPage);
  }
  return 1;
}

void EnablePageMenuItems(const std::function<void(int id, bool enabled)>& enable) {
  enable(kMenuPageOpen, true);
  enable(kMenuPageNew, Doc().gPageCount < kMaxPages);
  enable(kMenuPagePrevious, Doc().gCurrentPage != 0);
  enable(kMenuPageNext, Doc().gCurrentPage != Doc().gPageCount - 1);
  enable(kMenuPageFirst, Doc().gCurrentPage != 0);
}

void MarkModified() {
  ++Doc().gModifiedCount;
  if (!View().gBiasVoltagesShown) return;
  View().gBiasVoltagesShown = 0;
  FreeBiasData();
  if (View().gNodeNumbersShown == 2) View().gNodeNumbersShown = 0;
}

void PageShownHook() {}
