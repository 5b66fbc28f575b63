/*
 * Shows and stores the setups for saved data, printed data, temperatures, parametric steps and
 * Monte Carlo or worst case runs. Each dialog fills its controls from the document's simulation
 * setup in Open and writes them back in Ok, so the setup is the state they share. Controls are
 * known by plain id numbers, and a radio group is a run of consecutive ids whose offset is the
 * stored choice. The functions at the end each run one dialog together with that option's state
 * field, which some dialogs set to 0 themselves when their list comes back empty.
 */
#include "schematic/shell/output_dialogs.h"

#include <cstring>
#include <string>

#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/setup_form.h"

namespace {

SimulationSetup& Setup() { return Doc().gSimSetup; }

// The saved variables field breaks its lines near this many characters.
constexpr int kSaveListWidth = 45;
constexpr int kMinPrintDigits = 4;
constexpr int kMaxPrintDigits = 15;
// The Transient button is 102, so its slot is 102 - 101 = 1. The same number is stored as that
// slot's analysis when not all points are wanted.
constexpr int kTransientSlot = 1;
constexpr int kAllTransientPoints = 5;

// The stored saveMode is 0 for everything, 1 for listed variables and 2 for listed variables plus
// the Autoplot ones. Mode 2 therefore shows as the second radio button with box 108 ticked.
class SaveDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    // Built on the first call and then shared by every later opening, so it must not hold anything
    // that depends on the current setup.
    static const FormLayout layout{
        "Save Data (.PROBE) Setup",
        {FormGroup("Save"), FormRadio(101, "Everything", true), FormRadio(102, "Listed variables", false, true),
         FormGroup("Options to minimize data file size"), FormCheck(103, "Voltages only"),
         FormCheck(104, "No subcircuits", true), FormEndGroup(), FormCheck(108, "Save Autoplot variables"),
         FormLines(105, "Variables list:"), FormEndGroup(),
         FormText(107, "Minimum data save interval time for transient analysis:", 35),
         FormCheck(106, "Use single-precision number format (8 digits)")}};
    return layout;
  }
  void Open(SetupControls& c) override {
    SimulationSetup& s = Setup();
    ShowRadio(c, 101, 2, s.saveMode > 0 ? 1 : 0);
    ShowCheck(c, 103, s.saveVoltagesOnly > 0);
    ShowCheck(c, 104, s.saveNoSubcircuits > 0);
    ShowCheck(c, 108, s.saveMode == 2);
    ShowNameListLines(c, 105, s.saveVariables, kSaveListWidth);
    // An interval of 0 or less means none is set and is shown through the unset value. Ok reverses
    // this by storing 0 for a number at or above kUnsetThreshold.
    ShowNumber(c, 107, Doc().gTransientSaveMin > 0 ? Doc().gTransientSaveMin : UnsetValue());
    ShowCheck(c, 106, s.saveSinglePrecision > 0);
    ModeRule(c);
  }
  void Command(SetupControls& c, int id, FormEvent) override {
    if (id == 101 || id == 102) ModeRule(c);
  }
  bool Ok(SetupControls& c) override {
    SimulationSetup& s = Setup();
    s.saveMode = c.Checked(102) ? 1 : 0;
    s.saveVoltagesOnly = c.Checked(103);
    s.saveNoSubcircuits = c.Checked(104);
    // The Autoplot box counts only with listed variables; a tick left there from before is ignored
    // under Everything.
    if (s.saveMode == 1 && c.Checked(108)) s.saveMode = 2;
    if (TakeNameListLines(c, 105, &s.saveVariables) == 0) s.saveState = 0;
    s.saveSinglePrecision = c.Checked(106);
    // Starts from the stored interval, and the document is written only when TakeNumber reports a
    // value.
    double interval = Doc().gTransientSaveMin;
    if (TakeNumber(c, 107, &interval)) Doc().gTransientSaveMin = interval >= kUnsetThreshold ? 0 : interval;
    return true;
  }

 private:
  static double UnsetValue() { return 9.99e299; }
  // Disabling a control does not clear it: Ok stores boxes 103 and 104 in either mode.
  static void ModeRule(SetupControls& c) {
    bool listed = c.Checked(102);
    c.Enable(103, !listed);
    c.Enable(104, !listed);
    c.Enable(105, listed);
    c.Enable(108, listed);
  }
};

