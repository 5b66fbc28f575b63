#include "schematic/model/library_link_purge.h"

#include <unordered_set>
#include <vector>

#include "schematic/model/model_globals.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/library_links.h"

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
