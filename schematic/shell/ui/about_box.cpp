/*
 * Builds the About box from the given texts and shows it modally: an icon beside the version and
 * notice, a line, then the product text and an OK button. Installing it hands RunAboutBox to the
 * help menu code as its runner.
 */
#include "schematic/shell/ui/about_box.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "schematic/shell/help_menu.h"

namespace {

// The texts are read as UTF-8. The result is 1 after OK, 0 when the box is closed another way.
int RunAboutBox(void* owner, const AboutBoxText& text) {
  wxDialog dialog(static_cast<wxWindow*>(owner), wxID_ANY, wxString::FromUTF8(text.title));
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* head = new wxBoxSizer(wxHORIZONTAL);
  head->Add(new wxStaticBitmap(&dialog, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
            wxALL, 10);
  auto* lines = new wxBoxSizer(wxVERTICAL);
  lines->Add(new wxStaticText(&dialog, wxID_ANY, wxString::FromUTF8(text.version)), 0, wxBOTTOM, 6);
  lines->Add(new wxStaticText(&dialog, wxID_ANY, wxString::FromUTF8(text.notice)), 0, wxBOTTOM, 6);
  head->Add(lines, 1, wxALL, 10);
  top->Add(head, 0, wxEXPAND);
  top->Add(new wxStaticLine(&dialog), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  top->Add(new wxStaticText(&dialog, wxID_ANY, wxString::FromUTF8(text.product)), 0, wxALL, 10);
  top->Add(new wxButton(&dialog, wxID_OK, "OK"), 0, wxALIGN_CENTER | wxBOTTOM, 10);
  // The dialog takes over the nested sizers here and deletes them with its controls.
  dialog.SetSizerAndFit(top);
  dialog.CentreOnParent();
  return dialog.ShowModal() == wxID_OK ? 1 : 0;
}

}  // namespace

void InstallAboutBox() { SetAboutBoxRunner(RunAboutBox); }
