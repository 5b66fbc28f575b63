#include "schematic/model/top_level_context.h"

#include <array>
#include <cstring>
#include <memory>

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

// Empties the document's lists and tables without freeing anything.
void EmptyDocumentLists() {
  for (LibraryLinkList* list : LiveLinkLists()) *list = LibraryLinkList{};
  ClearCurrentPageLists();
  // The library's cached symbols stay with the saved record: the clear of
  // the other document must not free them.
  Session().gSymbolLibrary.count = 0;
  Doc().gSymbolsInUse = {nullptr, 0, 0};
  ResetPageTable();
}

// Puts a's document into the (empty) document in memory; show makes its
// current page the one shown, else only its lists are loaded. a is empty
// afterwards.
void Reinstall(TopLevelContext& a, bool show) {
  // The empty page ClearSchematic leaves gives way to the saved pages.
  FreeSubcktList();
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
  if (show) {
    GoToPage(Doc().gCurrentPage);
    ClearSelection();
  } else {
    LoadPageLists(Doc().gCurrentPage);
  }
}

}  // namespace

void CopyDocumentInto(TopLevelContext& a) {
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
  a.hierarchySchematic = Doc().gHierarchySchematic;
  a.fileShown = Doc().gHierarchyFileShown;
  a.saved = 1;
  a.detached = 0;
}

void SetDocumentAside(TopLevelContext& area) {
  CopyDocumentInto(area);
  EmptyDocumentLists();
  area.detached = 1;
}

void TakeDocumentBack(TopLevelContext& area) {
  ClearSchematic();
  Reinstall(area, true);
}

void FreeContextDocument(TopLevelContext& area) {
  if (!area.saved || !area.detached) {
    area = TopLevelContext{};
    return;
  }
  // The saved document is put into a document of its own and cleared
  // there; the library in use and the view keep what they have.
  const SymbolLibraryRecord library = Session().gSymbolLibrary;
  SymbolIndexEntry* const index = Session().gSymbolIndex;
  const int voltagesShown = View().gBiasVoltagesShown;
  const int currentsShown = View().gBiasCurrentsShown;
  auto scratch = std::make_unique<SchematicDocument>();
  {
    ScopedCurrentDocument other(*scratch);
    area.library.count = 0;
    Reinstall(area, false);
    ClearSchematic();
    FreeSubcktList();
    SymbolTableFree();
  }
  Session().gSymbolLibrary = library;
  Session().gSymbolIndex = index;
  View().gBiasVoltagesShown = voltagesShown;
  View().gBiasCurrentsShown = currentsShown;
}

int SaveTopLevelContext() {
  ClearSelection();
  SymbolTableRefresh();
  PurgeUnusedLibraryLinks();
  CopyDocumentInto(Area());
  return 1;
}

void DetachTopLevelContext() {
  EmptyDocumentLists();
  if (Area().saved) Area().detached = 1;
}

int RestoreTopLevelContext() {
  TopLevelContext& a = Area();
  if (!a.saved) return 0;
  ClearSchematic();
  SetSchematicPath(a.path);
  // A hierarchy schematic opened for editing is still one when it comes
  // back from a visit of its blocks.
  Doc().gHierarchySchematic = Doc().gTopHierarchySchematic || a.hierarchySchematic;
  Doc().gHierarchyFileShown = a.fileShown;
  Reinstall(a, true);
  return 1;
}

void ClearSavedTopLevelContext() {
  // A document still set aside is freed with the area; the hierarchy's
  // level kept in memory and its file list go too.
  FreeContextDocument(Area());
  ClearHierarchyFileList();
  Doc().gTopHierarchySchematic = 0;
  Doc().gHierarchyFileShown = 0;
  Doc().gHierarchyNamed = 0;
}

int TopLevelContextSaved() { return Area().saved; }
