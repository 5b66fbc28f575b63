/*
 * Reads and writes dialog fields by finding the text control with the given id at the time of each
 * call. Without a dialog, or when the id belongs to no text control, reads give empty text or
 * false and writes do nothing.
 */
#include "schematic/shell/ui/wx_dialog_fields.h"

#include <wx/textctrl.h>
#include <wx/window.h>

namespace {

wxTextCtrl* Control(wxWindow* dialog, int id) {
  return dialog ? dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id)) : nullptr;
}

}  // namespace

std::string WxDialogControls::Text(int id) const {
  wxTextCtrl* control = Control(dialog_, id);
  return control ? control->GetValue().ToStdString(wxConvUTF8) : std::string();
}

void WxDialogControls::SetText(int id, const std::string& text) {
  // ChangeValue leaves the control unmodified and sends no change event.
  if (wxTextCtrl* control = Control(dialog_, id)) control->ChangeValue(wxString::FromUTF8(text));
}

bool WxDialogControls::IsModified(int id) const {
  wxTextCtrl* control = Control(dialog_, id);
  return control && control->IsModified();
}

// Has to follow SetText when a field should count as changed, because SetText clears the flag.
void WxDialogControls::SetModified(int id, bool modified) {
  wxTextCtrl* control = Control(dialog_, id);
  if (!control) return;
  if (modified)
    control->MarkDirty();
  else
    control->DiscardEdits();
}
