/*
 * Builds one fixed schematic page and paints it through the editor's own drawing calls. SetUp
 * prepares the top circuit and sheet settings and copies the needed symbols; BuildPage then fills
 * the shared document lists through Place, Wire and the builder. PaintPage draws whatever those
 * lists hold into a given target, so BuildPage comes before it. TearDown frees the lists and puts
 * the clock back before the base fixture cleans up.
 */
#include "tests/schematic/drawing/page_sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/sheet_drawing.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/title_block.h"
#include "schematic/model/wires.h"

namespace {

// Finds by name the copies that symbols_ also holds. It is shared by the whole file, so SetUp and
// TearDown both clear it, lest a pointer from one test be used in the next.
std::map<std::string, SymbolRecord*> gSymbols;

}  // namespace

void PageSheetFixture::SetUp() {
  LibraryFixture::SetUp();
  SetTitleBlockClock([] { return static_cast<std::time_t>(1717243200); });  // 1 June 2024
  // Emptied first, so that the list's head afterwards is the circuit made here, which top_ keeps.
  Doc().gSubcktListHead = Doc().gSubcktListTail = nullptr;
  Doc().gSubcktCount = 0;
  NewTopLevelCircuit();
  top_ = Doc().gSubcktListHead;
  Doc().gSheetSize = 0;
  Doc().gBorderStyle = 1;
  Doc().gGridDotsShown = 1;
  Doc().gTitleBlockShown = 1;
  Doc().gSymbolScale = 1;
  SetDefaultColours();
  SetSheetSize();
  InitTitleBlock();
  // The symbols the page uses, copied out of the suite's libraries.
  gSymbols.clear();
  const std::pair<const char*, std::vector<const char*>> libraries[] = {
      {"default.sym", {"R", "CV", "VSIN", "OPAMP"}}, {"app.sym", {"0"}}};
  for (const auto& [file, names] : libraries) {
    CloseSymbolLibrary();
    SetSymbolLibraryPath(SymbolsFolderFile(file).c_str(), file);
    ASSERT_EQ(OpenSymbolLibrary(), 1) << file;
    for (const char* name : names) {
      // The page keeps a copy because the library is closed before the next one is opened, and
      // again after the loop.
      SymbolRecord* s = SymbolDuplicate(LoadSymbolAtIndex(FindSymbolInIndex(name), nullptr, -1));
      ASSERT_NE(s, nullptr) << file << " " << name;
      symbols_.push_back(s);
      gSymbols[name] = s;
    }
  }
  CloseSymbolLibrary();
}

void PageSheetFixture::TearDown() {
  View().gDrawDC = nullptr;
  FreeWireList();
  FreeJunctionList();
  FreeNodeLabelList();
  FreeTextList();
  FreeGraphicsList();
  FreeSubcktList();
  SetTitleBlockClock(nullptr);
  gSymbols.clear();
  LibraryFixture::TearDown();
}

PartRecord* PageSheetFixture::Place(const char* symbolName, const char* reference, const char* value, int x, int y) {
  // at() throws for a name that SetUp did not load, so a new symbol must first be added to the
  // list there.
  return build_.Part(gSymbols.at(symbolName), reference, value, {x, y}).part();
}

void PageSheetFixture::Wire(int x1, int y1, int x2, int y2) { build_.Wire({x1, y1}, {x2, y2}); }

