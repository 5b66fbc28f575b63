/*
 * Sets up a fresh schematic document for each test and fills it with known content. SetUp resets
 * the shared state behind Doc() and makes a scratch folder, and TearDown releases both. In
 * between, a test calls one of the Build methods, which register symbols with AddSymbol, place
 * objects through the small helpers at the top and end with an unmodified document and no pending
 * messages. The helpers write to whichever page and circuit is current, so the order of page
 * changes and circuit switches decides where an object lands. The free functions at the end dump
 * the document and read, write and search files as raw bytes.
 */
#include "tests/schematic/model/schematic_file_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/autoplot_setup.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/junctions.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/library_links.h"
#include "schematic/model/memory.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/orientation.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/title_block.h"
#include "schematic/model/top_level_context.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/model/autoplot_setup.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/library_links.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/top_level_context.h"
#include "tools/schematic_builder/schematic_builder.h"

namespace {

// Text that does not fit is cut to size - 1 characters, and the field ends in a zero byte either
// way.
void SetText(char* field, std::size_t size, const char* text) { std::snprintf(field, size, "%s", text); }

// Takes the size from the array type, so it works only on real array fields; a plain pointer needs
// the overload above.
template <std::size_t N>
void SetText(char (&field)[N], const char* text) {
  // snprintf writes nothing behind the terminator, so the field is cleared first. Otherwise the
  // tail of a longer earlier text would stay in the record.
  std::memset(field, 0, N);
  SetText(field, N, text);
}

// Draw commands compiled one by one into cleared records: the parameters a
// command leaves unused are 0, whatever was compiled before.
void SetCommands(SymbolRecord* s, const char* text, bool view) {
  // Collects into a vector first because the number of commands is known only after parsing:
  // pieces that ParseDrawCommand rejects are dropped and do not count.
  std::vector<DrawCommand> commands;
  std::string all = text;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find(';', start);
    // The last piece has no semicolon and runs to the end of the text. start then becomes size + 1
    // and the loop stops; a text that ends in a semicolon gives no empty last piece either.
    if (end == std::string::npos) end = all.size();
    DrawCommand c;
    std::memset(&c, 0, sizeof c);
    if (ParseDrawCommand(all.substr(start, end - start).c_str(), &c)) commands.push_back(c);
    start = end + 1;
  }
  // The symbol needs an array that outlives the vector, so the records are copied to the heap. An
  // array the symbol already holds is not released here, so set each view once, on a new symbol.
  auto* array = static_cast<DrawCommand*>(std::malloc(commands.size() * sizeof(DrawCommand)));
  std::memcpy(array, commands.data(), commands.size() * sizeof(DrawCommand));
  if (view) {
    s->viewCommands = array;
    s->viewCommandCount = static_cast<int>(commands.size());
    // A kind chosen by the caller beforehand is kept; 2 is only the default for a symbol that has
    // none.
    if (s->viewKind == 0) s->viewKind = 2;
  } else {
    s->commands = array;
    s->commandCount = static_cast<int>(commands.size());
  }
}

// The builder is a temporary, but the record it adds stays in the document, so callers can go on
// changing it through the returned pointer.
WireRecord* Wire(int x1, int y1, int x2, int y2) { return SchematicBuilder().Wire({x1, y1}, {x2, y2}).wire(); }

JunctionRecord* Dot(int x, int y) {
  JunctionRecord* d = SchematicBuilder().Junction({x, y}).junction();
  // The box is relative to the junction point: 3 units to each side, whatever the position.
  d->boxX1 = d->boxY1 = -3;
  d->boxX2 = d->boxY2 = 3;
  return d;
}

// Uses a fixed width of 8 units per character instead of measuring a font, so "OUT" is 24 wide on
// any machine.
NodeLabelRecord* Label(const char* name, int x, int y) {
  return SchematicBuilder().Label(name, {x, y}, 8 * static_cast<int>(std::strlen(name))).label();
}

