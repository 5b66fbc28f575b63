/*
 * Looks up, shows and reads the rows of a number dialog, and hands the dialog to the installed
 * window side.
 */
#include "viewer/plot/number_fields_dialog.h"

namespace qv::viewer {

namespace {
NumberFieldsUi* gUi = nullptr;
}

NumberField* NumberFieldsDialog::Field(int controlId) {
  for (NumberFieldRow& row : rows)
    if (row.field.controlId == controlId) return &row.field;
  return nullptr;
}

void NumberFieldsDialog::ShowAll(FieldDialog& dialog) {
  for (NumberFieldRow& row : rows) ShowNumberField(dialog, &row.field);
}

bool NumberFieldsDialog::ReadAll(FieldDialog& dialog) {
  // Stops at the first bad box; rows read before it keep their new values. The modification flags
  // stay set, so the next OK reads those boxes again.
  for (NumberFieldRow& row : rows)
    if (ReadNumberFieldEx(dialog, &row.field, false) < 0) return false;
  return true;
}

NumberFieldsUi* SetNumberFieldsUi(NumberFieldsUi* ui) {
  NumberFieldsUi* old = gUi;
  gUi = ui;
  return old;
}

bool RunNumberFieldsDialog(NumberFieldsDialog& dialog) { return gUi && gUi->RunNumberFields(dialog); }

}  // namespace qv::viewer
