/*
 * Shows the editor's name and version in a modal box and returns once the user closes it.
 */
#include "texteditor/ui/about_dialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace qv::texteditor {

void ShowAboutDialog(wxWindow* parent) {
  // Lives on the stack; the controls created with new belong to it and go with it.
  wxDialog dialog(parent, wxID_ANY, "About Quorvane Circuit File Editor");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(&dialog, wxID_ANY, "Quorvane Circuit File Editor 8.78"), 0, wxALL, 20);
  sizer->Add(new wxButton(&dialog, wxID_OK, "OK"), 0, wxALIGN_CENTER | wxBOTTOM, 15);
  dialog.SetSizerAndFit(sizer);
  dialog.CentreOnParent();
  dialog.ShowModal();
}

}  // namespace qv::texteditor
