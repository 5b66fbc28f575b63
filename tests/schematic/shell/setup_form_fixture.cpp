/*
 * Plays the setup dialogs without a screen: a form held in memory stands in for the window, and a
 * queue of scripted steps stands in for the user. When the program opens a dialog, the installed
 * runner takes the next step, checks the title, builds a form from the model's layout and lets the
 * step type, click and press OK. User actions change the control first and then tell the model,
 * while the plain setters the model calls send no event back.
 */
#include "tests/schematic/shell/setup_form_fixture.h"

#include "schematic/model/app_symbols.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/symbol_table.h"

FakeSetupForm::FakeSetupForm(SetupDialogModel& model) : model_(model), title_(model.Layout().title) {
  int group = 0;
  for (const FormItem& item : model.Layout().items) {
    // Counted before items without an id are skipped, so such a radio button can still open a
    // group. Groups are numbered from 1; controls that are not radio buttons keep 0.
    if (item.kind == FormKind::kRadio && item.groupStart) ++group;
    if (item.id == 0) continue;
    // Controls are looked up by id alone, so a repeated id would make two items share one entry.
    EXPECT_EQ(controls_.count(item.id), 0u) << title_ << ": id " << item.id << " twice";
    Control& c = controls_[item.id];
    c.kind = item.kind;
    c.label = item.label;
    c.radioGroup = item.kind == FormKind::kRadio ? group : 0;
    if (item.kind == FormKind::kStatic) c.text = item.label;
  }
  // The dialog's own buttons.
  controls_[1].kind = FormKind::kButton;
  // Opening the model comes after this, because it may read or fill any control of the form.
  controls_[2].kind = FormKind::kButton;
  model_.Open(*this);
}

// An unknown id fails the test but still returns a usable control, so the step can run on. That
// spare control is reset on each miss, which keeps a value written to one wrong id from showing up
// under another.
FakeSetupForm::Control& FakeSetupForm::At(int id) {
  auto it = controls_.find(id);
  if (it == controls_.end()) {
    ADD_FAILURE() << title_ << " has no control " << id;
    static Control none;
    none = Control();
    return none;
  }
  return it->second;
}

const FakeSetupForm::Control& FakeSetupForm::At(int id) const { return const_cast<FakeSetupForm*>(this)->At(id); }

// The modified flag is set before the model hears of the change, so its handler already sees the
// field as edited. SetText, in contrast, leaves the flag alone.
void FakeSetupForm::Type(int id, const std::string& text) {
  Control& c = At(id);
  EXPECT_TRUE(c.kind == FormKind::kText || c.kind == FormKind::kMultiText) << title_ << " " << id;
  EXPECT_TRUE(c.enabled) << title_ << ": typing into the disabled field " << id;
  c.text = text;
  c.modified = true;
  model_.Command(*this, id, FormEvent::kTextChange);
}

// A check box flips, while a radio button only ever turns on, as with a real click. The check for
// a disabled control does not stop the click from being carried out.
void FakeSetupForm::Click(int id) {
  Control& c = At(id);
  EXPECT_TRUE(c.enabled) << title_ << ": clicking the disabled control " << id;
  if (c.kind == FormKind::kCheck) c.checked = !c.checked;
  if (c.kind == FormKind::kRadio) SetChecked(id, true);
  model_.Command(*this, id, FormEvent::kClick);
}

void FakeSetupForm::Choose(int id, int index) {
  Control& c = At(id);
  EXPECT_LT(index, static_cast<int>(c.items.size())) << title_ << " " << id;
  c.selection = index;
  model_.Command(*this, id, FormEvent::kSelect);
}

// A double click first selects the row and then activates it. OK is pressed only if the model says
// this control ends the dialog, so false means either that it does not or that OK was refused.
bool FakeSetupForm::Activate(int id, int index) {
  Choose(id, index);
  model_.Command(*this, id, FormEvent::kActivate);
  return model_.EndsOnActivate(id) && PressOk();
}

bool FakeSetupForm::PressOk() { return model_.Ok(*this); }

