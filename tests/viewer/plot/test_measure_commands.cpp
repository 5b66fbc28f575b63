// The Measure menu's commands without a window: the form each one shows,
// what its dialog reads back, and the whole command from the analysis
// choice to the report.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/viewer/plot/plot_fixture.h"
#include "tests/viewer/plot/scripted_number_fields.h"
#include "tests/viewer/plot/scripted_selection_ui.h"
#include "viewer/data/measure_settings.h"
#include "viewer/plot/measure_commands.h"

namespace qv::viewer::testing {
namespace {

// Stands in for the dialog while it exists: the constructor installs it and the destructor puts
// the earlier one back, so instances must end in the reverse order of their creation.
class ScriptedMeasureUi : public MeasureDialogUi {
 public:
  ScriptedMeasureUi() : previous_(SetMeasureDialogUi(this)) {}
  ~ScriptedMeasureUi() override { SetMeasureDialogUi(previous_); }
  bool RunMeasureDialog(MeasureForm& form) override {
    shown.push_back(form.title);
    // An empty script counts as Cancel. Testing it first also matters because calling an empty
    // std::function throws. The title is recorded either way.
    return script && script(form);
  }
  std::function<bool(MeasureForm&)> script;
  std::vector<std::string> shown;

 private:
  MeasureDialogUi* previous_;
};

TEST(MeasureForms, EachCommandShowsItsResourceTitleAndControls) {
  ScopedViewerState state;
  // The five flags say which captions or modes the form carries; a null caption stands for a
  // control the form lacks. Y Delta is the one row without a range, and only Y Delta and Delay
  // have a second value.
  struct Case {
    int id;
    const char* resource;
    const char* title;
    bool x, value1, value2, mode, range;
  } cases[] = {
      {270, "MEASURE_GENERIC_DLG", "Measure Area Setup", false, false, false, false, true},
      {271, "MEASURE_GENERIC_DLG", "Measure Mean Setup", false, false, false, false, true},
      {269, "MEASURE_GENERIC_DLG", "Measure RMS Setup", false, false, false, false, true},
      {261, "MEASURE_MINMAX_DLG", "Measure Minimum Value Setup", true, false, false, false, true},
      {273, "MEASURE_MINMAX_DLG", "Measure X at Maximum Value Setup", true, false, false, false, true},
      {265, "MEASURE_VALUE_DLG", "Measure Value Setup", true, true, false, true, true},
      {263, "MEASURE_DELTA_DLG", "Measure Y Delta Setup", true, true, true, true, false},
      {264, "MEASURE_DELAY_DLG", "Measure Delay Setup", true, true, true, true, true},
      {267, "MEASURE_FREQ_DLG", "Measure Frequency Setup", true, true, false, true, true},
      {266, "MEASURE_WIDTH_DLG", "Measure Width Setup", true, true, false, true, true},
  };
  for (const Case& c : cases) {
    const MeasureForm f = MeasureFormFor(c.id);
    EXPECT_STREQ(f.resource, c.resource) << c.id;
    EXPECT_EQ(f.title, c.title) << c.id;
    EXPECT_EQ(f.xCaption != nullptr, c.x) << c.id;
    EXPECT_EQ(f.value1Caption != nullptr, c.value1) << c.id;
    EXPECT_EQ(f.value2Caption != nullptr, c.value2) << c.id;
    EXPECT_EQ(f.valueMode, c.mode) << c.id;
    EXPECT_EQ(f.rangeCaption != nullptr, c.range) << c.id;
  }
  // Commands 261 and 273 share one dialog resource, so these settings are what tells a minimum
  // from the X position of a maximum.
  EXPECT_TRUE(MeasureFormFor(273).settings.seekMaximum);
  EXPECT_TRUE(MeasureFormFor(273).settings.xPosition);
  EXPECT_FALSE(MeasureFormFor(261).settings.seekMaximum);
  EXPECT_TRUE(MeasureFormFor(266).levelModes);
  EXPECT_TRUE(MeasureFormFor(264).edges);
  EXPECT_STREQ(MeasureFormFor(264).xCaption, "Waveform 2:");
}

TEST(MeasureForms, DialogReadsBackOnlyWhatWasEdited) {
  ScopedViewerState state;
  // The settings are stored before the form is made, because the form carries them into the
  // fields.
  MeasureSettingsOf(kMeasureDelay).yVariable = "V(IN)";
  MeasureSettingsOf(kMeasureDelay).value2 = 0.25;
  MeasureForm f = MeasureFormFor(264);
  FakeFields d;
  ShowMeasureForm(d, f);
  EXPECT_EQ(d.text_[kMeasureYVariable], "V(IN)");
  EXPECT_EQ(d.text_[kMeasureValue1], "");  // unset shows empty
  EXPECT_EQ(d.text_[kMeasureValue2], "250m");
  d.Type(kMeasureXVariable, "V(OUT)");
  d.Type(kMeasureValue1, "0.5");
  d.Type(kMeasureMaximum, "2m");
  int bad = 0;
  // Reading fills in the form, and storing then hands it to the settings that are checked below.
  ASSERT_TRUE(ReadMeasureForm(d, f, &bad));
  StoreMeasureForm(f);
  const MeasureSettings& s = MeasureSettingsOf(kMeasureDelay);
  EXPECT_EQ(s.yVariable, "V(IN)");
  EXPECT_EQ(s.secondVariable, "V(OUT)");  // waveform 2 of the delay
  EXPECT_EQ(s.value1, 0.5);
  // This box was shown as "250m" but never typed in, so the stored number stays as it was.
  EXPECT_EQ(s.value2, 0.25);
  EXPECT_EQ(s.maximum, 2e-3);
  EXPECT_EQ(s.minimum, kMeasureUnset);
  // A number that does not parse keeps the dialog open on its control.
  MeasureForm g = MeasureFormFor(264);
  ShowMeasureForm(d, g);
  d.Type(kMeasureMinimum, "soon");
  // A failed read names the control at fault through its last argument.
  EXPECT_FALSE(ReadMeasureForm(d, g, &bad));
  EXPECT_EQ(bad, kMeasureMinimum);
}

class MeasureCommandTest : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    DataVector* time = AddReal("TIME", Ramp(11, 1.0));
    // The ramp starts at 1 and climbs by 2 over 11 points, so it ends at 1 + 10 * 2 = 21, where
    // TIME is 10. The reports below depend on these two numbers.
    AddReal("V(OUT)", Ramp(11, 2.0, 1.0), time);
    // A second analysis, so that the analysis is asked for.
    AddReal("VM(OUT)", Ramp(3, 1.0), AddReal("FREQUENCY", Ramp(3, 10.0, 1.0), nullptr, kAnalysisAc), kAnalysisAc);
    selection_.onAnalysis = [](AnalysisSourceChoice& c) {
      c.kind = kAnalysisTransient;
      c.dataClass = kSimulationDataClass;
      return true;
    };
  }
  ScriptedSelectionUi selection_;
};

