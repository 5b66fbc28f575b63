/*
 * Builds the page that object tests work on, using a circuit from the program's own circuit list
 * instead of the record inside the base fixture. Wires, dots, labels and parts go through the
 * shared builder, while texts are made directly and given to the current circuit. Tear-down frees
 * the page's objects, then the circuits, and leaves parts and symbols to the base fixture, which
 * therefore has to run last.
 */
#include "tests/schematic/object_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "schematic/drawing/part_drawing.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"

// The base set-up points the circuit list at its own member record. That record is unhooked before
// NewTopLevelCircuit runs, because FreeSubcktList in TearDown must not be handed memory that
// belongs to the fixture object.
void ObjectFixture::SetUp() {
  SchematicFixture::SetUp();
  // The circuit list is made the way the editor makes it.
  Doc().gSubcktListHead = Doc().gSubcktListTail = nullptr;
  Doc().gSubcktCount = 0;
  Doc().gCurrentCircuit = nullptr;
  NewTopLevelCircuit();
  top_ = Doc().gSubcktListHead;
  // Pin places are relative to the part: a resistor put at x = 100 has its pin ends at 84 and 116.
  resistor_ = MakePinSymbol("R", kSymbolPart, {{2, -16, 0, -8}, {4, 16, 0, 8}});
  ground_ = MakePinSymbol("GND", kSymbolGround, {{1, 0, 0, 8}}, {-8, 0, 8, 16});
}

void ObjectFixture::TearDown() {
  // The stream has to be closed before its buffer is freed, since closing still writes to the
  // buffer and updates mapBuffer_.
  if (Doc().gMapFile) std::fclose(Doc().gMapFile);
  Doc().gMapFile = nullptr;
  std::free(mapBuffer_);
  mapBuffer_ = nullptr;
  FreeWireList();
  FreeJunctionList();
  FreeNodeLabelList();
  FreeTextList();
  FreeGraphicsList();
  FreeSubcktList();
  SetSheetDrawTarget(nullptr);
  View().gDrawDC = nullptr;
  SchematicFixture::TearDown();
}

SymbolRecord* ObjectFixture::MakePinSymbol(const char* name, int kind, std::initializer_list<PinSpec> pins,
                                           SchBox region) {
  SymbolRecord* s = MakeSymbol(name, kind, nullptr, region);
  s->pinCount = static_cast<int>(pins.size());
  // calloc leaves the pin fields that the loop does not set at zero.
  s->pins = static_cast<PinRecord*>(std::calloc(pins.size(), sizeof(PinRecord)));
  int i = 0;
  for (const PinSpec& p : pins) {
    PinRecord& pin = s->pins[i++];
    pin.side = p.side;
    pin.x = p.x;
    pin.y = p.y;
    pin.innerEnd = p.innerEnd;
    pin.number = -1;
  }
  return s;
}

PartRecord* ObjectFixture::AddResistor(const char* reference, int x, int y) { return AddPart(resistor_, reference, x, y); }

PartRecord* ObjectFixture::AddGround(int x, int y) { return AddPart(ground_, "GND", x, y); }

WireRecord* ObjectFixture::AddWire(int x1, int y1, int x2, int y2) { return build_.Wire({x1, y1}, {x2, y2}).wire(); }

JunctionRecord* ObjectFixture::AddDot(int x, int y) {
  JunctionRecord* d = build_.Junction({x, y}).junction();
  // The box does not depend on x and y: a dot at (100, 100) gets the same -3 to 3 as one at the
  // origin.
  d->boxX1 = d->boxY1 = -3;
  d->boxX2 = d->boxY2 = 3;
  return d;
}

NodeLabelRecord* ObjectFixture::AddLabel(const char* name, int x, int y, int width) {
  return build_.Label(name, {x, y}, width).label();
}

// A second call drops what the first stream collected and starts an empty one.
void ObjectFixture::OpenMemoryMap() {
  if (Doc().gMapFile) std::fclose(Doc().gMapFile);
  std::free(mapBuffer_);
  mapBuffer_ = nullptr;
  Doc().gMapFile = open_memstream(&mapBuffer_, &mapSize_);
}

std::string ObjectFixture::MapText() {
  if (!Doc().gMapFile) return {};
  // open_memstream brings mapBuffer_ and mapSize_ up to date only on a flush or close. The stream
  // stays open, so a later call returns the earlier lines together with the newer ones.
  std::fflush(Doc().gMapFile);
  return std::string(mapBuffer_, mapSize_);
}

TextRecord* ObjectFixture::AddText(const char* line, int use, int y) {
  TextRecord* t = NewTextObject();
  // A line longer than the text array is cut to fit, with its terminator kept.
  std::snprintf(t->text, sizeof t->text, "%s", line);
  t->netlistUse = use;
  t->y = y;
  t->owner = Doc().gCurrentCircuit;
  return t;
}

TextRecord* ObjectFixture::AddBox(const char* lines, int use, int y) {
  // A box is a text object whose one-line text stays empty; its content is a separate copy in
  // boxLines.
  TextRecord* t = AddText("", use, y);
  t->boxFlag = 1;
  t->boxLines = DuplicateString(lines);
  return t;
}
