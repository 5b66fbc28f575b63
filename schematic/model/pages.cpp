/*
 * Switches between pages by moving list heads and settings between one set of globals and the
 * slots of gPageTable. The path is SavePageState for the page being left, SelectPage to empty the
 * globals and set the page number, then LoadPageState to fill them from the slot; GoToPage does
 * the last two and redraws. SelectPage drops the lists without freeing them, so skipping the save
 * loses changed heads and counts. The commands and VisitAllPages are built on these steps.
 */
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
  // Made before the loop because ResetSlot copies gTitleBlock into every slot. The slots come out
  // with used 0, so LoadPageLists refuses them until SavePageState has run.
  InitTitleBlock();
  for (PageEntry& e : Doc().gPageTable) e = ResetSlot();
  for (PageInfo& info : Doc().gPageInfo) info = PageInfo{};
  ClearCurrentPageLists();
}

void ClearPageTable() {
  // ResetPageTable overwrites the name pointers without freeing them, so the names go first.
  for (int i = 0; i < Doc().gPageCount && i < kMaxPages; ++i) {
    MemFree(Doc().gPageInfo[i].name);
    Doc().gPageInfo[i].name = nullptr;
  }
  ResetPageTable();
}

// Just the pointers and counts are dropped. The records must already be held by a slot or have
// been freed, or they can no longer be reached.
void ClearCurrentPageLists(SchematicDocument& doc) {
  doc.gPartListHead = doc.gPartListTail = nullptr;
  doc.gPartCount = 0;
  doc.gSelectedPart = nullptr;
  doc.gWireListHead = doc.gWireListTail = nullptr;
  doc.gWireCount = 0;
  doc.gSelectedWire = nullptr;
  doc.gJunctionListHead = doc.gJunctionListTail = nullptr;
  doc.gJunctionCount = 0;
  doc.gSelectedJunction = nullptr;
  doc.gLabelListHead = doc.gLabelListTail = nullptr;
  doc.gLabelCount = 0;
  doc.gSelectedLabel = nullptr;
  doc.gTextListHead = doc.gTextListTail = nullptr;
  doc.gTextCount = 0;
  doc.gSelectedText = nullptr;
  doc.gGraphicListHead = doc.gGraphicListTail = nullptr;
  doc.gGraphicCount = 0;
  View().gGraphicToolKind = 0;
  doc.gSubcktListHead = doc.gSubcktListTail = nullptr;
  doc.gSubcktCount = 0;
  doc.gCurrentCircuit = nullptr;
}
void ClearCurrentPageLists() { ClearCurrentPageLists(Doc()); }

int SavePageState(SchematicDocument& doc, int n) {
  if (!InTable(n)) return 0;
  // Stamped before gTitleBlock is copied below, so the slot receives the new stamp.
  StampRevision(doc);
  PageEntry& e = doc.gPageTable[n];
  e.used = 1;
  e.partHead = doc.gPartListHead;
  e.partTail = doc.gPartListTail;
  e.partCount = doc.gPartCount;
  e.wireHead = doc.gWireListHead;
  e.wireTail = doc.gWireListTail;
  e.wireCount = doc.gWireCount;
  e.junctionHead = doc.gJunctionListHead;
  e.junctionTail = doc.gJunctionListTail;
  e.junctionCount = doc.gJunctionCount;
  e.labelHead = doc.gLabelListHead;
  e.labelTail = doc.gLabelListTail;
  e.labelCount = doc.gLabelCount;
  e.textHead = doc.gTextListHead;
  e.textTail = doc.gTextListTail;
  e.textCount = doc.gTextCount;
  e.graphicHead = doc.gGraphicListHead;
  e.graphicTail = doc.gGraphicListTail;
  e.graphicCount = doc.gGraphicCount;
  e.fileObjectCount = 0;
  e.markerCount = 0;
  e.measureCount = 0;
  e.circuitHead = doc.gSubcktListHead;
  e.circuitTail = doc.gSubcktListTail;
  e.circuitCount = doc.gSubcktCount;
  e.titleBlock = doc.gTitleBlock;
  PageView& v = e.view;
  v.firstNodeNumber = doc.gFirstNodeNumber;
  v.zoomLevel = doc.gZoomLevel;
  v.borderStyle = doc.gBorderStyle;
  v.gridDotsShown = doc.gGridDotsShown;
  v.titleBlockShown = doc.gTitleBlockShown;
  v.sheetSize = doc.gSheetSize;
  v.symbolScale = doc.gSymbolScale;
  v.nodeNumbersShown = View().gNodeNumbersShown;
  v.viewOriginX = View().gViewOrigin.x;
  v.viewOriginY = View().gViewOrigin.y;
  // The counters are saved from the page being saved: make it the page
  // they are written to for that moment.
  int current = doc.gCurrentPage;
  doc.gCurrentPage = n;
  RecountReferences(doc);
  SavePageReferenceCounters(doc);
  doc.gCurrentPage = current;
  return 1;
}
int SavePageState(int n) { return SavePageState(Doc(), n); }

