// The symbol sheet on the recording target: every symbol stays inside its
// part's box in every orientation, and texts turn with their parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

#include "common/recording_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/symbol_command_drawing.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/drawing/symbol_sheet.h"

namespace {

class SymbolSheetTest : public SymbolSheetFixture {
 protected:
  void SetUp() override {
    SymbolSheetFixture::SetUp();
    BuildSheet();
    View().gDrawDC = &target_;
    SetOutputMapping(SheetWidth(), SheetHeight(), kOutputScreen);
    View().gSheetExtent.width = SheetWidth();
    View().gSheetExtent.height = SheetHeight();
    UpdateViewExtents();
    target_.ClearCalls();
  }
  void TearDown() override {
    View().gDrawDC = nullptr;
    SymbolSheetFixture::TearDown();
  }
  // The drawing of one part's symbol commands alone (no pins).
  std::vector<std::string> SymbolDrawing(const PartRecord* p) {
    target_.ClearCalls();
    DrawSymbolCommand(nullptr, 0, p);
    MoveToSchematic(p->x, p->y);
    for (int i = 0; i < p->symbol->commandCount; ++i) DrawSymbolCommand(&p->symbol->commands[i], 1, p);
    return target_.Drawing();
  }
  qv::RecordingTarget target_;
};

TEST_F(SymbolSheetTest, ResistorUnturnedAndTurned) {
  // At 100 % with the view at 0, 0 device units are schematic units.
  const PartRecord* r = parts_[0];
  std::vector<std::string> lines = SymbolDrawing(r);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Line " + std::to_string(r->x - 24) + " " + std::to_string(r->y) + " " +
                          std::to_string(r->x - 20) + " " + std::to_string(r->y - 8));
  const PartRecord* turned = parts_[1];  // a quarter turn: (-24, 0) goes to (0, 24)
  lines = SymbolDrawing(turned);
  EXPECT_EQ(lines[0], "Line " + std::to_string(turned->x) + " " + std::to_string(turned->y + 24) + " " +
                          std::to_string(turned->x - 8) + " " + std::to_string(turned->y + 20));
}

TEST_F(SymbolSheetTest, EveryOrientationStaysInsideThePartBox) {
  for (const PartRecord* p : parts_) {
    // The arc's and circle's boxes reach one unit past their radius.
    int left = p->x + p->box.x1 - 1, right = p->x + p->box.x2 + 1;
    int top = p->y + p->box.y1 - 1, bottom = p->y + p->box.y2 + 1;
    for (const std::string& call : SymbolDrawing(p)) {
      std::istringstream in(call);
      std::string word;
      in >> word;
      int n = word == "Arc" ? 4 : 1000;  // an arc's box, not its angles
      int x, y, i = 0;
      while (i < n && in >> x >> y) {
        EXPECT_GE(x, left) << p->symbol->name << " " << p->reference << ": " << call;
        EXPECT_LE(x, right) << p->symbol->name << " " << p->reference << ": " << call;
        EXPECT_GE(y, top) << p->symbol->name << " " << p->reference << ": " << call;
        EXPECT_LE(y, bottom) << p->symbol->name << " " << p->reference << ": " << call;
        i += 2;
      }
    }
  }
}

TEST_F(SymbolSheetTest, TextsTurnWithTheirParts) {
  DrawSheet();
  std::vector<std::string> texts = target_.CallsOf("Text");
  // Eight headings, then per part its texts.
  ASSERT_GE(texts.size(), 8u);
  EXPECT_EQ(texts[0], "Text 104 16 centre top \"0\"");
  // The reference of the unturned resistor is centred above it; turned a
  // quarter it reads upwards left of the body, moved by a third of its
  // height towards its centre line.
  const PartRecord* r0 = parts_[0];
  const PartRecord* r1 = parts_[1];
  int shift = View().gFontState.charHeightSch * 3 / 10;
  ASSERT_GT(shift, 0);
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "Text " + std::to_string(r0->x) + " " + std::to_string(r0->y - 12) + " centre bottom \"R1\""),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "Text " + std::to_string(r1->x - 12 + shift) + " " + std::to_string(r1->y) + " centre bottom \"R2\""),
            texts.end());
  // Every part's reference was drawn once.
  for (const PartRecord* p : parts_) {
    int found = 0;
    for (const std::string& t : texts)
      if (t.size() > std::strlen(p->reference) + 2 &&
          t.compare(t.size() - std::strlen(p->reference) - 2, std::string::npos,
                    "\"" + std::string(p->reference) + "\"") == 0)
        ++found;
    EXPECT_EQ(found, 1) << p->reference;
  }
}

}  // namespace
