// The document state of the schematic editor: the current page's object
// lists, the circuits, the page table and the change count.
//
// Declared here and defined in model_globals.cpp; ResetModelGlobals puts all
// of it back to the state of a program that just started (tests call it).
// It frees nothing: clear the document first when it holds objects.
#pragma once

#include <cstdint>

#include "schematic/model/pages.h"

struct PartRecord;
struct SubcktRecord;

// Parts of the current page.
extern PartRecord* gPartListHead;
extern PartRecord* gPartListTail;
extern int gPartCount;
extern PartRecord* gSelectedPart;
// Set when a pin part of the open subcircuit was deleted or changed.
extern int gSubcktPinsChanged;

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
// Changes since the document was opened, created or saved.
extern int gModifiedCount;

void ResetModelGlobals();
