// The wire, label and move tools in galder32's window under the display:
// simulated mouse input draws wires from a resistor's pin with a T, labels
// the net and drags the resistor, and drops a resistor into a drawn wire;
// the pictures are saved for review.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>
#include <string>

#include <wx/uiaction.h>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/input_text_dialog.h"
#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/wires.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "schematic/shell/ui/sheet_window.h"
#include "schematic/simulation/netlist_compiler.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/editing_fixture.h"
#include "tests/schematic/shell/shell_fixture.h"
#include "tests/schematic/shell/ui/editor_window.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"

namespace {

class WireToolWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGalderHome(env_, folder_.path(), kBinDir, "");
    SetPartChooser(ChooseSymbol);
  }
  void TearDown() override {
    SetPartChooser(nullptr);
    SetInputTextDialogRunner(nullptr);
    if (run_.frame) {
      Doc().gModifiedCount = 0;
      run_.frame->CloseWithoutQuestion();
      qvtest::PumpEvents(100);
    }
    EndSchematicRun(run_);
    ClearPart(&View().gPendingPart);
    FreePartList();
    FreeWireList();
    FreeJunctionList();
    FreeNodeLabelList();
  }
  // galder32's window shown on the display, its sheet in sheet_.
  void ShowWindow() {
    MainFrame* frame = ShowEditorWindow(run_);
    ASSERT_NE(frame, nullptr);
    sheet_ = frame->Sheet();
    ASSERT_NE(sheet_, nullptr);
  }
  wxPoint ScreenPoint(int x, int y) {
    int dx = 0, dy = 0;
    SchematicToDevice(x, y, &dx, &dy);
    return sheet_->ClientToScreen(wxPoint(dx, dy));
  }
  void MoveTo(int x, int y) {
    wxPoint p = ScreenPoint(x, y);
    mouse_.MouseMove(p.x - 4, p.y - 4);
    qvtest::PumpEvents(80);
    mouse_.MouseMove(p);
    qvtest::PumpEvents(150);
  }
  void Click(int x, int y) {
    MoveTo(x, y);
    mouse_.MouseClick(wxMOUSE_BTN_LEFT);
    qvtest::PumpEvents(150);
  }
  void Menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(run_.frame);
    run_.frame->ProcessWindowEvent(event);
    qvtest::PumpEvents(100);
  }

  ScopedSchematicState state_;
  qvtest::TempFolder folder_;
  ScopedEnvironment env_;
  qv::ScopedScriptedMessages messages_;
  SchematicRun run_;
  SheetWindow* sheet_ = nullptr;
  wxUIActionSimulator mouse_;
};