// Texts with the extents a measure on the screen gives.
TextRecord* TextObject(const char* text, int x, int y) {
  TextRecord* t = SchematicBuilder().Text(text, {x, y}).text();
  t->extentX1 = 0;
  t->extentY1 = -16;
  t->extentX2 = 8 * static_cast<int>(std::strlen(text));
  t->extentY2 = 0;
  return t;
}

// Gives the box a fixed size whatever its lines hold. Only the second corner is set; the first
// stays as the builder left it.
TextRecord* TextBox(const char* lines, int x, int y, int netlistUse) {
  TextRecord* t = SchematicBuilder().TextBox(lines, {x, y}, netlistUse).text();
  t->extentX2 = 160;
  t->extentY2 = 48;
  return t;
}

GraphicRecord* Graphic(int kind, int x1, int y1, int x2, int y2) {
  GraphicRecord* g = AppendGraphic();
  g->kind = kind;
  g->x1 = x1;
  g->y1 = y1;
  g->x2 = x2;
  g->y2 = y2;
  // A line is referred to by its first end, other kinds by the middle of their box: the rectangle
  // (64, 520) to (416, 600) gets the point (240, 560).
  g->refX = kind == kGraphicLine ? x1 : (x1 + x2) / 2;
  g->refY = kind == kGraphicLine ? y1 : (y1 + y2) / 2;
  return g;
}

void SetTitle(const char* title, const char* number, const char* drawnBy) {
  SetText(Doc().gTitleBlock.title, title);
  SetText(Doc().gTitleBlock.number, number);
  SetText(Doc().gTitleBlock.drawnBy, drawnBy);
}

// Fills the first, a middle and the last of 21 slots, with a negative tiny value, a huge one and a
// missing text among them. A failed ASSERT leaves only this helper, so the caller still goes on.
void AddAttributes(PartRecord* part) {
  ASSERT_TRUE(AllocPartAttributes(part, 21));
  part->attributes[0] = {1, 2.5, DuplicateString("first attribute")};
  part->attributes[3] = {7, -1e-9, nullptr};
  part->attributes[20] = {20, 9.99e299, DuplicateString("last")};
}

// Appends to the lists of the set-up, so it expects them empty, as SetUp leaves them; a second
// call would double the entries. The lists get one or two entries each, so that both a single
// value and a sequence occur.
void BuildSetup() {
  SimulationSetup& s = Doc().gSimSetup;
  s.active = 1;
  s.tranState = 1;
  s.tranStep = 1e-6;
  s.tranStop = 2e-3;
  s.opOn = 1;
  s.biasState = 1;
  AppendVariable(&s.sensVariables, "V(out)");
  AppendVariable(&s.fourierVariables, "V(in)");
  AppendVariable(&s.fourierVariables, "I(R1)");
  s.tempState = 1;
  AppendValue(&s.temperatures, 27);
  AppendValue(&s.temperatures, 85.5);
  AppendValue(&s.stepValues, 1e3);
  AppendVariable(&s.saveVariables, "V(out)");
  s.printState = 1;
  // Only slot 1 is switched on, so its settings can be told apart from those of its neighbours.
  s.printSlots[1].on = 1;
  s.printSlots[1].analysis = 1;
  AppendVariable(&s.printSlots[1].variables, "V(out)");
  AppendVariable(&s.printSlots[1].variables, "V(in)");
  Doc().gPrintDigits = 6;
  Doc().gPrintToFile = 1;
  SetText(Doc().gPrintFileName, "results.txt");
  Doc().gTransientSaveMin = 1e-7;
  Doc().gFraSetup.state = 0;
  SetText(Doc().gFraSetup.stepVariable, "VIN");

  Doc().gAutoplotState = 1;
  Doc().gAutoplotCount = 1;
  Doc().gAutoplotCurrent = 0;
  AutoplotGraphSetup& graph = Doc().gAutoplotGraphs[0];
  graph.analysis = 2;
  SetText(graph.xLabel, "time");
  // The trace array must have room before traces[0] and traces[1] are written; traceCount is set
  // separately.
  ASSERT_TRUE(ReserveAutoplotTraces(&graph, 2));
  graph.traceCount = 2;
  SetText(graph.traces[0].description, "output");
  AppendVariable(&graph.traces[0].variables, "V(out)");
  SetText(graph.traces[1].description, "input");
  AppendVariable(&graph.traces[1].variables, "V(in)");
  AppendVariable(&graph.traces[1].variables, "V(out)-V(in)");
}

}  // namespace

