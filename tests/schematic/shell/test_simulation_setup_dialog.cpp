// The "Simulation Setup" dialog: what its enable boxes show, which option
// dialogs a click opens, and what OK and Cancel leave in the set-up.
#include <gtest/gtest.h>

#include <string>

#include "schematic/model/schematic_state.h"
#include "schematic/shell/command_dispatch.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/menu_state.h"
#include "schematic/shell/simulation_setup_dialog.h"
#include "tests/schematic/shell/setup_form_fixture.h"

namespace {

constexpr const char* kMain = "Simulation Setup";

// The dialog each row's box opens while its option was never set up, and
// what that dialog needs to accept OK. The two file options start the
// circuit text editor instead (nothing here: the schematic has no name).
struct RowDialog {
  int box;
  const char* title;
  SetupStep fill;
};

const RowDialog kRowDialogs[] = {
    {109, "Bias Point Information Setup", nullptr},
    {101, "DC Sweep (.DC) Setup", nullptr},
    {110, "Transient Analysis (.TRAN) Setup",
     [](FakeSetupForm& f) {
       f.Type(101, "1u");
       f.Type(102, "1m");
       return 0;
     }},
    {111, "AC Sweep (.AC) Setup",
     [](FakeSetupForm& f) {
       f.Type(104, "10");
       f.Type(105, "1");
       f.Type(106, "1meg");
       return 0;
     }},
    {116, "Save Data (.PROBE) Setup", nullptr},
    {117, "Print Data (.PRINT) Setup", nullptr},
    {118, "Autoplot Graph Setup", nullptr},
    {112, "Temperature (.TEMP) Setup", nullptr},
    {113, "Parametric Step (.STEP) Setup",
     [](FakeSetupForm& f) {
       f.Type(101, "R1");
       return 0;
     }},
    {114, "Monte Carlo (.MC) and Worst Case (.WC) Setup", nullptr},
    {123, nullptr, nullptr},
    {115, nullptr, nullptr},
};

class SimulationSetupDialogTest : public SetupDialogFixture {
 protected:
  // Every option set up but off.
  void AllOff() {
    int count = 0;
    const SetupOptionRow* rows = SetupOptionRows(&count);
    for (int i = 0; i < count; ++i) *rows[i].state() = 0;
  }
  std::int32_t& State(int row) {
    int count = 0;
    return *SetupOptionRows(&count)[row].state();
  }
};

TEST_F(SimulationSetupDialogTest, EnableBoxStateMachine) {
  int count = 0;
  const SetupOptionRow* rows = SetupOptionRows(&count);
  ASSERT_EQ(count, 12);
  for (int row = 0; row < count; ++row) {
    const RowDialog& d = kRowDialogs[row];
    ASSERT_EQ(rows[row].box, d.box);
    for (int initial : {-1, 0, 1}) {
      for (bool subOk : {true, false}) {
        for (bool mainOk : {true, false}) {
          if (initial != -1 && !subOk) continue;  // no option dialog opens
          SCOPED_TRACE(std::string(rows[row].text) + " from " + std::to_string(initial) +
                       (subOk ? ", option OK" : ", option Cancel") + (mainOk ? ", OK" : ", Cancel"));
          ResetSimulationSetup();
          AllOff();
          State(row) = initial;
          Sim().active = 7;  // only the main dialog's OK recomputes it
          bool opens = initial == -1 && d.title;
          bool boxShown = true;
          dialogs_.Expect(kMain, [&](FakeSetupForm& f) {
            boxShown = f.Checked(d.box);
            f.Click(d.box);
            EXPECT_EQ(f.Checked(d.box), initial <= 0);  // the click toggled it
            return mainOk ? OkResult(f) : 0;
          });
          if (opens)
            dialogs_.Expect(d.title, [&](FakeSetupForm& f) {
              if (d.fill) d.fill(f);
              return subOk ? OkResult(f) : 0;
            });
          int modified = Doc().gModifiedCount;
          EXPECT_EQ(SimulationSetupDialog(nullptr), mainOk ? 1 : 0);
          ASSERT_TRUE(dialogs_.AllPlayed());
          EXPECT_EQ(boxShown, initial > 0);
          // Without a dialog (the file options) the option counts as set up.
          int afterOption = initial == -1 && (subOk || !d.title) ? 0 : initial;
          if (mainOk) {
            EXPECT_EQ(State(row), initial <= 0 ? 1 : 0);
            EXPECT_EQ(Sim().active, initial <= 0 ? 1 : 0);
            EXPECT_GE(Doc().gModifiedCount, modified + 1);
          } else {
            EXPECT_EQ(State(row), afterOption);
            EXPECT_EQ(Sim().active, 7);
          }
        }
      }
    }
  }
}

TEST_F(SimulationSetupDialogTest, OpeningShowsTheStatesAndButtonsOpenTheirDialogs) {
  // A new schematic: only the save data option is on.
  dialogs_.Expect(kMain, [&](FakeSetupForm& f) {
    int count = 0;
    const SetupOptionRow* rows = SetupOptionRows(&count);
    for (int i = 0; i < count; ++i) EXPECT_EQ(f.Checked(rows[i].box), rows[i].box == 116) << rows[i].text;
    EXPECT_EQ(f.Focused(), 115);
    // A button opens its dialog whatever the state.
    f.Click(103);
    f.Click(119);
    return 0;
  });
  // What an option dialog stored stays after the main dialog's Cancel.
  dialogs_.Expect("DC Sweep (.DC) Setup", [](FakeSetupForm& f) {
    f.Type(101, "V1");
    f.Type(103, "5");
    f.Type(104, "1");
    return OkResult(f);
  });
  dialogs_.Expect("Save Data (.PROBE) Setup", [](FakeSetupForm& f) {
    f.Click(102);
    return 0;
  });
  EXPECT_EQ(SimulationSetupDialog(nullptr), 0);
  EXPECT_EQ(Sim().dcState, 0);
  EXPECT_STREQ(Sim().dcVariable, "V1");
  EXPECT_EQ(Sim().saveState, 1);
  EXPECT_EQ(Sim().saveMode, 0);
}

TEST_F(SimulationSetupDialogTest, BiasBoxOfANewSchematicOpensWithOpChecked) {
  dialogs_.Expect(kMain, [](FakeSetupForm& f) {
    f.Click(109);
    return OkResult(f);
  });
  dialogs_.Expect("Bias Point Information Setup", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(101));
    return OkResult(f);
  });
  ASSERT_EQ(SimulationSetupDialog(nullptr), 1);
  EXPECT_EQ(Sim().biasState, 1);
  EXPECT_EQ(Sim().opOn, 1);
}

TEST_F(SimulationSetupDialogTest, OkWithEveryBoxClearMakesTheSetupInactive) {
  Sim().active = 1;
  dialogs_.Expect(kMain, [](FakeSetupForm& f) {
    f.Click(116);  // save data, the one box on
    return OkResult(f);
  });
  ASSERT_EQ(SimulationSetupDialog(nullptr), 1);
  EXPECT_EQ(Sim().active, 0);
  EXPECT_EQ(Sim().saveState, 0);
  EXPECT_EQ(Sim().dcState, 0);  // never set up, now off
}

TEST_F(SimulationSetupDialogTest, SetupCommandIsBuiltAndOpensTheDialog) {
  EXPECT_TRUE(CommandBuilt(kCmdSimulationSetup));
  dialogs_.Expect(kMain, [](FakeSetupForm&) { return 0; });
  MenuTable menu(true);
  ASSERT_TRUE(DispatchCommand(nullptr, kCmdSimulationSetup, menu));
  EXPECT_EQ(dialogs_.Opened(), std::vector<std::string>{kMain});
}

}  // namespace
