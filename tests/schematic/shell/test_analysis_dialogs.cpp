// The analysis dialogs: each shows the set-up's values, takes back only the
// fields the user changed, and stores only on OK.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "schematic/model/schematic_state.h"
#include "schematic/shell/analysis_dialogs.h"
#include "tests/schematic/shell/setup_form_fixture.h"

namespace {

constexpr double kUnset = 9.99e299;

class AnalysisDialogsTest : public SetupDialogFixture {};

std::vector<std::string> Items(const VariableList& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.count; ++i) items.push_back(list.items[i] ? list.items[i] : "<absent>");
  return items;
}

TEST_F(AnalysisDialogsTest, BiasPointDialogShowsAndStores) {
  SimulationSetup& s = Sim();
  s.tfOn = 1;
  std::strcpy(s.tfInput, "VIN");
  s.sensOn = 1;
  SetVariableListFromText(&s.sensVariables, "V(OUT) V(IN)");
  dialogs_.Expect("Bias Point Information Setup", [](FakeSetupForm& f) {
    EXPECT_FALSE(f.Checked(101));
    EXPECT_TRUE(f.Checked(102));
    EXPECT_EQ(f.Text(103), "VIN");
    EXPECT_EQ(f.Text(106), "V(OUT) V(IN)");
    EXPECT_EQ(f.Focused(), 101);
    f.Click(101);
    f.Type(104, "V(OUT)");
    f.Type(106, "   ");  // the list emptied switches .SENS off
    return OkResult(f);
  });
  ASSERT_EQ(OpSetupDialog(nullptr), 1);
  EXPECT_EQ(s.opOn, 1);
  EXPECT_STREQ(s.tfInput, "VIN");
  EXPECT_STREQ(s.tfOutput, "V(OUT)");
  EXPECT_EQ(s.sensOn, 0);
  EXPECT_EQ(s.sensVariables.count, 0);
  EXPECT_EQ(s.biasState, 0);
}

TEST_F(AnalysisDialogsTest, DcSweepNumberFields) {
  SimulationSetup& s = Sim();
  std::strcpy(s.dcVariable, "V1");
  s.dcStart = 0, s.dcStop = 1000, s.dcStep = 1e-3;
  s.dcNestedStart = kUnset;
  dialogs_.Expect("DC Sweep (.DC) Setup", [&s, this](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(101), "V1");
    EXPECT_EQ(f.Text(103), "1K");
    EXPECT_EQ(f.Text(104), "1m");
    EXPECT_EQ(f.Text(106), "");  // unset shows empty
    f.Type(103, "2.5k");
    f.Type(104, "abc");  // no number: the value stays
    f.Type(102, "");     // emptied: unset
    f.Click(109);
    f.Type(105, "TEMP");
    f.Type(106, "-40");
    f.Type(107, "85");
    f.Type(108, "25");
    // No step leads from an unset start: OK stores, and the dialog stays.
    EXPECT_FALSE(f.PressOk());
    EXPECT_EQ(s.dcStart, kUnset);
    f.Type(102, "-2.5k");
    // 5 million points of 1m (each for 6 temperatures): more than a run takes.
    messages_->Clear();
    EXPECT_FALSE(f.PressOk());
    EXPECT_EQ(messages_->LastText(), "Sweep of more than 1000000 points");
    EXPECT_EQ(f.Focused(), 104);
    f.Type(104, "100m");
    return OkResult(f);
  });
  // Cancel stores nothing.
  dialogs_.Expect("DC Sweep (.DC) Setup", [](FakeSetupForm& f) {
    f.Type(101, "V9");
    return 0;
  });
  ASSERT_EQ(DcSweepSetupDialog(nullptr), 1);
  EXPECT_EQ(s.dcState, 0);
  EXPECT_DOUBLE_EQ(s.dcStop, 2500);
  EXPECT_DOUBLE_EQ(s.dcStep, 0.1);
  EXPECT_DOUBLE_EQ(s.dcStart, -2500);
  EXPECT_EQ(s.dcNestedOn, 1);
  EXPECT_STREQ(s.dcNestedVariable, "TEMP");
  EXPECT_DOUBLE_EQ(s.dcNestedStart, -40);
  EXPECT_EQ(DcSweepSetupDialog(nullptr), 0);
  EXPECT_STREQ(s.dcVariable, "V1");
}

