// Placing parts and the part-like symbols (ground, rails, pins, ammeters):
// a symbol becomes the pending part, the pending part is numbered and
// follows the cursor as a ghost over the page picture, and every left click
// drops a copy of it until the tool ends.
#pragma once

struct PartRecord;
struct SheetMouse;
struct SymbolRecord;

// Modes of StartInsertPart.
enum PlacementMode { kPlacementEndIfState = -1, kPlacementEnd = 0, kPlacementStart = 1, kPlacementRearm = 2 };

// Mode 1 starts placement for a command id (143-152, 229, 297), 0 ends any
// placement, 2 re-arms after a drop, -1 ends placement when id is the
// current editing state.
void StartInsertPart(void* owner, int mode, int id);
// Whether the placement of that command is running (its item is checked;
// choosing it again ends it).
bool PlacementRunning(int id);
// Button messages while a part is placed (states 0, 11-14): 0 when no part
// is armed, else 1.
int PlacePartClick(void* window, const SheetMouse& mouse);
// Starts placing a copy of the part (Paste of a single part).
void StartPastePart(void* window, const PartRecord* part);

// What Insert > Part asks for the part: puts the chosen symbol into the
// (cleared) part and answers 1, or 0 when nothing was chosen. The Insert
// Part dialog (insert_part_model.h) is the chooser unless another one is
// set; setting null puts the dialog back. Answers the previous chooser.
using PartChooser = int (*)(void* owner, PartRecord* part);
PartChooser SetPartChooser(PartChooser chooser);

// The pending part cleared and given the symbol; a given value and a
// non-empty reference are copied. A power rail with a value gets it as its
// DC value.
void SetPendingPart(SymbolRecord* symbol, const char* value, const char* reference);
// Loads the pending part from application symbol index, else from the
// default library's symbol name: 1 when loaded.
int UsePartLikeSymbol(int index, const char* name, const char* value, const char* reference);
// Checks the pending part's symbol and numbers it: 1 when it can be placed.
int PreparePendingPart();
// The value a part chosen in Insert Part starts with, from its symbol.
void SetDefaultPartValue(PartRecord* part);
// Moves a part back onto the sheet (right and bottom edges last).
void ClampPartToSheet(PartRecord* part);
