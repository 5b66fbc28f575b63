// galder32's check and radio items chosen with the X server's pointer
// through the real menus, as a user chooses them. The toolkit flips a check
// item before the editor hears of the click; each command must still switch
// what it marks exactly once, and its item show that state when its menu
// opens again. Also the context menu, the graphics drawn through Insert >
// Graphics, and Auto Junction kept in QUORVANE.INI across a restart.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/graphics_objects.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_view.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/text_tool.h"
#include "schematic/shell/ui/main_frame.h"
#include "schematic/shell/ui/schematic_app.h"
#include "schematic/shell/ui/sheet_window.h"
#include "tests/common/decoder_tools.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/editing_fixture.h"
#include "tests/schematic/shell/shell_fixture.h"
#include "tests/schematic/shell/ui/editor_window.h"
#include "tests/support/command_table_walk.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/real_menus.h"
#include "tests/support/x_input.h"

namespace {

// A command and what it marks, read from the editor's state.
struct Marked {
  int id;
  bool (*on)();
};

bool GraphicTool(int kind) { return View().gEditState == EditDrawGraphic && View().gGraphicToolKind == kind; }

class MenuItemsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGalderHome(env_, folder_.path(), kBinDir, "");
    env_.Set("QV_BUS_DIR", folder_ / "bus");
  }
  void TearDown() override {
    ClearScriptedToolTexts();
    SetPartChooser(nullptr);
    SetPartSymbolDialogs(previousDialogs_);
    End();
  }

  MainFrame* Start() {
    frame_ = ShowEditorWindow(run_);
    if (!frame_) return nullptr;
    frame_->Sheet()->SetFocus();
    // After the editor installed its own dialogs. The part-like symbols'
    // dialogs answer OK with a name each.
    ScriptToolTexts();
    dialogs_.ioPin = {"IN", 0};
    dialogs_.rail = {"VCC", "5", 0, false};
    dialogs_.ammeter = {"IM", 0, false};
    dialogs_.labelPin = {"OUT", 1, false};
    previousDialogs_ = SetPartSymbolDialogs(&dialogs_);
    SetPartChooser(ChooseSymbol);
    return frame_;
  }
  // Closes the window as its close box does after No: QUORVANE.INI is
  // written.
  void End() {
    if (!run_.frame) return;
    Doc().gModifiedCount = 0;
    bool destroyed = false;
    run_.frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
      if (e.GetEventObject() == run_.frame) destroyed = true;
      e.Skip();
    });
    run_.frame->CloseWithoutQuestion();
    qvtest::PumpUntil([&] { return destroyed; }, 2000);
    EndSchematicRun(run_);
    frame_ = nullptr;
  }

  // Clicks the item, which must show the mark of the state before, and the
  // state must then be `after`.
  void ExpectSwitch(const Marked& m, bool after, const std::string& when) {
    const qvtest::ShownMenuItem item = qvtest::ChooseMenuItem(frame_, m.id);
    ASSERT_TRUE(item.chosen) << m.id << " " << when;
    EXPECT_EQ(item.checked, !after) << m.id << " " << when << ": the mark before the click";
    EXPECT_EQ(m.on(), after) << m.id << " " << when;
  }
  // What the item shows when its menu opens.
  void ExpectMark(int id, bool checked, const std::string& when) {
    const qvtest::ShownMenuItem item = qvtest::ShowMenuItem(frame_, id);
    EXPECT_TRUE(item.shown) << id << " " << when;
    EXPECT_EQ(item.checked, checked) << id << " " << when;
  }

  wxPoint ScreenPoint(int x, int y) {
    int dx = 0, dy = 0;
    SchematicToDevice(x, y, &dx, &dy);
    return frame_->Sheet()->ClientToScreen(wxPoint(dx, dy));
  }
  void Click(int x, int y, int button = 1) {
    qvtest::ClickPointer(ScreenPoint(x, y), button);
    qvtest::PumpEvents(50);
  }
  void MoveTo(int x, int y) {
    qvtest::MovePointer(ScreenPoint(x, y));
    qvtest::PumpEvents(50);
  }

  ScopedSchematicState state_;
  qvtest::TempFolder folder_;
  ScopedEnvironment env_;
  qv::ScopedScriptedMessages messages_;
  SchematicRun run_;
  MainFrame* frame_ = nullptr;
  ScriptedPartDialogs dialogs_;
  PartSymbolDialogs* previousDialogs_ = nullptr;
};