// A sweep whose step never reaches its stop would run without end: OK keeps
// the dialog open with a box for each such sweep, the values stored.
TEST_F(AnalysisDialogsTest, DcSweepOfAStepThatNeverLeadsToItsStopStaysOpen) {
  SimulationSetup& s = Sim();
  dialogs_.Expect("DC Sweep (.DC) Setup", [this](FakeSetupForm& f) {
    // A new schematic's fields are all 0: only the source typed.
    f.Type(101, "VIN");
    EXPECT_FALSE(f.PressOk());
    EXPECT_EQ(messages_->LastText(), "Invalid sweep step value 0");
    EXPECT_EQ(f.Focused(), 104);
    // A step away from the stop, and a nested sweep of step 0.
    f.Type(103, "5");
    f.Type(104, "-1");
    f.Click(109);
    f.Type(105, "TEMP");
    f.Type(107, "100");
    messages_->Clear();
    EXPECT_FALSE(f.PressOk());
    EXPECT_EQ(messages_->Shown().size(), 2u);
    if (messages_->Shown().size() == 2) {
      EXPECT_EQ(messages_->Shown()[0].text, "Invalid sweep step value -1");
      EXPECT_EQ(messages_->Shown()[1].text, "Invalid sweep step value 0");
    }
    EXPECT_EQ(f.Focused(), 108);
    // An emptied (unset) step is no step either.
    f.Type(104, "");
    f.Type(108, "10");
    messages_->Clear();
    EXPECT_FALSE(f.PressOk());
    EXPECT_EQ(messages_->Shown().size(), 1u);
    return 0;
  });
  EXPECT_EQ(DcSweepSetupDialog(nullptr), 0);
  EXPECT_EQ(s.dcState, -1);
  EXPECT_STREQ(s.dcVariable, "VIN");
  EXPECT_DOUBLE_EQ(s.dcNestedStep, 10);
  // Steps that lead to their stops pass, a single point (start = stop) too.
  dialogs_.Expect("DC Sweep (.DC) Setup", [](FakeSetupForm& f) {
    f.Type(104, "0.5");
    f.Type(106, "100");
    f.Type(108, "-10");
    return OkResult(f);
  });
  EXPECT_EQ(DcSweepSetupDialog(nullptr), 1);
  EXPECT_EQ(s.dcState, 0);
  s.dcStop = s.dcStart = 2;
  dialogs_.Expect("DC Sweep (.DC) Setup", [](FakeSetupForm& f) { return OkResult(f); });
  EXPECT_EQ(DcSweepSetupDialog(nullptr), 1);
}

