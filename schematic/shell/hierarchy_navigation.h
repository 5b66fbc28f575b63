// Moving through the levels of a hierarchical design (down into a block, up,
// to the top, back to the previous level), and the hierarchy files a design
// reaches collected for List All and the netlist.
//
// A level's file is read in place of the document: the top-level document
// waits in the top-level context, the level left last in the hierarchy
// context (model/hierarchy.h). Levels below the top are view only.
#pragma once

#include <string>
#include <vector>

// Shows a hierarchy file in place of the document (the top-level document
// set aside first when it is the one shown). 1 when read; 0 when the file
// cannot be opened ("Cannot open %s"; nothing changed); -1 when the read
// failed (nothing is shown; the caller brings a level back).
int OpenHierarchyLevelFile(const std::string& path);
// Project > Hierarchy > Down: the block of the selected part one level
// further down. Refused (with a message) at the deepest level; a block whose
// file cannot be shown leaves the level shown before. 1 when shown.
int OpenHierarchyBlock();
// Shows level n (0 the top-level document): from memory when the hierarchy
// context holds that level's file, else by reading it again. 0 when n lies
// beyond the deepest level entered or the file cannot be shown (the level
// shown before stays, or the top-level document when the read failed).
int GoToHierarchyLevel(int n);
// Project > Hierarchy > Previous.
void GoToPreviousLevel();
// The selected part's block file, or empty when it is no block.
std::string SelectedBlockPath();

// Fills the hierarchy file list with every file reachable from the
// top-level document, each read once (a cycle ends). The number of block
// links met; the level shown before is shown again.
int CollectHierarchyFiles();
// After CollectHierarchyFiles: 1 when the files (or the top-level document)
// contain themselves through their blocks, with the files of the cycle in
// order, the first repeated at the end.
int HierarchyCycle(std::vector<std::string>* files);

// Gives the netlist compiler the hierarchy files and the reads of each in
// place of the document. A design whose blocks contain themselves is
// refused with a message and the compile fails.
void InstallHierarchyNetlistHooks();
