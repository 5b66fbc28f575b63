// The page table: the saved object lists and settings of every page.
//
// Only one page is current; its objects live in the global lists of
// schematic_state.h (graphics in graphics_objects.h). Each slot of gPageTable
// keeps the list heads and counts of a page that is not current, with the
// page's title block, view settings and saved reference counters. Switching
// pages moves list heads only; the objects never move.
//
// Beside it, gPageInfo holds each page's node-numbering range and optional
// name. With the page count and the current page index, those 100 records
// are the schematic file's sheets record (sheets_record.h).
//
// Invariants: 1 <= gPageCount <= 100; 0 <= gCurrentPage < gPageCount; every
// slot below gPageCount that is not current holds its page's lists. The
// current page's slot is up to date only right after SavePageState, so code
// that leaves the current page saves it first.
#pragma once

#include <cstdint>
#include <functional>

#include "schematic/model/title_block.h"

struct GraphicRecord;
struct JunctionRecord;
struct NodeLabelRecord;
struct PartRecord;
struct SchematicDocument;
struct SubcktRecord;
struct TextRecord;
struct WireRecord;

constexpr int kMaxPages = 100;

// Node-numbering range and name of one page slot (16 bytes in the file's
// sheets record).
struct PageInfo {
  std::int32_t firstNode = 1;  // first automatic node number of the page
  std::int32_t lastNode = -1;  // highest number given by the last numbering; -1 = not numbered yet
  std::int32_t renumber = 1;   // set for a new page and whenever its first node moves; only stored
  char* name = nullptr;        // optional page name, owned by the table (set by the file readers)
};

// The view settings a page keeps while it is not current.
struct PageView {
  std::int32_t firstNodeNumber = 0;  // gFirstNodeNumber
  std::int32_t zoomLevel = 4;        // 100 %
  std::int32_t borderStyle = 1;      // ruler
  std::int32_t gridDotsShown = 1;
  std::int32_t titleBlockShown = 1;
  std::int32_t sheetSize = 0;  // A
  std::int32_t symbolScale = 1;
  std::int32_t nodeNumbersShown = 0;
  std::int32_t viewOriginX = 0;
  std::int32_t viewOriginY = 0;
};

struct PageEntry {
  std::int32_t used = 0;  // 1 once the slot was saved into; an unused slot cannot be loaded
  PartRecord* partHead = nullptr;
  PartRecord* partTail = nullptr;
  std::int32_t partCount = 0;
  WireRecord* wireHead = nullptr;
  WireRecord* wireTail = nullptr;
  std::int32_t wireCount = 0;
  JunctionRecord* junctionHead = nullptr;
  JunctionRecord* junctionTail = nullptr;
  std::int32_t junctionCount = 0;
  NodeLabelRecord* labelHead = nullptr;
  NodeLabelRecord* labelTail = nullptr;
  std::int32_t labelCount = 0;
  TextRecord* textHead = nullptr;
  TextRecord* textTail = nullptr;
  std::int32_t textCount = 0;
  GraphicRecord* graphicHead = nullptr;
  GraphicRecord* graphicTail = nullptr;
  std::int32_t graphicCount = 0;
  // Kept for the file's sake: this version has no such objects.
  std::int32_t fileObjectCount = 0;
  std::int32_t markerCount = 0;
  std::int32_t measureCount = 0;
  SubcktRecord* circuitHead = nullptr;  // the first circuit is the page's top-level circuit
  SubcktRecord* circuitTail = nullptr;
  std::int32_t circuitCount = 0;
  TitleBlock titleBlock;
  PageView view;
  std::int32_t referenceCounters[26] = {};  // saved copy of the top-level circuit's counters
};

// ---- The table ----

// InitTitleBlock, then every slot and PageInfo to its reset values (names
// are not freed); one page, page 0 current, current lists emptied.
void ResetPageTable();
// Frees the names of the pages in use, then ResetPageTable. The objects are
// the document's business (free them first).
void ClearPageTable();
// Empties the current lists (every kind, graphics included) without freeing
// anything; no current circuit.
void ClearCurrentPageLists();
void ClearCurrentPageLists(SchematicDocument& document);
// Stamps the title block's revision, stores the current lists, view settings
// and title block into slot n and marks it used, then refreshes the slot's
// reference counters. 1, or 0 for n outside the table.
int SavePageState(int n);
int SavePageState(SchematicDocument& document, int n);
// Makes slot n's lists current and its first circuit the current circuit;
// 0 for a slot that was never saved.
int LoadPageLists(int n);
int LoadPageLists(SchematicDocument& document, int n);
// LoadPageLists, then the slot's view settings, title block and reference
// counters, and the selection count; 0 for an unused slot.
int LoadPageState(int n);
int LoadPageState(SchematicDocument& document, int n);
// Prepares the current page state for page n: undo record cleared, lists
// emptied, bias data freed, view settings and title block to their new-page
// values, n current. It neither saves the page that was current nor loads n.
void SelectPage(int n);
void SelectPage(SchematicDocument& document, int n);
// SelectPage n on a cleared selection, with a new top-level circuit.
void AddPage(int n);
// Frees every object of slot n (its lists are made current for that); the
// slot's lists are empty afterwards. 0 for an unused slot.
int FreePage(int n);
// Shows page n (its slot must be saved): 1, or 0 after the message for a
// page number out of range. Does not save the page that was current.
int GoToPage(int n);
// After the current page's node numbers grew: moves the first node of every
// later page above the last node of the page before it.
void ShiftPageNodeNumbers();
void ShiftPageNodeNumbers(SchematicDocument& document);
// The first node of a page added after page n.
int NextPageFirstNode(int n);

// ---- Visiting every page ----

// What a page visitor tells the walk (flags).
enum PageVisitResult {
  kPageVisitKeep = 0,     // nothing changed
  kPageVisitChanged = 1,  // the page's lists changed: saved before the walk moves on
  kPageVisitStop = 2,     // no further pages
};
// Makes every page current in index order and calls visit(page) with its
// objects in the global lists; afterwards the starting page is current again
// (when the walk left it, its view is restored from its slot). A page whose
// slot cannot be loaded is skipped. Leaving the starting page clears the
// undo record and the bias data, as any page change does. The visitor must
// not add, delete or switch pages. Returns the number of pages visited.
int VisitAllPages(const std::function<int(int page)>& visit);
int VisitAllPages(SchematicDocument& document, const std::function<int(int page)>& visit);

// ---- Commands ----

// Page > New: appends a page after the last and shows it; 0 after "Exceeds
// maximum number of pages".
int NewPageCommand();
// Deletes gSelectedPage (never page 0) with its objects and name after the
// user confirmed, then shows the page now at the current index.
void DeletePageCommand();
// Page menu commands.
enum PageMenuId {
  kMenuPageNew = 110,
  kMenuPageOpen = 111,
  kMenuPagePrevious = 112,
  kMenuPageNext = 113,
  kMenuPageFirst = 114,
};
// Page > New, Previous, Next and 1st page. Returns 1.
int PageCommand(void* owner, int commandId);
// Calls enable(id, enabled) for the five Page menu items.
void EnablePageMenuItems(const std::function<void(int id, bool enabled)>& enable);

// Counts one change of the document; a stale bias display is switched off.
void MarkModified();
// Called after a page or a file has been shown.
void PageShownHook();
