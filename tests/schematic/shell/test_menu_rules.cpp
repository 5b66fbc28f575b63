// The menu rules of the command table over the menu bar and the context
// menu, and the dispatch that runs the table's handlers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "schematic/drawing/zoom.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/command_dispatch.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/edit_commands.h"
#include "schematic/shell/menu_rules.h"
#include "schematic/shell/move_tools.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/simulation/simulation_runs.h"
#include "tests/schematic/shell/shell_fixture.h"

namespace {

class MenuRulesTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    View().gPaintEnabled = 1;
  }
  MenuTable menu_{true};
};

// Whether a command's own enable rule holds now, whether or not its
// feature is built yet; a command without a rule is always allowed.
bool RuleHolds(int id) {
  const qv::Command* c = FindCommand(id);
  return c && (!c->enabled || c->enabled());
}

TEST_F(MenuRulesTest, RunItemTextFollowsTheEngineOnceAnotherWasChosen) {
  // The engine of the suite since start-up: the resource text stays, batch
  // mode or not.
  Session().gLtspiceBatchMode = 1;
  UpdateSchematicMenus(menu_);
  EXPECT_EQ(menu_.Text(kCmdRunSimulation), "&Run Simulation\tF9");
  Session().gLtspiceBatchMode = 0;

  struct Step {
    int engine;
    int batch;
    const char* text;
  };
  const Step steps[] = {
      {1, 0, "Run &Simulation (XSPICE)\tF9"},
      {2, 0, "Run &Simulation (LTspice)\tF9"},
      {3, 0, "Run &Simulation (other simulator)\tF10"},
      {0, 0, "Run &Simulation\tF9 (Alt+S)"},
      // Back at the suite's engine the text stands until another engine
      // is chosen; from then on batch mode shows whatever the engine.
      {0, 1, "Run &Simulation\tF9 (Alt+S)"},
      {1, 1, "RUN &Simulation (LTspice batch)\tF10"},
      {0, 1, "RUN &Simulation (LTspice batch)\tF10"},
      {0, 0, "RUN &Simulation (LTspice batch)\tF10"},
  };
  for (const Step& s : steps) {
    Session().gSimulatorOption = s.engine;
    Session().gLtspiceBatchMode = s.batch;
    UpdateSchematicMenus(menu_);
    EXPECT_EQ(menu_.Text(kCmdRunSimulation), s.text) << s.engine;
  }
}

TEST_F(MenuRulesTest, EngineCommandsSetTheEngineAndItsProgram) {
  std::strcpy(Session().gXspiceProgram, "qvxwin32.exe");
  Session().gXspiceAvailable = 1;
  UpdateSchematicMenus(menu_);
  EXPECT_TRUE(menu_.IsChecked(kCmdEngineSuite));
  EXPECT_TRUE(menu_.IsEnabled(kCmdEngineXspice));
  EXPECT_FALSE(menu_.IsEnabled(kCmdEngineLtspice));
  EXPECT_FALSE(menu_.IsEnabled(kCmdEngineOther));
  ASSERT_TRUE(DispatchCommand(nullptr, kCmdEngineXspice, menu_));
  EXPECT_EQ(Session().gSimulatorOption, 1);
  EXPECT_STREQ(Session().gSimulatorCommand, "qvxwin32.exe");
  UpdateSchematicMenus(menu_);
  EXPECT_TRUE(menu_.IsChecked(kCmdEngineXspice));
  EXPECT_FALSE(menu_.IsChecked(kCmdEngineSuite));
  EXPECT_EQ(menu_.Text(kCmdRunSimulation), "Run &Simulation (XSPICE)\tF9");
}

TEST_F(MenuRulesTest, MultipleRunsWaitForTheFirstSingleRun) {
  UpdateSchematicMenus(menu_);
  EXPECT_FALSE(menu_.IsEnabled(kCmdRunMultiple));
  Session().gParallelRunCount = 0;
  UpdateSchematicMenus(menu_);
  EXPECT_TRUE(menu_.IsEnabled(kCmdRunMultiple));
  EXPECT_EQ(menu_.Text(kCmdRunMultiple), "Run Multiple/Parallel Simulation (#2)\tCtrl+F9");
}