TEST_F(MeasureCommandTest, CommandMeasuresWhatTheDialogSetsAndReports) {
  ScriptedMeasureUi ui;
  ui.script = [](MeasureForm& f) {
    f.settings.yVariable = "V(OUT)";
    return true;
  };
  // The script sets only the variable; no range is given, so the whole ramp is measured.
  MeasureCommand(262);
  EXPECT_EQ(ui.shown, std::vector<std::string>{"Measure Maximum Value Setup"});
  EXPECT_EQ(boxes_->LastText(), "MEASURE MAX[V(OUT)]: 1 value found.\n\nMAX[V(OUT)] = 21");
  // The settings last till the next use; X at Maximum shares them.
  ui.script = [](MeasureForm& f) { return f.settings.yVariable == "V(OUT)"; };
  MeasureCommand(273);
  EXPECT_EQ(boxes_->LastText(), "MEASURE MAX[V(OUT)]: 1 value found.\n\nMAX[V(OUT)] = 10");
  // Cancel measures nothing; a missing setting is reported once.
  const std::size_t before = boxes_->Shown().size();
  ui.script = nullptr;
  MeasureCommand(265);
  EXPECT_EQ(boxes_->Shown().size(), before);
  ui.script = [](MeasureForm& f) {
    f.settings.yVariable = "V(OUT)";
    return true;
  };
  // The variable is given but the X value is not, so the command gets past the dialog and then
  // stops with one message.
  MeasureCommand(265);
  EXPECT_EQ(boxes_->LastText(), "MEASURE VALUE: X value not defined");
  EXPECT_EQ(boxes_->Shown().size(), before + 1);
}

TEST_F(MeasureCommandTest, WithoutADialogOrAnAnalysisNothingIsMeasured) {
  // No scripted dialog is installed yet, which is why this call ends in a message box.
  MeasureCommand(270);
  EXPECT_EQ(boxes_->LastText(), "Unable to display dialog");
  ScriptedMeasureUi ui;
  selection_.onAnalysis = nullptr;
  // Removes the message of the first call, so that the check for no boxes covers only the second.
  boxes_->Clear();
  MeasureCommand(270);
  // Both calls asked for the analysis, even the one without a dialog, so that choice comes first.
  // Refusing it ends the command silently, before any form is shown.
  EXPECT_EQ(selection_.analysisChoices.size(), 2u);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_TRUE(boxes_->Shown().empty());
}

}  // namespace
}  // namespace qv::viewer::testing
