/*
 * Shows the forms for the SPICE analyses and moves their values between the controls and the
 * document's set-up. Each dialog class gives a layout whose control ids are used again in Open,
 * which fills the fields, and in Ok, which stores them all and then checks them; false from Ok
 * keeps the form open. The functions at the end run a dialog, most of them together with the state
 * of the option it sets up. The transient form opens the frequency response form, and the AC form
 * opens those for noise and distortion, all writing to the same document. A number at or above
 * kUnsetThreshold means the field was left empty.
 */
#include "schematic/shell/analysis_dialogs.h"

#include <cmath>

#include "common/analysis_limits.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/setup_form.h"

namespace {

// Asked for in each method instead of being kept in the dialog, so the values belong to the
// document that is current at that moment.
SimulationSetup& Setup() { return Doc().gSimSetup; }

// Covers three independent analyses in one form, and OK accepts whatever was entered.
class OpDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Bias Point Information Setup",
        {FormCheck(101, "Operating point detail (.OP)"), FormCheck(102, "Transfer function calculation (.TF)"),
         FormGroup("", 120), FormText(103, "Input source:"), FormText(104, "Output variable:"), FormEndGroup(),
         FormCheck(105, "Sensitivity analysis (.SENS)"), FormGroup("", 120), FormText(106, "Variables:", 255),
         FormEndGroup()}};
    return layout;
  }
  void Open(SetupControls& c) override {
    SimulationSetup& s = Setup();
    // Only a state above 0 shows as ticked, so off (0) and never set up (-1) look the same.
    ShowCheck(c, 101, s.opOn > 0);
    ShowCheck(c, 102, s.tfOn > 0);
    ShowTextField(c, 103, s.tfInput);
    ShowTextField(c, 104, s.tfOutput);
    ShowCheck(c, 105, s.sensOn > 0);
    ShowNameListField(c, 106, s.sensVariables);
    c.Focus(101);
  }
  bool Ok(SetupControls& c) override {
    SimulationSetup& s = Setup();
    s.opOn = c.Checked(101);
    s.tfOn = c.Checked(102);
    TakeTextField(c, 103, s.tfInput);
    TakeTextField(c, 104, s.tfOutput);
    s.sensOn = c.Checked(105);
    // Sensitivity needs output variables, so an empty list turns it off even when its box is
    // ticked. This must follow the line that stores the box.
    if (TakeNameListField(c, 106, &s.sensVariables) == 0) s.sensOn = 0;
    return true;
  }
};

