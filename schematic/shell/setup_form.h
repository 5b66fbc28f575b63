// The simulation set-up dialogs as data: each dialog is a list of controls
// (its form) and a model that fills the controls, answers the user's clicks
// and stores the controls into the set-up on OK.
//
// The program shows a form in a window built from the list; tests drive the
// same model through a table of control states. Either way the model reaches
// its controls only through SetupControls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "schematic/model/setup_lists.h"
#include "schematic/shell/dialog_fields.h"

// Kinds of form items. A group frames the items up to its end; a radio
// button with groupStart begins a new radio group.
// A preview shows the symbol of the shared symbol preview (symbol_preview.h).
enum class FormKind {
  kGroup,
  kEndGroup,
  kStatic,
  kText,
  kMultiText,
  kCheck,
  kRadio,
  kButton,
  kChoice,
  kListBox,
  kPreview
};

struct FormItem {
  FormKind kind;
  int id = 0;  // 0 for groups and plain labels
  const char* label = "";
  // Text fields: the characters the field takes (0: no limit); multi-line
  // fields: the lines shown (0: a few); groups: the width in pixels of the
  // labels of its rows; previews: 1 to draw the region box, axes and grid
  // dots.
  int size = 0;
  bool sameRow = false;     // shown right of the item before it
  bool groupStart = false;  // the first button of a radio group
};

struct FormLayout {
  const char* title;
  std::vector<FormItem> items;
  // A dialog whose every change is made at once has one "Close" button in
  // place of OK and Cancel; it ends as OK does.
  bool closeOnly = false;
  // The OK button's text when it is not "OK".
  const char* okLabel = nullptr;
  const FormItem* Find(int id) const;
};

// Shorthands for the form tables.
FormItem FormGroup(const char* label, int labelWidth = 0);
FormItem FormEndGroup();
FormItem FormStatic(int id, const char* label, bool sameRow = false);
FormItem FormText(int id, const char* label, int chars = 63, bool sameRow = false);
FormItem FormLines(int id, const char* label);
FormItem FormCheck(int id, const char* label, bool sameRow = false);
FormItem FormRadio(int id, const char* label, bool groupStart = false, bool sameRow = false);
FormItem FormButton(int id, const char* label, bool sameRow = false);
FormItem FormChoice(int id, const char* label, bool sameRow = false);
FormItem FormList(int id, const char* label);
// A symbol preview, right of the item before it unless it starts a row.
FormItem FormPreview(int id, bool withAxes = false, bool sameRow = true);

// The controls of a shown form, by id. Texts belong to text fields (and the
// labels of static texts); checks to check boxes and radio buttons; items
// and selections to drop-down lists and list boxes.
class SetupControls : public DialogControls {
 public:
  virtual bool Checked(int id) const = 0;
  virtual void SetChecked(int id, bool checked) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void Enable(int id, bool enabled) = 0;
  virtual void Focus(int id) = 0;
  virtual void SetLabel(int id, const std::string& label) = 0;
  virtual void SetItems(int id, const std::vector<std::string>& items) = 0;
  virtual int Selection(int id) const = 0;
  virtual void Select(int id, int index) = 0;
  // The window the form is shown in: the owner of the dialogs it opens.
  virtual void* Window() = 0;
  // A preview shows the symbol preview as it is now.
  virtual void Redraw(int /*id*/) {}
};

// What reached a control: a click on a button, check box or radio button, a
// changed selection of a list, a changed text, or a double click on a list
// entry.
enum class FormEvent { kClick, kSelect, kTextChange, kActivate };

