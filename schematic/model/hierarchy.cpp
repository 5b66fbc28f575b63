/*
 * Keeps track of which level of a nested design is shown, holds one level's document in memory for
 * a quick return, and collects the files that blocks name. The state sits in Doc().gHierarchy,
 * while the level itself is Doc().gHierarchyLevel; after the level changes, SyncHierarchyIndex
 * must run so that the indexes follow. Saving moves the shown document into the context under its
 * level and path, and those two decide later whether it may be given back. The file list is filled
 * by path, its entries refer to each other by index, and the cycle search walks those indexes.
 */
#include "schematic/model/hierarchy.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "common/ascii_text.h"
#include "schematic/model/document_clear.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/library_link_purge.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/model/symbol_table.h"

namespace {

HierarchyState& State() { return Doc().gHierarchy; }

// A link's name as a file: relative names are first looked for beside the
// file that names them.
std::string LinkedFilePath(const char* text, const std::string& folder) {
  std::string name = text;
  if (folder.empty() || name.empty() || name[0] == '/') return name;
  std::string beside = folder + name;
  return FileExists(beside.c_str()) ? beside : name;
}

}  // namespace

void ResetHierarchyState() {
  Doc().gHierarchyLevel = 0;
  State() = HierarchyState{};
}

void ClearHierarchyFileList() {
  // The reset merely overwrites the context, so the kept document must be freed first.
  FreeContextDocument(State().context);
  ResetHierarchyState();
}

int SyncHierarchyIndex() {
  HierarchyState& s = State();
  if (Doc().gHierarchyLevel > kMaxHierarchyLevel) return 0;
  // Going from level 1 to 2 makes previousIndex 0 and currentIndex 1. A second call without a
  // change of level would make both equal and lose where the user came from.
  s.previousIndex = s.currentIndex;
  s.currentIndex = Doc().gHierarchyLevel - 1;
  s.deepestIndex = std::max(s.deepestIndex, s.currentIndex);
  return 1;
}

int AddHierarchyFile(const std::string& path) {
  if (path.empty()) return -1;
  std::vector<HierarchyFileEntry>& files = State().files;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Indexes handed out earlier stay valid, as entries are added at the end and a repeated path
    // returns its old index.
    if (qv::EqualsNoCase(files[i].path, path)) {
      ++files[i].useCount;
      return static_cast<int>(i);
    }
  }
  HierarchyFileEntry entry;
  entry.path = path;
  entry.useCount = 1;
  files.push_back(std::move(entry));
  return static_cast<int>(files.size()) - 1;
}

std::vector<int> AddLinkedHierarchyFiles(const std::string& folder) {
  std::vector<int> named;
  if (Doc().gLibraryLinks.count == 0) return named;
  PurgeUnusedPartModelLinks();
  const LibraryLink* link = Doc().gLibraryLinks.head;
  for (int n = 0; link && n < Doc().gLibraryLinks.count; ++n, link = link->next) {
    if (link->kind != kLinkHierarchyFile || !link->path || !link->path[0]) continue;
    int index = AddHierarchyFile(LinkedFilePath(link->path, folder));
    // Two links to the same file give the same index twice here, in step with its use count.
    if (index >= 0) named.push_back(index);
  }
  return named;
}

