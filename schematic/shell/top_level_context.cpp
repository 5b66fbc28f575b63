#include "schematic/shell/top_level_context.h"

#include <cstring>

#include "schematic/model/document_lifecycle.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/subckt_records.h"
#include "schematic/shell/selection.h"
#include "schematic/simulation/library_link_lines.h"
#include "schematic/simulation/library_links.h"
#include "schematic/symbols/library_globals.h"
#include "schematic/symbols/symbol_table.h"

namespace {

struct TopLevelContext {
  int saved = 0;
  char path[kMaxPath] = {};
  LibraryLinkList links[3];
  SymbolLibraryRecord library = {};
  SymbolIndexEntry* index = nullptr;
  SymbolUseTable symbolsInUse = {nullptr, 0, 0};
  int pageCount = 0;
  int currentPage = 0;
  PageInfo pageInfo[kMaxPages];
  PageEntry pages[kMaxPages];
  int modifiedCount = 0;
};

// One area for the program's run; too big for the stack of its users.
TopLevelContext& Area() {
  static TopLevelContext area;
  return area;
}

LibraryLinkList* LiveLinkLists[3] = {&gLibraryLinks, &gLibraryLinks2, &gLibraryLinks3};

}  // namespace

int SaveTopLevelContext() {
  ClearSelection();
  SymbolTableRefresh();
  PurgeUnusedLibraryLinks();
  TopLevelContext& a = Area();
  std::snprintf(a.path, sizeof a.path, "%s", gSchematicPath);
  for (int i = 0; i < 3; ++i) a.links[i] = *LiveLinkLists[i];
  a.library = gSymbolLibrary;
  a.index = gSymbolIndex;
  a.symbolsInUse = gSymbolsInUse;
  SavePageState(gCurrentPage);
  a.pageCount = gPageCount;
  a.currentPage = gCurrentPage;
  for (int i = 0; i < kMaxPages; ++i) {
    a.pageInfo[i] = gPageInfo[i];
    a.pages[i] = gPageTable[i];
  }
  a.modifiedCount = gModifiedCount;
  a.saved = 1;
  return 1;
}

void DetachTopLevelContext() {
  for (LibraryLinkList* list : LiveLinkLists) *list = LibraryLinkList{};
  ClearCurrentPageLists();
  // The library's cached symbols stay with the saved record: the clear of
  // the other document must not free them.
  gSymbolLibrary.count = 0;
  gSymbolsInUse = {nullptr, 0, 0};
  ResetPageTable();
}

int RestoreTopLevelContext() {
  TopLevelContext& a = Area();
  if (!a.saved) return 0;
  ClearSchematic();
  // The empty page ClearSchematic leaves gives way to the saved pages.
  FreeSubcktList();
  SetSchematicPath(a.path);
  gHierarchySchematic = gTopHierarchySchematic;
  gHierarchyFileShown = 0;
  for (int i = 0; i < 3; ++i) *LiveLinkLists[i] = a.links[i];
  // The table ClearSchematic made for the other document gives way.
  SymbolTableFree();
  gSymbolLibrary = a.library;
  gSymbolIndex = a.index;
  gSymbolsInUse = a.symbolsInUse;
  gPageCount = a.pageCount;
  gCurrentPage = a.currentPage;
  for (int i = 0; i < kMaxPages; ++i) {
    gPageInfo[i] = a.pageInfo[i];
    gPageTable[i] = a.pages[i];
  }
  gModifiedCount = a.modifiedCount;
  // The objects belong to the document again; the area no longer owns them.
  a = TopLevelContext{};
  GoToPage(gCurrentPage);
  ClearSelection();
  return 1;
}

void ClearSavedTopLevelContext() {
  Area() = TopLevelContext{};
  gTopHierarchySchematic = 0;
  gHierarchyFileShown = 0;
  gHierarchyNamed = 0;
}

int TopLevelContextSaved() { return Area().saved; }