TEST_F(MenuRulesTest, NodeNumbersAndBiasDisplaysShareTheNodeNumbers) {
  // Each step: command, whether its item shows the check mark when chosen,
  // then the expected node numbers, voltages and currents. The toolkit has
  // flipped the item by the time the command runs.
  struct Step {
    int id;
    bool checked;
    int nodes;
    int voltages;
    int currents;
  };
  const Step steps[] = {
      {kCmdBiasCurrents, false, 2, 0, 1},  // currents switch the numbers on in mode 2
      {kCmdBiasVoltages, false, 2, 1, 1},
      {kCmdBiasCurrents, true, 2, 1, 0},  // voltages still shown: the numbers stay
      {kCmdBiasVoltages, true, 0, 0, 0},  // the last one takes them away
      {kCmdNodeNumbers, false, 1, 0, 0},
      {kCmdBiasVoltages, false, 1, 1, 0},  // numbers switched on by the user stay as they are
      {kCmdBiasVoltages, true, 1, 0, 0},
      {kCmdNodeNumbers, true, 0, 0, 0},
  };
  for (const Step& s : steps) {
    UpdateSchematicMenus(menu_);
    EXPECT_EQ(menu_.IsChecked(s.id), s.checked) << s.id;
    menu_.Check(s.id, !s.checked);
    Doc().gNodesDirty = 0;
    int before = windows_.invalidations;
    ASSERT_TRUE(DispatchCommand(nullptr, s.id, menu_));
    EXPECT_EQ(View().gNodeNumbersShown, s.nodes) << s.id;
    EXPECT_EQ(View().gBiasVoltagesShown, s.voltages) << s.id;
    EXPECT_EQ(View().gBiasCurrentsShown, s.currents) << s.id;
    EXPECT_EQ(windows_.invalidations, before + 1);
    // The marks show the displays at once, before the menu opens again.
    EXPECT_EQ(menu_.IsChecked(kCmdNodeNumbers), s.nodes != 0);
    EXPECT_EQ(menu_.IsChecked(kCmdBiasVoltages), s.voltages != 0);
    EXPECT_EQ(menu_.IsChecked(kCmdBiasCurrents), s.currents != 0);
  }
  // Numbers switched on are numbered afresh.
  DispatchCommand(nullptr, kCmdNodeNumbers, menu_);
  EXPECT_EQ(Doc().gNodesDirty, 1);
}

// A toggle takes its turn from the program's state, whatever its item
// shows when the command comes: the toolkit flips a clicked check item
// first, and a key or tool bar button leaves it as the menu last showed it.
// Each command switches its state exactly once, and its mark then shows it.
TEST_F(MenuRulesTest, EveryToggleSwitchesOnceWhateverItsItemShows) {
  const int toggles[] = {kCmdAutoJunction,    kCmdRubberBand,       kCmdNodeNumbers,   kCmdBiasVoltages,
                         kCmdBiasCurrents,    kCmdInsertWire,       kCmdInsertJunction, kCmdLabelNode,
                         kCmdInsertText,      kCmdInsertTextBox,    kCmdGraphicLine,   kCmdGraphicRectangle,
                         kCmdGraphicCircle,   kCmdHierarchySymbolAuto};
  enum ItemBefore { kFlippedByTheToolkit, kAsTheMenuShowedIt, kStale };
  ScriptToolTexts();
  for (int id : toggles) {
    const qv::Command* command = FindCommand(id);
    ASSERT_TRUE(command && command->checked) << id;
    for (ItemBefore item : {kFlippedByTheToolkit, kAsTheMenuShowedIt, kStale}) {
      for (int turn = 0; turn < 2; ++turn) {
        const bool before = command->checked();
        UpdateSchematicMenus(menu_);
        if (item == kFlippedByTheToolkit) menu_.Check(id, !before);
        if (item == kStale) menu_.Check(id, turn == 0);
        ASSERT_EQ(DispatchCommand(nullptr, id, menu_), 1);
        EXPECT_EQ(command->checked(), !before) << id << " item " << item << " turn " << turn;
        EXPECT_EQ(menu_.IsChecked(id), !before) << id << " item " << item << " turn " << turn;
      }
    }
  }
  ClearScriptedToolTexts();
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
  EXPECT_EQ(DispatchCommand(nullptr, 12345, menu_), 0);
}

