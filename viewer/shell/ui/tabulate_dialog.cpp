/*
 * Asks for the variable name in a modal wx dialog, with the previous name filled in.
 */
#include "viewer/shell/ui/tabulate_dialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "common/ui/wx_text_limit.h"
#include "viewer/data/tabulate.h"

namespace qv::viewer {

int WxTabulateNameUi::AskName(std::string* name) {
  // The dialog lives on the stack; the controls made with new belong to it and are destroyed with
  // it.
  wxDialog dialog(owner_, wxID_ANY, "Tabulate Variable", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                  kTabulateDialogName);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(&dialog, wxID_ANY, "Enter variable name:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
  auto* field = new wxTextCtrl(&dialog, 101, wxString::FromUTF8(name->c_str()), wxDefaultPosition, wxSize(260, -1));
  // The same limit TabulateCommand cuts the name to, so the user sees while typing what fits.
  qv::LimitTextLength(field, kTabulateNameChars);
  top->Add(field, 0, wxEXPAND | wxALL, 10);
  top->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  dialog.SetSizerAndFit(top);
  field->SetFocus();
  // Cancelling or closing the dialog leaves *name as it was.
  if (dialog.ShowModal() != wxID_OK) return 0;
  *name = std::string(field->GetValue().utf8_str());
  wxBusyCursor wait;
  return 1;
}

}  // namespace qv::viewer
