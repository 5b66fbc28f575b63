// Project > Hierarchy: opening a hierarchy schematic for editing, closing
// it, saving the document as one, its options and symbol, inserting a block,
// the moves between levels and the list of every hierarchy file.
#pragma once

#include <string>
#include <vector>

struct SymbolRecord;

// The hierarchy commands 289-304 (Insert Block is a placement tool);
// itemChecked: whether the command's item carries its mark now (the Auto
// Option switches the automatic symbol off when it does, else on).
void HierarchyCommand(void* owner, bool itemChecked, int id);

// Schematic > Open: a hierarchy schematic shown and edited in place of the
// document, after the save question for the document.
void OpenHierarchySchematicDialog(void* owner);
// Schematic > Close: at a level below the top, the level above; else the
// save question and a new schematic (a No or Cancel keeps it open).
void CloseHierarchySchematic(void* owner);
// Schematic > Save As: the document saved as a hierarchy schematic (.hsc)
// with its options and symbol. 1 when saved.
int SaveAsHierarchicalSchematic(void* owner);
// Schematic > Options.
void HierarchyOptionsCommand(void* owner);

// The symbol commands of a hierarchy schematic's top-level circuit: made
// from its pins with automatic symbols, else chosen, and edited in the
// symbol editor (1 when edited).
int MakeHierarchySymbol(void* owner);
int ChooseHierarchySymbol(void* owner);
int EditHierarchySymbol(void* owner);
void HierarchySymbolNewChange(void* owner);
// Before a save of a hierarchy schematic: its automatic symbol made again
// when it has none or its pins changed.
void UpdateAutoHierarchySymbol(void* owner);

// The open dialog of a block's file and its symbol read into symbol (a
// record initialised by the caller), with the file as its model link (kind
// 3) and, without a value of its own, the file's title as value. 1 when
// chosen and read. The Insert Part dialog's "Hierarchy Block" uses it too.
int InsertHierarchyPartDialog(void* owner, SymbolRecord* symbol);
// Insert Block: the chosen block's symbol becomes the part to place. 1
// when the placement can start.
int InsertHierarchyBlock(void* owner);

// List All: every hierarchy file of the design in a list.
void ListHierarchyFilesDialog(void* owner);
// The rows List All shows (after collecting the files).
std::vector<std::string> HierarchyFileRows();

// Whether a level below the top is shown and the command edits the
// document (such commands are greyed there: the level is view only).
bool HierarchyViewOnlyLocks(int id);