void SchematicFileFixture::SetUp() {
  char buffer[kMaxPath];
  // Remembered before any test changes the working folder, since TearDown goes back to it.
  startFolder_ = getcwd(buffer, sizeof buffer) ? buffer : ".";
  // Memory-backed when the system has it: the damaged-file tests write
  // thousands of small files.
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/qv-schfile-XXXXXX";
  // mkdtemp replaces the six X characters in the string itself, so pattern holds the real folder
  // name only after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  // The document as start-up leaves it: the page table with its dated title
  // block, an empty symbols-in-use table, the top-level circuit and the
  // set-up of a new document.
  SetTitleBlockClock([] { return static_cast<std::time_t>(1700000000); });
  // The title block clock is already fixed at this point, so the date put into the new page is the
  // same in every run.
  ResetPageTable();
  SymbolTableInit(0);
  NewTopLevelCircuit();
  InitSimulationSetup();
  ResetSimulationSetup();
}

void SchematicFileFixture::TearDown() {
  ClearSchematic();
  // A document still set aside, and a hierarchy level kept in memory.
  ClearSavedTopLevelContext();
  SymbolTableFree();
  FreeSimulationSetup();
  // The top-level circuit is emptied before the list that holds it is freed.
  ClearSubckt(Doc().gSubcktListHead);
  FreeSubcktList();
  // The fixed clock and any dialog runner a test installed are global, and would reach into the
  // next test if they stayed.
  SetTitleBlockClock(nullptr);
  SetSchematicFileDialogRunner(nullptr);
  // Leaves the scratch folder before it is removed. A process standing in a deleted folder gets no
  // path from getcwd, and the next SetUp would fall back to ".".
  if (chdir(startFolder_.c_str()) != 0) std::perror("chdir");
  std::error_code ignored;
  // The overload with an error code does not throw, so a leftover file cannot end the test run
  // from within TearDown.
  std::filesystem::remove_all(folder_, ignored);
}

// Makes a symbol from its drawing text and pin list and enters it in the symbol table. Prefix and
// device letter are both the first letter of the name, so "CV" gives C. A part symbol with "BLOCK"
// in its name is registered as coming from a circuit, any other as coming from a library.
SymbolRecord* SchematicFileFixture::AddSymbol(const char* name, int kind, const char* draw, SchBox region,
                                              std::initializer_list<PinSpec> pins) {
  SymbolRecord* s = SymbolNew();
  SetText(s->name, name);
  s->kind = kind;
  s->region = region;
  s->refPrefix[0] = name[0];
  s->deviceLetter[0] = name[0];
  s->rotateFlag = 1;
  SetCommands(s, draw, false);
  s->pinCount = static_cast<int>(pins.size());
  if (s->pinCount > 0) {
    // Zeroed memory, so pin fields that PinSpec does not give are 0 and the two-character names
    // below are terminated.
    s->pins = static_cast<PinRecord*>(std::calloc(pins.size(), sizeof(PinRecord)));
    int i = 0;
    for (const PinSpec& p : pins) {
      PinRecord& pin = s->pins[i];
      pin.side = p.side;
      pin.x = p.x;
      pin.y = p.y;
      pin.innerEnd = p.innerEnd;
      // Numbers follow the order of the list from 1. Names run from p1 to p9 and then start again,
      // so a tenth pin would be number 10 but named p1.
      pin.number = i + 1;
      pin.name[0] = 'p';
      pin.name[1] = static_cast<char>('1' + i % 9);
      ++i;
    }
  }
  SymbolTableAdd(name, s, kind == kSymbolPart && std::strstr(name, "BLOCK") ? kSourceCircuit : kSourceLibrary);
  return s;
}