// Choosing a mode or an engine marks it and none of the others, the one
// already chosen included.
TEST_F(MenuRulesTest, ChoicesMarkTheOneChosen) {
  Session().gXspiceAvailable = 1;
  const int engines[] = {kCmdEngineXspice, kCmdEngineXspice, kCmdEngineSuite};
  const int modes[] = {kCmdSelectGroup, kCmdSelectNodeNet, kCmdSelectNodeNet, kCmdSelectObject};
  for (const auto& ids : {std::vector<int>(std::begin(engines), std::end(engines)),
                          std::vector<int>(std::begin(modes), std::end(modes))}) {
    for (int id : ids) {
      UpdateSchematicMenus(menu_);
      menu_.Check(id, !menu_.IsChecked(id));
      ASSERT_EQ(DispatchCommand(nullptr, id, menu_), 1);
      for (int other : ids) EXPECT_EQ(menu_.IsChecked(other), other == id) << id << " " << other;
    }
  }
  EXPECT_EQ(Session().gSimulatorOption, 0);
  EXPECT_EQ(View().gSelectMode, 0);
}

TEST_F(MenuRulesTest, EditItemsFollowTheSelection) {
  MenuTable context(false);
  for (MenuState* m : {static_cast<MenuState*>(&menu_), static_cast<MenuState*>(&context)}) {
    UpdateEditMenuState(*m);
    for (int id : {kCmdClearSelection, kCmdCut, kCmdCopy, kCmdMove, kCmdMoveOnly, kCmdDelete, kCmdAttributes})
      EXPECT_FALSE(m->IsEnabled(id)) << id;
    EXPECT_FALSE(m->IsEnabled(kCmdSelectSubckt));  // one circuit only
    EXPECT_TRUE(m->IsChecked(kCmdSelectObject));
  }
  SymbolRecord* symbol = MakeSymbol("R", 2, "V(16,0)");
  PartRecord* part = AddPart(symbol, "R1", 80, 80);
  Doc().gSelectedPart = part;
  View().gSelectMode = 1;
  View().gDisabledCount = 2;
  UpdateSchematicMenus(menu_);
  for (int id : {kCmdClearSelection, kCmdCut, kCmdCopy, kCmdMove, kCmdMoveOnly, kCmdDelete, kCmdDisable, kCmdAttributes,
                 kCmdRotate, kCmdMirror, kCmdFlip, kCmdEnable, kCmdEnableAll})
    EXPECT_TRUE(RuleHolds(id)) << id;
  EXPECT_TRUE(menu_.IsChecked(kCmdSelectGroup));
  EXPECT_FALSE(menu_.IsChecked(kCmdSelectObject));
  // While a part hangs on the cursor it cannot be moved again.
  View().gPartGhostState = 1;
  EXPECT_FALSE(RuleHolds(kCmdMove));
  EXPECT_FALSE(RuleHolds(kCmdMoveOnly));
  Doc().gSelectedPart = nullptr;
}

TEST_F(MenuRulesTest, ContextMenuTakesOnlyTheEditRules) {
  // With a hierarchy schematic shown the menu bar grays the run and its
  // output; the context menu keeps them, and grays its Edit items as the
  // menu bar does.
  Doc().gHierarchyFileShown = 1;
  MenuTable context(false);
  UpdateSchematicMenus(menu_);
  UpdateEditMenuState(context);
  for (int id : {kCmdRunSimulation, kCmdBrowseOutput, kCmdBiasVoltages}) {
    EXPECT_FALSE(menu_.IsEnabled(id)) << id;
    EXPECT_TRUE(context.IsEnabled(id)) << id;
  }
  for (int id : {kCmdCut, kCmdClearSelection, kCmdSelectSubckt}) {
    EXPECT_FALSE(menu_.IsEnabled(id)) << id;
    EXPECT_FALSE(context.IsEnabled(id)) << id;
  }
  // The Subcircuit select mode is grayed with one circuit on the page; more
  // circuits leave it as it is.
  EXPECT_FALSE(RuleHolds(kCmdSelectSubckt));
  Doc().gSubcktCount = 3;
  EXPECT_TRUE(RuleHolds(kCmdSelectSubckt));
  Doc().gHierarchyFileShown = 0;
}

