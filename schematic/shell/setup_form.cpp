/*
 * Carries values between the simulation set-up and the controls of its dialogs, and runs those
 * dialogs through a replaceable runner. The Form functions build the items of a layout. Each Show
 * function fills a control, and its Take partner brings the user's entry back, with the modified
 * mark deciding whether a text was touched at all. FieldChecks then judges stored values, showing
 * a message and moving the focus for each one that fails. Runner results are narrowed to 1 or 0
 * before callers see them.
 */
#include "schematic/shell/setup_form.h"

#include <cmath>
#include <cstring>

#include "common/analysis_limits.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/simulation_setup.h"

namespace {

// Kept inside the function so that it is constructed at first use, even when a runner is installed
// during static initialisation.
SetupDialogRunner& Runner() {
  static SetupDialogRunner runner;
  return runner;
}

}  // namespace

// Id 0 is shared by groups and plain labels, so asking for 0 gives null instead of the first of
// them.
const FormItem* FormLayout::Find(int id) const {
  for (const FormItem& item : items)
    if (item.id == id && id != 0) return &item;
  return nullptr;
}

FormItem FormGroup(const char* label, int labelWidth) { return {FormKind::kGroup, 0, label, labelWidth}; }
FormItem FormEndGroup() { return {FormKind::kEndGroup}; }
FormItem FormStatic(int id, const char* label, bool sameRow) { return {FormKind::kStatic, id, label, 0, sameRow}; }
FormItem FormText(int id, const char* label, int chars, bool sameRow) {
  return {FormKind::kText, id, label, chars, sameRow};
}
FormItem FormLines(int id, const char* label) { return {FormKind::kMultiText, id, label}; }
FormItem FormCheck(int id, const char* label, bool sameRow) { return {FormKind::kCheck, id, label, 0, sameRow}; }
FormItem FormRadio(int id, const char* label, bool groupStart, bool sameRow) {
  return {FormKind::kRadio, id, label, 0, sameRow, groupStart};
}
FormItem FormButton(int id, const char* label, bool sameRow) { return {FormKind::kButton, id, label, 0, sameRow}; }
FormItem FormChoice(int id, const char* label, bool sameRow) { return {FormKind::kChoice, id, label, 0, sameRow}; }
FormItem FormList(int id, const char* label) { return {FormKind::kListBox, id, label}; }
FormItem FormPreview(int id, bool withAxes, bool sameRow) {
  return {FormKind::kPreview, id, "", withAxes ? 1 : 0, sameRow};
}

// Hands back the runner that was installed, so a caller can put it back later.
SetupDialogRunner SetSetupDialogRunner(SetupDialogRunner runner) {
  SetupDialogRunner old = std::move(Runner());
  Runner() = std::move(runner);
  return old;
}

int RunSetupDialog(void* owner, SetupDialogModel& model) {
  // An empty runner counts as a dialog that could not be shown, because calling an empty
  // std::function would throw.
  int result = Runner() ? Runner()(owner, model) : -1;
  if (result < 0) {
    ShowDialogFailedBox();
    return 0;
  }
  return result == 1 ? 1 : 0;
}

int RunOptionDialog(void* owner, SetupDialogModel& model, std::int32_t* state) {
  int result = RunSetupDialog(owner, model);
  // Only -1 is changed, and only after OK; an option that already has a state keeps it, and Cancel
  // leaves -1 in place.
  if (result == 1 && *state == -1) *state = 0;
  return result;
}

void ShowTextField(SetupControls& c, int id, const char* text) {
  c.SetText(id, text ? text : "");
  // The mark is cleared after the text is set, so that only a later change by the user counts as a
  // modification.
  c.SetModified(id, false);
}

bool TakeTextField(SetupControls& c, int id, char* field, std::size_t size) {
  if (!c.IsModified(id) || size == 0) return false;
  // One byte is kept for the terminator, which the zero fill below supplies: with size 4 the text
  // "abcde" is stored as "abc" and a zero.
  std::string text = c.Text(id).substr(0, size - 1);
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), text.size());
  c.SetModified(id, false);
  return true;
}

void ShowNumber(SetupControls& c, int id, double value) {
  NumberField field{id, -1, 0, value};
  ShowNumberField(c, &field);
}