TEST_F(WireToolWindowTest, WiresFromAResistorGetADotALabelAndTheResistorMoves) {
  ASSERT_NO_FATAL_FAILURE(ShowWindow());
  MainFrame* frame = run_.frame;
  const int x = View().gViewOrigin.x + 240, y = View().gViewOrigin.y + 160;

  Menu(kCmdInsertPart);
  Click(x, y);
  mouse_.MouseClick(wxMOUSE_BTN_RIGHT);
  qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 2000);
  ASSERT_EQ(Doc().gPartCount, 1);

  frame->UpdateMenus();
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(kCmdInsertWire));
  Menu(kCmdInsertWire);
  ASSERT_EQ(View().gEditState, EditDrawWire);
  // From the right pin to the right, then a wire down onto its middle.
  Click(x + 32, y);
  MoveTo(x + 160, y);
  mouse_.MouseClick(wxMOUSE_BTN_LEFT);
  qvtest::PumpUntil([] { return Doc().gWireCount == 1; }, 2000);
  Click(x + 96, y - 64);
  MoveTo(x + 96, y);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet_, "wire_tool_1_stroke").empty());
  mouse_.MouseClick(wxMOUSE_BTN_LEFT);
  qvtest::PumpUntil([] { return Doc().gJunctionCount == 1; }, 2000);
  ASSERT_EQ(Doc().gJunctionCount, 1);  // the T; the wire ending on the pin needs none
  EXPECT_EQ(Doc().gJunctionListHead->x, x + 96);
  EXPECT_EQ(Doc().gJunctionListHead->y, y);
  mouse_.MouseClick(wxMOUSE_BTN_RIGHT);
  qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 2000);
  frame->UpdateMenus();
  EXPECT_FALSE(frame->GetMenuBar()->IsChecked(kCmdInsertWire));

  SetInputTextDialogRunner([](const char*, const char*, std::string* text) {
    *text = "VOUT";
    return 1;
  });
  Menu(kCmdLabelNode);
  ASSERT_EQ(View().gEditState, EditPlaceLabel);
  MoveTo(x + 112, y - 8);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet_, "wire_tool_2_label_box").empty());
  Click(x + 112, y);
  qvtest::PumpUntil([] { return Doc().gLabelCount == 1; }, 2000);
  EXPECT_EQ(Doc().gLabelCount, 1);
  mouse_.MouseClick(wxMOUSE_BTN_RIGHT);
  qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 2000);
  qvtest::PumpEvents(200);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet_, "wire_tool_3_drawn").empty());

  // The resistor dragged down: its ghost follows the pointer, the drop puts
  // it there.
  PartRecord* resistor = Doc().gPartListHead;
  MoveTo(x + 4, y);
  mouse_.MouseDown(wxMOUSE_BTN_LEFT);
  qvtest::PumpEvents(150);
  wxPoint p = ScreenPoint(x + 4, y + 40);
  mouse_.MouseMove(p.x, p.y - 20);
  qvtest::PumpEvents(120);
  mouse_.MouseMove(p);
  qvtest::PumpEvents(250);
  EXPECT_EQ(View().gEditState, EditMovePart);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet_, "wire_tool_4_dragging").empty());
  mouse_.MouseUp(wxMOUSE_BTN_LEFT);
  qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 2000);
  EXPECT_EQ(resistor->y, y + 40);
  qvtest::PumpEvents(200);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet_, "wire_tool_5_moved").empty());
  for (const qv::BoxRequest& box : messages_->Shown()) ADD_FAILURE() << box.text;
}

// Labels on a wire with the real name dialog: the first name is asked by
// Insert > Label Node and dropped by a click; after it, a click on the wire
// asks the next name, and the label goes where that click was, or a key
// typed on the sheet begins it. The keys of the name reach the dialog, not
// the window's shortcuts (V is Power Rail).
TEST_F(WireToolWindowTest, EachLabelAfterTheFirstIsNamedAndDroppedByOneClick) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no xdotool";
  ASSERT_NO_FATAL_FAILURE(ShowWindow());
  const int x = View().gViewOrigin.x + 160, y = View().gViewOrigin.y + 160;
  // Three wires, one label each.
  Menu(kCmdInsertWire);
  for (int wire = 1; wire <= 3; ++wire) {
    Click(x, y + 96 * (wire - 1));
    MoveTo(x + 320, y + 96 * (wire - 1));
    mouse_.MouseClick(wxMOUSE_BTN_LEFT);
    qvtest::PumpUntil([wire] { return Doc().gWireCount == wire; }, 2000);
  }
  mouse_.MouseClick(wxMOUSE_BTN_RIGHT);
  qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 2000);
  ASSERT_EQ(Doc().gWireCount, 3);

  // The name typed into the dialog once it is up, then Enter.
  const auto answer = [](std::vector<std::string> keys) {
    return [keys] {
      const std::string dialog = qvtest::WaitForWindow("^Label Node$", 10000);
      if (dialog.empty()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      for (const std::string& key : keys) qvtest::Xdo({"key", "--clearmodifiers", key});
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      qvtest::Xdo({"key", "--clearmodifiers", "Return"});
    };
  };
  {
    qvtest::InputThread input;
    input.Start(answer({"a"}));
    Menu(kCmdLabelNode);
    EXPECT_TRUE(input.Finish(15000));
  }
  ASSERT_EQ(View().gEditState, EditPlaceLabel);
  Click(x + 64, y);
  qvtest::PumpUntil([] { return Doc().gLabelCount == 1; }, 2000);
  ASSERT_EQ(Doc().gLabelCount, 1);
  EXPECT_STREQ(Doc().gLabelListHead->name, "a");

  {
    qvtest::InputThread input;
    input.Start(answer({"v", "2"}));
    Click(x + 192, y + 96);
    EXPECT_TRUE(input.Finish(15000));
  }
  qvtest::PumpUntil([] { return Doc().gLabelCount == 2; }, 2000);
  EXPECT_EQ(Doc().gPartCount, 0) << "a key went to the window's shortcuts";
  ASSERT_EQ(Doc().gLabelCount, 2);
  const NodeLabelRecord* second = Doc().gLabelListHead->next;
  EXPECT_STREQ(second->name, "v2");
  EXPECT_EQ(second->x, x + 192);
  EXPECT_EQ(second->y, y + 96);
  // The tool waits for the next click.
  EXPECT_EQ(View().gEditState, EditPlaceLabel);
  EXPECT_EQ(View().gPlacementBox.state, 0);

  // A key typed now begins the next name, no shortcut: the dialog opens
  // with it, the caret after it, so the next key goes on with the name.
  {
    qvtest::InputThread input;
    input.Start([] {
      qvtest::Xdo({"key", "--clearmodifiers", "v"});
      const std::string dialog = qvtest::WaitForWindow("^Label Node$", 10000);
      if (dialog.empty()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      qvtest::Xdo({"key", "--clearmodifiers", "3"});
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      qvtest::Xdo({"key", "--clearmodifiers", "Return"});
    });
    EXPECT_TRUE(input.Finish(15000));
  }
  qvtest::PumpUntil([] { return View().gPlacementBox.state != 0; }, 2000);
  EXPECT_EQ(Doc().gPartCount, 0) << "the typed key ran a shortcut";
  EXPECT_STREQ(View().gLabelTemplate.name, "v3");
  ASSERT_NE(View().gPlacementBox.state, 0) << "the typed name does not hang on the cursor";
  Click(x + 128, y + 192);
  qvtest::PumpUntil([] { return Doc().gLabelCount == 3; }, 2000);
  ASSERT_EQ(Doc().gLabelCount, 3);
  EXPECT_STREQ(Doc().gLabelListHead->next->next->name, "v3");
  mouse_.MouseClick(wxMOUSE_BTN_RIGHT);
  qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 2000);
  for (const qv::BoxRequest& box : messages_->Shown()) ADD_FAILURE() << box.text;
}

