// Hierarchical schematics: the levels of a design shown one at a time, the
// document of one level kept in memory, and the hierarchy files a design
// reaches.
//
// A hierarchy schematic (.hsc) is placed in another schematic as a block: a
// part whose model link (kind 3) names the file. Going down into a block
// shows its file in place of the document (view only), at most three levels
// below the top; the top-level document waits in the top-level context
// (top_level_context.h) and one level's document may wait in the hierarchy
// context below, so that coming back needs no new read. The moves that read
// files are the shell's (shell/hierarchy_navigation.h).
#pragma once

#include <string>
#include <vector>

#include "schematic/model/top_level_context.h"

struct SymbolRecord;

// The deepest level below the top-level document.
constexpr int kMaxHierarchyLevel = 3;

// A hierarchy file of the design, in the order found.
struct HierarchyFileEntry {
  std::string path;
  int useCount = 0;  // how many links named the file
  int visited = 0;
  // The entries (indexes into the list) the file's own blocks name.
  std::vector<int> uses;
};

struct HierarchyState {
  // The file shown at each level 1 to 3 (entry index = level - 1).
  std::string levelPaths[kMaxHierarchyLevel];
  // Level - 1 (so -1 at the top), the index before the last change of
  // level, and the largest index entered since the stack was reset.
  int currentIndex = -1;
  int previousIndex = -1;
  int deepestIndex = -1;
  // The level whose document the context holds (-1 none) and that level's
  // file: a context is only ever given back for the same file.
  int savedIndex = -1;
  std::string savedPath;
  TopLevelContext context{};
  // The files collected last.
  std::vector<HierarchyFileEntry> files;
};

// Level 0, nothing stacked, no level kept, no files (at start). Forgets
// without freeing.
void ResetHierarchyState();
// Frees the level kept in memory and the file list, then resets.
void ClearHierarchyFileList();
// After a change of gHierarchyLevel: the previous index takes the current
// one, the current one follows the level and the deepest one grows. 0 when
// the level is above the deepest allowed.
int SyncHierarchyIndex();
// Adds a file a block names: a path already listed (case ignored) counts
// one use more. The entry's index, or -1 for an empty path.
int AddHierarchyFile(const std::string& path);
// 1 when the collected files name each other in a cycle (a block that
// contains itself, directly or through others); cycle gets the files of
// the first cycle found, in order, the first repeated at the end.
int FindHierarchyCycle(std::vector<std::string>* cycle);
// Adds the files the kind-3 links of the document in memory name (links no
// part uses are purged first); a relative name is looked for beside the file
// that names it (folder, ending with '/'; empty: the current folder). The
// indexes of the entries named, in link order.
std::vector<int> AddLinkedHierarchyFiles(const std::string& folder);

// Reads the hierarchy symbol of the block file path into symbol (a record
// initialised by the caller), with the file as its model link (kind 3) and,
// without a value of its own, the file's title as value (the name of the
// file's subcircuit in the netlist). 1 when read.
int TakeHierarchyPartFile(const std::string& path, SymbolRecord* symbol);

// Moves the document shown into the hierarchy context (a level kept in
// memory, freeing one kept before), and gives it back. The level's file
// path goes with it.
void SaveHierarchyContext();
// 1 when the context holds the document of the current level's file.
int HierarchyContextHoldsLevel();
void RestoreHierarchyContext();

// Shows the top-level document again: the level shown is kept in the
// hierarchy context.
void ReturnToTopLevel();
