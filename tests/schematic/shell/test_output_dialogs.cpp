// The output and multiple-run dialogs: save data, print data, temperature,
// parametric step, Monte Carlo and worst case.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/schematic_state.h"
#include "schematic/shell/output_dialogs.h"
#include "tests/schematic/shell/setup_form_fixture.h"

namespace {

// Plays each output dialog through scripted steps and checks what it leaves in the simulation
// setup and the document. A step is queued under the dialog's title before the dialog function is
// called, and steps queued under the same title play in order. Most tests open a dialog more than
// once: what an earlier run stored is what the next run must show in its controls, so the order of
// the runs within a test matters.
class OutputDialogsTest : public SetupDialogFixture {};

std::vector<std::string> Items(const VariableList& list) {
  std::vector<std::string> items;
  // An entry may be null, and a std::string cannot be built from a null pointer, so it gets a
  // visible mark instead.
  for (int i = 0; i < list.count; ++i) items.push_back(list.items[i] ? list.items[i] : "<absent>");
  return items;
}

TEST_F(OutputDialogsTest, SaveDataModesAndInterval) {
  SimulationSetup& s = Sim();
  Doc().gTransientSaveMin = 1e-6;
  dialogs_.Expect("Save Data (.PROBE) Setup", [](FakeSetupForm& f) {
    // "Everything": its options on, the list off.
    EXPECT_TRUE(f.Checked(101));
    EXPECT_TRUE(f.IsEnabled(103));
    EXPECT_FALSE(f.IsEnabled(105));
    EXPECT_FALSE(f.IsEnabled(108));
    // The stored 1e-6 is shown with its unit suffix.
    EXPECT_EQ(f.Text(107), "1u");
    f.Click(102);
    EXPECT_FALSE(f.IsEnabled(103));
    EXPECT_FALSE(f.IsEnabled(104));
    EXPECT_TRUE(f.IsEnabled(105));
    f.Click(108);
    f.Type(107, "");  // no minimum interval
    return OkResult(f);
  });
  ASSERT_EQ(SaveVariablesDialog(nullptr), 1);
  // Listed variables with the autoplot ones and an empty list: mode 2, and
  // the option is off until the set-up dialog's OK.
  EXPECT_EQ(s.saveMode, 2);
  EXPECT_EQ(s.saveState, 0);
  EXPECT_EQ(Doc().gTransientSaveMin, 0);

  // Set by hand, so that the OK below can be seen to leave it at 1 when variables are listed.
  s.saveState = 1;
  dialogs_.Expect("Save Data (.PROBE) Setup", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(102));
    EXPECT_TRUE(f.Checked(108));
    // The interval of 0 stored by the first run comes back as an empty field.
    EXPECT_EQ(f.Text(107), "");
    // Taking the autoplot variables out again turns mode 2 into mode 1.
    f.Click(108);
    // Blanks and line ends both separate names, and the last line end adds no empty entry: three
    // variables result.
    f.Type(105, "V(1) V(2)\r\nI(R1)\n");
    f.Click(106);
    return OkResult(f);
  });
  ASSERT_EQ(SaveVariablesDialog(nullptr), 1);
  EXPECT_EQ(s.saveMode, 1);
  EXPECT_EQ(s.saveState, 1);
  EXPECT_EQ(s.saveSinglePrecision, 1);
  EXPECT_EQ(Items(s.saveVariables), (std::vector<std::string>{"V(1)", "V(2)", "I(R1)"}));
}

