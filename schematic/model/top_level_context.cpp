#include "schematic/model/top_level_context.h"

#include <array>
#include <cstring>

#include "schematic/model/document_clear.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/library_link_purge.h"
#include "schematic/model/library_links.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"

namespace {

// One area per document; too big for the stack of its users.
TopLevelContext& Area() { return Doc().gTopLevelContext; }

// The document's three link lists (of the document now installed).
std::array<LibraryLinkList*, 3> LiveLinkLists() {
  return {&Doc().gLibraryLinks, &Doc().gLibraryLinks2, &Doc().gLibraryLinks3};
}

}  // namespace

int SaveTopLevelContext() {
  ClearSelection();
  SymbolTableRefresh();
  PurgeUnusedLibraryLinks();
  TopLevelContext& a = Area();
  std::snprintf(a.path, sizeof a.path, "%s", Doc().gSchematicPath);
  for (int i = 0; i < 3; ++i) a.links[i] = *LiveLinkLists()[i];
  a.library = Session().gSymbolLibrary;
  a.index = Session().gSymbolIndex;
  a.symbolsInUse = Doc().gSymbolsInUse;
  SavePageState(Doc().gCurrentPage);
  a.pageCount = Doc().gPageCount;
  a.currentPage = Doc().gCurrentPage;
  for (int i = 0; i < kMaxPages; ++i) {
    a.pageInfo[i] = Doc().gPageInfo[i];
    a.pages[i] = Doc().gPageTable[i];
  }
  a.modifiedCount = Doc().gModifiedCount;
  a.saved = 1;
  return 1;
}

void DetachTopLevelContext() {
  for (LibraryLinkList* list : LiveLinkLists()) *list = LibraryLinkList{};
  ClearCurrentPageLists();
  // The library's cached symbols stay with the saved record: the clear of
  // the other document must not free them.
  Session().gSymbolLibrary.count = 0;
  Doc().gSymbolsInUse = {nullptr, 0, 0};
  ResetPageTable();
}

int RestoreTopLevelContext() {
  TopLevelContext& a = Area();
  if (!a.saved) return 0;
  ClearSchematic();
  // The empty page ClearSchematic leaves gives way to the saved pages.
  FreeSubcktList();
  SetSchematicPath(a.path);
  Doc().gHierarchySchematic = Doc().gTopHierarchySchematic;
  Doc().gHierarchyFileShown = 0;
  for (int i = 0; i < 3; ++i) *LiveLinkLists()[i] = a.links[i];
  // The table ClearSchematic made for the other document gives way.
  SymbolTableFree();
  Session().gSymbolLibrary = a.library;
  Session().gSymbolIndex = a.index;
  Doc().gSymbolsInUse = a.symbolsInUse;
  Doc().gPageCount = a.pageCount;
  Doc().gCurrentPage = a.currentPage;
  for (int i = 0; i < kMaxPages; ++i) {
    Doc().gPageInfo[i] = a.pageInfo[i];
    Doc().gPageTable[i] = a.pages[i];
  }
  Doc().gModifiedCount = a.modifiedCount;
  // The objects belong to the document again; the area no longer owns them.
  a = TopLevelContext{};
  GoToPage(Doc().gCurrentPage);
  ClearSelection();
  return 1;
}

void ClearSavedTopLevelContext() {
  Area() = TopLevelContext{};
  Doc().gTopHierarchySchematic = 0;
  Doc().gHierarchyFileShown = 0;
  Doc().gHierarchyNamed = 0;
}

int TopLevelContextSaved() { return Area().saved; }
