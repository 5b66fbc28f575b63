/*
 * Reads and writes a dialog's text boxes by window id, looking each one up anew at every call, so
 * boxes may be created after this object.
 */
#include "viewer/plot/ui/wx_field_dialog.h"

#include <wx/textctrl.h>

namespace qv::viewer {

namespace {
wxTextCtrl* FindTextControl(wxWindow* dialog, int id) {
  return dialog ? dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id)) : nullptr;
}
}  // namespace

void WxFieldDialog::SetFieldText(int controlId, const std::string& text) {
  // ChangeValue sends no text event and leaves the control unmodified.
  if (wxTextCtrl* c = FindTextControl(dialog_, controlId)) c->ChangeValue(wxString::FromUTF8(text));
}

std::string WxFieldDialog::GetFieldText(int controlId, int maxChars) {
  wxTextCtrl* c = FindTextControl(dialog_, controlId);
  if (!c) return {};
  // The limit counts characters before the conversion to UTF-8, so five letters "é" pass a limit
  // of 5 and return 10 bytes.
  return std::string(c->GetValue().Left(static_cast<size_t>(maxChars)).utf8_str());
}

bool WxFieldDialog::IsFieldModified(int controlId) {
  wxTextCtrl* c = FindTextControl(dialog_, controlId);
  return c && c->IsModified();
}

void WxFieldDialog::SetFieldModified(int controlId, bool modified) {
  if (wxTextCtrl* c = FindTextControl(dialog_, controlId)) c->SetModified(modified);
}

}  // namespace qv::viewer