// The nested sweep's fields 105 to 108 follow the same order as 101 to 104, which lets one check
// serve both sweeps.
class DcDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "DC Sweep (.DC) Setup",
        {FormGroup("", 230), FormText(101, "Sweep variable (Vx,Ix,Rx,TEMP):"), FormText(102, "Start value:", 35),
         FormText(103, "Stop value:", 35), FormText(104, "Step value:", 35), FormEndGroup(),
         FormCheck(109, "Nested sweep enable"), FormGroup("", 230), FormText(105, "Nested sweep variable:"),
         FormText(106, "Start value:", 35), FormText(107, "Stop value:", 35), FormText(108, "Step value:", 35),
         FormEndGroup()}};
    return layout;
  }
  void Open(SetupControls& c) override {
    SimulationSetup& s = Setup();
    ShowTextField(c, 101, s.dcVariable);
    ShowNumber(c, 102, s.dcStart);
    ShowNumber(c, 103, s.dcStop);
    ShowNumber(c, 104, s.dcStep);
    ShowCheck(c, 109, s.dcNestedOn > 0);
    ShowTextField(c, 105, s.dcNestedVariable);
    ShowNumber(c, 106, s.dcNestedStart);
    ShowNumber(c, 107, s.dcNestedStop);
    ShowNumber(c, 108, s.dcNestedStep);
    c.Focus(101);
  }
  bool Ok(SetupControls& c) override {
    SimulationSetup& s = Setup();
    TakeTextField(c, 101, s.dcVariable);
    TakeNumber(c, 102, &s.dcStart);
    TakeNumber(c, 103, &s.dcStop);
    TakeNumber(c, 104, &s.dcStep);
    s.dcNestedOn = c.Checked(109);
    TakeTextField(c, 105, s.dcNestedVariable);
    TakeNumber(c, 106, &s.dcNestedStart);
    TakeNumber(c, 107, &s.dcNestedStop);
    TakeNumber(c, 108, &s.dcNestedStep);
    // A sweep whose step never reaches its stop would run without end: the
    // dialog keeps it open (the values stored), as the FRA dialog does.
    FieldChecks checks(c);
    // Nested sweeps multiply: 11 points in one and 5 in the other make 55 runs.
    double points = 1;
    // Takes the id of the start field and expects stop and step at the next two ids, so
    // renumbering the form would send the focus to the wrong field.
    auto sweep = [&](int firstId, double start, double stop, double step) {
      // A missing start ends the check of this sweep at once, so the stop is not reported as well.
      if (!checks.Needed(firstId, start, "Start value") || !checks.Needed(firstId + 1, stop, "Stop value")) return;
      if (!StepLeads(start, stop, step)) {
        InfoBox("Invalid sweep step value %G", step);
        checks.Fail(firstId + 2);
        return;
      }
      points *= qv::LinearSweepPoints(start, stop, step);
    };
    // A sweep without a variable name is not checked, so the form can be closed with that part
    // blank.
    if (s.dcVariable[0]) sweep(102, s.dcStart, s.dcStop, s.dcStep);
    if (s.dcNestedOn > 0 && s.dcNestedVariable[0]) sweep(106, s.dcNestedStart, s.dcNestedStop, s.dcNestedStep);
    // The total means something only when every sweep passed, as a failed one was never multiplied
    // in. Too many points are reported at the main step field.
    if (checks.ok()) checks.WithinSweepPoints(104, points);
    return checks.ok();
  }

 private:
  // The step must be set, not zero, and point from start to stop. From 5 to 0 a step of -1 gives
  // (-5)*(-1) = 5 and passes, while 1 gives -5 and fails. Equal start and stop pass with either
  // sign.
  static bool StepLeads(double start, double stop, double step) {
    return step != 0 && std::fabs(step) < kUnsetThreshold && (stop - start) * step >= 0;
  }
};

