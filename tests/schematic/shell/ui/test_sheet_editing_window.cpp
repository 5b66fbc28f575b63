// The editing tools in galder32's window under the display: simulated
// mouse input places a resistor with Insert > Part and selects it with a
// click; the ghost, the dropped part and the selection are saved for review.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/uiaction.h>

#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/zoom.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/sheet_scroll.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "schematic/shell/ui/sheet_window.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/library_circuit.h"
#include "tests/schematic/shell/editing_fixture.h"
#include "tests/schematic/shell/shell_fixture.h"
#include "tests/schematic/shell/ui/editor_window.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"

namespace {

// Red ink (the highlight) in a part of the sheet window's picture on screen.
int RedInk(wxWindow* window, const wxRect& area) {
  wxClientDC dc(window);
  wxBitmap bitmap(area.width, area.height);
  {
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, area.width, area.height, &dc, area.x, area.y);
  }
  wxImage image = bitmap.ConvertToImage();
  int n = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) > 160 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90) ++n;
  return n;
}

class SheetEditingWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGalderHome(env_, folder_.path(), kBinDir, "");
    SetPartChooser(ChooseSymbol);
  }
  void TearDown() override {
    SetPartChooser(nullptr);
    if (run_.frame) {
      Doc().gModifiedCount = 0;
      run_.frame->CloseWithoutQuestion();
      qvtest::PumpEvents(100);
    }
    EndSchematicRun(run_);
    ClearPart(&View().gPendingPart);
    FreePartList();
  }

  // The screen point of a schematic point of the sheet window.
  wxPoint ScreenPoint(SheetWindow* sheet, int x, int y) {
    int dx = 0, dy = 0;
    SchematicToDevice(x, y, &dx, &dy);
    return sheet->ClientToScreen(wxPoint(dx, dy));
  }
  void MoveTo(wxUIActionSimulator& mouse, SheetWindow* sheet, int x, int y) {
    wxPoint p = ScreenPoint(sheet, x, y);
    // Two steps, so that the window sees a move inside it.
    mouse.MouseMove(p.x - 4, p.y - 4);
    qvtest::PumpEvents(80);
    mouse.MouseMove(p);
    qvtest::PumpEvents(150);
  }

  ScopedSchematicState state_;
  qvtest::TempFolder folder_;
  ScopedEnvironment env_;
  qv::ScopedScriptedMessages messages_;
  SchematicRun run_;
};