int LoadPageLists(SchematicDocument& doc, int n) {
  if (!InTable(n) || !doc.gPageTable[n].used) return 0;
  const PageEntry& e = doc.gPageTable[n];
  doc.gPartListHead = e.partHead;
  doc.gPartListTail = e.partTail;
  doc.gPartCount = e.partCount;
  doc.gWireListHead = e.wireHead;
  doc.gWireListTail = e.wireTail;
  doc.gWireCount = e.wireCount;
  doc.gJunctionListHead = e.junctionHead;
  doc.gJunctionListTail = e.junctionTail;
  doc.gJunctionCount = e.junctionCount;
  doc.gLabelListHead = e.labelHead;
  doc.gLabelListTail = e.labelTail;
  doc.gLabelCount = e.labelCount;
  doc.gTextListHead = e.textHead;
  doc.gTextListTail = e.textTail;
  doc.gTextCount = e.textCount;
  doc.gGraphicListHead = e.graphicHead;
  doc.gGraphicListTail = e.graphicTail;
  doc.gGraphicCount = e.graphicCount;
  doc.gSubcktListHead = e.circuitHead;
  doc.gSubcktListTail = e.circuitTail;
  doc.gSubcktCount = e.circuitCount;
  // Which circuit was open when the page was left is not stored: a loaded page starts at its first
  // circuit, or at none when the list is empty.
  doc.gCurrentCircuit = doc.gSubcktListHead;
  return 1;
}
int LoadPageLists(int n) { return LoadPageLists(Doc(), n); }

// Fills the globals from slot n but puts gCurrentPage back to what it was, so a caller that wants
// n current runs SelectPage(n) first. The other order would reset the view settings loaded here.
int LoadPageState(SchematicDocument& doc, int n) {
  if (!LoadPageLists(doc, n)) return 0;
  const PageEntry& e = doc.gPageTable[n];
  const PageView& v = e.view;
  doc.gFirstNodeNumber = v.firstNodeNumber;
  doc.gZoomLevel = static_cast<std::int16_t>(v.zoomLevel);
  doc.gBorderStyle = static_cast<std::int16_t>(v.borderStyle);
  doc.gGridDotsShown = static_cast<std::int16_t>(v.gridDotsShown);
  doc.gTitleBlockShown = static_cast<std::int16_t>(v.titleBlockShown);
  doc.gSheetSize = static_cast<std::int16_t>(v.sheetSize);
  doc.gSymbolScale = static_cast<std::int16_t>(v.symbolScale);
  View().gNodeNumbersShown = v.nodeNumbersShown;
  View().gViewOrigin = {v.viewOriginX, v.viewOriginY};
  doc.gTitleBlock = e.titleBlock;
  int current = doc.gCurrentPage;
  doc.gCurrentPage = n;
  LoadPageReferenceCounters(doc);
  RecountReferences(doc);
  doc.gCurrentPage = current;
  CountSelectedAndDisabledObjects(doc);
  return 1;
}
int LoadPageState(int n) { return LoadPageState(Doc(), n); }

void SelectPage(SchematicDocument& doc, int n) {
  UndoClear(doc);
  ClearCurrentPageLists(doc);
  CountDisabledObjects(doc);
  FreeBiasData(doc);
  doc.gGridDotsShown = 1;
  doc.gBorderStyle = 1;
  View().gEditState = -1;
  View().gNodeNumbersShown = 0;
  View().gBiasVoltagesShown = 0;
  doc.gZoomLevel = 4;
  View().gViewOrigin = {0, 0};
  // The new page number first, so that the fresh title block names it.
  doc.gCurrentPage = n;
  InitTitleBlock(doc);
}
void SelectPage(int n) { SelectPage(Doc(), n); }