// Joins three options in one form: the transient run and Fourier analysis from the simulation
// set-up, and the frequency response state, which is kept in its own record.
class TransientDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Transient Analysis (.TRAN) Setup",
        {FormGroup("", 120), FormText(101, "Step time:", 35), FormText(102, "Stop time:", 35),
         FormText(103, "*Step ceiling:", 35), FormText(104, "*Data out delay:", 35), FormEndGroup(),
         FormCheck(105, "*Skip initial transient solution (UIC)"), FormStatic(0, "* Optional entries"),
         FormGroup("Fourier harmonic analysis (.FOUR)", 160), FormCheck(106, "Enable"),
         FormText(107, "Fundamental frequency:", 35), FormText(108, "Number of harmonics:", 15),
         FormText(109, "Output variables:", 255), FormEndGroup(), FormGroup("Frequency response analysis (.FRA)"),
         FormCheck(110, "Enable"), FormButton(169, "Setup", true), FormEndGroup()}};
    return layout;
  }
  void Open(SetupControls& c) override {
    SimulationSetup& s = Setup();
    ShowNumber(c, 101, s.tranStep);
    ShowNumber(c, 102, s.tranStop);
    ShowNumber(c, 103, s.tranCeiling);
    ShowNumber(c, 104, s.tranDelay);
    ShowCheck(c, 105, s.tranUic != 0);
    ShowCheck(c, 106, s.fourierState > 0);
    ShowNumber(c, 107, s.fourierFrequency);
    ShowInteger(c, 108, s.fourierHarmonics);
    ShowNameListField(c, 109, s.fourierVariables);
    ShowCheck(c, 110, Doc().gFraSetup.state > 0);
    c.Focus(101);
  }
  void Command(SetupControls& c, int id, FormEvent) override {
    // Besides the button, a click on the enable box opens the form as long as frequency response
    // was never set up. Once that form is closed with OK its state is no longer -1, and the box
    // only switches the option on or off.
    if (id == 169 || (id == 110 && Doc().gFraSetup.state == -1)) FraSetupDialog(c.Window());
  }
  bool Ok(SetupControls& c) override {
    SimulationSetup& s = Setup();
    TakeNumber(c, 101, &s.tranStep);
    TakeNumber(c, 102, &s.tranStop);
    TakeNumber(c, 103, &s.tranCeiling);
    TakeNumber(c, 104, &s.tranDelay);
    s.tranUic = c.Checked(105);
    s.fourierState = c.Checked(106);
    TakeNumber(c, 107, &s.fourierFrequency);
    TakeInteger(c, 108, &s.fourierHarmonics);
    // As with sensitivity, no output variables means no Fourier analysis, whatever the box says.
    if (TakeNameListField(c, 109, &s.fourierVariables) == 0) s.fourierState = 0;
    Doc().gFraSetup.state = c.Checked(110);
    FieldChecks checks(c);
    // An empty field and a value that is not positive are separate failures; the second is looked
    // at only when a value is there.
    if (checks.Needed(101, s.tranStep, "Step time")) checks.Positive(101, s.tranStep, "Step time");
    // The delay is compared only with a stop time that is itself valid. With a stop of 1e-3, a
    // delay of 0 passes and 1e-3 or more fails; an empty delay is skipped because the entry is
    // optional.
    if (checks.Needed(102, s.tranStop, "Stop time") && checks.Positive(102, s.tranStop, "Stop time") &&
        s.tranDelay < kUnsetThreshold && (s.tranDelay < 0 || s.tranDelay >= s.tranStop)) {
      // The delay is where the saved data begins: before the stop time.
      InfoBox("Invalid data out delay %G", s.tranDelay);
      checks.Fail(104);
    }
    // Checked only when entered. The last argument lets 0 through, as it does for the start of a
    // linear AC sweep.
    if (s.tranCeiling < kUnsetThreshold) checks.Positive(103, s.tranCeiling, "Step ceiling", true);
    return checks.ok();
  }
};