void PageSheetFixture::BuildPage() {
  auto label = [this](const char* name, int x, int y) { build_.Label(name, {x, y}); };
  auto dot = [this](int x, int y) {
    // The dot's box is relative to its centre, hence the plus and minus radius.
    JunctionRecord* d = build_.Junction({x, y}).junction();
    d->boxX1 = d->boxY1 = -kJunctionRadius;
    d->boxX2 = d->boxY2 = kJunctionRadius;
  };

  // The filter: V1 drives R1 into C1; IN and OUT name its nodes.
  Place("VSIN", "V1", "SIN(0 1 1k)", 240, 480);
  Place("0", "", nullptr, 240, 576);
  Place("R", "R1", "10k", 432, 320);
  Place("CV", "C1", "10n", 608, 424);
  Place("0", "", nullptr, 608, 512);
  // Wires stop where a part's pins begin: V1 at y 480 leaves a gap from 448 to 512, 32 each way,
  // and C1 at y 424 one from 400 to 448. Moving a part means moving these ends with it.
  Wire(240, 320, 240, 448);
  Wire(240, 512, 240, 576);
  Wire(240, 320, 400, 320);
  Wire(464, 320, 608, 320);
  Wire(608, 320, 608, 400);
  Wire(608, 448, 608, 512);
  Wire(608, 320, 768, 320);
  // Three wires meet here: from R1, down to C1 and on to the buffer.
  dot(608, 320);
  label("IN", 280, 312);
  label("OUT", 624, 312);

  // The buffer: an op-amp follower in a block of its own.
  buffer_ = NewSubckt();
  std::snprintf(buffer_->name, sizeof buffer_->name, "BUFFER");
  buffer_->description = DuplicateString("unity-gain buffer");
  buffer_->areaX1 = 720;
  buffer_->areaY1 = 272;
  buffer_->areaX2 = 992;
  buffer_->areaY2 = 416;
  buffer_->drawBorder = 1;
  // The follower is built while the block is the current circuit; top_ is made current again
  // below, before the notes are added.
  Doc().gCurrentCircuit = buffer_;
  Place("OPAMP", "U1", "TL071", 800, 328);
  Wire(840, 328, 960, 328);
  // The feedback path: down from the output at (880, 328), left along y 384, and up to the second
  // input at (768, 336). The filter's OUT wire ends at the first input, (768, 320).
  Wire(880, 328, 880, 384);
  Wire(752, 384, 880, 384);
  Wire(752, 336, 752, 384);
  Wire(752, 336, 768, 336);
  dot(880, 328);
  label("VBUF", 896, 320);
  Doc().gCurrentCircuit = top_;

  // Notes: a text, and a text box with the analysis the netlist carries.
  build_.Text("RC low-pass, fc = 1.59 kHz", {176, 760}).TextBox(".tran 10u 5m\n.ac dec 20 10 1meg", {176, 792});
  GraphicRecord* frame = AppendGraphic();
  frame->kind = kGraphicRectangle;
  frame->x1 = 160;
  frame->y1 = 720;
  frame->x2 = 560;
  frame->y2 = 864;
  // The reference point is the middle of the frame: (160 + 560) / 2 = 360 across and (720 + 864) /
  // 2 = 792 down.
  frame->refX = (frame->x1 + frame->x2) / 2;
  frame->refY = (frame->y1 + frame->y2) / 2;

  TitleBlock& t = Doc().gTitleBlock;
  std::snprintf(t.title, sizeof t.title, "RC low-pass filter with output buffer");
  std::snprintf(t.number, sizeof t.number, "No: QV-0007");
  std::snprintf(t.drawnBy, sizeof t.drawnBy, "Drawn by: QA");
  std::snprintf(t.file, sizeof t.file, "File: /home/qa/projects/rc_filter.sch");
  std::snprintf(t.revision, sizeof t.revision, "Rev: 2");
  std::snprintf(t.revised, sizeof t.revised, "03-Jun-2024 10:15");
}

void PageSheetFixture::PaintPage(qv::DrawTarget* target, int width, int height, int mode, int zoomLevel) {
  // The target is set before any mapping or drawing call, and cleared only after the pen and font
  // are released, so that no later call draws into a target that may be gone.
  View().gDrawDC = target;
  SetOutputMapping(width, height, mode);
  Doc().gZoomLevel = static_cast<std::int16_t>(zoomLevel);
  // Applies the level just stored, so it follows the assignment and precedes the drawing.
  SetZoomLevel();
  DrawSheetFrame();
  DrawPageObjects(kDrawPage);
  ReleasePen();
  ReleaseFont();
  View().gDrawDC = nullptr;
}
