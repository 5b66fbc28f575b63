// Every page of every example schematic read and drawn into a picture the
// way Export Picture draws it, saved for review: the examples are what a
// designer opens first.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <filesystem>
#include <string>

#include "common/ui/wx_draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/sheet_paint.h"
#include "tests/support/gui_test_support.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

// Dark pixels of the picture: wires, symbols and texts.
int Ink(const wxBitmap& bmp) {
  wxImage img = bmp.ConvertToImage();
  int ink = 0;
  // Sampling every second pixel in both directions counts about a quarter of the dark ones. The
  // three channels together must stay under 300 of 765, so pure red (255) counts as ink while a
  // light gray of 200 each (600) does not.
  for (int y = 0; y < img.GetHeight(); y += 2)
    for (int x = 0; x < img.GetWidth(); x += 2)
      if (img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) < 300) ++ink;
  return ink;
}

TEST(ExamplePictures, EveryPageOfEveryExampleIsDrawn) {
  const std::string folder = std::string(QV_SOURCE_DIR) + "/resources/examples";
  ScopedSchematicState state;
  SetDrawingDefaults();
  SymbolTableInit(0);
  NewTopLevelCircuit();
  for (const char* name :
       {"rc_lowpass", "bjt_ce_amp", "opamp_inverting", "cmos_inverter", "two_page", "subckt_block", "hierarchy_top"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(StoreSchematicRead(ReadSchematicFile((folder + "/" + name + ".sch").c_str(), kReadDocument)), 1);
    for (int page = 0; page < Doc().gPageCount; ++page) {
      // Page 0 is drawn as the read left it; for a later page the state of the current one is
      // saved before the switch.
      if (page > 0) {
        SavePageState(Doc().gCurrentPage);
        GoToPage(page);
      }
      wxBitmap bmp(kWidth, kHeight, 24);
      {
        wxMemoryDC dc(bmp);
        // A new bitmap's content is undefined, so without this fill leftover dark pixels could
        // pass as ink.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        qv::WxDrawTarget target(dc, {qv::DeviceKind::Bitmap, false, true});
        // Set again for each page, so that the zoom and origin left by the read or the page switch
        // do not decide what lands in the picture.
        Doc().gZoomLevel = 4;
        View().gViewOrigin = {0, 0};
        PaintSheetPage(&target, kWidth, kHeight, kOutputBitmap);
        // The bitmap must be released from the device context before it is saved and converted to
        // an image below.
        dc.SelectObject(wxNullBitmap);
      }
      qvtest::SaveBitmap(bmp, std::string("schematic_example_") + name + "_page" + std::to_string(page + 1));
      // The samples number 800 x 600 = 480000, so a page needs about 0.4 % of them dark; a blank
      // white page gives 0.
      EXPECT_GT(Ink(bmp), 2000) << "page " << page + 1;
    }
  }
  ClearSchematic();
  SymbolTableFree();
  FreeSimulationSetup();
}

}  // namespace