PartRecord* SchematicFileFixture::AddPart(SymbolRecord* symbol, const char* reference, int x, int y) {
  return SchematicBuilder().Part(symbol, reference, nullptr, {x, y}).part();
}

// Builds three pages that together use most record kinds, with optional fields filled on some
// objects and left out on others. Each page must be finished before NewPageCommand, because the
// helpers and the Doc() fields then refer to the new page.
void SchematicFileFixture::BuildRichSchematic() {
  SymbolRecord* res = AddSymbol("R", kSymbolPart, "M(-16,0);V(-13,-6);V(-8,6);V(-3,-6);V(3,6);V(8,-6);V(13,6);V(16,0)",
                                {-32, -8, 32, 8}, {{2, -32, 0, -16}, {4, 32, 0, 16}});
  SymbolRecord* gnd = AddSymbol("GND", kSymbolGround, "M(0,0);V(0,8);M(-8,8);V(8,8)", {-8, 0, 8, 16}, {{1, 0, 0, 8}});
  SymbolRecord* port = AddSymbol("IOPIN", kSymbolPort, "M(0,0);V(16,0)", {-8, -8, 16, 8}, {{2, 0, 0, 0}});
  SymbolRecord* opamp = AddSymbol("OPAMP", kSymbolPart, "M(-16,-24);V(-16,24);V(24,0);V(-16,-24)", {-32, -24, 32, 24},
                                  {{2, -32, -16, -16}, {2, -32, 16, -16}, {4, 32, 0, 24}});
  SymbolRecord* block = AddSymbol("AMPBLOCK", kSymbolPart, "M(-24,-16);V(24,-16);V(24,16);V(-24,16);V(-24,-16)",
                                  {-24, -16, 24, 16}, {{2, -24, 0, -24}});
  // Every text a symbol can carry, and a second (rotated) view.
  res->netlistTemplate = DuplicateString("%R %1 %2 %V");
  res->modelLinkKind = 0;
  res->modelLibrary = DuplicateString("models.lib");
  res->sourceLibraryPath = DuplicateString("/opt/quorvane/symbols/passive.sym");
  res->spareText = DuplicateString("spare");
  SetText(res->description, "Resistor");
  SetText(res->value, "1k");
  opamp->ntpText = DuplicateString("ntp");
  // Set before SetCommands, which would otherwise choose kind 2 for the second view.
  opamp->viewKind = 1;
  opamp->viewRegion = {-24, -32, 24, 32};
  SetCommands(opamp, "M(-24,-16);V(24,-16);V(0,24);V(-24,-16)", true);
  // The second view has its own pin array, with as many entries as the first view has pins.
  opamp->viewPins = static_cast<PinRecord*>(std::calloc(3, sizeof(PinRecord)));
  for (int i = 0; i < 3; ++i) opamp->viewPins[i] = opamp->pins[i];
  opamp->reserved1[5] = 0x5a;  // reserved bytes travel unchanged

  LibraryLink* models = FindOrAddLibraryLink("models.lib", kLinkLibraryFile, kLinkScopePart);
  FindOrAddLibraryLink("extra.inc", kLinkIncludeFile, kLinkScopeProject);
  FindOrAddLibraryLink("amp.hsc", kLinkHierarchyFile, kLinkScopePart);

  // ---- Page 1 ----
  SetTitle("Rich fixture", "QV-0001", "Drawn by: tests");
  Doc().gFirstNodeNumber = 1;
  PartRecord* r1 = AddPart(res, "R1", 200, 200);
  r1->paramLines[0] = DuplicateString("TC=0.001");
  r1->paramLines[2] = DuplicateString(std::string(300, 'x').c_str());  // stored cut to 255
  // The part may already have a template from being placed, so that one is released before the
  // pointer is replaced.
  MemFree(r1->netlistTemplate);
  r1->netlistTemplate = DuplicateString("R1 %1 %2 1k");
  r1->secondTemplate = DuplicateString("layout.txt");
  r1->modelLink = models;
  r1->showFlags[1] = 1;
  AddAttributes(r1);
  PartRecord* r2 = AddPart(res, "R2", 296, 296);
  // One orientation step turns the part upright, and the box is recomputed after it. The pins at x
  // -32 and 32 then lie at y 264 and 328, where the wires below end.
  r2->orientCount = 1;
  r2->orientOps[0] = 1;
  TransformPartBox(r2);
  SetText(r2->value, std::string(63, 'v').c_str());  // the whole value field
  AddPart(gnd, "GND", 296, 400);
  PartRecord* u1 = AddPart(opamp, "U1", 464, 200);
  u1->disabled = 1;
  Wire(232, 200, 296, 200);
  Wire(296, 200, 296, 264);
  Wire(296, 328, 296, 400);
  Wire(296, 200, 432, 200);
  Dot(296, 200);
  Label("OUT", 320, 200);
  Label("MID", 296, 240);
  TextObject("Rich fixture page one", 96, 64);
  TextBox("* a comment\n.param gain=10", 520, 320, kTextNetlistAlways);
  Graphic(kGraphicLine, 80, 560, 400, 560);
  GraphicRecord* frame = Graphic(kGraphicRectangle, 64, 520, 416, 600);
  frame->text = DuplicateString("frame");
  frame->textBlock.text = DuplicateString("block text");
  frame->penWidth = 2;
  Graphic(kGraphicCircle, 480, 520, 560, 600);

  // A subcircuit block with its own objects.
  SubcktRecord* amp = NewSubckt();
  SetText(amp->name, "AMP");
  amp->description = DuplicateString("amplifier block");
  amp->paramCount = 2;
  // The array length must match paramCount. The second parameter gets no description, so both
  // cases occur.
  amp->params = static_cast<SubcktParam*>(std::calloc(2, sizeof(SubcktParam)));
  SetText(amp->params[0].name, "GAIN");
  amp->params[0].defaultValue = 10.0f;
  amp->params[0].description = DuplicateString("voltage gain");
  SetText(amp->params[1].name, "RB");
  amp->params[1].defaultValue = 1000.0f;
  amp->symbolSettings = static_cast<SymbolGenSettings*>(std::calloc(1, sizeof(SymbolGenSettings)));
  // Initialised first, because the name, pin count and pin definitions set next must not be
  // overwritten by the defaults.
  SymbolGenSettingsInit(amp->symbolSettings);
  SetText(amp->symbolSettings->name, "AMP");
  amp->symbolSettings->pinCount = 2;
  amp->symbolSettings->pinDefs = static_cast<GenPinDef*>(std::calloc(2, sizeof(GenPinDef)));
  SetText(amp->symbolSettings->pinDefs[0].name, "IN");
  SetText(amp->symbolSettings->pinDefs[1].name, "OUT");
  amp->symbolSettings->pinDefs[1].side = 1;
  amp->symbol = block;
  // The area encloses the block's objects added below: the port at (640, 480), the resistor from x
  // 688 to 752 and the text at (640, 560).
  amp->areaX1 = 600;
  amp->areaY1 = 400;
  amp->areaX2 = 904;
  amp->areaY2 = 600;
  amp->drawBorder = 1;
  SubcktRecord* top = Doc().gSubcktListHead;
  // New objects go to the current circuit. It is switched to the block for the next few calls and
  // set back afterwards, or the later objects would land in the block too.
  Doc().gCurrentCircuit = amp;
  AddPart(port, "P1", 640, 480);
  AddPart(res, "R3", 720, 480);
  Wire(640, 480, 688, 480);
  Label("IN", 648, 480);
  TextObject("inside", 640, 560);
  Doc().gCurrentCircuit = top;
  // The objects were added directly, so each circuit of this page is marked to have its nodes
  // worked out again.
  for (SubcktRecord* c = Doc().gSubcktListHead; c; c = c->next) c->rebuildNodes = 1;

  // ---- Page 2 ----
  ASSERT_EQ(NewPageCommand(), 1);
  Doc().gFirstNodeNumber = 10;
  Doc().gZoomLevel = 5;
  View().gViewOrigin = {64, 32};
  Doc().gSymbolScale = 1;
  AddPart(gnd, "GND", 304, 400);
  AddPart(res, "R4", 304, 296);
  Wire(304, 328, 304, 400);
  Wire(304, 264, 304, 200);
  Wire(304, 200, 400, 200);
  Dot(304, 200);
  Label("VCC", 320, 200);
  Doc().gSubcktListHead->rebuildNodes = 1;
  // Page indexes count from 0, so this names the second page; the first gets its name further down
  // and the third gets none here.
  Doc().gPageInfo[1].name = DuplicateString("Power");

  // ---- Page 3 ----
  ASSERT_EQ(NewPageCommand(), 1);
  Doc().gFirstNodeNumber = 20;
  Doc().gGridDotsShown = 0;
  Doc().gBorderStyle = 2;
  AddPart(res, "R5", 200, 200);
  TextObject("last page", 100, 100);
  Doc().gSubcktListHead->rebuildNodes = 1;
  Doc().gPageInfo[0].name = DuplicateString("Main");

  // The third page's settings still stand in the current document fields, so they are stored
  // before the first page is shown.
  SavePageState(Doc().gCurrentPage);
  GoToPage(0);
  BuildSetup();
  // The fields a read fills in on the page it shows: as they will be read.
  UpdateTitlePageField();
  // Building counts as editing and may raise messages. Both are cleared so that a test sees only
  // what its own steps cause.
  Doc().gModifiedCount = 0;
  TakeMessages();
}

