// A schematic page for the object tests: the fixture of schematic_fixture.h
// with a top-level circuit made through the circuit list, a few symbols with
// pins (resistor, ground, power rail, I/O pin) and helpers that put wires,
// dots and labels on the page. Everything the page holds is freed after
// each test.
#pragma once

#include <cstdio>
#include <string>

#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "tests/schematic/schematic_fixture.h"

class ObjectFixture : public SchematicFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A symbol with the given pins: each pin {side, x, y, innerEnd}.
  struct PinSpec {
    int side;
    int x;
    int y;
    int innerEnd;
  };
  SymbolRecord* MakePinSymbol(const char* name, int kind, std::initializer_list<PinSpec> pins,
                              SchBox region = {-16, -8, 16, 8});
  // A horizontal resistor with pins at x - 16 and x + 16 on y.
  PartRecord* AddResistor(const char* reference, int x, int y);
  PartRecord* AddGround(int x, int y);

  // A wire between two points on one line, ends sorted, owned by the
  // current circuit.
  WireRecord* AddWire(int x1, int y1, int x2, int y2);
  JunctionRecord* AddDot(int x, int y);
  NodeLabelRecord* AddLabel(const char* name, int x, int y, int width = 24);
  // A one-line text object, and a text box of the given lines, owned by the
  // current circuit at height y with the given netlist use.
  static TextRecord* AddText(const char* line, int use, int y);
  static TextRecord* AddBox(const char* lines, int use, int y);

  // The map lines written while the test runs (gMapFile is an in-memory
  // stream until MapText is called).
  void OpenMemoryMap();
  std::string MapText();

  SubcktRecord* top_ = nullptr;
  SymbolRecord* resistor_ = nullptr;
  SymbolRecord* ground_ = nullptr;

 private:
  char* mapBuffer_ = nullptr;
  std::size_t mapSize_ = 0;
};