// A resistor dropped with the mouse onto a wire drawn with the wire tool
// sits in it: the netlist puts its pins on two nodes, not shorted.
TEST_F(WireToolWindowTest, AResistorDroppedOnAWireSitsInIt) {
  ASSERT_NO_FATAL_FAILURE(ShowWindow());
  const int x = View().gViewOrigin.x + 240, y = View().gViewOrigin.y + 160;

  Menu(kCmdInsertWire);
  ASSERT_EQ(View().gEditState, EditDrawWire);
  Click(x - 128, y);
  MoveTo(x + 128, y);
  mouse_.MouseClick(wxMOUSE_BTN_LEFT);
  qvtest::PumpUntil([] { return Doc().gWireCount == 1; }, 2000);
  mouse_.MouseClick(wxMOUSE_BTN_RIGHT);
  qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 2000);
  ASSERT_EQ(Doc().gWireCount, 1);

  Menu(kCmdInsertPart);
  MoveTo(x, y);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet_, "drop_on_wire_1_ghost").empty());
  mouse_.MouseClick(wxMOUSE_BTN_LEFT);
  qvtest::PumpUntil([] { return Doc().gPartCount == 1; }, 2000);
  mouse_.MouseClick(wxMOUSE_BTN_RIGHT);
  qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 2000);
  ASSERT_EQ(Doc().gPartCount, 1);
  qvtest::PumpEvents(200);
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(sheet_, "drop_on_wire_2_dropped").empty());
  EXPECT_EQ(Doc().gWireCount, 2);
  EXPECT_EQ(Doc().gJunctionCount, 0);

  SetSchematicPath((folder_ / "drop.sch").c_str());
  CompileNetlist(Doc(), NetlistCompileInputsOf(Doc(), Session()), kCompileNoOutputCheck);
  std::ifstream netlist(Doc().gNetlistPath);
  std::string line, resistor;
  while (std::getline(netlist, line))
    if (line.rfind("R1 ", 0) == 0) resistor = line;
  std::istringstream words(resistor);
  std::string name, a, b;
  words >> name >> a >> b;
  ASSERT_FALSE(b.empty()) << "no R1 statement in " << Doc().gNetlistPath;
  EXPECT_NE(a, b) << resistor;
  for (const qv::BoxRequest& box : messages_->Shown()) ADD_FAILURE() << box.text;
}

}  // namespace
