/*
 * Moves numbers between records and edit boxes in both directions. Showing a field writes its text
 * and clears the changed flag. Reading looks at the box's modification flag first, so an untouched
 * box costs no precision by a round trip through its rounded text. The real and the integer fields
 * share this pattern but differ in how they treat blank and malformed text.
 */
#include "viewer/plot/number_field.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/ascii_text.h"
#include "common/spice_number.h"
#include "viewer/data/engineering_format.h"

namespace qv::viewer {

namespace {

bool IsUnset(double value) { return std::fabs(value) >= kUnsetValue; }

// atoi over the C locale, clamped to 32 bits instead of overflowing.
int32_t LeadingInteger(const std::string& text) {
  // Skips white space, takes one optional sign, then stops at the first character that is no
  // digit, so "12abc" gives 12 and "abc" gives 0.
  std::size_t i = 0;
  while (i < text.size() && qv::IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    v = v * 10 + (text[i] - '0');
    // Past 2^32 the result is clamped whatever follows, and stopping here keeps v far from
    // overflowing 64 bits.
    if (v > int64_t{1} << 32) break;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

int ShowNumberField(FieldDialog& dialog, NumberField* field) {
  dialog.SetFieldText(field->controlId, IsUnset(field->value) ? std::string() : FormatEngineering(field->value, field->digits));
  field->changed = 0;
  return 1;
}

int ReadNumberFieldEx(FieldDialog& dialog, NumberField* field, bool resetModify) {
  field->changed = 0;
  if (!dialog.IsFieldModified(field->controlId)) return 0;
  std::string text = dialog.GetFieldText(field->controlId, kNumberFieldChars);
  int result = -1;
  // A box holding just spaces counts as cleared too.
  if (qv::TrimSpace(text).empty()) {
    // A cleared box means "not given".
    field->value = kUnsetValue;
    field->changed = 1;
    result = 1;
  } else {
    double value = 0.0;
    if (ParseSpiceNumber(text.data(), &value, true) >= 0) {
      field->value = value;
      field->changed = 1;
      result = 1;
    }
  }
  // Also reached after a failed parse, so a second read returns 0 until the box is edited again.
  if (resetModify) dialog.SetFieldModified(field->controlId, false);
  return result;
}

int ReadNumberField(FieldDialog& dialog, NumberField* field) { return ReadNumberFieldEx(dialog, field, true); }

int ShowIntField(FieldDialog& dialog, IntField* field) {
  dialog.SetFieldText(field->controlId, field->hasValue ? std::to_string(field->value) : std::string());
  field->changed = 0;
  return 1;
}

int ReadIntField(FieldDialog& dialog, IntField* field) {
  field->changed = 0;
  if (!dialog.IsFieldModified(field->controlId)) return 0;
  const std::string text = dialog.GetFieldText(field->controlId, kIntFieldChars);
  // No trimming here: a box of spaces is not empty and reads as 0.
  if (text.empty()) {
    field->hasValue = 0;
  } else {
    field->value = LeadingInteger(text);
  }
  field->changed = 1;
  dialog.SetFieldModified(field->controlId, false);
  return 1;
}

}  // namespace qv::viewer