// One set of controls serves every analysis slot, and shown_ tells whose values they hold. Store
// must therefore run before shown_ changes, or the values would land in the wrong slot.
class PrintDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Print Data (.PRINT) Setup",
        {FormGroup("Analysis"), FormRadio(101, "DC sweep", true), FormRadio(102, "Transient", false, true),
         FormRadio(103, "AC sweep", false, true), FormRadio(104, "Noise", false, true),
         FormRadio(105, "Distortion", false, true), FormEndGroup(), FormGroup("Options", 120), FormCheck(107, "Enable"),
         FormCheck(108, "All transient points", true), FormText(109, "Variable list:", 255),
         FormText(110, "Number of digits:", 15), FormStatic(0, "(4 to 15 - default 8)", true),
         FormCheck(111, "Output to user file"), FormText(112, "User filename:", 511), FormEndGroup()}};
    return layout;
  }
  void Open(SetupControls& c) override {
    SimulationSetup& s = Setup();
    // The stored index is used directly on printSlots, so a value out of range falls back to the
    // first slot.
    if (s.printCurrentSlot < 0 || s.printCurrentSlot >= kPrintSlotCount) s.printCurrentSlot = 0;
    shown_ = s.printCurrentSlot;
    ShowRadio(c, 101, kPrintSlotCount, shown_);
    ShowSlot(c);
    if (Doc().gPrintDigits > 0)
      ShowInteger(c, 110, Doc().gPrintDigits);
    else
      ShowTextField(c, 110, "");
    ShowCheck(c, 111, Doc().gPrintToFile > 0);
    ShowTextField(c, 112, Doc().gPrintFileName);
    // The analysis group takes the focus, which lands on its checked button.
    c.Focus(101 + shown_);
  }
  void Command(SetupControls& c, int id, FormEvent) override {
    // Button 103 gives slot 2, while the Enable box 107 gives 6 and is ignored. A click on the
    // slot already shown does nothing, which keeps edits that are not stored yet.
    int slot = id - 101;
    if (slot < 0 || slot >= kPrintSlotCount || slot == shown_) return;
    Store(c);
    shown_ = slot;
    Setup().printCurrentSlot = slot;
    ShowSlot(c);
  }
  bool Ok(SetupControls& c) override {
    // Only the visible slot is left to store; the others were stored when the user switched away
    // from them.
    Store(c);
    return true;
  }

 private:
  void ShowSlot(SetupControls& c) {
    PrintSlot& slot = Setup().printSlots[shown_];
    ShowCheck(c, 107, slot.on > 0);
    ShowCheck(c, 108, shown_ == kTransientSlot && slot.analysis == kAllTransientPoints);
    c.Enable(108, shown_ == kTransientSlot);
    ShowNameListField(c, 109, slot.variables);
  }
  // Writes the visible slot and also the digits and file settings, which all slots share.
  void Store(SetupControls& c) {
    PrintSlot& slot = Setup().printSlots[shown_];
    slot.on = c.Checked(107);
    // Only the transient slot has its analysis rewritten, 5 for all points or 1 otherwise; the
    // other slots keep theirs.
    if (shown_ == kTransientSlot) slot.analysis = c.Checked(108) ? kAllTransientPoints : kTransientSlot;
    // A slot without variables is switched off even if Enable is ticked.
    if (TakeNameListField(c, 109, &slot.variables) == 0) slot.on = 0;
    std::int32_t digits = 0;
    // A number outside the range is dropped without a message: 3 or 16 leaves the former digits in
    // place.
    if (TakeInteger(c, 110, &digits) && digits >= kMinPrintDigits && digits <= kMaxPrintDigits)
      Doc().gPrintDigits = digits;
    Doc().gPrintToFile = c.Checked(111);
    if (TakeTextField(c, 112, Doc().gPrintFileName)) {
      char* name = Doc().gPrintFileName;
      // Trailing blanks are cut from the end, so "out.txt" with two blanks goes from 9 characters
      // to 7. A name of blanks alone becomes empty, and the test on n stops the loop there.
      for (std::size_t n = std::strlen(name); n > 0 && name[n - 1] == ' '; --n) name[n - 1] = '\0';
    }
  }
  int shown_ = 0;
};

class TemperatureDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{"Temperature (.TEMP) Setup", {FormText(101, "Temperature values:", 255)}};
    return layout;
  }
  void Open(SetupControls& c) override {
    ShowValueListField(c, 101, Setup().temperatures);
    c.Focus(101);
  }
  bool Ok(SetupControls& c) override {
    // Without temperatures the option's state goes to 0.
    if (TakeValueListField(c, 101, &Setup().temperatures) == 0) Setup().tempState = 0;
    return true;
  }
};

// The stored stepMode joins two choices: 0 to 3 for list, linear, decade and octave, plus 10 when
// the values are tolerances. A decade sweep by tolerance is 12, which Open splits into button 2 of
// the first group and button 1 of the second.
class StepDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{"Parametric Step (.STEP) Setup",
                                   {FormGroup("Step mode:"),
                                    FormRadio(103, "Value list", true),
                                    FormRadio(104, "LINear sweep", false, true),
                                    FormRadio(105, "DECade log sweep", false, true),
                                    FormRadio(106, "OCTave log sweep", false, true),
                                    FormEndGroup(),
                                    FormGroup("Variable:", 60),
                                    FormText(101, "Name:"),
                                    FormRadio(112, "Device (C,I,L,R,V) or TEMP", true),
                                    FormRadio(113, "PARAM", false, true),
                                    FormEndGroup(),
                                    FormGroup("Values:"),
                                    FormRadio(114, "Absolute", true),
                                    FormRadio(115, "Tolerance (% deviation)", false, true),
                                    FormEndGroup(),
                                    FormGroup("Sweep setup:", 140),
                                    FormText(108, "Start value:", 35),
                                    FormText(109, "Stop value:", 35),
                                    FormText(110, "Linear step value:", 35),
                                    FormText(111, "Points per Dec/Oct:", 15),
                                    FormEndGroup(),
                                    FormGroup("", 140),
                                    FormText(102, "Enter list of step values:", 255),
                                    FormEndGroup()}};
    return layout;
  }
  void Open(SetupControls& c) override {
    SimulationSetup& s = Setup();
    bool tolerance = s.stepMode >= 10;
    ShowRadio(c, 103, 4, tolerance ? s.stepMode - 10 : s.stepMode);
    ShowRadio(c, 114, 2, tolerance ? 1 : 0);
    // The kind is either PARAM or, for a device or TEMP, the empty text that Ok leaves.
    ShowRadio(c, 112, 2, std::strcmp(s.stepKind, "PARAM") == 0 ? 1 : 0);
    ShowTextField(c, 101, s.stepVariable);
    ShowNumber(c, 108, s.stepStart);
    ShowNumber(c, 109, s.stepStop);
    ShowNumber(c, 110, s.stepIncrement);
    ShowInteger(c, 111, s.stepPoints);
    ShowValueListField(c, 102, s.stepValues);
    ModeRule(c);
  }
  void Command(SetupControls& c, int id, FormEvent) override {
    if (id >= 103 && id <= 106) ModeRule(c);
  }
  bool Ok(SetupControls& c) override {
    SimulationSetup& s = Setup();
    s.stepMode = RadioIndex(c, 103, 4) + (c.Checked(115) ? 10 : 0);
    // The fields are stored before they are checked, so the checks below read the setup and also
    // cover values the user did not touch in this session.
    TakeTextField(c, 101, s.stepVariable);
    std::memset(s.stepKind, 0, sizeof s.stepKind);
    if (c.Checked(113)) std::strcpy(s.stepKind, "PARAM");
    if (TakeValueListField(c, 102, &s.stepValues) == 0) s.stepState = 0;
    TakeNumber(c, 108, &s.stepStart);
    TakeNumber(c, 109, &s.stepStop);
    TakeNumber(c, 110, &s.stepIncrement);
    TakeInteger(c, 111, &s.stepPoints);
    bool ok = true;
    // Does not stop the checks: with both the name and the linear step missing, two messages
    // appear and the focus ends on the step field, 110.
    auto fail = [&](int id) {
      c.Focus(id);
      ok = false;
    };
    if (!s.stepVariable[0]) {
      InfoBox("Step variable name missing");
      fail(101);
    }
    // Removes the tolerance part, so 13 is checked as the octave sweep 3.
    int sweep = s.stepMode % 10;
    if (sweep == 1 && s.stepIncrement <= 0) {
      InfoBox("Invalid sweep step value %G", s.stepIncrement);
      fail(110);
    } else if ((sweep == 2 || sweep == 3) && s.stepPoints <= 0) {
      InfoBox("Invalid number of points %d", s.stepPoints);
      fail(111);
    }
    // A sweep's emptied start or stop would be written as the unset mark.
    FieldChecks checks(c);
    // The stop value is checked only once the start value has passed. A value list uses neither,
    // so mode 0 skips both.
    if (sweep != 0 && checks.Needed(108, s.stepStart, "Start value")) checks.Needed(109, s.stepStop, "Stop value");
    return ok && checks.ok();
  }

 private:
  // Also runs from Open, so it sets the first focus: the name while that is empty, else the list
  // of values or the start value.
  static void ModeRule(SetupControls& c) {
    int mode = RadioIndex(c, 103, 4);
    bool list = mode == 0;
    c.Enable(108, !list);
    c.Enable(109, !list);
    c.Enable(110, mode == 1);
    c.Enable(111, mode == 2 || mode == 3);
    c.Enable(102, list);
    c.Focus(c.Text(101).empty() ? 101 : list ? 102 : 108);
  }
};

class MonteCarloDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Monte Carlo (.MC) and Worst Case (.WC) Setup",
        {FormGroup("Select one:"), FormRadio(101, "Monte Carlo", true), FormRadio(102, "Worst Case", false, true),
         FormEndGroup(), FormGroup("Monte Carlo Options:", 120), FormText(103, "Number of runs:", 15),
         FormText(104, "Optional seed:", 15), FormEndGroup(), FormGroup("Worst Case Options:"),
         FormRadio(105, "Corners and nominal", true), FormRadio(106, "Corners only", false, true),
         FormRadio(107, "No corners", false, true), FormEndGroup(), FormCheck(110, "Use default .STATs")}};
    return layout;
  }
  void Open(SetupControls& c) override {
    SimulationSetup& s = Setup();
    // A negative kind has no button, so it is changed to Monte Carlo in the setup itself, before
    // Ok.
    if (s.multiRunKind < 0) s.multiRunKind = 0;
    ShowRadio(c, 101, 2, s.multiRunKind);
    ShowInteger(c, 103, s.mcRuns);
    ShowInteger(c, 104, s.mcSeed);
    ShowRadio(c, 105, 3, s.worstCaseCorners);
    // This flag is on when negative, unlike the other boxes here: Ok writes -1 for ticked and 0
    // for not.
    ShowCheck(c, 110, s.mcDefaultStatistics < 0);
    c.Focus(103);
  }
  bool Ok(SetupControls& c) override {
    SimulationSetup& s = Setup();
    s.multiRunKind = RadioIndex(c, 101, 2);
    TakeInteger(c, 103, &s.mcRuns);
    // An emptied seed field means no seed.
    if (c.IsModified(104) && c.Text(104).empty()) {
      s.mcSeed = 0;
      // With the mark cleared, the TakeInteger below finds an unedited field and leaves the 0
      // alone.
      c.SetModified(104, false);
    }
    TakeInteger(c, 104, &s.mcSeed);
    // Stored as the button's offset: 0 for corners and nominal, 1 for corners only, 2 for no
    // corners.
    s.worstCaseCorners = RadioIndex(c, 105, 3);
    s.mcDefaultStatistics = c.Checked(110) ? -1 : 0;
    return true;
  }
};

}  // namespace

int SaveVariablesDialog(void* owner) {
  SaveDialog dialog;
  return RunOptionDialog(owner, dialog, &Setup().saveState);
}

// PrintDialog itself does not touch printState; an empty variable list switches off just its own
// slot.
int PrintSetupDialog(void* owner) {
  PrintDialog dialog;
  return RunOptionDialog(owner, dialog, &Setup().printState);
}

int TemperatureSetupDialog(void* owner) {
  TemperatureDialog dialog;
  return RunOptionDialog(owner, dialog, &Setup().tempState);
}

int StepSetupDialog(void* owner) {
  StepDialog dialog;
  return RunOptionDialog(owner, dialog, &Setup().stepState);
}

// The state is left wholly to RunOptionDialog, since this dialog has no list whose emptiness could
// turn the option off.
int MonteCarloSetupDialog(void* owner) {
  MonteCarloDialog dialog;
  return RunOptionDialog(owner, dialog, &Setup().mcState);
}
