#include "schematic/model/recent_files.h"

#include <strings.h>

#include "common/recent_list.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_state.h"

namespace {

qv::RecentList& List() { return Session().gRecentFiles; }

bool IsUntitled(const char* path) {
  char name[kMaxPath];
  FileNameAndExtension(path, name, sizeof name);
  return strcasecmp(name, "untitled.sch") == 0;
}

}  // namespace

void SetRecentFileEntry(const char* path, int slot) { List().Set(slot, path ? path : ""); }

const char* GetRecentFileEntry(int slot) { return List().At(slot).path.c_str(); }

void ClearRecentFiles() { List().Clear(); }

void AddRecentFile() {
  const char* path = Doc().gSchematicPath;
  // A document never saved (File > New names it Circuit1.sch and the like)
  // has no file to open again.
  if (!path[0] || IsUntitled(path) || Doc().gNameNeverSaved) return;
  char full[kMaxPath];
  GetFullPath(path, full, sizeof full);
  qv::RecentList& list = List();
  // The document may be listed by its full path or as it was named; listed
  // first already, nothing moves.
  if (strcasecmp(list.At(0).path.c_str(), full) == 0 || strcasecmp(list.At(0).path.c_str(), path) == 0) return;
  for (int i = 1; i < list.Slots(); ++i)
    if (strcasecmp(list.At(i).path.c_str(), full) == 0) list.Set(i, "");
  list.Push(path);
}

void CompactRecentFiles() { List().Compact(); }