TEST_F(OutputDialogsTest, PrintDataSlots) {
  SimulationSetup& s = Sim();
  Doc().gPrintDigits = 10;
  dialogs_.Expect("Print Data (.PRINT) Setup", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(101));
    EXPECT_EQ(f.Focused(), 101);
    EXPECT_FALSE(f.IsEnabled(108));  // only the transient slot
    EXPECT_EQ(f.Text(110), "10");
    // Buttons 101 to 105 choose the print slot, counted from 0: 103 is printSlots[2] and 104 is
    // slot 3. A slot without variables of its own offers a default list, as here and for 105.
    f.Click(104);
    EXPECT_EQ(f.Text(109), "INOISE ONOISE");
    f.Click(105);
    EXPECT_EQ(f.Text(109), "HD2 HD3 SIM2 DIM2 DIM3");
    f.Click(103);
    f.Click(107);
    f.Type(109, "VDB(OUT)");
    f.Type(110, "3");  // outside 4 to 15: not taken
    f.Click(104);      // stores the AC slot
    return 0;
  });
  EXPECT_EQ(PrintSetupDialog(nullptr), 0);
  // The dialog was cancelled, yet slot 2 keeps its variables and slot 3 stays current: changing
  // slots writes to the setup at once, without waiting for OK.
  EXPECT_EQ(s.printState, -1);
  EXPECT_EQ(s.printSlots[2].on, 1);
  EXPECT_EQ(Items(s.printSlots[2].variables), std::vector<std::string>{"VDB(OUT)"});
  EXPECT_EQ(s.printCurrentSlot, 3);
  EXPECT_EQ(Doc().gPrintDigits, 10);

  dialogs_.Expect("Print Data (.PRINT) Setup", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(104));  // the current slot is kept
    f.Click(102);
    EXPECT_TRUE(f.IsEnabled(108));
    f.Click(107);
    f.Click(108);
    f.Type(109, "");  // an emptied list turns the slot off
    f.Type(110, "16");
    f.Click(111);
    f.Type(112, "out.txt   ");
    return OkResult(f);
  });
  ASSERT_EQ(PrintSetupDialog(nullptr), 1);
  EXPECT_EQ(s.printState, 0);
  EXPECT_EQ(s.printSlots[1].on, 0);
  EXPECT_EQ(s.printSlots[1].analysis, 5);
  // 16 is above the upper limit of 15, so the 10 from before stays.
  EXPECT_EQ(Doc().gPrintDigits, 10);
  EXPECT_EQ(Doc().gPrintToFile, 1);
  // The blanks typed after the name are cut off.
  EXPECT_STREQ(Doc().gPrintFileName, "out.txt");

  dialogs_.Expect("Print Data (.PRINT) Setup", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(108));
    f.Type(110, "12");
    return OkResult(f);
  });
  ASSERT_EQ(PrintSetupDialog(nullptr), 1);
  EXPECT_EQ(Doc().gPrintDigits, 12);
}

TEST_F(OutputDialogsTest, TemperatureValues) {
  SimulationSetup& s = Sim();
  dialogs_.Expect("Temperature (.TEMP) Setup", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Focused(), 101);
    // The x is no number and is skipped, while 1k is read as 1000, so three values remain.
    f.Type(101, "-40 25 x 1k");
    return OkResult(f);
  });
  dialogs_.Expect("Temperature (.TEMP) Setup", [](FakeSetupForm& f) {
    // Each value is written with a blank after it, the last one included.
    EXPECT_EQ(f.Text(101), "-40 25 1000 ");
    f.Type(101, "");
    return OkResult(f);
  });
  ASSERT_EQ(TemperatureSetupDialog(nullptr), 1);
  ASSERT_EQ(s.temperatures.count, 3);
  EXPECT_DOUBLE_EQ(s.temperatures.values[2], 1000);
  EXPECT_EQ(s.tempState, 0);
  // Set by hand to show that OK on an emptied list switches the option off.
  s.tempState = 1;
  ASSERT_EQ(TemperatureSetupDialog(nullptr), 1);
  EXPECT_EQ(s.tempState, 0);
}

