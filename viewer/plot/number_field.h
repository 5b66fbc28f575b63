// Number fields of the viewer's dialogs.
//
// A dialog shows and reads each numeric edit box through a small record that
// remembers whether the user changed the box, so the dialog writes back only
// what was edited. Real values appear in engineering notation ("10K", "470u");
// an empty box stands for the unset value 9.99e299 both ways.
//
// The records talk to the dialog through FieldDialog, so the rules run
// without a window; viewer/plot/ui/wx_field_dialog.h binds it to wx text
// controls.
#pragma once

#include <cstdint>
#include <string>

namespace qv::viewer {

struct NumberField {
  int32_t controlId = 0;
  int32_t digits = -1;  // significant digits of FormatEngineering
  int32_t width = 0;    // kept for the dialogs that set it; not used here
  int32_t changed = 0;  // 1 after a successful read of an edited box
  double value = 0.0;   // magnitude >= 9.99e299: unset
};

struct IntField {
  int32_t controlId = 0;
  int32_t hasValue = 0;
  int32_t changed = 0;
  int32_t value = 0;
};

// The edit controls of a dialog, found by id. Setting a control's text
// clears its modification flag, as typing sets it.
class FieldDialog {
 public:
  virtual ~FieldDialog() = default;
  virtual void SetFieldText(int controlId, const std::string& text) = 0;
  // The control's text, cut to maxChars characters.
  virtual std::string GetFieldText(int controlId, int maxChars) = 0;
  virtual bool IsFieldModified(int controlId) = 0;
  virtual void SetFieldModified(int controlId, bool modified) = 0;
};

// Longest texts read back from a box.
inline constexpr int kNumberFieldChars = 36;
inline constexpr int kIntFieldChars = 16;

int ShowNumberField(FieldDialog& dialog, NumberField* field);
// 0 when the box was not edited; 1 when the edit was taken (empty: unset);
// -1 when the text is no number (value and flag stay). With resetModify the
// box counts as unedited again after 1 and -1.
int ReadNumberFieldEx(FieldDialog& dialog, NumberField* field, bool resetModify);
int ReadNumberField(FieldDialog& dialog, NumberField* field);

int ShowIntField(FieldDialog& dialog, IntField* field);
// 0 when the box was not edited, else 1: a non-empty text stores its leading
// integer (0 without digits), an empty text clears hasValue and keeps value.
int ReadIntField(FieldDialog& dialog, IntField* field);

}  // namespace qv::viewer
