// Every symbol of the suite's own libraries (the model database's too)
// placed as a part and drawn as the sheet draws parts (pins, names, numbers
// included) through the wx target into one picture for review; the test also
// checks that each symbol left ink in its cell.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/wx_draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_library.h"
#include "tests/schematic/drawing/library_fixture.h"
#include "tests/support/gui_test_support.h"

namespace {

constexpr int kCell = 256;  // schematic units; symbols are drawn at scale 2
constexpr int kColumns = 8;
constexpr int kMargin = 16;
constexpr int kHeading = 48;

struct Placed {
  PartRecord* part;
  std::string name;
  int cellX, cellY;  // top-left corner of the cell
};

class SymbolContactSheetTest : public LibraryFixture {
 protected:
  // Loads every entry of a suite library as a symbol of its own.
  std::vector<SymbolRecord*> LoadLibrary(const char* file) {
    std::vector<SymbolRecord*> loaded;
    CloseSymbolLibrary();
    // The model database's library is read from a copy: opening a library
    // writes its index beside it, never into the source tree.
    std::string path = SymbolsFolderFile(file);
    if (std::strcmp(file, "QUINTABE.SYM") == 0) {
      path = PathOf(file);
      std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/resources/models/QUINTABE.SYM", path,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    SetSymbolLibraryPath(path.c_str(), file);
    Session().gSymbolLibrary.sortFlag = 0;
    EXPECT_EQ(OpenSymbolLibrary(), 1) << file;
    for (int i = 0; i < Session().gSymbolLibrary.count; ++i) {
      SymbolRecord* s = SymbolDuplicate(LoadSymbolAtIndex(i, nullptr, -1));
      EXPECT_NE(s, nullptr) << file << " " << Session().gSymbolIndex[i].name;
      if (!s) continue;
      symbols_.push_back(s);
      loaded.push_back(s);
    }
    CloseSymbolLibrary();
    return loaded;
  }

  // Parts in cells, one library after another, each under a heading.
  void Layout() {
    int y = kMargin;
    for (const char* file : {"app.sym", "default.sym", "Digital.sym", "QUINTABE.SYM"}) {
      headings_.push_back({file, y});
      y += kHeading;
      std::vector<SymbolRecord*> symbols = LoadLibrary(file);
      for (std::size_t i = 0; i < symbols.size(); ++i) {
        SymbolRecord* s = symbols[i];
        int column = static_cast<int>(i) % kColumns;
        if (column == 0 && i > 0) y += kCell;
        char ref[16];
        std::snprintf(ref, sizeof ref, "%s%d", s->refPrefix[0] ? s->refPrefix : "X", static_cast<int>(i) + 1);
        PartRecord* p = AddPart(s, ref);
        if (s->kind == kSymbolLabelPin) std::snprintf(p->value, sizeof p->value, "NET%d", static_cast<int>(i));
        if (s->kind == kSymbolPort) std::snprintf(p->value, sizeof p->value, "%s", s->name[3] == 'L' ? "IN" : "OUT");
        int cellX = kMargin + column * kCell;
        int x = cellX + kCell / 2 - (p->box.x1 + p->box.x2) / 2;
        int py = y + kCell / 2 - 8 - (p->box.y1 + p->box.y2) / 2;
        SnapToGrid(&x, &py);
        p->x = x;
        p->y = py;
        placed_.push_back({p, s->name, cellX, y});
      }
      y += kCell + kMargin;
    }
    height_ = y;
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
    SetFontSize(22);
    SetTextColour(View().gDrawColours.frame);
    SetTextAlignment(0, 0);
    for (const auto& [title, y] : headings_) DrawTextAt(kMargin, y + kHeading - 12, title.c_str());
    for (const Placed& c : placed_) {
      SetFontSize(18);
      SetTextColour(2);
      SetTextAlignment(1, 0);
      DrawTextAt(c.cellX + kCell / 2, c.cellY + kCell - 6, c.name.c_str());
      DrawPart(c.part, 0);
    }
    ReleasePen();
    ReleaseFont();
  }

  std::vector<Placed> placed_;
  std::vector<std::pair<std::string, int>> headings_;
  int height_ = 0;
};

TEST_F(SymbolContactSheetTest, EverySuiteSymbolOnOneSheet) {
  Doc().gSymbolScale = 2;
  Layout();
  ASSERT_GE(placed_.size(), 50u);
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
  EXPECT_FALSE(qvtest::SaveBitmap(bmp, "schematic_symbols_suite_libraries").empty());
  // Each symbol left ink (the parts colour) inside its box.
  wxImage img = bmp.ConvertToImage();
  for (const Placed& c : placed_) {
    const PartRecord* p = c.part;
    int ink = 0;
    for (int y = p->y + p->box.y1; y <= p->y + p->box.y2; ++y)
      for (int x = p->x + p->box.x1; x <= p->x + p->box.x2; ++x)
        if (x >= 0 && y >= 0 && x < width && y < height_ && img.GetRed(x, y) < 80 && img.GetGreen(x, y) < 80 &&
            img.GetBlue(x, y) < 80)
          ++ink;
    EXPECT_GT(ink, 20) << c.name;
  }
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
}

}  // namespace
