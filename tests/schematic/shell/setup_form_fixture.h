// The set-up dialogs without windows: a form whose controls are a table the
// test reads and changes as a user would, and a runner that plays the
// dialogs a test expects in the order they open.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "schematic/shell/setup_form.h"
#include "tests/schematic/shell/shell_fixture.h"

class FakeSetupForm : public SetupControls {
 public:
  // Makes the controls of the model's form and opens it.
  explicit FakeSetupForm(SetupDialogModel& model);

  // The user's actions: typing replaces a field's text and marks it
  // changed; a click toggles a check box or checks a radio button of its
  // group, then tells the model; choosing selects a list entry.
  void Type(int id, const std::string& text);
  void Click(int id);
  void Choose(int id, int index);
  // A double click on a list entry: chosen, then activated; true when that
  // ended the dialog with OK.
  bool Activate(int id, int index);
  // The OK button: true when the dialog ends.
  bool PressOk();

  const std::string& Title() const { return title_; }
  int Focused() const { return focus_; }
  std::string Label(int id) const;
  std::vector<std::string> Items(int id) const;

  std::string Text(int id) const override;
  void SetText(int id, const std::string& text) override;
  bool IsModified(int id) const override;
  void SetModified(int id, bool modified) override;
  bool Checked(int id) const override;
  void SetChecked(int id, bool checked) override;
  bool IsEnabled(int id) const override;
  void Enable(int id, bool enabled) override;
  void Focus(int id) override;
  void SetLabel(int id, const std::string& label) override;
  void SetItems(int id, const std::vector<std::string>& items) override;
  int Selection(int id) const override;
  void Select(int id, int index) override;
  void* Window() override { return this; }

 private:
  struct Control {
    FormKind kind = FormKind::kStatic;
    int radioGroup = 0;
    std::string text;
    std::string label;
    bool modified = false;
    bool checked = false;
    bool enabled = true;
    std::vector<std::string> items;
    int selection = -1;
  };
  Control& At(int id);
  const Control& At(int id) const;
  SetupDialogModel& model_;
  std::string title_;
  std::map<int, Control> controls_;
  int focus_ = 0;
};

// What a test does in one dialog; it returns the dialog's result (OkResult
// for OK, 0 for Cancel).
using SetupStep = std::function<int(FakeSetupForm&)>;
// Presses OK and expects the dialog to end.
int OkResult(FakeSetupForm& form);

// Installs a runner that plays, for each dialog that opens, the next step
// given with Expect (checking its title), and records what each dialog
// showed when it opened.
class ScriptedSetupDialogs {
 public:
  ScriptedSetupDialogs();
  ~ScriptedSetupDialogs();
  void Expect(const std::string& title, SetupStep step);
  // The titles of the dialogs opened so far.
  const std::vector<std::string>& Opened() const { return opened_; }
  bool AllPlayed() const { return steps_.empty(); }

 private:
  std::deque<std::pair<std::string, SetupStep>> steps_;
  std::vector<std::string> opened_;
  SetupDialogRunner previous_;
};

// A fresh document with the set-up as start-up leaves it.
class SetupDialogFixture : public ShellFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  SimulationSetup& Sim() { return Doc().gSimSetup; }
  ScriptedSetupDialogs dialogs_;
};