void AddPage(int n) {
  ClearSelection();
  SelectPage(n);
  NewTopLevelCircuit();
  Doc().gNodesDirty = 1;
}

// Works through the current lists, which are empty on return even when n was not the page on show.
// Save the current page before the call and load a page after it, as DeletePageCommand does.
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
  // The used mark, title block and view outlive the objects, so a freed slot can still be loaded
  // as an empty page; the saved reference counters go back to zero.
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
    // When the page that failed is the one that was current, page 0 is the way back. After a
    // fallback the function goes on to redraw and returns 1.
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
  // The next multiple of ten above the last node: 37 gives 40 and 40 gives 50. A page without
  // numbering yet goes by its first node: 1 gives 10 and 40 gives 50.
  if (previous.lastNode > 0) return (previous.lastNode / 10 + 1) * 10;
  return ((previous.firstNode + 10) / 10) * 10;
}

void ShiftPageNodeNumbers(SchematicDocument& doc) {
  if (doc.gPageCount <= 1) return;
  for (int i = doc.gCurrentPage + 1; i < doc.gPageCount && i < kMaxPages; ++i) {
    // With a last node of 57, a next page starting at 50 moves to 60, while one starting at 60
    // stays. An unnumbered page has lastNode -1 and so does not push a page with a positive first
    // node.
    if (doc.gPageInfo[i].firstNode <= doc.gPageInfo[i - 1].lastNode) {
      doc.gPageInfo[i].firstNode = (doc.gPageInfo[i - 1].lastNode / 10 + 1) * 10;
      doc.gPageInfo[i].renumber = 1;
    }
  }
}
void ShiftPageNodeNumbers() { ShiftPageNodeNumbers(Doc()); }

// ---- Visiting every page ----

int VisitAllPages(SchematicDocument& doc, const std::function<int(int page)>& visit) {
  int start = doc.gCurrentPage;
  // A walk over several pages ends by reloading the starting page from its slot, so that slot must
  // be up to date; with one page nothing is ever left.
  if (doc.gPageCount > 1) SavePageState(doc, start);
  int visited = 0;
  for (int i = 0; i < doc.gPageCount && i < kMaxPages; ++i) {
    // The test is against gCurrentPage, not start: once the walk has left the starting page, that
    // page too must be loaded when its turn comes.
    if (i != doc.gCurrentPage) {
      SelectPage(doc, i);
      if (!LoadPageState(doc, i)) continue;
    }
    ++visited;
    int result = visit(i);
    // Records changed in place are kept either way, since the slots point to the same records. On
    // a page reached by the walk, new heads, tails and counts are lost at the next SelectPage
    // unless the visitor reports kPageVisitChanged. Both flags together, 3, save the page and then
    // stop.
    if (result & kPageVisitChanged) SavePageState(doc, i);
    if (result & kPageVisitStop) break;
  }
  if (doc.gCurrentPage != start) {
    SelectPage(doc, start);
    LoadPageState(doc, start);
  }
  return visited;
}
int VisitAllPages(const std::function<int(int page)>& visit) { return VisitAllPages(Doc(), visit); }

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
  // Copied now because AddPage replaces gTitleBlock with a fresh one.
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
  // FreePage takes over the current lists and GoToPage reads from the slot, so the page on show is
  // stored first.
  SavePageState(Doc().gCurrentPage);
  FreePage(k);
  MemFree(Doc().gPageInfo[k].name);
  Doc().gPageInfo[k].name = nullptr;
  int last = Doc().gPageCount - 1;
  // Deleting index 2 of five pages moves slots 3 and 4 to 2 and 3 and resets slot 4. The name
  // pointer of the last page has moved down with it, so the old entry is overwritten without
  // freeing the name.
  for (int i = k; i < last; ++i) {
    Doc().gPageTable[i] = Doc().gPageTable[i + 1];
    Doc().gPageInfo[i] = Doc().gPageInfo[i + 1];
  }
  Doc().gPageTable[last] = PageEntry{};
  Doc().gPageInfo[last] = PageInfo{};
  Doc().gPageCount = last;
  // With index 3 of five pages on show, deleting index 1 leaves 3, now the former index 4; with
  // index 4 on show it becomes 3.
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
  // Previous on the first page, Next on the last and ids without a case leave the selection on the
  // current page and end here, before the subcircuit view is closed.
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
