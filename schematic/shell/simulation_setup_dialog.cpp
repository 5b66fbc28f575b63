/*
 * Shows the Simulation Setup dialog from one table and writes its boxes back to the document. Each
 * row ties a box and a button to a state and to the function that edits the option; the layout,
 * the opening, the clicks and OK work from the same rows. A state is -1 before the first set-up, 0
 * when off and 1 when on. The .ALTER and post-processor rows open text files instead of forms.
 */
#include "schematic/shell/simulation_setup_dialog.h"

#include <iterator>

#include "schematic/model/schematic_state.h"
#include "schematic/model/undo.h"
#include "schematic/shell/analysis_dialogs.h"
#include "schematic/shell/autoplot_dialogs.h"
#include "schematic/shell/output_dialogs.h"
#include "schematic/shell/setup_form.h"
#include "schematic/simulation/simulation_runs.h"

namespace {

constexpr int kOpBox = 109;
constexpr int kAlterBox = 123;
constexpr int kPostBox = 115;

SimulationSetup& Setup() { return Doc().gSimSetup; }

// MakeLayout picks rows by their index, so inserting or moving a row here means changing its index
// lists too. Each state is looked up through Doc() at every use instead of being bound when the
// table is built.
const SetupOptionRow kRows[] = {
    {109, 102, "DC Bias Point", [] { return &Setup().biasState; }, OpSetupDialog},
    {101, 103, "DC Sweep", [] { return &Setup().dcState; }, DcSweepSetupDialog},
    {110, 104, "Transient Analysis", [] { return &Setup().tranState; }, TransientSetupDialog},
    {111, 105, "AC Sweep", [] { return &Setup().acState; }, AcSetupDialog},
    {116, 119, "Save Data", [] { return &Setup().saveState; }, SaveVariablesDialog},
    {117, 120, "Print Data", [] { return &Setup().printState; }, PrintSetupDialog},
    {118, 121, "Auto Plot", [] { return &Doc().gAutoplotState; }, AutoplotDialog},
    {112, 106, "Temperature Cycle", [] { return &Setup().tempState; }, TemperatureSetupDialog},
    {113, 107, "Parametric Step", [] { return &Setup().stepState; }, StepSetupDialog},
    {114, 108, "Monte Carlo and Worst Case", [] { return &Setup().mcState; }, MonteCarloSetupDialog},
    {123, 124, ".ALTER", [] { return &Setup().alterState; }, EditAlterFile},
    {115, 122, "Post-processor Directives", [] { return &Doc().gPostDirectivesState; }, EditPostDirectives},
};

FormLayout MakeLayout() {
  FormLayout layout{"Simulation Setup", {}};
  auto group = [&](const char* title, std::initializer_list<int> rows) {
    layout.items.push_back(FormGroup(title));
    layout.items.push_back(FormStatic(0, "Enable"));
    layout.items.push_back(FormStatic(0, "Setup", true));
    for (int r : rows) {
      layout.items.push_back(FormCheck(kRows[r].box, ""));
      layout.items.push_back(FormButton(kRows[r].button, kRows[r].text, true));
    }
    layout.items.push_back(FormEndGroup());
  };
  group("Analysis Options:", {0, 1, 2, 3});
  group("Output Options:", {4, 5, 6, 11});
  group("Multiple Run Options:", {7, 8, 9, 10});
  return layout;
}

class MainDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout = MakeLayout();
    return layout;
  }
  void Open(SetupControls& c) override {
    // Both -1 and 0 show as unchecked; only a positive state checks the box.
    for (const SetupOptionRow& row : kRows) ShowCheck(c, row.box, *row.state() > 0);
    c.Focus(kPostBox);
  }
  void Command(SetupControls& c, int id, FormEvent) override {
    for (const SetupOptionRow& row : kRows) {
      if (id == row.button) row.open(c.Window());
      // A button opens its dialog whatever the state, but a box goes on only from -1; at 0 or 1
      // the click just changes the check mark.
      if (id != row.box || *row.state() != -1) continue;
      // The box of an option never set up opens its set-up first.
      if (id == kOpBox) {
        // Set before the dialog opens, so the dialog already finds it at 1; a cancel there does
        // not take it back here.
        Setup().opOn = 1;
        OpSetupDialog(c.Window());
      } else if (id == kAlterBox) {
        EnableAlterFile(c.Window());
      } else if (id == kPostBox) {
        EnablePostDirectives(c.Window());
      } else {
        row.open(c.Window());
      }
    }
  }
  bool Ok(SetupControls& c) override {
    bool any = false;
    for (const SetupOptionRow& row : kRows) {
      *row.state() = c.Checked(row.box) ? 1 : 0;
      // The state has just been written as 0 or 1, so a single checked box is enough to make the
      // whole set-up active.
      any = any || *row.state() != 0;
    }
    Setup().active = any ? 1 : 0;
    ++Doc().gModifiedCount;
    UndoDropForUnrecordedEdit();
    return true;
  }
};

}  // namespace

const SetupOptionRow* SetupOptionRows(int* count) {
  *count = static_cast<int>(std::size(kRows));
  return kRows;
}

int SimulationSetupDialog(void* owner) {
  MainDialog dialog;
  return RunSetupDialog(owner, dialog);
}

int EditAlterFile(void* owner) {
  OpenAlterCommandsFile(owner);
  // Only -1 becomes 0, so opening the file again does not turn off an option that is on.
  if (Setup().alterState == -1) Setup().alterState = 0;
  return 1;
}

int EnableAlterFile(void* owner) { return Setup().alterState == -1 ? EditAlterFile(owner) : 1; }

int EditPostDirectives(void* owner) {
  OpenPostDirectivesFile(owner);
  if (Doc().gPostDirectivesState == -1) Doc().gPostDirectivesState = 0;
  return 1;
}

int EnablePostDirectives(void* owner) { return Doc().gPostDirectivesState == -1 ? EditPostDirectives(owner) : 1; }