// Every toggle of the menu bar, clicked twice: on (or off) at the first
// click and back at the second, each click switching it once.
TEST_F(MenuItemsWindowTest, EachClickOnACheckItemSwitchesItOnce) {
  ASSERT_TRUE(qvtest::RealMenusAvailable());
  ASSERT_NE(Start(), nullptr);
  const Marked toggles[] = {
      {kCmdAutoJunction, [] { return Session().gAutoJunctionMode != 0; }},
      {kCmdRubberBand, [] { return Session().gRubberBandMode != 0; }},
      {kCmdNodeNumbers, [] { return View().gNodeNumbersShown != 0; }},
      {kCmdBiasVoltages, [] { return View().gBiasVoltagesShown != 0; }},
      {kCmdBiasCurrents, [] { return View().gBiasCurrentsShown != 0; }},
      {kCmdInsertWire, [] { return View().gEditState == EditDrawWire; }},
      {kCmdInsertJunction, [] { return View().gEditState == EditPlaceJunction; }},
      {kCmdInsertGround, [] { return PlacementRunning(kCmdInsertGround); }},
      {kCmdInsertPart, [] { return PlacementRunning(kCmdInsertPart); }},
      {kCmdInsertPowerRail, [] { return PlacementRunning(kCmdInsertPowerRail); }},
      {kCmdInsertIoPin, [] { return PlacementRunning(kCmdInsertIoPin); }},
      {kCmdInsertNodeLabelPin, [] { return PlacementRunning(kCmdInsertNodeLabelPin); }},
      {kCmdInsertAmmeter, [] { return PlacementRunning(kCmdInsertAmmeter); }},
      {kCmdLabelNode, [] { return View().gEditState == EditPlaceLabel; }},
      {kCmdInsertText, [] { return View().gEditState == EditPlaceText && !TextBoxToolRunning(); }},
      {kCmdInsertTextBox, TextBoxToolRunning},
      {kCmdGraphicLine, [] { return GraphicTool(kGraphicLine); }},
      {kCmdGraphicRectangle, [] { return View().gEditState == EditDrawRectangle; }},
      {kCmdGraphicCircle, [] { return GraphicTool(kGraphicCircle); }},
      {kCmdHierarchySymbolAuto, [] { return Doc().gCurrentCircuit && Doc().gCurrentCircuit->autoSymbol == 1; }},
  };
  for (const Marked& m : toggles) {
    const bool before = m.on();
    ExpectSwitch(m, !before, "first click");
    ExpectSwitch(m, before, "second click");
    ExpectMark(m.id, before, "after two clicks");
  }
}

// A radio item or a mode marks the one chosen, the one already chosen
// included, and takes the mark from the one before.
TEST_F(MenuItemsWindowTest, RadioAndModeItemsMarkTheOneChosen) {
  ASSERT_NE(Start(), nullptr);
  Session().gXspiceAvailable = 1;
  Session().gLtspiceAvailable = 1;
  std::strcpy(Session().gSimulationCommand, "othersim");
  struct Choice {
    int id;
    int before;  // the item that carried the mark
    bool (*chosen)();
  };
  const Choice choices[] = {
      {kCmdEngineXspice, kCmdEngineSuite, [] { return Session().gSimulatorOption == 1; }},
      {kCmdEngineOther, kCmdEngineXspice, [] { return Session().gSimulatorOption == 3; }},
      {kCmdEngineLtspice, kCmdEngineOther, [] { return Session().gSimulatorOption == 2; }},
      {kCmdEngineSuite, kCmdEngineLtspice, [] { return Session().gSimulatorOption == 0; }},
      {kCmdEngineSuite, kCmdEngineSuite, [] { return Session().gSimulatorOption == 0; }},
      {kCmdSelectGroup, kCmdSelectObject, [] { return View().gSelectMode == 1; }},
      {kCmdSelectNodeNet, kCmdSelectGroup, [] { return View().gSelectMode == 5; }},
      {kCmdSelectNodeNet, kCmdSelectNodeNet, [] { return View().gSelectMode == 5; }},
      {kCmdSelectAll, kCmdSelectNodeNet, [] { return View().gSelectMode == 4; }},
      {kCmdSelectArea, kCmdSelectAll, [] { return View().gSelectMode == 3; }},
      {kCmdSelectObject, kCmdSelectArea, [] { return View().gSelectMode == 0; }},
      // The default font is marked while it is in use; choosing it keeps it.
      {kCmdDefaultFont, kCmdDefaultFont, [] { return View().gFontState.userFont == 0; }},
  };
  for (const Choice& c : choices) {
    const qvtest::ShownMenuItem item = qvtest::ChooseMenuItem(frame_, c.id);
    ASSERT_TRUE(item.chosen) << c.id;
    EXPECT_EQ(item.checked, c.before == c.id) << c.id;
    EXPECT_TRUE(c.chosen()) << c.id;
    ExpectMark(c.id, true, "chosen");
    if (c.before != c.id) ExpectMark(c.before, false, "another chosen");
  }
}

