// The Measure menu's nine kinds of commands: each picks the analysis, shows
// its measurement's set-up dialog over the settings kept from its last use,
// measures every run and reports the result.
//
// The dialog is described by MeasureForm (which controls it has, their
// captions, the working copy of the settings) and lives behind
// MeasureDialogUi; the wx one is viewer/plot/ui/wx_measure_dialogs.h.
#pragma once

#include <string>

#include "viewer/data/measure_settings.h"
#include "viewer/plot/number_field.h"

namespace qv::viewer {

// Control ids of the MEASURE_*_DLG dialogs.
enum MeasureControl : int {
  kMeasureName = 101,
  kMeasureYVariable = 102,
  kMeasureXVariable = 103,  // DELAY: waveform 2
  kMeasureValue1 = 104,
  kMeasureValueMode = 105,
  kMeasureMinimum = 106,
  kMeasureMaximum = 107,
  kMeasureValue2 = 108,  // WIDTH: the Auto radio
  kMeasureEdge1 = 109,   // WIDTH: the High radio
  kMeasureEdge2 = 110,   // WIDTH: the Low radio
};

struct MeasureForm {
  int commandId = 0;
  int kind = kMeasureArea;
  const char* resource = "";
  std::string title;
  // The captions of the controls the dialog has; null: it has none.
  const char* yCaption = "Y variable:";
  const char* xCaption = nullptr;
  const char* value1Caption = nullptr;
  const char* value2Caption = nullptr;
  const char* rangeCaption = nullptr;  // the group of 106 and 107
  bool valueMode = false;
  bool edges = false;
  bool levelModes = false;
  MeasureSettings settings;
  NumberField value1{kMeasureValue1, 6, 0, 0, kMeasureUnset};
  NumberField value2{kMeasureValue2, 6, 0, 0, kMeasureUnset};
  NumberField minimum{kMeasureMinimum, 6, 0, 0, kMeasureUnset};
  NumberField maximum{kMeasureMaximum, 6, 0, 0, kMeasureUnset};
};

// The value-mode combo box's lines for modes 0, 1, 2, and the edge boxes'.
inline constexpr const char* kValueModeTexts[] = {"Absolute values", "Relative values", "Offset values"};
inline constexpr const char* kEdgeTexts[] = {"Any", "Rise", "Fall"};  // edges 0, 1, -1

// The measurement kind of a Measure menu command; -1 for another id.
int MeasureKindOfCommand(int commandId);
// The form of a command over its measurement's kept settings.
MeasureForm MeasureFormFor(int commandId);
// Fills the dialog's texts and number fields from the form.
void ShowMeasureForm(FieldDialog& dialog, MeasureForm& form);
// Reads back what was edited (texts only when modified, numbers only when
// changed); false for a number that does not parse (the control's id in
// *badControl).
bool ReadMeasureForm(FieldDialog& dialog, MeasureForm& form, int* badControl);
// OK: the form's settings become the measurement's.
void StoreMeasureForm(const MeasureForm& form);

class MeasureDialogUi {
 public:
  virtual ~MeasureDialogUi() = default;
  // True for OK, with the form read back.
  virtual bool RunMeasureDialog(MeasureForm& form) = 0;
};
// Installs ui (not owned; null: the dialogs cannot be shown). Returns the
// old one.
MeasureDialogUi* SetMeasureDialogUi(MeasureDialogUi* ui);

// The command: analysis selection, dialog, measurement and report.
void MeasureCommand(int commandId);

}  // namespace qv::viewer
