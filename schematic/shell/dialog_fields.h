// Numeric fields of the editor's dialogs: an edit control shown from, and
// read back into, a small record, so that a field is taken only when the
// user changed it and an empty field means "no value".
//
// The controls are reached through DialogControls: the program wraps its
// dialog's text controls (whose own modified flag decides what changed);
// tests use a table of texts.
#pragma once

#include <cstdint>
#include <string>

class DialogControls {
 public:
  virtual ~DialogControls() = default;
  virtual std::string Text(int id) const = 0;
  // Sets the text without marking the control modified.
  virtual void SetText(int id, const std::string& text) = 0;
  virtual bool IsModified(int id) const = 0;
  virtual void SetModified(int id, bool modified) = 0;
};

// An integer field; an empty field has no value.
struct IntField {
  std::int32_t id = 0;
  std::int32_t hasValue = 0;
  std::int32_t modified = 0;  // set by ReadIntField when the text was changed
  std::int32_t value = 0;
};

// A SPICE number in engineering notation; 9.99e299 is unset and every
// magnitude of 9.9899001e299 or more shows as an empty field.
struct NumberField {
  std::int32_t id = 0;
  std::int32_t digits = -1;  // significant digits shown; -1 six
  std::int32_t changed = 0;  // set by ReadNumberField when a value was taken
  double value = 9.99e299;
};

// Shows "%d" of the value, or an empty text without one; 1.
int ShowIntField(DialogControls& dialog, IntField* field);
// 1 when the text was changed since it was shown (it is then taken: digits
// after optional blanks and sign, "12a" as 12 and letters as 0; an empty
// text clears the value), else 0.
int ReadIntField(DialogControls& dialog, IntField* field);
// Shows the value in engineering notation ("10K"), or an empty text; 1.
int ShowNumberField(DialogControls& dialog, NumberField* field);
// 1 when a value was taken (an empty text is unset), 0 when the text was not
// changed, -1 when the changed text is no number (the value stays).
int ReadNumberField(DialogControls& dialog, NumberField* field);
