// Every generated logic symbol, and the library-only ones of Digital.sym,
// placed as parts and drawn as the sheet draws parts into one picture for
// review; the test also checks that each symbol left ink in its cell and
// that its pins lie on the drawing's grid.
#include <gtest/gtest.h>
#include <wx/bitmap.h>

#include <cstdio>
#include <string>
#include <vector>

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/model/logic_symbols.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "tests/schematic/drawing/library_fixture.h"
#include "tests/schematic/drawing/ui/contact_sheet.h"
#include "tests/support/gui_test_support.h"

namespace {

constexpr int kLogicCell = 256;  // schematic units, drawn at scale 1
constexpr int kLogicColumns = 8;
constexpr int kLogicMargin = 16;
constexpr int kLogicHeading = 40;

// Each generated type at its defaults, then sizes that change the drawing:
// the wide gate body, several gates, both parameters of the blocks.
struct Request {
  const char* type;
  int p1, p2;  // 0: the default
};
std::vector<Request> Requests() {
  std::vector<Request> out;
  for (const char* type : kLogicTypeNames) out.push_back({type, 0, 0});
  const Request more[] = {{"AND", 3, 0},  {"NAND", 4, 0},  {"OR", 5, 0},  {"XNOR", 6, 0},  {"INV", 3, 0},
                          {"BUF3", 2, 0}, {"DELAY", 2, 0}, {"ADD", 2, 0}, {"COUNT", 3, 3}, {"DEC", 8, 0},
                          {"MUX", 8, 0},  {"PENC", 8, 0},  {"RAM", 4, 3}, {"ROM", 4, 3}};
  out.insert(out.end(), std::begin(more), std::end(more));
  return out;
}

class LogicContactSheetTest : public LibraryFixture {
 protected:
  void TearDown() override {
    for (SymbolRecord* s : made_) SymbolFree(s);
    LibraryFixture::TearDown();
  }
  SymbolRecord* Make(const Request& r) {
    LogicSymbolParams p;
    ResetLogicSymbolParams(&p);
    p.type = LogicTypeIndex(r.type);
    std::snprintf(p.typeName, sizeof p.typeName, "%s", r.type);
    LogicSymbolParamLabels(&p);
    if (r.p1) p.param1Value = r.p1;
    if (r.p2) p.param2Value = r.p2;
    if (p.paramCount == 2 && (r.p1 || r.p2))
      std::snprintf(p.symbolName, sizeof p.symbolName, "U%s(%d,%d)", r.type, p.param1Value, p.param2Value);
    else if (r.p1)
      std::snprintf(p.symbolName, sizeof p.symbolName, "U%s(%d)", r.type, p.param1Value);
    else
      std::snprintf(p.symbolName, sizeof p.symbolName, "U%s", r.type);
    SymbolRecord* s = GenerateLogicSymbol(p);
    if (!s) {
      // The library-only types and the divider come from Digital.sym.
      SymbolRecord* library = LoadLibrarySymbol(p.symbolName, 0);
      s = library ? SymbolDuplicate(library) : nullptr;
    }
    if (s) made_.push_back(s);
    return s;
  }

  void Layout() {
    sheet_.headings.push_back({"Generated logic symbols and Digital.sym", kLogicMargin});
    int y = kLogicMargin + kLogicHeading;
    int column = 0;
    int n = 0;
    for (const Request& r : Requests()) {
      SymbolRecord* s = Make(r);
      EXPECT_NE(s, nullptr) << r.type << " " << r.p1;
      if (!s) continue;
      if (column == kLogicColumns) {
        column = 0;
        y += kLogicCell;
      }
      char ref[16];
      std::snprintf(ref, sizeof ref, "U%d", ++n);
      PartRecord* p = AddPart(s, ref);
      const int cellX = kLogicMargin + column * kLogicCell;
      int x = cellX + kLogicCell / 2 - (p->box.x1 + p->box.x2) / 2;
      int py = y + kLogicCell / 2 - 16 - (p->box.y1 + p->box.y2) / 2;
      SnapToGrid(&x, &py);
      p->x = x;
      p->y = py;
      sheet_.cells.push_back({p, s->name, cellX, y});
      ++column;
    }
    sheet_.height = y + kLogicCell + kLogicMargin;
  }

  std::vector<SymbolRecord*> made_;
  ContactSheet sheet_{.cell = kLogicCell, .headingFontSize = 20, .nameFontSize = 14, .headingDrop = kLogicHeading - 12};
};

TEST_F(LogicContactSheetTest, EveryLogicSymbolOnOneSheet) {
  Doc().gSymbolScale = 1;
  ASSERT_EQ(OpenSymbolLibraryInFolder("Digital.sym"), 1);
  Layout();
  ASSERT_EQ(sheet_.cells.size(), Requests().size());
  sheet_.width = 2 * kLogicMargin + kLogicColumns * kLogicCell;
  const wxBitmap bmp = DrawContactSheet(sheet_);
  EXPECT_FALSE(qvtest::SaveBitmap(bmp, "schematic_logic_symbols").empty());
  const std::vector<int> ink = ContactSheetInk(bmp, sheet_);
  for (std::size_t n = 0; n < ink.size(); ++n) {
    SCOPED_TRACE(sheet_.cells[n].name);
    const PartRecord* p = sheet_.cells[n].part;
    EXPECT_GT(ink[n], 20);
    // Wires snap to the grid of 8: every pin's end must lie on it.
    for (int i = 0; i < p->symbol->pinCount; ++i) {
      EXPECT_EQ(p->symbol->pins[i].x % 8, 0) << "pin " << i;
      EXPECT_EQ(p->symbol->pins[i].y % 8, 0) << "pin " << i;
    }
  }
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
}

}  // namespace
