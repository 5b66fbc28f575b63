#include "tests/schematic/shell/editing_fixture.h"

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/library_links.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/undo.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_dispatch.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/menu_state.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_paint.h"
#include "schematic/simulation/node_table.h"

std::string gChosenSymbol = "R";

// Answers 0, as if the dialog had been cancelled, when the library does not open or has no such
// symbol; the part is then left as it came.
int ChooseSymbol(void*, PartRecord* part) {
  if (!OpenDefaultSymbolLibrary()) return 0;
  SymbolRecord* symbol = GetSymbol(gChosenSymbol.c_str(), 1);
  if (!symbol) return 0;
  AttachSymbolToPart(part, symbol);
  return 1;
}

void EditingFixture::SetUp() {
  ShellFixture::SetUp();
  // The tools free and remake the top-level circuit (Delete in All mode), so
  // it is made on the heap the way the program makes it, in place of the
  // base fixture's own record.
  Doc().gSubcktListHead = Doc().gSubcktListTail = nullptr;
  Doc().gSubcktCount = 0;
  Doc().gCurrentCircuit = nullptr;
  NewTopLevelCircuit();
  SymbolTableInit(0);
  LoadApplicationSymbols();
  SetView(1600, 1200, kZoom100);
  View().gPaintEnabled = 1;
  // The previous dialogs are kept and put back in TearDown, because dialogs_ is a member and the
  // global pointer must not outlive it.
  previousDialogs_ = SetPartSymbolDialogs(&dialogs_);
  SetPartChooser(ChooseSymbol);
  PartDialogValues() = {};
  gChosenSymbol = "R";
}

void EditingFixture::TearDown() {
  SetPartChooser(nullptr);
  SetPartSymbolDialogs(previousDialogs_);
  ClearPart(&View().gPendingPart);
  // What the tools put on the page, and the node table a net selection
  // builds for the circuit.
  if (Doc().gCurrentCircuit) {
    // The node table belongs to a circuit, so it is freed while the current circuit still exists,
    // ahead of FreeSubcktList.
    SelectNodeTable();
    FreeNodeTable();
  }
  FreeWireList();
  FreeJunctionList();
  FreeNodeLabelList();
  FreeTextList();
  FreeGraphicsList();
  SymbolTableFree();
  UndoClear();
  FreeLibraryLinks();
  // The set-up lists a new document or a file read fills in.
  FreeSimulationSetup();
  // The top-level circuit and the blocks a test added after it.
  FreeSubcktList();
  ReleaseSymbolLibraries();
  ShellFixture::TearDown();
}

// The conversion uses the view in force at the moment of the call, so the same schematic point
// still hits its target after a test zooms or scrolls. The handler's answer is kept in lastButton
// for the test to check.
void EditingFixture::Send(SheetMessage message, int x, int y, unsigned keys) {
  SheetMouse mouse;
  mouse.message = message;
  SchematicToDevice(x, y, &mouse.x, &mouse.y);
  mouse.keys = keys;
  lastButton = SheetButton(nullptr, mouse);
}

// Leaves lastButton alone, so after a move it still holds the answer of the last button message.
void EditingFixture::Move(int x, int y, unsigned keys) {
  SheetMouse mouse;
  SchematicToDevice(x, y, &mouse.x, &mouse.y);
  mouse.keys = keys;
  SheetMouseMove(nullptr, mouse);
}

// Starts with a move without a button, as the pointer arrives, then passes through the midpoint
// with the left button held. A drag from (100, 100) to (140, 180) goes by way of (120, 140), so a
// tool sees movement before the end point.
void EditingFixture::Drag(int x1, int y1, int x2, int y2) {
  Move(x1, y1);
  Press(x1, y1);
  Move((x1 + x2) / 2, (y1 + y2) / 2, kMouseLeft);
  Move(x2, y2, kMouseLeft);
  Release(x2, y2);
}

void EditingFixture::Command(int id) {
  MenuTable menu(true);
  DispatchCommand(nullptr, id, menu);
}

void EditingFixture::PlaceParts(const char* symbol, const std::vector<SchPoint>& at) {
  // Has to be set before the tool starts, since ChooseSymbol reads it when asked. It keeps this
  // value until something else sets it.
  gChosenSymbol = symbol;
  StartInsertPart(nullptr, kPlacementStart, kCmdInsertPart);
  for (SchPoint p : at) {
    Move(p.x, p.y);
    Press(p.x, p.y);
    Release(p.x, p.y);
  }
}

std::vector<std::string> EditingFixture::PaintMarks() {
  qv::RecordingTarget target;
  // Only the overlays are painted, so the result holds marks and not the parts and wires beneath
  // them.
  PaintSheetOverlays(&target);
  std::vector<std::string> drawn;
  for (const std::string& line : target.Drawing()) drawn.push_back(line);
  return drawn;
}

// Parts are placed with the tools, but wires, junction and labels are added straight through the
// builder. The wires fit the symbols' pins: R at x = 400 is met at 368 and 432, and CV at y = 368
// is met at 344 and 392. Three wires meet at (480, 320), which is why the dot is there.
void EditingFixture::PlaceRcCircuit() {
  PlaceParts("R", {{400, 320}});
  PlaceParts("CV", {{480, 368}});
  StartInsertPart(nullptr, kPlacementStart, kCmdInsertGround);
  Move(480, 432);
  Press(480, 432);
  RightPress(480, 432);  // ends the tool
  build_.Wire({320, 320}, {368, 320})
      .Wire({432, 320}, {480, 320})
      .Wire({480, 320}, {544, 320})
      .Wire({480, 320}, {480, 344})
      .Wire({480, 392}, {480, 432})
      .Junction({480, 320})
      .Label("IN", {328, 320})
      .Label("OUT", {504, 320});
}
