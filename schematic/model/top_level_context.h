// The save area of the top-level document while another schematic file is
// in memory in its place: a hierarchy level being shown, or every hierarchy
// file being read for the netlist.
//
// Callers always save, detach, read the other file, and restore:
//   SaveTopLevelContext();
//   DetachTopLevelContext();
//   StoreSchematicRead(ReadSchematicFile(path, kReadHierarchyLevel, OpenFailureReport::kSilent));
//   ...
//   RestoreTopLevelContext();
// Between detach and restore the objects of the top-level document (records,
// texts, symbols, links) belong to the save area alone; restore frees the
// other file's document and gives them back. The area holds one document;
// the document object keeps it (gTopLevelContext).
#pragma once

#include "schematic/model/file_paths.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/library_links.h"
#include "schematic/model/pages.h"

struct TopLevelContext {
  int saved = 0;
  // 1 once the document's lists were emptied after the save: the area then
  // owns the objects and frees them when it is forgotten.
  int detached = 0;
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
  // What the document was as a hierarchy schematic (the flags come back
  // with it).
  int hierarchySchematic = 0;
  int fileShown = 0;
};

// Clears the selection, refreshes the symbols-in-use table and the project
// links, then copies the path, the link lists, the current symbol library,
// the symbols-in-use table, every page slot (the current page saved first)
// and the change count into the area. Returns 1.
int SaveTopLevelContext();
// Empties the document's lists and tables without freeing anything, so that
// another file can be read into memory.
void DetachTopLevelContext();
// Frees the document in memory and puts the saved one back, showing its
// current page with nothing selected. Returns 1 (0, changing nothing, when
// nothing was saved).
int RestoreTopLevelContext();
// Forgets the area (a new schematic or one opened as the document), and
// clears the hierarchy flags that go with it.
void ClearSavedTopLevelContext();
// 1 while the area holds a document.
int TopLevelContextSaved();

// The same moves on an area of the caller's, for code that must set the
// document aside without touching the one area (a compile or a file
// collection while a hierarchy file is being edited, a hierarchy level kept
// in memory). Nothing is refreshed or cleared first and no hierarchy flag
// changes: the document comes back exactly as it went.
// Copies the document into area and empties the document's lists.
void SetDocumentAside(TopLevelContext& area);
// Copies the document into area, leaving it in memory as well.
void CopyDocumentInto(TopLevelContext& area);
// Frees the document in memory and puts area's back (current page shown,
// nothing selected); area is empty afterwards.
void TakeDocumentBack(TopLevelContext& area);
// Frees the document area holds when it owns one (after a detach) and
// empties area; the document in memory is not touched.
void FreeContextDocument(TopLevelContext& area);
