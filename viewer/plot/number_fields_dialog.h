// Small dialogs made only of number fields (the eye set-up, the histogram
// options and yield): the rows they show and the check their OK runs, so
// the rules run without a window. The window side shows the dialog over the
// model (viewer/plot/ui/wx_number_fields_dialog.h); tests install a
// scripted one. Without one installed every such dialog counts as
// cancelled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "viewer/plot/number_field.h"

namespace qv::viewer {

struct NumberFieldRow {
  // The text before the box ("Period:"); rows of a group after the first
  // show theirs beside the box ("max").
  std::string label;
  NumberField field;
};

struct NumberFieldsDialog {
  std::string title;
  std::vector<NumberFieldRow> rows;
  // The control that takes the cursor when the dialog opens.
  int focusControl = 0;
  // OK: reads the edited boxes and checks them (showing its own message);
  // true lets the dialog close, false keeps it open.
  std::function<bool(NumberFieldsDialog&, FieldDialog&)> accept;

  NumberField* Field(int controlId);
  // Shows every row's value in its box.
  void ShowAll(FieldDialog& dialog);
  // Reads every edited box; false when one holds no number (nothing is
  // said: the dialog stays open on it).
  bool ReadAll(FieldDialog& dialog);
};

class NumberFieldsUi {
 public:
  virtual ~NumberFieldsUi() = default;
  // Shows the dialog until its accept lets it close (true) or it is
  // cancelled (false).
  virtual bool RunNumberFields(NumberFieldsDialog& dialog) = 0;
};

// Installs ui (not owned; null: none). Returns the old one.
NumberFieldsUi* SetNumberFieldsUi(NumberFieldsUi* ui);
// Runs the dialog on the installed UI; false without one.
bool RunNumberFieldsDialog(NumberFieldsDialog& dialog);

}  // namespace qv::viewer
