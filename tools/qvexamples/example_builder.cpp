/*
 * Builds a schematic document piece by piece in the shared document state and writes it to disk.
 * NewDocument comes first, since it clears what the previous document left, and Save comes last.
 * The drawing calls go through one shared builder and hand back raw records, which calls such as
 * Flip, SourceOptions and Parameters then change in place. The set-up calls write straight into
 * the document's simulation and autoplot fields, each analysis in fields of its own, so several
 * can be switched on together. Between BeginBlock and EndBlock the current circuit is the block
 * instead of the top level.
 */
#include "tools/qvexamples/example_builder.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "schematic/drawing/object_drawing.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/autoplot_setup.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/junctions.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/orientation.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/setup_lists.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/source_options.h"
#include "schematic/model/subckt_blocks.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/title_block.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/autoplot_setup.h"
#include "schematic/model/library_links.h"
#include "schematic/model/setup_lists.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/source_options.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/wires.h"
#include "schematic/model/subckt_symbols.h"
#include "schematic/shell/document_lifecycle.h"
#include "tools/schematic_builder/schematic_builder.h"

namespace examples {

namespace {

// The whole field is written: bytes after the text are stored in the file
// too, so they are cleared to keep the files the same from one run to the
// next.
template <std::size_t N>
void SetField(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  // Text longer than the field is cut to N - 1 characters and still terminated; a null text leaves
  // the field empty.
  std::snprintf(field, N, "%s", text ? text : "");
}

// The document's objects are made by the shared builder.
SchematicBuilder gBuilder;

// An example is a first issue: building it is no revision of it.
void KeepRevision() { Doc().gTitleStampCount = Doc().gModifiedCount; }

}  // namespace

void NewDocument(const char* title, const char* subtitle) {
  ClearSchematic();
  ResetSimulationSetup();
  OpenDefaultSymbolLibrary();
  InitTitleBlock();
  SetField(Doc().gTitleBlock.title, title);
  SetField(Doc().gTitleBlock.subtitle, subtitle);
  SetField(Doc().gTitleBlock.drawnBy, "Drawn by: Quorvane examples");
  Doc().gHierarchySchematic = 0;
  Doc().gTopHierarchySchematic = 0;
  // Both counts start level at 0, the state KeepRevision restores before each new page and each
  // save.
  Doc().gModifiedCount = 0;
  Doc().gTitleStampCount = 0;
}

// The counts are brought level before the builder leaves the old page, so that the drawing done so
// far is not taken for a revision.
void NewPage(const char* title) {
  KeepRevision();
  gBuilder.Page(title);
}

// An unknown symbol is reported and gives null, and the build goes on. The record returned belongs
// to the document, so changes made through it are changes to the drawing.
PartRecord* Place(const char* symbol, const char* reference, const char* value, int x, int y) {
  PartRecord* p = gBuilder.Part(symbol, reference, value, {x, y}).part();
  if (!p) std::fprintf(stderr, "qvexamples: no symbol %s\n", symbol);
  return p;
}

// The flip is appended to a fixed-size list of orientation steps; a null part or a full list
// leaves everything as it was. The box is computed again because the outline turns over with the
// part.
void Flip(PartRecord* part) {
  if (!part || part->orientCount >= kMaxOrientOps) return;
  part->orientOps[part->orientCount++] = kOrientFlip;
  ComputePartBox(part);
}

SchPoint Pin(PartRecord* part, int n) { return SchematicBuilder::Pin(part, n); }

void Wire(std::initializer_list<SchPoint> points) { gBuilder.Wire(points); }

void Dot(SchPoint at) { gBuilder.Junction(at); }

void Label(const char* name, SchPoint at) { gBuilder.Label(name, at); }

PartRecord* Ground(SchPoint at) { return gBuilder.Ground(at).part(); }

PartRecord* Rail(const char* name, const char* value, SchPoint at, bool up) {
  return gBuilder.Rail(name, value, at, up).part();
}

void Text(const char* line, int x, int y) { gBuilder.Text(line, {x, y}); }

// The box is measured only after the builder has made the record, since its size depends on the
// lines it holds.
void Box(const char* lines, int x, int y) {
  if (TextRecord* t = gBuilder.TextBox(lines, {x, y}).text()) MeasureTextBox(t);
}

// Works through the session's one source edit state: reset it, fill it, store it into the part,
// then build the value text shown beside the part. Without the reset, options of the previous
// source would carry over. A null dc or acMagnitude switches that option off, while "0" keeps it
// on with the value zero.
void SourceOptions(PartRecord* part, const char* dc, const char* acMagnitude, int function,
                   std::initializer_list<const char*> parameters) {
  if (!part) return;
  ResetSourceEditState();
  SourceEditState& s = Session().gSourceEditState;
  s.dcEnabled = dc ? 1 : 0;
  if (dc) SetField(s.dcValue, dc);
  s.acEnabled = acMagnitude ? 1 : 0;
  if (acMagnitude) {
    SetField(s.acMagnitude, acMagnitude);
    SetField(s.acPhase, "");
  }
  // The function kind is also the index of its parameter set, and 0 means no transient function.
  // Parameters are taken by position: {"0", "10m", "1k"} fills params[0] to params[2].
  if (function > 0) {
    s.functionKind = function;
    s.functions[function].state = 1;
    int i = 0;
    for (const char* p : parameters) SetField(s.functions[function].params[i++], p);
  }
  StoreSourceOptions(part);
  BuildSourceValueText(part);
  FreeSourcePwlPoints();
}

void Parameters(PartRecord* part, const char* text) {
  if (!part) return;
  // The part owns this line, so the old text is released and a copy stored; the caller's text may
  // be a literal.
  MemFree(part->paramLines[0]);
  part->paramLines[0] = DuplicateString(text);
  part->showFlags[0] = 1;
}

// Makes the new block the current circuit, so that what is placed next lands in it. When no block
// can be made, the current circuit stays as it was and null is returned.
SubcktRecord* BeginBlock(const char* name, const char* description) {
  SubcktRecord* block = NewSubckt();
  if (!block) return nullptr;
  SetField(block->name, name);
  if (description) block->description = DuplicateString(description);
  block->firstNode = 1;
  Doc().gCurrentCircuit = block;
  return block;
}

void EndBlock() {
  // The area is computed while the block is still the current circuit; only then does the head of
  // the list, the top level, take over again.
  ComputeSubcktArea();
  Doc().gCurrentCircuit = Doc().gSubcktListHead;
}

// Call this after the I/O pins are placed, because the symbol is generated from them here. A
// failure is only reported, and the document can still be saved.
void HierarchySchematic(const char* name, const char* description) {
  SubcktRecord* top = Doc().gSubcktListHead;
  SetField(top->name, name);
  if (description) top->description = DuplicateString(description);
  top->autoSymbol = 1;
  Doc().gHierarchySchematic = 1;
  Doc().gTopHierarchySchematic = 1;
  if (!MakeGeneratedHierarchySymbol()) std::fprintf(stderr, "qvexamples: no symbol for block %s\n", name);
}

PartRecord* PlaceBlock(const std::string& file, const char* reference, int x, int y) {
  PartRecord* p = gBuilder.Block(file.c_str(), reference, {x, y}).part();
  if (!p) std::fprintf(stderr, "qvexamples: no block %s\n", file.c_str());
  return p;
}

void ModelLink(const char* file, int kind) { FindOrAddLibraryLink(file, kind, kLinkScopeProject); }

void SetupActive() {
  Doc().gSimSetup.active = 1;
  Doc().gSimSetup.saveState = 1;
  Doc().gSimSetup.saveMode = 0;
  Doc().gAutoplotState = 1;
}

void SetupOperatingPoint() {
  Doc().gSimSetup.biasState = 1;
  Doc().gSimSetup.opOn = 1;
}

void SetupTransient(double step, double stop, double ceiling) {
  Doc().gSimSetup.tranState = 1;
  Doc().gSimSetup.tranStep = step;
  Doc().gSimSetup.tranStop = stop;
  Doc().gSimSetup.tranCeiling = ceiling;
}

// Sweep type 0 goes with a point count per decade: 20 points from 10 Hz to 1 MHz cover five
// decades with 20 points in each.
void SetupAc(int pointsPerDecade, double start, double stop) {
  Doc().gSimSetup.acState = 1;
  Doc().gSimSetup.acSweepType = 0;
  Doc().gSimSetup.acPoints = pointsPerDecade;
  Doc().gSimSetup.acStart = start;
  Doc().gSimSetup.acStop = stop;
}

void SetupDcSweep(const char* source, double start, double stop, double step) {
  Doc().gSimSetup.dcState = 1;
  SetField(Doc().gSimSetup.dcVariable, source);
  Doc().gSimSetup.dcStart = start;
  Doc().gSimSetup.dcStop = stop;
  Doc().gSimSetup.dcStep = step;
}

// Takes the next free slot of the document's fixed table and clears it before use. A full table
// gives null, which AutoplotTrace accepts, so the two calls can be nested.
AutoplotGraphSetup* AutoplotGraph(int analysis, bool logX, const char* xLabel) {
  if (Doc().gAutoplotCount >= kMaxAutoplotGraphs) return nullptr;
  AutoplotGraphSetup* graph = &Doc().gAutoplotGraphs[Doc().gAutoplotCount++];
  ClearAutoplotGraph(graph);
  graph->analysis = analysis;
  graph->axisScale = logX ? 1 : 0;
  if (xLabel) SetField(graph->xLabel, xLabel);
  return graph;
}

AutoplotTraceSetup* AutoplotTrace(AutoplotGraphSetup* graph, const char* variables, int plot, const char* yLabel) {
  if (!graph || !ReserveAutoplotTraces(graph, graph->traceCount + 1)) return nullptr;
  AutoplotTraceSetup* trace = &graph->traces[graph->traceCount++];
  InitAutoplotTrace(trace);
  AppendVariable(&trace->variables, variables);
  trace->plotNumber = plot;
  if (yLabel) SetField(trace->yLabel, yLabel);
  // The description the trace dialog builds when none is typed.
  std::string description = yLabel ? std::string(yLabel) : " " + std::string(variables) + " ";
  // Without a Y label the variables stand between blanks, so "VDB(OUT)" becomes " VDB(OUT) "; the
  // text is cut to 63 characters.
  SetField(trace->description, description.substr(0, 63).c_str());
  return trace;
}

int Save(const std::string& path, std::string* reason) {
  SetSchematicPath(path.c_str());
  KeepRevision();
  // The file opens on its first page.
  if (Doc().gCurrentPage != 0) {
    // The page being left is stored first, or its latest state would be lost when page 0 is
    // brought in.
    SavePageState(Doc().gCurrentPage);
    GoToPage(0);
  }
  // The title blocks name the file without the folder it was made in.
  char name[kMaxPath];
  FileNameAndExtension(path.c_str(), name, sizeof name);
  std::string field = std::string("File: ") + name;
  SetField(Doc().gTitleBlock.file, field.c_str());
  // Page 0 is the current page by now and its title block is the live one set above, so the loop
  // over the stored pages starts at 1.
  for (int i = 1; i < Doc().gPageCount; ++i) SetField(Doc().gPageTable[i].titleBlock.file, field.c_str());
  return WriteSchematicFile(path.c_str(), reason);
}

}  // namespace examples