TEST_F(SheetEditingWindowTest, TheMousePlacesAResistorAndSelectsIt) {
  MainFrame* frame = ShowEditorWindow(run_);
  ASSERT_NE(frame, nullptr);
  SheetWindow* sheet = frame->Sheet();
  ASSERT_NE(sheet, nullptr);
  frame->UpdateMenus();
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(kCmdInsertPart));

  wxCommandEvent insert(wxEVT_MENU, kCmdInsertPart);
  insert.SetEventObject(frame);
  frame->ProcessWindowEvent(insert);
  qvtest::PumpEvents(100);
  ASSERT_EQ(View().gEditState, EditPlacePart);
  ASSERT_NE(View().gPartGhostState, 0);

  wxUIActionSimulator mouse;
  const int x = View().gViewOrigin.x + 240, y = View().gViewOrigin.y + 160;
  MoveTo(mouse, sheet, x, y);
  EXPECT_EQ(View().gPartGhostState, 2);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet, "sheet_editing_1_ghost").empty());

  mouse.MouseClick(wxMOUSE_BTN_LEFT);
  qvtest::PumpUntil([] { return Doc().gPartCount == 1; }, 2000);
  ASSERT_EQ(Doc().gPartCount, 1);
  PartRecord* resistor = Doc().gPartListHead;
  EXPECT_STREQ(resistor->reference, "R1");
  EXPECT_EQ(resistor->x, x);
  EXPECT_EQ(resistor->y, y);
  // A right click ends the tool.
  mouse.MouseClick(wxMOUSE_BTN_RIGHT);
  qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 2000);
  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(Doc().gPartCount, 1);
  qvtest::PumpEvents(200);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet, "sheet_editing_2_placed").empty());
  wxPoint centre = ScreenPoint(sheet, x, y);
  wxPoint client = sheet->ScreenToClient(centre);
  const wxRect around(client.x - 40, client.y - 12, 80, 24);
  EXPECT_EQ(RedInk(sheet, around), 0);

  // A click on its body selects it: it shows in the highlight colour.
  MoveTo(mouse, sheet, x + 4, y);
  mouse.MouseClick(wxMOUSE_BTN_LEFT);
  qvtest::PumpUntil([&] { return Doc().gSelectedPart == resistor; }, 2000);
  EXPECT_EQ(Doc().gSelectedPart, resistor);
  qvtest::PumpEvents(300);
  EXPECT_GT(RedInk(sheet, around), 20);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet, "sheet_editing_3_selected").empty());

  // A drag over empty paper around it draws the area box over the page and
  // selects what the box holds.
  MoveTo(mouse, sheet, x + 200, y + 200);
  mouse.MouseClick(wxMOUSE_BTN_LEFT);  // on the paper: the selection goes
  qvtest::PumpUntil([] { return Doc().gSelectedPart == nullptr && View().gEditState == EditIdle; }, 2000);
  EXPECT_EQ(Doc().gSelectedPart, nullptr);
  MoveTo(mouse, sheet, x - 48, y - 40);
  mouse.MouseDown(wxMOUSE_BTN_LEFT);
  qvtest::PumpEvents(150);
  EXPECT_EQ(View().gEditState, EditAreaSelect);
  wxPoint corner = ScreenPoint(sheet, x + 48, y + 40);
  mouse.MouseMove(corner.x - 8, corner.y - 8);
  qvtest::PumpEvents(80);
  mouse.MouseMove(corner);
  qvtest::PumpEvents(250);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet, "sheet_editing_4_area_box").empty());
  mouse.MouseUp(wxMOUSE_BTN_LEFT);
  qvtest::PumpUntil([&] { return resistor->selected != 0; }, 2000);
  EXPECT_EQ(resistor->selected, 1);
  EXPECT_EQ(View().gSelectMode, 3);
  qvtest::PumpEvents(200);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet, "sheet_editing_5_area_selected").empty());
  for (const qv::BoxRequest& box : messages_->Shown()) ADD_FAILURE() << box.text;
}

// View > Zoom Area: the box dragged on the sheet fills the window, its
// centre in the middle of the view.
TEST_F(SheetEditingWindowTest, ZoomAreaFillsTheWindowWithTheDraggedBox) {
  MainFrame* frame = ShowEditorWindow(run_);
  ASSERT_NE(frame, nullptr);
  SheetWindow* sheet = frame->Sheet();
  ASSERT_NE(sheet, nullptr);
  frame->UpdateMenus();
  ASSERT_TRUE(frame->GetMenuBar()->IsEnabled(kCmdZoomArea));
  EXPECT_EQ(Doc().gZoomLevel, kZoom100);

  wxCommandEvent zoom(wxEVT_MENU, kCmdZoomArea);
  zoom.SetEventObject(frame);
  frame->ProcessWindowEvent(zoom);
  qvtest::PumpEvents(100);
  ASSERT_EQ(View().gEditState, EditZoomArea);

  // A box about a third of the window's width: 2 up to 4 times magnified.
  const int width = View().gDrawState.clientWidth / 3, height = View().gDrawState.clientHeight / 3;
  const int x = View().gViewOrigin.x + 120, y = View().gViewOrigin.y + 80;
  // A resistor in the box, to show the magnification in the pictures.
  ASSERT_NE(PlaceLibraryPart("R", "R1", "10k", (x + width / 2) / 16 * 16, (y + height / 2) / 16 * 16), nullptr);
  sheet->Refresh();
  wxUIActionSimulator mouse;
  MoveTo(mouse, sheet, x, y);
  mouse.MouseDown(wxMOUSE_BTN_LEFT);
  qvtest::PumpEvents(150);
  wxPoint corner = ScreenPoint(sheet, x + width, y + height);
  mouse.MouseMove(corner.x - 8, corner.y - 8);
  qvtest::PumpEvents(80);
  mouse.MouseMove(corner);
  qvtest::PumpEvents(250);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet, "sheet_editing_6_zoom_box").empty());
  mouse.MouseUp(wxMOUSE_BTN_LEFT);
  qvtest::PumpUntil([] { return View().gEditState != EditZoomArea; }, 2000);

  EXPECT_EQ(View().gEditState, EditIdle);
  EXPECT_EQ(View().gPlacementBox.state, 0);
  EXPECT_EQ(Doc().gZoomLevel, 2);
  // The grid rounds the box's corners.
  EXPECT_NEAR(View().gScrollTarget.x, x + width / 2, 16);
  EXPECT_NEAR(View().gScrollTarget.y, y + height / 2, 16);
  qvtest::PumpEvents(300);
  const int middleX = View().gViewOrigin.x + View().gDrawState.visibleWidth / 2;
  const int middleY = View().gViewOrigin.y + View().gDrawState.visibleHeight / 2;
  EXPECT_NEAR(middleX, x + width / 2, 32);
  EXPECT_NEAR(middleY, y + height / 2, 32);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet, "sheet_editing_7_zoomed").empty());
  for (const qv::BoxRequest& box : messages_->Shown()) ADD_FAILURE() << box.text;
}