std::string FakeSetupForm::Label(int id) const { return At(id).label; }
std::vector<std::string> FakeSetupForm::Items(int id) const { return At(id).items; }
std::string FakeSetupForm::Text(int id) const { return At(id).text; }
void FakeSetupForm::SetText(int id, const std::string& text) { At(id).text = text; }
bool FakeSetupForm::IsModified(int id) const { return At(id).modified; }
void FakeSetupForm::SetModified(int id, bool modified) { At(id).modified = modified; }
bool FakeSetupForm::Checked(int id) const { return At(id).checked; }

// Turning a radio button on first clears its whole group, itself included, and then sets it.
// Turning one off touches no other button, so a group can end up with none on.
void FakeSetupForm::SetChecked(int id, bool checked) {
  Control& c = At(id);
  if (c.kind == FormKind::kRadio && checked)
    for (auto& [other, control] : controls_)
      if (control.kind == FormKind::kRadio && control.radioGroup == c.radioGroup) control.checked = false;
  c.checked = checked;
}

bool FakeSetupForm::IsEnabled(int id) const { return At(id).enabled; }
void FakeSetupForm::Enable(int id, bool enabled) { At(id).enabled = enabled; }

void FakeSetupForm::Focus(int id) {
  // Called only for its failure report when the id does not exist.
  At(id);
  focus_ = id;
}

void FakeSetupForm::SetLabel(int id, const std::string& label) {
  Control& c = At(id);
  c.label = label;
  // Keeps Text and Label in step for static items, as the constructor does.
  if (c.kind == FormKind::kStatic) c.text = label;
}

void FakeSetupForm::SetItems(int id, const std::vector<std::string>& items) {
  Control& c = At(id);
  c.items = items;
  // An old index could point past the new items, so the selection is dropped and the model has to
  // select again.
  c.selection = -1;
}

int FakeSetupForm::Selection(int id) const { return At(id).selection; }

void FakeSetupForm::Select(int id, int index) {
  Control& c = At(id);
  // An index past the end selects nothing: with three items, 2 is kept and 3 becomes -1.
  c.selection = index < static_cast<int>(c.items.size()) ? index : -1;
}

// Lets a step finish with the dialog's result in one call: 1 when OK was accepted, otherwise 0
// with the test marked as failed.
int OkResult(FakeSetupForm& form) {
  bool ended = form.PressOk();
  EXPECT_TRUE(ended) << form.Title() << " refused OK";
  return ended ? 1 : 0;
}

ScriptedSetupDialogs::ScriptedSetupDialogs() {
  previous_ = SetSetupDialogRunner([this](void*, SetupDialogModel& model) {
    std::string title = model.Layout().title;
    opened_.push_back(title);
    // A dialog nobody expected fails the test and is answered with 0 without a form being built.
    if (steps_.empty()) {
      ADD_FAILURE() << "unexpected dialog " << title;
      return 0;
    }
    // The step leaves the queue before it runs, so a dialog opened from inside it gets the
    // following step and not the same one again.
    auto [expected, step] = std::move(steps_.front());
    steps_.pop_front();
    EXPECT_EQ(title, expected);
    FakeSetupForm form(model);
    return step(form);
  });
}

// The installed runner holds a pointer to this object, so the previous one must be back before the
// object goes.
ScriptedSetupDialogs::~ScriptedSetupDialogs() { SetSetupDialogRunner(std::move(previous_)); }

// Steps are played in the order they were added, one for each dialog that opens.
void ScriptedSetupDialogs::Expect(const std::string& title, SetupStep step) {
  steps_.emplace_back(title, std::move(step));
}

void SetupDialogFixture::SetUp() {
  ShellFixture::SetUp();
  InitSimulationSetup();
  ResetSimulationSetup();
}

void SetupDialogFixture::TearDown() {
  // Catches the opposite of an unexpected dialog: steps still waiting in the queue when the test
  // ends.
  EXPECT_TRUE(dialogs_.AllPlayed()) << "a dialog the test expected never opened";
  FreeSimulationSetup();
  // What the symbol dialogs leave: the part a tool was about to place, the
  // symbols in use (they may point into the libraries, so they go first)
  // and the libraries they opened.
  ClearPart(&View().gPendingPart);
  SymbolTableFree();
  ReleaseSymbolLibraries();
  ShellFixture::TearDown();
}