// Here the enabled fields depend on other fields, so the two rules run on opening and again after
// each change to the controls they read.
class FraDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{"Frequency Response Analysis (.FRA) Setup",
                                   {FormGroup("", 230),
                                    FormText(101, "Test signal V SINE source name:"),
                                    FormEndGroup(),
                                    FormGroup("Frequency stepping setup:", 230),
                                    FormRadio(104, "Linear", true),
                                    FormRadio(105, "Decade (log)", false, true),
                                    FormText(108, "Start value:", 35),
                                    FormText(109, "Stop value:", 35),
                                    FormText(110, "Linear step value:", 35),
                                    FormText(111, "Points per decade:", 15),
                                    FormEndGroup(),
                                    FormGroup("", 230),
                                    FormText(112, "Time steady-state:", 35),
                                    FormText(113, "Time step ceiling:", 35),
                                    FormText(114, "Time run maximum:", 35),
                                    FormText(115, "Number of periods:", 35),
                                    FormEndGroup(),
                                    FormGroup("Optional measurement nodes (default source terminals):", 230),
                                    FormText(116, "Positive node:"),
                                    FormText(117, "Negative node:"),
                                    FormEndGroup()}};
    return layout;
  }
  void Open(SetupControls& c) override {
    FraSetup& f = Doc().gFraSetup;
    ShowTextField(c, 101, f.stepVariable);
    // The radio buttons have consecutive ids from 104, and the stored kind is the offset: 0
    // linear, 1 decade.
    ShowRadio(c, 104, 2, f.sweepKind);
    ShowNumber(c, 108, f.start);
    ShowNumber(c, 109, f.stop);
    ShowNumber(c, 110, f.step);
    ShowInteger(c, 111, f.pointsPerDecade);
    ShowNumber(c, 112, f.tss);
    ShowNumber(c, 113, f.tdmax);
    ShowNumber(c, 114, f.trmax);
    ShowNumber(c, 115, f.nper);
    ShowTextField(c, 116, f.positiveNode);
    ShowTextField(c, 117, f.negativeNode);
    // Both rules read the controls, so they come after all the fields are filled. SweepRule also
    // sets the first focus.
    SweepRule(c);
    NegativeNodeRule(c);
  }
  void Command(SetupControls& c, int id, FormEvent) override {
    if (id == 104 || id == 105) SweepRule(c);
    if (id == 116 || id == 117) NegativeNodeRule(c);
  }
  bool Ok(SetupControls& c) override {
    FraSetup& f = Doc().gFraSetup;
    TakeTextField(c, 101, f.stepVariable);
    f.sweepKind = RadioIndex(c, 104, 2);
    TakeNumber(c, 108, &f.start);
    TakeNumber(c, 109, &f.stop);
    TakeNumber(c, 110, &f.step);
    TakeInteger(c, 111, &f.pointsPerDecade);
    TakeNumber(c, 112, &f.tss);
    TakeNumber(c, 113, &f.tdmax);
    TakeNumber(c, 114, &f.trmax);
    TakeNumber(c, 115, &f.nper);
    TakeTextField(c, 116, f.positiveNode);
    TakeTextField(c, 117, f.negativeNode);
    // Every failed check shows its box; the focus ends on the last one.
    bool ok = true;
    // Used for the checks made by hand; the range checks below keep their own result in
    // FieldChecks, and the form closes only when both agree.
    auto fail = [&](int id) {
      c.Focus(id);
      ok = false;
    };
    if (!f.stepVariable[0]) {
      InfoBox("Step variable name missing");
      fail(101);
    }
    // Only the value that the chosen stepping uses is checked; the disabled one may hold anything.
    if (f.sweepKind == 0 && f.step <= 0) {
      InfoBox("Invalid sweep step value %G", f.step);
      fail(110);
    } else if (f.sweepKind == 1 && f.pointsPerDecade <= 0) {
      InfoBox("Invalid number of points/dec %d", f.pointsPerDecade);
      fail(111);
    }
    // A negative node alone gives no pair to measure, while a positive node alone is accepted.
    if (f.negativeNode[0] && !f.positiveNode[0]) {
      InfoBox("Invalid measurement nodes entry");
      fail(116);
    }
    FieldChecks checks(c);
    // Each test needs the one before it, so the stop is compared only with a start that is present
    // and positive. A stop equal to the start passes.
    if (checks.Needed(108, f.start, "Start value") && checks.Positive(108, f.start, "Start value") &&
        checks.Needed(109, f.stop, "Stop value") && f.stop < f.start) {
      InfoBox("Invalid stop value %G", f.stop);
      checks.Fail(109);
    }
    return ok && checks.ok();
  }

 private:
  // Leaves just one of step value and points per decade open for entry. The focus goes to the
  // source name while that is empty, otherwise to the start value.
  static void SweepRule(SetupControls& c) {
    bool linear = RadioIndex(c, 104, 2) == 0;
    c.Enable(110, linear);
    c.Enable(111, !linear);
    c.Focus(c.Text(101).empty() ? 101 : 108);
  }
  // The field stays enabled while it still holds text, so that a negative node left behind after
  // the positive one was cleared can be erased.
  static void NegativeNodeRule(SetupControls& c) { c.Enable(117, !c.Text(116).empty() || !c.Text(117).empty()); }
};