// The rules of one dialog.
class SetupDialogModel {
 public:
  virtual ~SetupDialogModel() = default;
  virtual const FormLayout& Layout() const = 0;
  // Fills the controls, enables them and sets the focus.
  virtual void Open(SetupControls& controls) = 0;
  // A control reported an event (after a check box or radio button changed).
  virtual void Command(SetupControls&, int /*id*/, FormEvent) {}
  // OK: stores the controls; false keeps the dialog open.
  virtual bool Ok(SetupControls& controls) = 0;
  // A double click on an entry of this list ends the dialog as OK does.
  virtual bool EndsOnActivate(int /*id*/) const { return false; }
  // After a command: true when that command finished the dialog's work, so
  // the dialog ends as after OK (a Save As that saved).
  virtual bool Finished() const { return false; }
};

// Shows a form modally: 1 after OK, 0 after Cancel or the close box, -1 when
// the window could not be made. The program installs the window version;
// tests install scripted ones. Returns the runner it replaced.
using SetupDialogRunner = std::function<int(void* owner, SetupDialogModel& model)>;
SetupDialogRunner SetSetupDialogRunner(SetupDialogRunner runner);
// Runs the form: its result, or "Unable to display dialog" and 0.
int RunSetupDialog(void* owner, SetupDialogModel& model);
// The same for an option's own dialog: after OK an option never set up (-1)
// becomes set up but off (0).
int RunOptionDialog(void* owner, SetupDialogModel& model, std::int32_t* state);

// The field kinds the dialogs share. A text, number or integer field is taken
// back only when the user changed it.
void ShowTextField(SetupControls& c, int id, const char* text);
// Copies a changed text (cut to size - 1 characters) into the field; true
// when it was changed.
bool TakeTextField(SetupControls& c, int id, char* field, std::size_t size);
template <std::size_t N>
bool TakeTextField(SetupControls& c, int id, char (&field)[N]) {
  return TakeTextField(c, id, field, N);
}
// Six significant digits with an engineering suffix; unset shows empty and an
// emptied field gives the unset value; a text that is no number is not taken.
void ShowNumber(SetupControls& c, int id, double value);
bool TakeNumber(SetupControls& c, int id, double* value);
// "%d"; an emptied field leaves the value, a text that is no number gives 0.
void ShowInteger(SetupControls& c, int id, int value);
bool TakeInteger(SetupControls& c, int id, std::int32_t* value);
void ShowCheck(SetupControls& c, int id, bool checked);
// The radio group of count buttons from firstId: the button of index value.
void ShowRadio(SetupControls& c, int firstId, int count, int value);
// The index of the first checked button, 0 when none is.
int RadioIndex(const SetupControls& c, int firstId, int count);
// The list fields: a one-line field of names or values, a multi-line field of
// names broken into lines of about width characters. A changed field
// replaces the list; the list's count is returned either way.
void ShowNameListField(SetupControls& c, int id, const VariableList& list);
int TakeNameListField(SetupControls& c, int id, VariableList* list);
void ShowNameListLines(SetupControls& c, int id, const VariableList& list, int width);
int TakeNameListLines(SetupControls& c, int id, VariableList* list);
void ShowValueListField(SetupControls& c, int id, const ValueList& list);
int TakeValueListField(SetupControls& c, int id, ValueList* list);

// The checks of the fields an analysis needs on OK: each failure shows its
// box and moves the focus to its field; the values stay stored. The engine
// refuses the same values before its run, where the user learns it later.
class FieldChecks {
 public:
  explicit FieldChecks(SetupControls& c) : c_(c) {}

  // A field the analysis cannot run without: an emptied one holds the unset
  // mark, which would be written out as a number ("%s missing"); a value
  // beyond what an analysis can use is invalid.
  bool Needed(int id, double value, const char* name);
  // A value the analysis needs above 0 (or from 0 with zero).
  bool Positive(int id, double value, const char* name, bool zero = false);
  // A sweep past the engine's bound of points.
  bool WithinSweepPoints(int id, double points);
  // Fails the check of the field: its box was shown.
  bool Fail(int id);
  bool ok() const { return ok_; }

 private:
  SetupControls& c_;
  bool ok_ = true;
};
