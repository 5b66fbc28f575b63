// Every generated logic symbol, and the library-only ones of Digital.sym,
// placed as parts and drawn as the sheet draws parts into one picture for
// review; the test also checks that each symbol left ink in its cell and
// that its pins lie on the drawing's grid.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/ui/wx_draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/model/logic_symbols.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "tests/schematic/drawing/library_fixture.h"
#include "tests/support/gui_test_support.h"

namespace {

constexpr int kCell = 256;  // schematic units, drawn at scale 1
constexpr int kColumns = 8;
constexpr int kMargin = 16;
constexpr int kHeading = 40;

struct Placed {
  PartRecord* part;
  std::string name;
  int cellX, cellY;
};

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
    headings_.push_back({"Generated logic symbols and Digital.sym", kMargin});
    int y = kMargin + kHeading;
    int column = 0;
    int n = 0;
    for (const Request& r : Requests()) {
      SymbolRecord* s = Make(r);
      EXPECT_NE(s, nullptr) << r.type << " " << r.p1;
      if (!s) continue;
      if (column == kColumns) {
        column = 0;
        y += kCell;
      }
      char ref[16];
      std::snprintf(ref, sizeof ref, "U%d", ++n);
      PartRecord* p = AddPart(s, ref);
      const int cellX = kMargin + column * kCell;
      int x = cellX + kCell / 2 - (p->box.x1 + p->box.x2) / 2;
      int py = y + kCell / 2 - 16 - (p->box.y1 + p->box.y2) / 2;
      SnapToGrid(&x, &py);
      p->x = x;
      p->y = py;
      placed_.push_back({p, s->name, cellX, y});
      ++column;
    }
    height_ = y + kCell + kMargin;
  }

  void DrawSheet() {
    View().gDrawDC->Clear(GetDrawColour(View().gDrawColours.background));
    SetPen(0, 1, 7);
    for (const Placed& c : placed_) {
      MoveToSchematic(c.cellX, c.cellY);
      LineToSchematic(c.cellX + kCell, c.cellY);
      LineToSchematic(c.cellX + kCell, c.cellY + kCell);
      LineToSchematic(c.cellX, c.cellY + kCell);
      LineToSchematic(c.cellX, c.cellY);
    }
    SetFontSize(20);
    SetTextColour(View().gDrawColours.frame);
    SetTextAlignment(0, 0);
    for (const auto& [title, y] : headings_) DrawTextAt(kMargin, y + kHeading - 12, title.c_str());
    for (const Placed& c : placed_) {
      SetFontSize(14);
      SetTextColour(2);
      SetTextAlignment(1, 0);
      DrawTextAt(c.cellX + kCell / 2, c.cellY + kCell - 6, c.name.c_str());
      DrawPart(c.part, 0);
    }
    ReleasePen();
    ReleaseFont();
  }

  std::vector<SymbolRecord*> made_;
  std::vector<Placed> placed_;
  std::vector<std::pair<std::string, int>> headings_;
  int height_ = 0;
};

TEST_F(LogicContactSheetTest, EveryLogicSymbolOnOneSheet) {
  Doc().gSymbolScale = 1;
  ASSERT_EQ(OpenSymbolLibraryInFolder("Digital.sym"), 1);
  Layout();
  ASSERT_EQ(placed_.size(), Requests().size());
  const int width = 2 * kMargin + kColumns * kCell;
  wxBitmap bmp(width, height_, 24);
  {
    wxMemoryDC dc(bmp);
    {
      qv::WxDrawTarget target(dc, {qv::DeviceKind::Bitmap, false, true});
      View().gDrawDC = &target;
      SetOutputMapping(width, height_, kOutputBitmap);
      View().gSheetExtent.width = width;
      View().gSheetExtent.height = height_;
      UpdateViewExtents();
      DrawSheet();
      View().gDrawDC = nullptr;
    }
    dc.SelectObject(wxNullBitmap);
  }
  EXPECT_FALSE(qvtest::SaveBitmap(bmp, "schematic_logic_symbols").empty());
  wxImage img = bmp.ConvertToImage();
  for (const Placed& c : placed_) {
    SCOPED_TRACE(c.name);
    const PartRecord* p = c.part;
    int ink = 0;
    for (int y = p->y + p->box.y1; y <= p->y + p->box.y2; ++y)
      for (int x = p->x + p->box.x1; x <= p->x + p->box.x2; ++x)
        if (x >= 0 && y >= 0 && x < width && y < height_ && img.GetRed(x, y) < 80 && img.GetGreen(x, y) < 80 &&
            img.GetBlue(x, y) < 80)
          ++ink;
    EXPECT_GT(ink, 20);
    // Wires snap to the grid of 8: every pin's end must lie on it.
    for (int i = 0; i < p->symbol->pinCount; ++i) {
      EXPECT_EQ(p->symbol->pins[i].x % 8, 0) << "pin " << i;
      EXPECT_EQ(p->symbol->pins[i].y % 8, 0) << "pin " << i;
    }
  }
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
}

}  // namespace