bool TakeNumber(SetupControls& c, int id, double* value) {
  NumberField field{id, -1, 0, *value};
  // Any result other than 1 leaves the caller's value as it was.
  if (ReadNumberField(c, &field) != 1) return false;
  *value = field.value;
  return true;
}

void ShowInteger(SetupControls& c, int id, int value) {
  IntField field{id, 1, 0, value};
  ShowIntField(c, &field);
}

bool TakeInteger(SetupControls& c, int id, std::int32_t* value) {
  IntField field{id, 1, 0, *value};
  // An emptied field reads without a value, and the old number then stays.
  if (!ReadIntField(c, &field) || !field.hasValue) return false;
  *value = field.value;
  return true;
}

void ShowCheck(SetupControls& c, int id, bool checked) { c.SetChecked(id, checked); }

// The buttons must have consecutive ids. A value outside 0 to count - 1 unchecks them all, which
// RadioIndex reads back as 0.
void ShowRadio(SetupControls& c, int firstId, int count, int value) {
  for (int i = 0; i < count; ++i) c.SetChecked(firstId + i, i == value);
}

int RadioIndex(const SetupControls& c, int firstId, int count) {
  for (int i = 0; i < count; ++i)
    if (c.Checked(firstId + i)) return i;
  return 0;
}

void ShowNameListField(SetupControls& c, int id, const VariableList& list) {
  c.SetText(id, VariableListFieldText(list));
  c.SetModified(id, false);
}

int TakeNameListField(SetupControls& c, int id, VariableList* list) {
  // An untouched field is not parsed again, so the list keeps its entries exactly as they were.
  if (!c.IsModified(id)) return list->count;
  c.SetModified(id, false);
  return SetVariableListFromText(list, c.Text(id).c_str());
}

void ShowNameListLines(SetupControls& c, int id, const VariableList& list, int width) {
  c.SetText(id, VariableListLinesText(list, width));
  c.SetModified(id, false);
}

int TakeNameListLines(SetupControls& c, int id, VariableList* list) {
  // The shown text was broken into lines for display; without a change it is not read back into
  // the list.
  if (!c.IsModified(id)) return list->count;
  c.SetModified(id, false);
  return SetVariableListFromLines(list, c.Text(id).c_str());
}

void ShowValueListField(SetupControls& c, int id, const ValueList& list) {
  c.SetText(id, ValueListFieldText(list));
  c.SetModified(id, false);
}

int TakeValueListField(SetupControls& c, int id, ValueList* list) {
  if (!c.IsModified(id)) return list->count;
  c.SetModified(id, false);
  return SetValueListFromText(list, c.Text(id).c_str());
}

namespace {

// "Start value" as it stands inside a message: "Invalid start value 0".
std::string InsideMessage(const char* name) {
  std::string text(name);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

}  // namespace

// The unset mark lies at or above the threshold and is reported as missing. A large negative
// number is below the threshold but fails the size test, so it is reported as invalid, as is a
// NaN, which fails both comparisons.
bool FieldChecks::Needed(int id, double value, const char* name) {
  if (value < kUnsetThreshold && std::fabs(value) < qv::kMostAnalysisValue) return true;
  if (value >= kUnsetThreshold) {
    InfoBox("%s missing", name);
  } else {
    InfoBox("Invalid %s %G", InsideMessage(name).c_str(), value);
  }
  return Fail(id);
}

bool FieldChecks::Positive(int id, double value, const char* name, bool zero) {
  // Written as what passes, so a NaN fails too; 0 passes only when zero is set.
  if (value > 0 || (zero && value == 0)) return true;
  InfoBox("Invalid %s %G", InsideMessage(name).c_str(), value);
  return Fail(id);
}

bool FieldChecks::WithinSweepPoints(int id, double points) {
  // Exactly the maximum still passes. The count stays a double, so a huge one is compared without
  // overflowing an integer.
  if (points <= static_cast<double>(qv::kMaxSourceSweepPoints)) return true;
  InfoBox("Sweep of more than %lld points", qv::kMaxSourceSweepPoints);
  return Fail(id);
}

// Returns false so that a check can end with it directly. Once ok_ is false nothing here sets it
// back, so one FieldChecks object serves one pass over the fields.
bool FieldChecks::Fail(int id) {
  c_.Focus(id);
  ok_ = false;
  return false;
}