TEST_F(AnalysisDialogsTest, TransientFourierAndFrequencyResponse) {
  SimulationSetup& s = Sim();
  s.fourierHarmonics = 9;
  s.fourierFrequency = kUnset;
  // Fourier checked without a fundamental frequency stays never set up;
  // clearing the harmonics keeps them; the FRA box of an FRA never set up
  // opens its dialog first.
  dialogs_.Expect("Transient Analysis (.TRAN) Setup", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(108), "9");
    f.Type(101, "1u");
    f.Type(102, "1m");
    f.Click(105);
    f.Click(106);
    f.Type(108, "");
    f.Type(109, "V(OUT)");
    f.Click(110);
    return OkResult(f);
  });
  dialogs_.Expect("Frequency Response Analysis (.FRA) Setup", [](FakeSetupForm& f) {
    f.Type(101, "VSIN");
    f.Type(108, "100");
    f.Type(109, "1k");
    f.Type(110, "100");
    return OkResult(f);
  });
  ASSERT_EQ(TransientSetupDialog(nullptr), 1);
  EXPECT_EQ(s.tranState, 0);
  EXPECT_DOUBLE_EQ(s.tranStep, 1e-6);
  EXPECT_DOUBLE_EQ(s.tranStop, 1e-3);
  EXPECT_EQ(s.tranUic, 1);
  EXPECT_EQ(s.fourierState, -1);
  EXPECT_EQ(s.fourierHarmonics, 9);
  EXPECT_EQ(Items(s.fourierVariables), std::vector<std::string>{"V(OUT)"});
  EXPECT_EQ(Doc().gFraSetup.state, 1);
  EXPECT_STREQ(Doc().gFraSetup.stepVariable, "VSIN");

  // With a frequency the Fourier option is on; an emptied list turns it off.
  dialogs_.Expect("Transient Analysis (.TRAN) Setup", [](FakeSetupForm& f) {
    EXPECT_FALSE(f.Checked(106));
    EXPECT_TRUE(f.Checked(110));
    f.Click(106);
    f.Type(107, "1k");
    return OkResult(f);
  });
  dialogs_.Expect("Transient Analysis (.TRAN) Setup", [](FakeSetupForm& f) {
    f.Type(109, "");
    return OkResult(f);
  });
  ASSERT_EQ(TransientSetupDialog(nullptr), 1);
  EXPECT_EQ(s.fourierState, 1);
  ASSERT_EQ(TransientSetupDialog(nullptr), 1);
  EXPECT_EQ(s.fourierState, 0);

  // A stop time beyond a double's range is no number: the field keeps the
  // stop time it had, never infinity.
  dialogs_.Expect("Transient Analysis (.TRAN) Setup", [](FakeSetupForm& f) {
    f.Type(102, "1e400");
    return OkResult(f);
  });
  ASSERT_EQ(TransientSetupDialog(nullptr), 1);
  EXPECT_DOUBLE_EQ(s.tranStop, 1e-3);
}

TEST_F(AnalysisDialogsTest, FrequencyResponseChecksKeepTheDialogOpen) {
  FraSetup& fra = Doc().gFraSetup;
  dialogs_.Expect("Frequency Response Analysis (.FRA) Setup", [this](FakeSetupForm& f) {
    // Linear by default: the step field on, the points field off; the
    // negative node only while a node is given.
    EXPECT_EQ(f.Focused(), 101);
    EXPECT_TRUE(f.IsEnabled(110));
    EXPECT_FALSE(f.IsEnabled(111));
    EXPECT_FALSE(f.IsEnabled(117));
    f.Type(116, "OUT");
    EXPECT_TRUE(f.IsEnabled(117));
    f.Type(117, "REF");
    f.Type(116, "");
    EXPECT_TRUE(f.IsEnabled(117));
    // Three faults, three boxes, the focus on the last.
    f.Type(108, "100");
    f.Type(109, "1k");
    f.Type(110, "0");
    EXPECT_FALSE(f.PressOk());
    EXPECT_EQ(messages_->Shown().size(), 3u);
    EXPECT_EQ(messages_->Shown()[0].text, "Step variable name missing");
    EXPECT_EQ(messages_->Shown()[1].text, "Invalid sweep step value 0");
    EXPECT_EQ(messages_->Shown()[2].text, "Invalid measurement nodes entry");
    EXPECT_EQ(f.Focused(), 116);
    // Decade: the points are checked instead, and the step field is off.
    f.Click(105);
    EXPECT_FALSE(f.IsEnabled(110));
    EXPECT_TRUE(f.IsEnabled(111));
    f.Type(101, "VS");
    f.Type(111, "0");
    f.Type(116, "OUT");
    messages_->Clear();
    EXPECT_FALSE(f.PressOk());
    EXPECT_EQ(messages_->LastText(), "Invalid number of points/dec 0");
    return 0;  // Cancel after the failed OKs: the values stay
  });
  EXPECT_EQ(FraSetupDialog(nullptr), 0);
  EXPECT_EQ(fra.state, -1);
  EXPECT_STREQ(fra.stepVariable, "VS");
  EXPECT_EQ(fra.sweepKind, 1);
  EXPECT_EQ(fra.pointsPerDecade, 0);
  EXPECT_STREQ(fra.negativeNode, "REF");

  // Linear with the step emptied (unset) passes.
  dialogs_.Expect("Frequency Response Analysis (.FRA) Setup", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Focused(), 108);
    f.Click(104);
    f.Type(110, "");
    return OkResult(f);
  });
  EXPECT_EQ(FraSetupDialog(nullptr), 1);
  EXPECT_EQ(fra.state, 0);
  EXPECT_EQ(fra.step, kUnset);
}