// A one-page circuit whose wires end exactly on pins: the resistor at x 256 has its pins at 224
// and 288. With 1k and 1u the corner is 1 / (2π · 1e3 · 1e-6), about 159 Hz, as the text on the
// page says.
void SchematicFileFixture::BuildRcFilter() {
  SymbolRecord* source = AddSymbol("V", kSymbolPart, "C(0,0,16);M(0,-16);V(0,-32);M(0,16);V(0,32)", {-16, -32, 16, 32},
                                   {{1, 0, -32, -16}, {3, 0, 32, 16}});
  SymbolRecord* res = AddSymbol("R", kSymbolPart, "M(-16,0);V(-13,-6);V(-8,6);V(-3,-6);V(3,6);V(8,-6);V(13,6);V(16,0)",
                                {-32, -8, 32, 8}, {{2, -32, 0, -16}, {4, 32, 0, 16}});
  SymbolRecord* cap = AddSymbol("CV", kSymbolPart, "M(-12,-4);V(12,-4);M(-12,4);V(12,4)", {-12, -24, 12, 24},
                                {{1, 0, -24, -4}, {3, 0, 24, 4}});
  SymbolRecord* gnd = AddSymbol("GND", kSymbolGround, "M(0,0);V(0,8);M(-8,8);V(8,8)", {-8, 0, 8, 16}, {{1, 0, 0, 8}});
  SetText(source->value, "PULSE(0 1 0 1u 1u 1m 2m)");
  SetText(res->value, "1k");
  SetText(cap->value, "1u");
  SetTitle("RC low-pass filter", "QV-0002", "Drawn by: tests");
  AddPart(source, "V1", 160, 240);
  AddPart(res, "R1", 256, 200);
  AddPart(cap, "C1", 352, 240);
  AddPart(gnd, "GND", 160, 320);
  AddPart(gnd, "GND", 352, 320);
  Wire(160, 200, 224, 200);
  Wire(288, 200, 352, 200);
  Wire(352, 200, 352, 216);
  Wire(160, 200, 160, 208);
  Wire(160, 272, 160, 320);
  Wire(352, 264, 352, 320);
  Label("IN", 176, 200);
  Label("OUT", 304, 200);
  TextObject("RC low-pass filter, fc = 159 Hz", 96, 96);
  Doc().gSubcktListHead->rebuildNodes = 1;
  SimulationSetup& s = Doc().gSimSetup;
  s.active = 1;
  s.tranState = 1;
  s.tranStep = 1e-5;
  // The pulse repeats every 2 ms, so 5 ms covers two and a half periods in 500 steps of 10 µs.
  s.tranStop = 5e-3;
  UpdateTitlePageField();
  Doc().gModifiedCount = 0;
  TakeMessages();
}

