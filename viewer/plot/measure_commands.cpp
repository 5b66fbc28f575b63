/*
 * Carries a measurement from menu command to result. The command id gives a kind, the kind gives a
 * form with its captions and stored settings, and once the dialog is accepted the form is stored,
 * the measurement run and its result shown. The dialog works on the settings held in the form, so
 * Cancel leaves the stored ones alone. The captions also act as switches: ShowMeasureForm and
 * ReadMeasureForm both pass over the X variable, a value or the range when its caption is null.
 */
#include "viewer/plot/measure_commands.h"

#include "viewer/data/measure_framework.h"
#include "viewer/data/measurements.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/analysis_source.h"

namespace qv::viewer {

namespace {

MeasureDialogUi* gUi = nullptr;

void ShowText(FieldDialog& dialog, int id, const std::string& text) { dialog.SetFieldText(id, text); }

void ReadText(FieldDialog& dialog, int id, std::string* text) {
  // Only text the user has changed is taken, so other settings stay as stored. Clearing the mark
  // below keeps a second reading from taking the same text again.
  if (!dialog.IsFieldModified(id)) return;
  *text = dialog.GetFieldText(id, static_cast<int>(kMeasureNameChars));
  dialog.SetFieldModified(id, false);
}

}  // namespace

int MeasureKindOfCommand(int commandId) {
  switch (commandId) {
    // These four commands share one kind and one stored record; MeasureFormFor tells them apart by
    // the command id.
    case 261:
    case 262:
    case 272:
    case 273: return kMeasureMinMax;
    case 263: return kMeasureDelta;
    case 264: return kMeasureDelay;
    case 265: return kMeasureValue;
    case 266: return kMeasureWidth;
    case 267: return kMeasureFreq;
    case 269: return kMeasureRms;
    case 270: return kMeasureArea;
    case 271: return kMeasureMean;
    default: return -1;
  }
}

MeasureForm MeasureFormFor(int commandId) {
  MeasureForm f;
  f.commandId = commandId;
  f.kind = MeasureKindOfCommand(commandId);
  // An id without a kind gets the area form, so that the settings are looked up with a valid kind.
  // MeasureCommand turns such ids away before this point.
  if (f.kind < 0) f.kind = kMeasureArea;
  f.settings = MeasureSettingsOf(f.kind);
  switch (f.kind) {
    case kMeasureArea:
    case kMeasureMean:
    case kMeasureRms:
      f.resource = "MEASURE_GENERIC_DLG";
      f.title = f.kind == kMeasureArea   ? "Measure Area Setup"
                : f.kind == kMeasureMean ? "Measure Mean Setup"
                                         : "Measure RMS Setup";
      f.rangeCaption = "X Data Range:";
      break;
    case kMeasureMinMax:
      f.resource = "MEASURE_MINMAX_DLG";
      // Set from the command on every call, whatever was stored last: 272 gives seekMaximum false
      // and xPosition true, the X at the minimum.
      f.settings.seekMaximum = commandId == 262 || commandId == 273;
      f.settings.xPosition = commandId == 272 || commandId == 273;
      f.title = commandId == 261   ? "Measure Minimum Value Setup"
                : commandId == 262 ? "Measure Maximum Value Setup"
                : commandId == 272 ? "Measure X at Minimum Value Setup"
                                   : "Measure X at Maximum Value Setup";
      f.xCaption = "X variable:";
      f.rangeCaption = "X Search Range:";
      break;
    case kMeasureValue:
      f.resource = "MEASURE_VALUE_DLG";
      f.title = "Measure Value Setup";
      f.xCaption = "X variable:";
      f.value1Caption = "X Value:";
      f.valueMode = true;
      f.rangeCaption = "Y Accept Range:";
      break;
    case kMeasureDelta:
      f.resource = "MEASURE_DELTA_DLG";
      f.title = "Measure Y Delta Setup";
      f.xCaption = "X variable:";
      f.value1Caption = "X Values:";
      // Empty but not null: the second value is in use and merely has no caption of its own.
      f.value2Caption = "";
      f.valueMode = true;
      break;
    case kMeasureDelay:
      f.resource = "MEASURE_DELAY_DLG";
      f.title = "Measure Delay Setup";
      f.yCaption = "Waveform 1:";
      // For a delay the X variable control holds the second waveform, so showing and reading the
      // form use secondVariable in place of xVariable.
      f.xCaption = "Waveform 2:";
      f.value1Caption = "Waveform Values:";
      f.value2Caption = "";
      f.valueMode = true;
      f.edges = true;
      f.rangeCaption = "X Search Range:";
      break;
    case kMeasureFreq:
      f.resource = "MEASURE_FREQ_DLG";
      f.title = "Measure Frequency Setup";
      f.xCaption = "X variable:";
      f.value1Caption = "* Y Value:";
      f.valueMode = true;
      f.rangeCaption = "* X Search Range:";
      break;
    case kMeasureWidth:
      f.resource = "MEASURE_WIDTH_DLG";
      f.title = "Measure Width Setup";
      f.xCaption = "X variable:";
      f.value1Caption = "Y Value:";
      f.valueMode = true;
      f.levelModes = true;
      f.rangeCaption = "X Search Range:";
      break;
    default: break;
  }
  f.value1.value = f.settings.value1;
  f.value2.value = f.settings.value2;
  f.minimum.value = f.settings.minimum;
  f.maximum.value = f.settings.maximum;
  return f;
}

void ShowMeasureForm(FieldDialog& dialog, MeasureForm& form) {
  const MeasureSettings& s = form.settings;
  ShowText(dialog, kMeasureName, s.resultName);
  ShowText(dialog, kMeasureYVariable, s.yVariable);
  if (form.xCaption) ShowText(dialog, kMeasureXVariable, form.kind == kMeasureDelay ? s.secondVariable : s.xVariable);
  if (form.value1Caption) ShowNumberField(dialog, &form.value1);
  if (form.value2Caption) ShowNumberField(dialog, &form.value2);
  if (form.rangeCaption) {
    ShowNumberField(dialog, &form.minimum);
    ShowNumberField(dialog, &form.maximum);
  }
}

bool ReadMeasureForm(FieldDialog& dialog, MeasureForm& form, int* badControl) {
  MeasureSettings& s = form.settings;
  ReadText(dialog, kMeasureName, &s.resultName);
  ReadText(dialog, kMeasureYVariable, &s.yVariable);
  if (form.xCaption) ReadText(dialog, kMeasureXVariable, form.kind == kMeasureDelay ? &s.secondVariable : &s.xVariable);
  // A null entry stands for a number this form does not use and is skipped below. One caption
  // covers both ends of the range.
  NumberField* fields[] = {form.value1Caption ? &form.value1 : nullptr, form.value2Caption ? &form.value2 : nullptr,
                           form.rangeCaption ? &form.minimum : nullptr, form.rangeCaption ? &form.maximum : nullptr};
  for (NumberField* field : fields) {
    if (!field) continue;
    if (ReadNumberField(dialog, field) < 0) {
      // The first number that cannot be read ends the reading, and its control is passed back if
      // the caller asked for it. Changed texts are already in the form's settings by then, but
      // none of the numbers are.
      if (badControl) *badControl = field->controlId;
      return false;
    }
  }
  // Reached only after every number in use has been read, so the settings never take just some of
  // them from a failed reading. A number that was not changed keeps its stored value.
  if (form.value1.changed) s.value1 = form.value1.value;
  if (form.value2.changed) s.value2 = form.value2.value;
  if (form.minimum.changed) s.minimum = form.minimum.value;
  if (form.maximum.changed) s.maximum = form.maximum.value;
  return true;
}

void StoreMeasureForm(const MeasureForm& form) { MeasureSettingsOf(form.kind) = form.settings; }

MeasureDialogUi* SetMeasureDialogUi(MeasureDialogUi* ui) {
  MeasureDialogUi* old = gUi;
  gUi = ui;
  return old;
}

void MeasureCommand(int commandId) {
  if (MeasureKindOfCommand(commandId) < 0) return;
  Data().gCurrentDataClass = 0;
  // Both a completed selection and a current analysis are needed before the dialog is worth
  // showing.
  if (SelectAnalysisSource(kSelectInteractive) != 1 || Data().gCurrentAnalysis < 0) return;
  MeasureForm form = MeasureFormFor(commandId);
  if (!gUi) {
    ShowDialogFailedBox();
    return;
  }
  if (!gUi->RunMeasureDialog(form)) return;
  // Stored before the run, because RunMeasurement is given only the kind and not the form.
  StoreMeasureForm(form);
  // A result of zero or less shows nothing here.
  if (RunMeasurement(form.kind) > 0) ShowMeasureResult(Data().gMeasure.resultName, Data().gMeasure.resultCount);
}

}  // namespace qv::viewer
