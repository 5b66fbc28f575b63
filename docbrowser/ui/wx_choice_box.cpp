/*
 * Builds a modal dialog from a ChoiceRequest and turns the button that ended it into an index into
 * the request's button list. Each button gets an ID derived from its index, and Show reverses that
 * mapping once ShowModal returns. InstallWxChoiceUi registers one shared instance through
 * SetChoiceUi.
 */
#include "docbrowser/ui/wx_choice_box.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace qv::docbrowser {
namespace {

// Button i carries ID 10 + i, so the third button has ID 12 and is reported as 2.
constexpr int kFirstButtonId = 10;

wxArtID IconFor(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error: return wxART_ERROR;
    case BoxIcon::Question: return wxART_QUESTION;
    case BoxIcon::Warning: return wxART_WARNING;
    case BoxIcon::Information: return wxART_INFORMATION;
    // An empty ID makes Show leave the bitmap out.
    default: return wxArtID();
  }
}

}  // namespace

int WxChoiceUi::Show(const ChoiceRequest& request) {
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  wxDialog dialog(parent, wxID_ANY, wxString::FromUTF8(request.caption));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  wxArtID art = IconFor(request.icon);
  if (!art.empty()) {
    row->Add(new wxStaticBitmap(&dialog, wxID_ANY, wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX)), 0,
             wxALL, 10);
  }
  auto* text = new wxStaticText(&dialog, wxID_ANY, wxString::FromUTF8(request.text));
  // Long texts wrap at five eighths of the screen.
  text->Wrap(wxDisplay(0u).GetGeometry().width * 5 / 8);
  row->Add(text, 1, wxALL, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  for (std::size_t i = 0; i < request.buttons.size(); ++i) {
    auto* b = new wxButton(&dialog, kFirstButtonId + static_cast<int>(i), wxString::FromUTF8(request.buttons[i]));
    if (static_cast<int>(i) == request.defaultButton) {
      b->SetDefault();
      b->SetFocus();
    }
    b->Bind(wxEVT_BUTTON, [&dialog, i](wxCommandEvent&) { dialog.EndModal(kFirstButtonId + static_cast<int>(i)); });
    buttons->Add(b, 0, wxALL, 5);
  }
  // Esc and the close box answer Cancel when there is one, else nothing.
  dialog.SetEscapeId(request.cancelButton >= 0 ? kFirstButtonId + request.cancelButton : wxID_NONE);
  // Capturing by reference works because ShowModal blocks, so dialog and request outlive the
  // handler.
  dialog.Bind(wxEVT_CLOSE_WINDOW, [&dialog, &request](wxCloseEvent& e) {
    if (request.cancelButton >= 0) dialog.EndModal(kFirstButtonId + request.cancelButton);
    else e.Veto();
  });
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(row, 1, wxEXPAND);
  top->Add(buttons, 0, wxALIGN_CENTER | wxBOTTOM, 8);
  // The fit must follow the wrapping and the adding of all controls, and centring needs the final
  // size.
  dialog.SetSizerAndFit(top);
  dialog.CentreOnScreen();
  int result = dialog.ShowModal();
  // With three buttons only 10 to 12 map to an index; any other result falls back to cancelButton,
  // which is negative when there is none.
  if (result >= kFirstButtonId && result < kFirstButtonId + static_cast<int>(request.buttons.size())) {
    return result - kFirstButtonId;
  }
  return request.cancelButton;
}

void InstallWxChoiceUi() {
  static WxChoiceUi ui;
  SetChoiceUi(&ui);
}

}  // namespace qv::docbrowser