// Subcircuit > Symbol > Auto Option on the open block of a schematic.
TEST_F(MenuItemsWindowTest, SubcircuitAutoOptionSwitchesTheOpenBlock) {
  const std::string path = folder_ / "project/rich.sch";
  std::filesystem::copy_file(std::string(QV_TEST_DATA_DIR) + "/schematic/rich.sch", path);
  ASSERT_NE(Start(), nullptr);
  ASSERT_EQ(OpenSchematicPath(path.c_str(), -1), 1);
  SubcktRecord* block = Doc().gSubcktListHead ? Doc().gSubcktListHead->next : nullptr;
  ASSERT_NE(block, nullptr);
  OpenSubcktView(block);
  ASSERT_EQ(Doc().gCurrentCircuit, block);
  ASSERT_EQ(block->autoSymbol, 0);
  const Marked option = {kCmdSubcktSymbolAuto, [] { return Doc().gCurrentCircuit->autoSymbol == 1; }};
  ExpectSwitch(option, true, "first click");
  ExpectSwitch(option, false, "second click");
  ExpectMark(kCmdSubcktSymbolAuto, false, "after two clicks");
}

// The context menu's Wire starts the tool the menu bar last showed running:
// the program's state decides, not the bar's mark. Its select modes mark
// the mode chosen.
TEST_F(MenuItemsWindowTest, ContextMenuItemsFollowTheProgram) {
  ASSERT_NE(Start(), nullptr);
  // Each right click a little further along: two at one point would make
  // a double click.
  int x = View().gViewOrigin.x + 320;
  const int y = View().gViewOrigin.y + 240;
  auto rightClick = [&] {
    x += 32;
    Click(x, y, 3);
  };

  ASSERT_TRUE(qvtest::ChooseMenuItem(frame_, kCmdInsertWire).chosen);
  // (A right click on an idle page would bring up the context menu.)
  ASSERT_EQ(View().gEditState, EditDrawWire);
  ExpectMark(kCmdInsertWire, true, "the wire tool running");
  // The tool's own right click ends it; the bar still shows it marked.
  rightClick();
  ASSERT_TRUE(qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 2000));

  ASSERT_TRUE(qvtest::ChoosePopupItem(frame_->Sheet(), rightClick, kCmdInsertWire));
  ASSERT_EQ(View().gEditState, EditDrawWire);
  rightClick();
  ASSERT_TRUE(qvtest::PumpUntil([] { return View().gEditState == EditIdle; }, 2000));

  ASSERT_TRUE(qvtest::ChoosePopupItem(frame_->Sheet(), rightClick, kCmdSelectGroup));
  EXPECT_EQ(View().gSelectMode, 1);
  ExpectMark(kCmdSelectGroup, true, "chosen from the context menu");
}

