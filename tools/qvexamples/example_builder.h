// Drawing an example schematic through the object model, the way the
// editing tools leave a drawing: parts of the suite's symbol libraries on
// the grid, wires that meet at their ends (with a junction dot where three
// or more meet), node labels on wires, supply rails, text commands, source
// options, the simulation set-up and the autoplot set-ups. The objects are
// made by the shared schematic builder (tools/schematic_builder); what is
// the examples' own (documents, set-ups, blocks, the save) stays here.
#pragma once

#include <initializer_list>
#include <string>

#include "schematic/drawing/drawing_context.h"

struct AutoplotGraphSetup;
struct AutoplotTraceSetup;
struct PartRecord;
struct SubcktRecord;

namespace examples {

// Starts a new document: everything cleared, one page, the title block
// dated by the fixed clock, the given titles, an empty set-up.
void NewDocument(const char* title, const char* subtitle);
// Page > New with its own title.
void NewPage(const char* title);
// A part of an application symbol (ground, pins, rails, ammeters, labels)
// or of the default library at a point; value null keeps the symbol's.
PartRecord* Place(const char* symbol, const char* reference, const char* value, int x, int y);
// The part flipped top to bottom (pins and drawing).
void Flip(PartRecord* part);
// The connection point of pin n (from 1).
SchPoint Pin(PartRecord* part, int n);
// A wire along the points (each step horizontal or vertical).
void Wire(std::initializer_list<SchPoint> points);
// A junction dot where wires meet in a T or a cross.
void Dot(SchPoint at);
// A node label whose text starts at the point (which lies on a wire).
void Label(const char* name, SchPoint at);
// A ground symbol whose pin is the point.
PartRecord* Ground(SchPoint at);
// A supply rail named name with its voltage, pin at the point; the symbol
// drawn above the pin (up) or below it.
PartRecord* Rail(const char* name, const char* value, SchPoint at, bool up = true);
// A text line at the point (its base line).
void Text(const char* line, int x, int y);
// A text box of lines (joined by line feeds) with its upper-left corner at
// the point; its command and continuation lines go into the netlist.
void Box(const char* lines, int x, int y);
// Independent source options: DC value (null: none), AC magnitude (null:
// none), a transient function with its parameters.
void SourceOptions(PartRecord* part, const char* dc, const char* acMagnitude, int function = 0,
                   std::initializer_list<const char*> parameters = {});
// Parameter text 1 of a part (W and L of a MOSFET, ...), shown.
void Parameters(PartRecord* part, const char* text);
// A subcircuit block of the current page; objects placed until EndBlock
// belong to it.
SubcktRecord* BeginBlock(const char* name, const char* description);
void EndBlock();
// The document becomes a hierarchy schematic whose top-level circuit, named
// name, is used elsewhere as a block: its symbol is made from its I/O pins.
void HierarchySchematic(const char* name, const char* description);
// A block of the hierarchy schematic file (a full path, in the folder the
// document will be saved to: the link keeps its bare name) at a point.
PartRecord* PlaceBlock(const std::string& file, const char* reference, int x, int y);
// A project model link of kind 0 (.LIB) or 1 (.INC).
void ModelLink(const char* file, int kind);

// The set-up: active, data saved, and the analyses each call switches on.
void SetupActive();
void SetupOperatingPoint();
void SetupTransient(double step, double stop, double ceiling);
void SetupAc(int pointsPerDecade, double start, double stop);
void SetupDcSweep(const char* source, double start, double stop, double step);
// An autoplot graph (analysis: 1 DC, 2 TRAN, 3 AC), optionally with a log X
// axis and an X label; then its traces, one line of variables each.
AutoplotGraphSetup* AutoplotGraph(int analysis, bool logX, const char* xLabel);
AutoplotTraceSetup* AutoplotTrace(AutoplotGraphSetup* graph, const char* variables, int plot, const char* yLabel);

// Writes the document as path; 0 on success, else the writer's code, and
// reason (when given) says why in the system's words.
int Save(const std::string& path, std::string* reason = nullptr);

}  // namespace examples