// A tilt of the mouse wheel (X buttons 6 and 7) scrolls the sheet a line
// left or right with its scroll bar: the toolkit would otherwise move the
// bar alone, and the bar would no longer say where the view is.
TEST_F(SheetEditingWindowTest, ATiltOfTheWheelScrollsTheSheetWithItsScrollBar) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no xdotool";
  MainFrame* frame = ShowEditorWindow(run_);
  ASSERT_NE(frame, nullptr);
  SheetWindow* sheet = frame->Sheet();
  ASSERT_NE(sheet, nullptr);
  for (int i = 0; i < 2; ++i) {
    wxCommandEvent zoom(wxEVT_MENU, kCmdZoomIn);
    zoom.SetEventObject(frame);
    frame->ProcessWindowEvent(zoom);
    qvtest::PumpEvents(200);
  }
  ScrollViewToX(View().gViewOrigin.x + 400);
  qvtest::PumpEvents(200);
  wxUIActionSimulator mouse;
  const wxPoint middle = sheet->ClientToScreen(wxPoint(sheet->GetClientSize().x / 2, sheet->GetClientSize().y / 2));
  mouse.MouseMove(middle.x - 4, middle.y);
  qvtest::PumpEvents(80);
  mouse.MouseMove(middle);
  qvtest::PumpEvents(150);

  const int startX = View().gViewOrigin.x;
  const int startBar = sheet->GetScrollPos(wxHORIZONTAL);
  qvtest::Xdo({"click", "7"});
  qvtest::PumpUntil([&] { return View().gViewOrigin.x != startX; }, 2000);
  const int rightX = View().gViewOrigin.x;
  EXPECT_GT(rightX, startX) << "the sheet did not scroll right";
  EXPECT_GT(sheet->GetScrollPos(wxHORIZONTAL), startBar);
  qvtest::Xdo({"click", "6"});
  qvtest::Xdo({"click", "6"});
  qvtest::PumpUntil([&] { return View().gViewOrigin.x < startX; }, 2000);
  EXPECT_LT(View().gViewOrigin.x, startX) << "the sheet did not scroll left";
  EXPECT_LT(sheet->GetScrollPos(wxHORIZONTAL), startBar);
  // The bar stands where the view does: the bar's own position taken back
  // by the sheet leaves the view where it is.
  const int leftX = View().gViewOrigin.x;
  OnHScroll(kScrollThumbPosition, sheet->GetScrollPos(wxHORIZONTAL));
  qvtest::PumpEvents(100);
  EXPECT_EQ(View().gViewOrigin.x, leftX);
}

}  // namespace