TEST_F(MenuRulesTest, DispatchRunsTheHandlerOfTheCommand) {
  // Each command redraws the page; the zoom commands set their level (0:
  // the level stays).
  const std::pair<int, int> cases[] = {
      {kCmdZoom100, kZoom100}, {kCmdZoomIn, kZoom150}, {kCmdZoomOut, kZoom100},  {kCmdFitPage, kZoomFitPage},
      {kCmdRefresh, 0},        {kCmdRenumberParts, 0}, {kCmdRedoConnections, 0},
  };
  for (const auto& [id, zoomLevel] : cases) {
    int level = Doc().gZoomLevel;
    int before = windows_.invalidations;
    ASSERT_EQ(DispatchCommand(nullptr, id, menu_), 1) << id;
    EXPECT_EQ(Doc().gZoomLevel, zoomLevel ? zoomLevel : level) << id;
    EXPECT_GT(windows_.invalidations, before) << id;
  }
  // The logic symbol tool has no item, yet it is a command of the table.
  EXPECT_EQ(DispatchCommand(nullptr, kCmdInsertLogicSymbol, menu_), 1);
  EXPECT_EQ(DispatchCommand(nullptr, 0, menu_), 0);
}

TEST_F(MenuRulesTest, DocumentAndHierarchyGateTheirCommands) {
  View().gPaintEnabled = 0;
  UpdateSchematicMenus(menu_);
  for (int id : {kCmdSave, kCmdSaveAs, kCmdPrint, kCmdSaveAsUserPart, kCmdCopyDrawing, kCmdSavePng})
    EXPECT_FALSE(menu_.IsEnabled(id)) << id;
  EXPECT_FALSE(menu_.IsEnabled(kCmdFlatNetlist));
  View().gPaintEnabled = 1;
  UpdateSchematicMenus(menu_);
  EXPECT_TRUE(menu_.IsEnabled(kCmdSave));
  EXPECT_FALSE(menu_.IsEnabled(kCmdFlatNetlist));
  EXPECT_TRUE(RuleHolds(kCmdSubcktNew));
  EXPECT_FALSE(menu_.IsEnabled(kCmdSubcktOpen));
  EXPECT_FALSE(menu_.IsEnabled(kCmdSubcktClose));
  EXPECT_TRUE(menu_.IsEnabled(kCmdRunSimulation));

  Doc().gHierarchyFileShown = 1;
  UpdateSchematicMenus(menu_);
  for (int id :
       {kCmdSimulationSetup, kCmdRunSimulation, kCmdPlotData, kCmdBrowseOutput, kCmdBiasVoltages, kCmdBiasCurrents})
    EXPECT_FALSE(menu_.IsEnabled(id)) << id;
  Doc().gHierarchyFileShown = 0;
  UpdateSchematicMenus(menu_);
  EXPECT_TRUE(menu_.IsEnabled(kCmdRunSimulation));
}

TEST_F(MenuRulesTest, EveryCommandIsBuiltAndLeftToItsRule) {
  for (const qv::Command& c : Commands()) EXPECT_TRUE(CommandBuilt(c.id)) << c.id;
  // Zooming to an area has no enable rule of its own: it is always offered
  // and starts the box.
  UpdateSchematicMenus(menu_);
  EXPECT_TRUE(menu_.IsEnabled(kCmdZoomArea));
  EXPECT_EQ(DispatchCommand(nullptr, kCmdZoomArea, menu_), 1);
  EXPECT_EQ(View().gEditState, EditZoomArea);
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(MenuRulesTest, CloseAsksOnlyForAChangedDocumentAndCancelKeepsIt) {
  EXPECT_TRUE(ConfirmClose(nullptr));
  EXPECT_TRUE(messages_->Shown().empty());
  Doc().gModifiedCount = 3;
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_FALSE(ConfirmClose(nullptr));
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->LastText(), "Schematic has been modified. Do you want to save?");
  EXPECT_EQ(messages_->Shown()[0].buttons, qv::BoxButtons::YesNoCancel);
  messages_->QueueAnswer(qv::BoxAnswer::No);
  EXPECT_TRUE(ConfirmClose(nullptr));

  // Quit asks the same question and closes only when not cancelled.
  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  DispatchCommand(nullptr, kCmdQuit, menu_);
  EXPECT_EQ(windows_.closeRequests, 0);
  messages_->QueueAnswer(qv::BoxAnswer::No);
  DispatchCommand(nullptr, kCmdQuit, menu_);
  EXPECT_EQ(windows_.closeRequests, 1);
  Doc().gModifiedCount = 0;
}

}  // namespace