TEST_F(OutputDialogsTest, ParametricStepModesAndChecks) {
  SimulationSetup& s = Sim();
  dialogs_.Expect("Parametric Step (.STEP) Setup", [this](FakeSetupForm& f) {
    // Value list: the sweep fields off.
    EXPECT_TRUE(f.Checked(103));
    EXPECT_EQ(f.Focused(), 101);
    for (int id : {108, 109, 110, 111}) EXPECT_FALSE(f.IsEnabled(id)) << id;
    EXPECT_TRUE(f.IsEnabled(102));
    f.Click(104);  // LINear
    EXPECT_TRUE(f.IsEnabled(110));
    EXPECT_FALSE(f.IsEnabled(111));
    EXPECT_FALSE(f.IsEnabled(102));
    f.Click(105);  // DECade
    EXPECT_FALSE(f.IsEnabled(110));
    EXPECT_TRUE(f.IsEnabled(111));
    f.Click(104);
    f.Click(115);  // in percent
    f.Click(113);
    f.Type(101, "RVAL");
    // A linear sweep cannot advance by 0, so OK is refused and the focus goes to the step field.
    f.Type(110, "0");
    EXPECT_FALSE(f.PressOk());
    EXPECT_EQ(messages_->LastText(), "Invalid sweep step value 0");
    EXPECT_EQ(f.Focused(), 110);
    f.Type(110, "1");
    // Points of 0, typed while the decade sweep was chosen, do not matter
    // for a linear sweep.
    f.Click(105);
    f.Type(111, "0");
    f.Click(104);
    f.Type(108, "1k");
    f.Type(109, "2k");
    return OkResult(f);
  });
  ASSERT_EQ(StepSetupDialog(nullptr), 1);
  // The linear sweep and the percent box are stored together in this one number; the next run has
  // to show both again.
  EXPECT_EQ(s.stepMode, 11);
  EXPECT_STREQ(s.stepKind, "PARAM");
  EXPECT_STREQ(s.stepVariable, "RVAL");
  EXPECT_DOUBLE_EQ(s.stepIncrement, 1);
  EXPECT_EQ(s.stepPoints, 0);
  EXPECT_DOUBLE_EQ(s.stepStop, 2000);
  EXPECT_EQ(s.stepState, 0);  // the value list is empty, whatever the mode

  dialogs_.Expect("Parametric Step (.STEP) Setup", [this](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(104));
    EXPECT_TRUE(f.Checked(115));
    EXPECT_TRUE(f.Checked(113));
    EXPECT_EQ(f.Focused(), 108);
    f.Click(106);  // OCTave with 0 points
    f.Click(112);
    f.Click(114);
    f.Type(101, "");
    // The message about the step value is still on record from the first run and would upset the
    // count of two below.
    messages_->Clear();
    EXPECT_FALSE(f.PressOk());
    // The check does not stop at the first error: the missing name and the 0 points kept from the
    // first run are both reported.
    EXPECT_EQ(messages_->Shown().size(), 2u);
    EXPECT_EQ(messages_->Shown()[0].text, "Step variable name missing");
    EXPECT_EQ(messages_->Shown()[1].text, "Invalid number of points 0");
    f.Type(101, "R1");
    // Back to the value list, where the 0 points no longer matter, so OK goes through.
    f.Click(103);
    f.Type(102, "1 2 3");
    return OkResult(f);
  });
  ASSERT_EQ(StepSetupDialog(nullptr), 1);
  EXPECT_EQ(s.stepMode, 0);
  // Of the kinds clicked, 114 came last, and it is stored as an empty text.
  EXPECT_STREQ(s.stepKind, "");
  EXPECT_EQ(s.stepValues.count, 3);
}

TEST_F(OutputDialogsTest, MonteCarloAndWorstCase) {
  SimulationSetup& s = Sim();
  s.multiRunKind = -1;
  s.mcSeed = 77;
  s.mcDefaultStatistics = -1;
  dialogs_.Expect("Monte Carlo (.MC) and Worst Case (.WC) Setup", [](FakeSetupForm& f) {
    EXPECT_TRUE(f.Checked(101));
    EXPECT_EQ(f.Focused(), 103);
    EXPECT_EQ(f.Text(104), "77");
    EXPECT_TRUE(f.Checked(110));
    f.Type(103, "50");
    // An empty seed is stored as 0, replacing the 77.
    f.Type(104, "");  // no seed
    f.Click(102);
    f.Click(107);
    // The box was checked because the setting held -1; this click clears it to 0.
    f.Click(110);
    return OkResult(f);
  });
  ASSERT_EQ(MonteCarloSetupDialog(nullptr), 1);
  EXPECT_EQ(s.mcState, 0);
  EXPECT_EQ(s.mcRuns, 50);
  EXPECT_EQ(s.mcSeed, 0);
  EXPECT_EQ(s.multiRunKind, 1);
  EXPECT_EQ(s.worstCaseCorners, 2);
  EXPECT_EQ(s.mcDefaultStatistics, 0);
}

}  // namespace
