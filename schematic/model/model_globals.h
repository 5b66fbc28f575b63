// The document state of the schematic editor: the current page's object
// lists, the circuits, the page table and the change count.
//
// Declared here and defined in model_globals.cpp; ResetModelGlobals puts all
// of it back to the state of a program that just started (tests call it).
// It frees nothing: clear the document first when it holds objects.
#pragma once

#include <cstdint>

#include "schematic/model/pages.h"
#include "schematic/model/title_block.h"
#include "schematic/symbols/drawing_context.h"

struct JunctionRecord;
struct NodeLabelRecord;
struct PartRecord;
struct SubcktRecord;
struct TextRecord;
struct WireRecord;

// Parts of the current page.
extern PartRecord* gPartListHead;
extern PartRecord* gPartListTail;
extern int gPartCount;
extern PartRecord* gSelectedPart;
// Set when a pin part of the open subcircuit was deleted or changed.
extern int gSubcktPinsChanged;

// Wires, junction dots, node labels and text objects of the current page,
// each list with its single selected object (null when none).
extern WireRecord* gWireListHead;
extern WireRecord* gWireListTail;
extern int gWireCount;
extern WireRecord* gSelectedWire;
extern JunctionRecord* gJunctionListHead;
extern JunctionRecord* gJunctionListTail;
extern int gJunctionCount;
extern JunctionRecord* gSelectedJunction;
extern NodeLabelRecord* gLabelListHead;
extern NodeLabelRecord* gLabelListTail;
extern int gLabelCount;
extern NodeLabelRecord* gSelectedLabel;
extern TextRecord* gTextListHead;
extern TextRecord* gTextListTail;
extern int gTextCount;
extern TextRecord* gSelectedText;

// Circuits of the current page; the first is its top-level circuit.
extern SubcktRecord* gSubcktListHead;
extern SubcktRecord* gSubcktListTail;
extern int gSubcktCount;
// The circuit being edited, owner of every object the tools create.
extern SubcktRecord* gCurrentCircuit;
extern int gSubcktOpen;

// Pages.
extern PageEntry gPageTable[kMaxPages];
extern int gPageCount;
extern int gCurrentPage;
// Node-numbering range and name of every page slot.
extern PageInfo gPageInfo[kMaxPages];
// The page chosen in the page dialog or by a Page menu command before the
// switch is made.
extern int gSelectedPage;
// Node number display: 0 off, 1 on, 2 switched on by the bias display.
extern int gNodeNumbersShown;
// Changes since the document was opened, created or saved.
extern int gModifiedCount;

// The current page's title block, and gModifiedCount at its last revision
// stamp.
extern TitleBlock gTitleBlock;
extern int gTitleStampCount;

// Zoom: the percentage the status bar shows (0 before the first zoom), and
// the point the next paint centres the view on when gCursorPending is set
// (or makes the view origin when gScrollPending is set).
extern int gZoomPercent;
extern SchPoint gScrollTarget;
extern int gCursorPending;
extern int gScrollPending;

void ResetModelGlobals();
