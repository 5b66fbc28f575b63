// Every symbol of the suite's own libraries (the model database's too)
// placed as a part and drawn as the sheet draws parts (pins, names, numbers
// included) through the wx target into one picture for review; the test also
// checks that each symbol left ink in its cell.
#include <gtest/gtest.h>
#include <wx/bitmap.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_folders.h"
#include "schematic/model/symbol_library.h"
#include "tests/schematic/drawing/library_fixture.h"
#include "tests/schematic/drawing/ui/contact_sheet.h"
#include "tests/support/gui_test_support.h"

namespace {

constexpr int kCell = 256;  // schematic units; symbols are drawn at scale 2
constexpr int kColumns = 8;
constexpr int kMargin = 16;
constexpr int kHeading = 48;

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
      sheet_.headings.push_back({file, y});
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
        sheet_.cells.push_back({p, s->name, cellX, y});
      }
      y += kCell + kMargin;
    }
    sheet_.height = y;
  }

  ContactSheet sheet_{.cell = kCell, .headingFontSize = 22, .nameFontSize = 18, .headingDrop = kHeading - 12};
};

TEST_F(SymbolContactSheetTest, EverySuiteSymbolOnOneSheet) {
  Doc().gSymbolScale = 2;
  Layout();
  ASSERT_GE(sheet_.cells.size(), 50u);
  sheet_.width = 2 * kMargin + kColumns * kCell;
  const wxBitmap bmp = DrawContactSheet(sheet_);
  EXPECT_FALSE(qvtest::SaveBitmap(bmp, "schematic_symbols_suite_libraries").empty());
  // Each symbol left ink (the parts colour) inside its box.
  const std::vector<int> ink = ContactSheetInk(bmp, sheet_);
  for (std::size_t i = 0; i < ink.size(); ++i) EXPECT_GT(ink[i], 20) << sheet_.cells[i].name;
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
}

}  // namespace
