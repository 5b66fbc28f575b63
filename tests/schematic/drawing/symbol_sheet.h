// A test sheet of symbols in all eight orientations, drawn through whatever
// target gDrawDC holds: the GUI test draws it into a bitmap for review and
// the recording target checks the same drawing.
#pragma once

#include <vector>

#include "schematic/model/part_records.h"
#include "tests/schematic/schematic_fixture.h"

// The orientation lists of the eight columns: the four quarter turns, then
// the same mirrored.
extern const std::vector<std::vector<int>> kEightOrientations;

constexpr int kSheetCell = 176;  // schematic units between part centres

class SymbolSheetFixture : public SchematicFixture {
 protected:
  // Makes the symbols (hand-written and generated) and places one part of
  // each in every orientation, one row per symbol.
  void BuildSheet();
  // Grid, column headings, then every part with its pins and texts.
  void DrawSheet();
  // One part: pins, then its symbol's commands as the part drawing does.
  void DrawOnePart(const PartRecord* part);

  int SheetWidth() const { return 8 * kSheetCell + 32; }
  int SheetHeight() const { return rows_ * kSheetCell + 48; }

  std::vector<PartRecord*> parts_;  // row by row, eight per row
  int rows_ = 0;
};