// A line, a circle and a rectangle drawn with the pointer after their items
// were chosen from Insert > Graphics; the saved file holds all three.
TEST_F(MenuItemsWindowTest, GraphicsDrawnThroughTheInsertMenuAreSaved) {
  ASSERT_NE(Start(), nullptr);
  const int x = View().gViewOrigin.x + 160, y = View().gViewOrigin.y + 160;

  ASSERT_TRUE(qvtest::ChooseMenuItem(frame_, kCmdGraphicLine).chosen);
  Click(x, y);
  MoveTo(x + 160, y + 80);
  Click(x + 160, y + 80);
  ASSERT_TRUE(qvtest::PumpUntil([] { return Doc().gGraphicCount == 1; }, 2000)) << Doc().gGraphicCount;

  ASSERT_TRUE(qvtest::ChooseMenuItem(frame_, kCmdGraphicCircle).chosen);
  Click(x + 320, y + 80);
  MoveTo(x + 368, y + 80);
  Click(x + 368, y + 80);
  ASSERT_TRUE(qvtest::PumpUntil([] { return Doc().gGraphicCount == 2; }, 2000)) << Doc().gGraphicCount;

  ASSERT_TRUE(qvtest::ChooseMenuItem(frame_, kCmdGraphicRectangle).chosen);
  qvtest::DragPointer(ScreenPoint(x, y + 160), ScreenPoint(x + 160, y + 240));
  ASSERT_TRUE(qvtest::PumpUntil([] { return Doc().gGraphicCount == 3; }, 2000)) << Doc().gGraphicCount;
  EXPECT_FALSE(qvtest::SaveWindowScreenshot(frame_->Sheet(), "menu_items_graphics").empty());

  const std::string path = folder_ / "project/graphics.sch";
  ASSERT_EQ(SaveSchematicToPath(path.c_str()), 1);
  const std::string dump = qvtest::RunDecoder(kBinDir + "/schdump", {path}, folder_ / "dump.txt");
  for (const char* kind : {"graphic kind 0 ", "graphic kind 1 ", "graphic kind 2 "})
    EXPECT_NE(dump.find(kind), std::string::npos) << kind << "\n" << dump;
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
}

// Esc in a menu opened with the pointer closes the menu and nothing else:
// the drawing tool behind it goes on (the editor's own Esc used to take the
// key while the menu stayed open). Without a menu Esc still ends the tool.
TEST_F(MenuItemsWindowTest, EscClosesAMenuOpenedWithThePointerAndLeavesTheToolAlone) {
  ASSERT_NE(Start(), nullptr);
  ASSERT_TRUE(qvtest::ChooseMenuItem(frame_, kCmdGraphicLine).chosen);
  ASSERT_TRUE(qvtest::PumpUntil([] { return GraphicTool(kGraphicLine); }, 2000));
  for (const int item : {kCmdNew, kCmdSelectAll}) {
    EXPECT_TRUE(qvtest::KeyClosesMenu(frame_, item, "Escape")) << item;
    qvtest::PumpEvents(100);
    EXPECT_TRUE(GraphicTool(kGraphicLine)) << item;
  }
  const std::string window = qvtest::FrameXWindow(frame_);
  ASSERT_FALSE(window.empty());
  qvtest::PressKeys(window, {"Escape"});
  EXPECT_TRUE(qvtest::PumpUntil([] { return !GraphicTool(kGraphicLine); }, 2000));
}

// Options > Auto Junction switched off through the menu is off in
// QUORVANE.INI after the editor ends, and off when it starts again; on
// again the same way.
TEST_F(MenuItemsWindowTest, AutoJunctionSwitchedInTheMenuIsKeptInTheSettings) {
  const std::string ini = "config/quorvane/QUORVANE.INI";
  const Marked autoJunction = {kCmdAutoJunction, [] { return Session().gAutoJunctionMode != 0; }};
  ASSERT_NE(Start(), nullptr);
  ASSERT_TRUE(autoJunction.on());
  ExpectSwitch(autoJunction, false, "switched off");
  ExpectMark(kCmdAutoJunction, false, "switched off");
  End();
  EXPECT_NE(folder_.Read(ini).find("AutoJunctionMode=0\n"), std::string::npos) << folder_.Read(ini);

  ASSERT_NE(Start(), nullptr);
  EXPECT_FALSE(autoJunction.on());
  ExpectSwitch(autoJunction, true, "switched on");
  ExpectMark(kCmdAutoJunction, true, "switched on");
  End();
  EXPECT_NE(folder_.Read(ini).find("AutoJunctionMode=1\n"), std::string::npos) << folder_.Read(ini);
}

}  // namespace