// A file marked done cannot lead to a cycle, so it is not searched again. With file 0 using 1, 1
// using 2 and 2 using 1, the path is 0, 1, 2 when 1 is met again; the cycle reported is 1, 2, 1,
// without 0, which merely leads to it.
int FindHierarchyCycle(std::vector<std::string>* cycle) {
  const std::vector<HierarchyFileEntry>& files = State().files;
  // Depth-first over the files each names: a file met again while it is
  // still on the path closes a cycle.
  std::vector<int> mark(files.size(), 0);  // 0 new, 1 on the path, 2 done
  std::vector<int> path;
  std::function<bool(int)> visit = [&](int i) {
    mark[i] = 1;
    path.push_back(i);
    for (int next : files[i].uses) {
      // Indexes outside the list are passed over, as they would read beyond mark and files.
      if (next < 0 || next >= static_cast<int>(files.size())) continue;
      if (mark[next] == 1) {
        if (cycle) {
          cycle->clear();
          auto from = std::find(path.begin(), path.end(), next);
          for (auto it = from; it != path.end(); ++it) cycle->push_back(files[*it].path);
          cycle->push_back(files[next].path);
        }
        return true;
      }
      if (mark[next] == 0 && visit(next)) return true;
    }
    path.pop_back();
    mark[i] = 2;
    return false;
  };
  for (std::size_t i = 0; i < files.size(); ++i)
    if (mark[i] == 0 && visit(static_cast<int>(i))) return 1;
  return 0;
}

void SaveHierarchyContext() {
  HierarchyState& s = State();
  ClearSelection();
  SymbolTableRefresh();
  PurgeUnusedLibraryLinks();
  // A level kept before gives way (its objects are freed, never left behind).
  FreeContextDocument(s.context);
  SetDocumentAside(s.context);
  s.savedIndex = s.currentIndex;
  // At the top there is no level path, so the saved path is empty and the index -1, which
  // HierarchyContextHoldsLevel never accepts.
  s.savedPath = s.currentIndex >= 0 ? s.levelPaths[s.currentIndex] : std::string();
}

int HierarchyContextHoldsLevel() {
  const HierarchyState& s = State();
  // The index alone is not enough: another block may have been entered at
  // the same level since the context was saved.
  return s.savedIndex >= 0 && s.savedIndex == s.currentIndex && s.context.saved &&
                 qv::EqualsNoCase(s.savedPath, s.levelPaths[s.currentIndex])
             ? 1
             : 0;
}

void RestoreHierarchyContext() {
  HierarchyState& s = State();
  if (!s.context.saved) return;
  // Copied first, because savedPath is cleared before the path is put to use. The level is not
  // changed here; that is left to the caller.
  std::string path = s.savedPath;
  s.savedIndex = -1;
  s.savedPath.clear();
  std::snprintf(Doc().gHierarchyPath, sizeof Doc().gHierarchyPath, "%s", path.c_str());
  SetSchematicPath(path.c_str());
  Doc().gHierarchySchematic = 1;
  Doc().gHierarchyFileShown = 1;
  TakeDocumentBack(s.context);
  InvalidateSheet();
}

void ReturnToTopLevel() {
  if (Doc().gHierarchyLevel <= 0) return;
  // A level read from an older file has no top-level document waiting: the
  // document shown is the top.
  if (TopLevelContextSaved()) {
    SaveHierarchyContext();
    RestoreTopLevelContext();
  }
  // The level drops after the save, which files the document under the current index. Leaving
  // level 2 thus saves index 1, then sets previousIndex to 1 and currentIndex to -1.
  Doc().gHierarchyLevel = 0;
  SyncHierarchyIndex();
  UpdateStatusBar();
}

int TakeHierarchyPartFile(const std::string& path, SymbolRecord* symbol) {
  std::vector<SchematicReadMessage> messages;
  const bool read = ReadHierarchyPartFile(path.c_str(), symbol, &messages);
  // Shown before the result is checked, so the user also sees the messages of a read that failed.
  ShowReadMessages(messages);
  if (!read) return 0;
  MemFree(symbol->modelLibrary);
  symbol->modelLibrary = DuplicateString(path.c_str());
  MemFree(symbol->sourceLibraryPath);
  // A second copy, because each of the two fields is freed on its own.
  symbol->sourceLibraryPath = DuplicateString(path.c_str());
  symbol->modelLinkKind = kLinkHierarchyFile;
  if (!symbol->value[0]) {
    // The name is taken only into an empty buffer.
    char name[kMaxPath] = {};
    DefaultSymbolNameFromPath(path.c_str(), name);
    std::snprintf(symbol->value, sizeof symbol->value, "%s", name);
  }
  return 1;
}

