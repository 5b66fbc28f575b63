/*
 * Finds links in the document's link list that nothing refers to and removes them. One purge
 * handles hierarchy file links by first collecting the links that parts point at; the other judges
 * each remaining link by its scope, asking the symbols in use or the parts. Both walk the pages
 * with the current page read from the global part list, and both leave the unlinking and freeing
 * to RemoveLibraryLink.
 */
#include "schematic/model/library_link_purge.h"

#include <strings.h>

#include <unordered_set>
#include <vector>

#include "schematic/model/library_globals.h"
#include "schematic/model/library_links.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_table.h"

namespace {

bool HasText(const LibraryLink* link) { return link->path && link->path[0]; }

// The links the parts of every page point at. The current page's parts are
// in the global list; the other pages' in their slots.
std::unordered_set<const LibraryLink*> LinksUsedByParts(SchematicDocument& doc) {
  std::unordered_set<const LibraryLink*> used;
  // Stops at the count or at the end of the chain, whichever comes first, so a count that is too
  // high does no harm.
  auto collect = [&used](const PartRecord* p, int count) {
    for (int i = 0; p && i < count; ++i, p = p->next)
      if (p->modelLink) used.insert(p->modelLink);
  };
  for (int page = 0; page < doc.gPageCount && page < kMaxPages; ++page) {
    if (page == doc.gCurrentPage)
      collect(doc.gPartListHead, doc.gPartCount);
    else if (doc.gPageTable[page].used)
      collect(doc.gPageTable[page].partHead, doc.gPageTable[page].partCount);
  }
  return used;
}

// A part never keeps a pointer to a link that goes (a link without text
// may still have parts pointing at it).
void DetachParts(SchematicDocument& doc, const std::unordered_set<const LibraryLink*>& links) {
  auto detach = [&links](PartRecord* p, int count) {
    for (int i = 0; p && i < count; ++i, p = p->next)
      if (p->modelLink && links.count(p->modelLink)) p->modelLink = nullptr;
  };
  for (int page = 0; page < doc.gPageCount && page < kMaxPages; ++page) {
    if (page == doc.gCurrentPage)
      detach(doc.gPartListHead, doc.gPartCount);
    else if (doc.gPageTable[page].used)
      detach(doc.gPageTable[page].partHead, doc.gPageTable[page].partCount);
  }
}

int RemoveLinks(SchematicDocument& doc, const std::vector<LibraryLink*>& links) {
  if (links.empty()) return 0;
  // Detaching comes first because RemoveLibraryLink frees the link and does not look at the parts;
  // they would be left with pointers to freed memory.
  DetachParts(doc, std::unordered_set<const LibraryLink*>(links.begin(), links.end()));
  int removed = 0;
  for (LibraryLink* link : links) removed += RemoveLibraryLink(doc, link);
  return removed;
}

bool SymbolInUseNames(SchematicDocument& doc, const LibraryLink* link) {
  for (int i = 0; i < doc.gSymbolsInUse.count && doc.gSymbolsInUse.entries; ++i) {
    const SymbolUseEntry& entry = doc.gSymbolsInUse.entries[i];
    // A symbol of the circuit or kept kind counts even with its in-use mark clear; other kinds
    // need the mark.
    if (!entry.symbol || !(entry.inUse || entry.sourceKind == kSourceCircuit || entry.sourceKind == kSourceKept))
      continue;
    const SymbolRecord* s = entry.symbol;
    // The path is compared without a null test, so callers must pass a link that has text.
    if (s->modelLibrary && s->modelLinkKind == link->kind && strcasecmp(s->modelLibrary, link->path) == 0)
      return true;
  }
  return false;
}

bool PartPointsAt(SchematicDocument& doc, const LibraryLink* link) {
  for (int page = 0; page < doc.gPageCount; ++page) {
    // The current page's objects live in the global lists, not in its slot.
    const PartRecord* part = page == doc.gCurrentPage ? doc.gPartListHead : doc.gPageTable[page].partHead;
    int count = page == doc.gCurrentPage ? doc.gPartCount : doc.gPageTable[page].partCount;
    for (int i = 0; part && i < count; ++i, part = part->next)
      if (part->modelLink == link) return true;
  }
  return false;
}

}  // namespace

// Works in two passes: candidates are gathered while the list is intact and removed afterwards, so
// the walk does not step through freed links.
int PurgeUnusedPartModelLinks(SchematicDocument& doc) {
  if (doc.gLibraryLinks.count <= 0) return 0;
  std::unordered_set<const LibraryLink*> usedByParts = LinksUsedByParts(doc);
  std::vector<LibraryLink*> unused;
  LibraryLink* l = doc.gLibraryLinks.head;
  for (int i = 0; l && i < doc.gLibraryLinks.count; ++i, l = l->next) {
    bool unusedPartLink = l->kind == kLinkHierarchyFile && !usedByParts.count(l);
    // A link without text goes even if parts point at it, which is why RemoveLinks has to detach
    // them.
    if (!HasText(l) || unusedPartLink) unused.push_back(l);
  }
  return RemoveLinks(doc, unused);
}
int PurgeUnusedPartModelLinks() { return PurgeUnusedPartModelLinks(Doc()); }

int PurgeUnusedLibraryLinks(SchematicDocument& doc) {
  int removed = 0;
  LibraryLink* link = doc.gLibraryLinks.head;
  // The count is taken once because each removal lowers it. With three links and the first
  // removed, a live count of 2 would end the loop before the third.
  for (int i = 0, n = doc.gLibraryLinks.count; link && i < n; ++i) {
    // Read now, as the link may be freed before the loop advances.
    LibraryLink* next = link->next;
    bool remove = false;
    if (!link->path || !link->path[0]) {
      // An empty project link is kept; an empty link of another scope goes, whatever its kind.
      remove = link->scope != kLinkScopeProject;
    } else if (link->kind >= kLinkLibraryFile && link->kind <= kLinkDatabaseModel) {
      // A project link with text matches neither scope test and stays. Hierarchy file links with
      // text do not get this far, because their kind lies above the range.
      if (link->scope == kLinkScopeUserPart) remove = !SymbolInUseNames(doc, link);
      if (link->scope == kLinkScopePart) remove = !PartPointsAt(doc, link);
    }
    if (remove && RemoveLibraryLink(doc, link)) ++removed;
    link = next;
  }
  return removed;
}
int PurgeUnusedLibraryLinks() { return PurgeUnusedLibraryLinks(Doc()); }

// Only clears the pointers in the parts; the links stay in the list until the caller removes them.
void DetachPartsFromLinks(SchematicDocument& doc, const std::vector<const LibraryLink*>& links) {
  DetachParts(doc, std::unordered_set<const LibraryLink*>(links.begin(), links.end()));
}
void DetachPartsFromLinks(const std::vector<const LibraryLink*>& links) { DetachPartsFromLinks(Doc(), links); }