// The sweep type decides three things: the label of the points field, whether a start of 0 Hz is
// allowed, and how the number of points is worked out.
class AcDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "AC Sweep (.AC) Setup",
        {FormGroup("Sweep type"), FormRadio(101, "Decade", true), FormRadio(102, "Octave", false, true),
         FormRadio(103, "Linear", false, true), FormEndGroup(), FormGroup("", 120), FormStatic(111, "Total points:"),
         FormText(104, "", 15, true), FormText(105, "Start frequency:", 35), FormText(106, "Stop frequency:", 35),
         FormEndGroup(), FormGroup("Enable"), FormCheck(107, ""), FormButton(108, "Noise Analysis Setup", true),
         FormCheck(109, ""), FormButton(110, "Distortion Analysis Setup", true), FormEndGroup()}};
    return layout;
  }
  void Open(SetupControls& c) override {
    SimulationSetup& s = Setup();
    ShowRadio(c, 101, 3, s.acSweepType);
    // Reads the radio buttons, so it has to follow ShowRadio.
    PointsLabel(c);
    ShowInteger(c, 104, s.acPoints);
    ShowNumber(c, 105, s.acStart);
    ShowNumber(c, 106, s.acStop);
    ShowCheck(c, 107, s.noiseOn > 0);
    ShowCheck(c, 109, s.distoOn > 0);
    c.Focus(105);
  }
  void Command(SetupControls& c, int id, FormEvent) override {
    SimulationSetup& s = Setup();
    if (id >= 101 && id <= 103) PointsLabel(c);
    // A click on the box also opens the form while the option was never set up. The noise and
    // distortion forms change no state themselves, so this repeats on each click until OK here
    // stores the box.
    if (id == 108 || (id == 107 && s.noiseOn < 0)) NoiseSetupDialog(c.Window());
    if (id == 110 || (id == 109 && s.distoOn < 0)) DistortionSetupDialog(c.Window());
  }
  bool Ok(SetupControls& c) override {
    SimulationSetup& s = Setup();
    s.acSweepType = RadioIndex(c, 101, 3);
    TakeInteger(c, 104, &s.acPoints);
    TakeNumber(c, 105, &s.acStart);
    TakeNumber(c, 106, &s.acStop);
    s.noiseOn = c.Checked(107);
    s.distoOn = c.Checked(109);
    FieldChecks checks(c);
    // Tested for every sweep type, since the count is used as a total or per decade or octave.
    if (s.acPoints < 1) {
      InfoBox("Invalid number of points %d", s.acPoints);
      checks.Fail(104);
    }
    // A decade or octave sweep cannot start at 0 Hz.
    const bool linear = s.acSweepType == 2;
    if (checks.Needed(105, s.acStart, "Start frequency") && checks.Positive(105, s.acStart, "Start frequency", linear) &&
        checks.Needed(106, s.acStop, "Stop frequency")) {
      if (s.acStop < s.acStart) {
        InfoBox("Invalid stop frequency %G", s.acStop);
        checks.Fail(106);
      } else if (checks.ok()) {
        // Reached only when nothing failed before, so the count and both frequencies are usable.
        // For a linear sweep the entry is already the total; otherwise it applies to each factor
        // of 10 or 2, so 10 per decade from 1 Hz to 1 kHz comes to about 30 points.
        checks.WithinSweepPoints(
            104, linear ? s.acPoints : qv::RatioSweepPoints(s.acPoints, s.acStart, s.acStop, s.acSweepType == 0 ? 10 : 2));
      }
    }
    return checks.ok();
  }

 private:
  static void PointsLabel(SetupControls& c) {
    // The order must match the radio buttons and the stored type: 0 decade, 1 octave, 2 linear.
    static const char* const kLabels[] = {"Points/decade:", "Points/octave:", "Total points:"};
    c.SetLabel(111, kLabels[RadioIndex(c, 101, 3)]);
  }
};

class NoiseDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Noise Analysis (.NOISE) Setup",
        {FormGroup("", 300), FormText(101, "Input source name: [ Vx or Ix ]"),
         FormText(102, "Output node voltage name: [ format V(x) ]"),
         FormText(103, "Summary print interval:  [ number of points ]", 15), FormEndGroup()}};
    return layout;
  }
  void Open(SetupControls& c) override {
    SimulationSetup& s = Setup();
    ShowTextField(c, 101, s.noiseInput);
    ShowTextField(c, 102, s.noiseOutput);
    ShowInteger(c, 103, s.noiseInterval);
    c.Focus(101);
  }
  bool Ok(SetupControls& c) override {
    SimulationSetup& s = Setup();
    TakeTextField(c, 101, s.noiseInput);
    TakeTextField(c, 102, s.noiseOutput);
    // The interval is stored as typed; only the two names below can keep the form open.
    TakeInteger(c, 103, &s.noiseInterval);
    // Without either name the line written is no noise analysis.
    FieldChecks checks(c);
    // Both names are tested even if the first is missing, so the user may see two messages.
    if (!s.noiseInput[0]) {
      InfoBox("Input source name missing");
      checks.Fail(101);
    }
    if (!s.noiseOutput[0]) {
      InfoBox("Output node voltage name missing");
      checks.Fail(102);
    }
    return checks.ok();
  }
};

// Nothing is checked here, so empty fields are stored as they are and OK closes the form.
class DistortionDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Distortion Analysis (.DISTO) Setup",
        {FormGroup("", 160), FormText(101, "Load resistance name:"), FormText(102, "Print summary interval:", 15),
         FormText(103, "Reference power (W):", 35), FormText(104, "Ratio freq2/freq1:", 35),
         FormText(105, "Amplitude of freq2:", 35), FormEndGroup()}};
    return layout;
  }
  void Open(SetupControls& c) override {
    SimulationSetup& s = Setup();
    ShowTextField(c, 101, s.distoLoad);
    ShowInteger(c, 102, s.distoInterval);
    ShowNumber(c, 103, s.distoRefPower);
    ShowNumber(c, 104, s.distoF2Ratio);
    ShowNumber(c, 105, s.distoF2Amplitude);
    c.Focus(101);
  }
  bool Ok(SetupControls& c) override {
    SimulationSetup& s = Setup();
    TakeTextField(c, 101, s.distoLoad);
    TakeInteger(c, 102, &s.distoInterval);
    TakeNumber(c, 103, &s.distoRefPower);
    TakeNumber(c, 104, &s.distoF2Ratio);
    TakeNumber(c, 105, &s.distoF2Amplitude);
    return true;
  }
};

}  // namespace

// The state is passed by address so that the runner can move it from never set up to off after OK;
// the DC, frequency response and AC functions do the same.
int OpSetupDialog(void* owner) {
  OpDialog dialog;
  return RunOptionDialog(owner, dialog, &Setup().biasState);
}

int DcSweepSetupDialog(void* owner) {
  DcDialog dialog;
  return RunOptionDialog(owner, dialog, &Setup().dcState);
}

// Runs the form without an option state, because after OK two states have to be settled here.
int TransientSetupDialog(void* owner) {
  TransientDialog dialog;
  int result = RunSetupDialog(owner, dialog);
  if (result == 1) {
    SimulationSetup& s = Setup();
    // An empty frequency outweighs the ticked box that Ok has just stored, so this has to run
    // after the dialog closes.
    if (s.fourierFrequency >= kUnsetThreshold) s.fourierState = -1;
    // Only -1 is changed, so a transient analysis already switched on stays on.
    if (s.tranState == -1) s.tranState = 0;
  }
  return result;
}

int FraSetupDialog(void* owner) {
  FraDialog dialog;
  return RunOptionDialog(owner, dialog, &Doc().gFraSetup.state);
}

int AcSetupDialog(void* owner) {
  AcDialog dialog;
  return RunOptionDialog(owner, dialog, &Setup().acState);
}

// No state is passed for noise or for distortion below, because the boxes on the AC form own those
// two options.
int NoiseSetupDialog(void* owner) {
  NoiseDialog dialog;
  return RunSetupDialog(owner, dialog);
}

int DistortionSetupDialog(void* owner) {
  DistortionDialog dialog;
  return RunSetupDialog(owner, dialog);
}
