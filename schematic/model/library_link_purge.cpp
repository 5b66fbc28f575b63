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
std::unordered_set<const LibraryLink*> LinksUsedByParts() {
  std::unordered_set<const LibraryLink*> used;
  auto collect = [&used](const PartRecord* p, int count) {
    for (int i = 0; p && i < count; ++i, p = p->next)
      if (p->modelLink) used.insert(p->modelLink);
  };
  for (int page = 0; page < Doc().gPageCount && page < kMaxPages; ++page) {
    if (page == Doc().gCurrentPage)
      collect(Doc().gPartListHead, Doc().gPartCount);
    else if (Doc().gPageTable[page].used)
      collect(Doc().gPageTable[page].partHead, Doc().gPageTable[page].partCount);
  }
  return used;
}

// A part never keeps a pointer to a link that goes (a link without text
// may still have parts pointing at it).
void DetachParts(const std::unordered_set<const LibraryLink*>& links) {
  auto detach = [&links](PartRecord* p, int count) {
    for (int i = 0; p && i < count; ++i, p = p->next)
      if (p->modelLink && links.count(p->modelLink)) p->modelLink = nullptr;
  };
  for (int page = 0; page < Doc().gPageCount && page < kMaxPages; ++page) {
    if (page == Doc().gCurrentPage)
      detach(Doc().gPartListHead, Doc().gPartCount);
    else if (Doc().gPageTable[page].used)
      detach(Doc().gPageTable[page].partHead, Doc().gPageTable[page].partCount);
  }
}

int RemoveLinks(const std::vector<LibraryLink*>& links) {
  if (links.empty()) return 0;
  DetachParts(std::unordered_set<const LibraryLink*>(links.begin(), links.end()));
  int removed = 0;
  for (LibraryLink* link : links) removed += RemoveLibraryLink(link);
  return removed;
}

bool SymbolInUseNames(const LibraryLink* link) {
  for (int i = 0; i < Doc().gSymbolsInUse.count && Doc().gSymbolsInUse.entries; ++i) {
    const SymbolUseEntry& entry = Doc().gSymbolsInUse.entries[i];
    if (!entry.symbol || !(entry.inUse || entry.sourceKind == kSourceCircuit || entry.sourceKind == kSourceKept))
      continue;
    const SymbolRecord* s = entry.symbol;
    if (s->modelLibrary && s->modelLinkKind == link->kind && strcasecmp(s->modelLibrary, link->path) == 0)
      return true;
  }
  return false;
}

bool PartPointsAt(const LibraryLink* link) {
  for (int page = 0; page < Doc().gPageCount; ++page) {
    // The current page's objects live in the global lists, not in its slot.
    const PartRecord* part = page == Doc().gCurrentPage ? Doc().gPartListHead : Doc().gPageTable[page].partHead;
    int count = page == Doc().gCurrentPage ? Doc().gPartCount : Doc().gPageTable[page].partCount;
    for (int i = 0; part && i < count; ++i, part = part->next)
      if (part->modelLink == link) return true;
  }
  return false;
}

}  // namespace

int PurgeUnusedPartModelLinks() {
  if (Doc().gLibraryLinks.count <= 0) return 0;
  std::unordered_set<const LibraryLink*> usedByParts = LinksUsedByParts();
  std::vector<LibraryLink*> unused;
  LibraryLink* l = Doc().gLibraryLinks.head;
  for (int i = 0; l && i < Doc().gLibraryLinks.count; ++i, l = l->next) {
    bool unusedPartLink = l->kind == kLinkHierarchyFile && !usedByParts.count(l);
    if (!HasText(l) || unusedPartLink) unused.push_back(l);
  }
  return RemoveLinks(unused);
}

int PurgeUnusedLibraryLinks() {
  int removed = 0;
  LibraryLink* link = Doc().gLibraryLinks.head;
  for (int i = 0, n = Doc().gLibraryLinks.count; link && i < n; ++i) {
    LibraryLink* next = link->next;
    bool remove = false;
    if (!link->path || !link->path[0]) {
      remove = link->scope != kLinkScopeProject;
    } else if (link->kind >= kLinkLibraryFile && link->kind <= kLinkDatabaseModel) {
      if (link->scope == kLinkScopeUserPart) remove = !SymbolInUseNames(link);
      if (link->scope == kLinkScopePart) remove = !PartPointsAt(link);
    }
    if (remove && RemoveLibraryLink(link)) ++removed;
    link = next;
  }
  return removed;
}

void DetachPartsFromLinks(const std::vector<const LibraryLink*>& links) {
  DetachParts(std::unordered_set<const LibraryLink*>(links.begin(), links.end()));
}
