/*
 * Carries numbers between dialog controls and field records, using the control's modified flag to
 * tell typed text from shown text. Showing a field clears the flag, so a later read takes the text
 * only if it was edited since. Reading clears it again, so each edit is taken once.
 */
#include "schematic/shell/dialog_fields.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "schematic/model/text_utils.h"

namespace {

constexpr std::size_t kIntTextLength = 15;
constexpr std::size_t kNumberTextLength = 35;
// Lies a little below the 9.99e299 that marks an unset value, so the test does not need an exact
// match.
constexpr double kEmptyThreshold = 9.9899001e299;

// The standard decimal conversion: blanks, a sign and digits; 0 when there
// are none, the int range at most.
std::int32_t DecimalValue(const std::string& text) {
  errno = 0;
  long value = std::strtol(text.c_str(), nullptr, 10);
  // Out of range values stop at the limits: "3000000000" gives 2147483647.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace

int ShowIntField(DialogControls& dialog, IntField* field) {
  dialog.SetText(field->id, field->hasValue ? std::to_string(field->value) : std::string());
  dialog.SetModified(field->id, false);
  field->modified = 0;
  return 1;
}

int ReadIntField(DialogControls& dialog, IntField* field) {
  // An unchanged control leaves the whole record alone, including a modified mark from an earlier
  // read.
  if (!dialog.IsModified(field->id)) return 0;
  std::string text = dialog.Text(field->id).substr(0, kIntTextLength);
  if (!text.empty()) {
    field->value = DecimalValue(text);
    field->hasValue = 1;
  } else {
    // The old number stays in value, so hasValue must be checked before using it.
    field->hasValue = 0;
  }
  field->modified = 1;
  dialog.SetModified(field->id, false);
  return 1;
}

int ShowNumberField(DialogControls& dialog, NumberField* field) {
  std::string text;
  if (std::fabs(field->value) < kEmptyThreshold) {
    char buffer[64];
    FormatEngineering(field->value, field->digits, buffer);
    text = buffer;
  }
  dialog.SetText(field->id, text);
  dialog.SetModified(field->id, false);
  field->changed = 0;
  return 1;
}

int ReadNumberField(DialogControls& dialog, NumberField* field) {
  field->changed = 0;
  if (!dialog.IsModified(field->id)) return 0;
  std::string text = dialog.Text(field->id).substr(0, kNumberTextLength);
  int result = 1;
  if (text.empty()) {
    field->value = UndefinedValue;
    field->changed = 1;
  } else {
    char buffer[kNumberTextLength + 1];
    std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    // Parsed into a local so that refused text cannot disturb the field's value.
    double value = 0.0;
    if (ParseSpiceNumber(buffer, &value, true) < 0) {
      result = -1;
    } else {
      field->value = value;
      field->changed = 1;
    }
  }
  // The flag is cleared for refused text too, so -1 is returned once per edit and the next read
  // gives 0.
  dialog.SetModified(field->id, false);
  return result;
}
