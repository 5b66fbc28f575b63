#include "tools/schematic_builder/big_schematic.h"

#include <algorithm>
#include <string>

#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/sheet_grid.h"
#include "tools/schematic_builder/schematic_builder.h"

namespace {

constexpr int kLargestSheet = 5;
constexpr int kMargin = 64;
constexpr int kPitch = 16;      // between the columns of a row
constexpr int kRowPitch = 168;  // between rows
constexpr int kStub = 8;        // from a rail or the other part to a pin
constexpr int kPinSpan = 64;    // pin 1 to pin 2 of the vertical symbols

void UseLargestSheet() {
  Doc().gSheetSize = kLargestSheet;
  SetSheetSize();
}

// One row of count parts with its upper rail at y: columns of two parts in
// series, the upper one's pin 1 on the rail and the lower one's pin 2 on
// the ground rail, so that every column has a node of its own between its
// parts. A column short of its lower part has a wire down instead.
void BuildRow(SchematicBuilder& b, int row, int count, int y, int* nextResistor) {
  const int top = y;
  const int middle = y + kStub + kPinSpan;
  const int bottom = middle + 2 * kStub + kPinSpan;
  const int columns = (count + 1) / 2;
  auto place = [&](bool source, int x, int centre) {
    const std::string name = source ? "V" + std::to_string(row) : "R" + std::to_string((*nextResistor)++);
    b.Part(source ? "V" : "RV", name.c_str(), source ? "1" : "1k", {x, centre});
    return b.part();
  };
  for (int k = 0; k < columns; ++k) {
    const int x = kMargin + kPitch / 2 + k * kPitch;
    PartRecord* upper = place(k == 0, x, top + kStub + kPinSpan / 2);
    b.Wire({x, top}, SchematicBuilder::Pin(upper, 1));
    if (2 * k + 1 < count) {
      PartRecord* lower = place(false, x, middle + kStub + kPinSpan / 2);
      b.Wire(SchematicBuilder::Pin(upper, 2), SchematicBuilder::Pin(lower, 1));
      b.Wire(SchematicBuilder::Pin(lower, 2), {x, bottom});
    } else {
      b.Wire(SchematicBuilder::Pin(upper, 2), {x, bottom});
    }
    if (k + 1 < columns) {
      b.Wire({x, top}, {x + kPitch, top});
      b.Wire({x, bottom}, {x + kPitch, bottom});
    }
    if (k > 0 && k + 1 < columns) b.Junction({x, top}).Junction({x, bottom});
  }
  const int first = kMargin + kPitch / 2;
  const std::string label = "N" + std::to_string(row);
  b.Label(label.c_str(), {first + 4, top});
  // A single-column row still has rails for its label and its ground.
  if (columns == 1) b.Wire({first, top}, {first + kPitch, top}).Wire({first, bottom}, {first + kPitch, bottom});
  b.Ground({first + std::max(columns - 1, 1) * kPitch, bottom});
}

}  // namespace

int BuildBigSchematic(int parts, const BigSchematicLayout& layout) {
  if (parts <= 0 || layout.partsPerRow < 1 || layout.rowsPerPage < 1) return 0;
  SchematicBuilder b;
  UseLargestSheet();
  int pages = 1;
  int row = 1;
  int rowOnPage = 0;
  int nextResistor = 1;
  for (int left = parts; left > 0; ++row, ++rowOnPage) {
    if (rowOnPage == layout.rowsPerPage) {
      const std::string title = "Generated page " + std::to_string(pages + 1);
      if (!b.Page(title.c_str()).page_made()) return 0;
      UseLargestSheet();
      ++pages;
      rowOnPage = 0;
    }
    const int count = std::min(left, layout.partsPerRow);
    BuildRow(b, row, count, kMargin + rowOnPage * kRowPitch, &nextResistor);
    left -= count;
  }
  return pages;
}