// A page that is itself the inside of a block: the top-level circuit carries the block's name and
// symbol, and the ports P1 and P2 stand for its two pins.
void SchematicFileFixture::BuildHierarchyBlock() {
  SymbolRecord* port = AddSymbol("IOPIN", kSymbolPort, "M(0,0);V(16,0)", {-8, -8, 16, 8}, {{2, 0, 0, 0}});
  SymbolRecord* res = AddSymbol("R", kSymbolPart, "M(-16,0);V(-13,-6);V(-8,6);V(-3,-6);V(3,6);V(8,-6);V(13,6);V(16,0)",
                                {-32, -8, 32, 8}, {{2, -32, 0, -16}, {4, 32, 0, 16}});
  SymbolRecord* gnd = AddSymbol("GND", kSymbolGround, "M(0,0);V(0,8);M(-8,8);V(8,8)", {-8, 0, 8, 16}, {{1, 0, 0, 8}});
  SymbolRecord* block = AddSymbol("AMPBLOCK", kSymbolPart, "M(-24,-16);V(24,-16);V(24,16);V(-24,16);V(-24,-16)",
                                  {-24, -16, 24, 16}, {{2, -24, 0, -24}, {4, 24, 0, 24}});
  SetText(res->value, "10k");
  SetTitle("Divider block", "QV-0003", "Drawn by: tests");
  Doc().gHierarchySchematic = 1;
  SetText(Doc().gSubcktListHead->name, "AMP");
  Doc().gSubcktListHead->symbol = block;
  // The port's value holds the name of the connection, while "P1" is only its reference.
  SetText(AddPart(port, "P1", 128, 200)->value, "IN");
  AddPart(res, "R1", 224, 200);
  // Stays unturned, so its pins are at x 320 and 384, where the wires to the junction and to
  // ground end.
  AddPart(res, "R2", 352, 264)->orientCount = 0;
  SetText(AddPart(port, "P2", 448, 200)->value, "OUT");
  AddPart(gnd, "GND", 384, 352);
  Wire(128, 200, 192, 200);
  Wire(256, 200, 448, 200);
  Wire(320, 200, 320, 264);
  Wire(384, 264, 384, 352);
  Dot(320, 200);
  Doc().gSubcktListHead->rebuildNodes = 1;
  UpdateTitlePageField();
  Doc().gModifiedCount = 0;
  TakeMessages();
}