TEST_F(AnalysisDialogsTest, AcSweepWithNoiseAndDistortion) {
  SimulationSetup& s = Sim();
  dialogs_.Expect("AC Sweep (.AC) Setup", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(111), "Points/decade:");
    EXPECT_EQ(f.Focused(), 105);
    f.Click(103);
    EXPECT_EQ(f.Text(111), "Total points:");
    f.Click(102);
    EXPECT_EQ(f.Text(111), "Points/octave:");
    f.Type(104, "20");
    f.Type(105, "10");
    f.Type(106, "1meg");
    // After a reset the noise word is 0: its box opens nothing; the button
    // opens the dialog.
    f.Click(107);
    f.Click(108);
    return OkResult(f);
  });
  dialogs_.Expect("Noise Analysis (.NOISE) Setup", [](FakeSetupForm& f) {
    EXPECT_EQ(f.Focused(), 101);
    f.Type(101, "VIN");
    f.Type(102, "V(OUT)");
    f.Type(103, "5");
    return OkResult(f);
  });
  ASSERT_EQ(AcSetupDialog(nullptr), 1);
  EXPECT_EQ(s.acState, 0);
  EXPECT_EQ(s.acSweepType, 1);
  EXPECT_EQ(s.acPoints, 20);
  EXPECT_DOUBLE_EQ(s.acStop, 1e6);
  EXPECT_EQ(s.noiseOn, 1);
  EXPECT_STREQ(s.noiseInput, "VIN");
  EXPECT_STREQ(s.noiseOutput, "V(OUT)");
  EXPECT_EQ(s.noiseInterval, 5);

  // A distortion word below 0 opens its dialog from the box.
  s.distoOn = -1;
  dialogs_.Expect("AC Sweep (.AC) Setup", [](FakeSetupForm& f) {
    f.Click(109);
    return OkResult(f);
  });
  dialogs_.Expect("Distortion Analysis (.DISTO) Setup", [](FakeSetupForm& f) {
    f.Type(101, "RL");
    f.Type(102, "3");
    f.Type(103, "1m");
    f.Type(104, "0.9");
    f.Type(105, "");
    return OkResult(f);
  });
  ASSERT_EQ(AcSetupDialog(nullptr), 1);
  EXPECT_EQ(s.distoOn, 1);
  EXPECT_STREQ(s.distoLoad, "RL");
  EXPECT_EQ(s.distoInterval, 3);
  EXPECT_DOUBLE_EQ(s.distoRefPower, 1e-3);
  EXPECT_DOUBLE_EQ(s.distoF2Ratio, 0.9);
  EXPECT_EQ(s.distoF2Amplitude, kUnset);
}

// A field left empty was once written out as 9.99E+299, and the engine
// then ran its numbers into infinities: OK refuses what the engine would,
// with a box for each field, the values stored.
struct RefusedFields {
  const char* title;
  int (*dialog)(void*);
  std::vector<std::pair<int, const char*>> typed;  // field, text
  std::vector<const char*> boxes;
  int focus;
};

TEST_F(AnalysisDialogsTest, FieldsTheEngineWouldRefuseKeepTheDialogOpen) {
  const char* const kAc = "AC Sweep (.AC) Setup";
  const char* const kTran = "Transient Analysis (.TRAN) Setup";
  const char* const kDc = "DC Sweep (.DC) Setup";
  const std::vector<RefusedFields> cases = {
      {kAc, AcSetupDialog, {{104, "10"}, {105, ""}, {106, ""}}, {"Start frequency missing"}, 105},
      {kAc, AcSetupDialog, {{104, "10"}, {105, "1"}, {106, ""}}, {"Stop frequency missing"}, 106},
      {kAc, AcSetupDialog, {{104, "0"}, {105, "0"}, {106, "1k"}}, {"Invalid number of points 0", "Invalid start frequency 0"}, 105},
      {kAc, AcSetupDialog, {{104, "10"}, {105, "1k"}, {106, "10"}}, {"Invalid stop frequency 10"}, 106},
      {kAc, AcSetupDialog, {{104, "10"}, {105, "1"}, {106, "1e200"}}, {"Invalid stop frequency 1E+200"}, 106},
      {kAc, AcSetupDialog, {{104, "100000"}, {105, "1"}, {106, "1e12"}}, {"Sweep of more than 1000000 points"}, 104},
      {kTran, TransientSetupDialog, {{101, ""}, {102, ""}}, {"Step time missing", "Stop time missing"}, 102},
      {kTran, TransientSetupDialog, {{101, "1u"}, {102, "1m"}, {104, "1m"}}, {"Invalid data out delay 0.001"}, 104},
      {kTran, TransientSetupDialog, {{101, "1u"}, {102, "1m"}, {103, "-1u"}}, {"Invalid step ceiling -1E-06"}, 103},
      {kDc, DcSweepSetupDialog, {{101, "V1"}, {102, "0"}, {103, ""}, {104, "1"}}, {"Stop value missing"}, 103},
      {"Noise Analysis (.NOISE) Setup", NoiseSetupDialog, {{101, ""}, {102, ""}},
       {"Input source name missing", "Output node voltage name missing"}, 102},
  };
  for (const RefusedFields& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " " + c.boxes[0]);
    ResetSimulationSetup();
    messages_->Clear();
    dialogs_.Expect(c.title, [&c, this](FakeSetupForm& f) {
      for (const auto& [id, text] : c.typed) f.Type(id, text);
      EXPECT_FALSE(f.PressOk());
      std::vector<std::string> shown;
      for (const auto& m : messages_->Shown()) shown.push_back(m.text);
      EXPECT_EQ(shown, std::vector<std::string>(c.boxes.begin(), c.boxes.end()));
      EXPECT_EQ(f.Focused(), c.focus);
      return 0;
    });
    EXPECT_EQ(c.dialog(nullptr), 0);
  }
  // A sweep of the values the engine takes passes, a linear one from 0 Hz too.
  ResetSimulationSetup();
  dialogs_.Expect(kAc, [](FakeSetupForm& f) {
    f.Click(103);
    f.Type(104, "11");
    f.Type(105, "0");
    f.Type(106, "1k");
    return OkResult(f);
  });
  EXPECT_EQ(AcSetupDialog(nullptr), 1);
  EXPECT_EQ(Sim().acStart, 0);
}

TEST_F(AnalysisDialogsTest, ADialogThatCannotBeShownCountsAsCancelled) {
  SetupDialogRunner scripted = SetSetupDialogRunner([](void*, SetupDialogModel&) { return -1; });
  EXPECT_EQ(DcSweepSetupDialog(nullptr), 0);
  EXPECT_EQ(Sim().dcState, -1);
  EXPECT_EQ(messages_->LastText(), "Unable to display dialog");
  SetSetupDialogRunner(std::move(scripted));
}

}  // namespace