// Returns the messages shown since the last call and forgets them, so each is reported once.
std::vector<std::string> SchematicFileFixture::TakeMessages() {
  std::vector<std::string> out;
  for (const qv::BoxRequest& box : messages_->Shown()) out.push_back(box.text);
  messages_->Clear();
  return out;
}

std::string DocumentDump() {
  std::string dump = DumpSchematicDocument();
  // Drops the lines before the first one that starts with "bias ". The search includes the line
  // break so that the word inside a line does not match, and + 1 skips that break. Without such a
  // line the whole dump is returned.
  std::size_t start = dump.find("\nbias ");
  return start == std::string::npos ? dump : dump.substr(start + 1);
}

// A file that cannot be opened gives an empty result, the same as an empty file.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Keeps the bytes as they are, zero bytes and line ends included.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the offset of the first match at or after from, or npos. To find the next match, pass
// the last offset plus 1.
std::size_t FindBytes(const std::vector<std::uint8_t>& bytes, const std::string& text, std::size_t from) {
  if (text.empty() || bytes.size() < text.size()) return std::string::npos;
  // The sum on the left keeps the comparison inside the data: with 10 bytes and a text of 4, the
  // last offset tried is 6.
  for (std::size_t i = from; i + text.size() <= bytes.size(); ++i)
    if (std::memcmp(bytes.data() + i, text.data(), text.size()) == 0) return i;
  return std::string::npos;
}
