/*
 * Shows the modal dialogs for editing one label's text and for editing a plot page's title,
 * subtitle, comment and axis captions. Text comes from the caller's string or struct, is edited in
 * length-limited fields and is written back as UTF-8. The captions of the Y axes share a single
 * edit field, so the radio buttons swap captions in and out of it. Both entry points return 1 for
 * OK and 0 otherwise, and need a non-null pointer because they dereference it unchecked.
 */
#include "common/ui/wx_text_limit.h"
#include "viewer/plot/ui/wx_label_dialogs.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace qv::viewer {

namespace {

wxString Wx(const std::string& s) { return wxString::FromUTF8(s); }
std::string Std(const wxString& s) { return std::string(s.utf8_str()); }

wxTextCtrl* Edit(wxWindow* parent, int id, const std::string& text, std::size_t maxLength) {
  auto* edit = new wxTextCtrl(parent, id, Wx(text), wxDefaultPosition, wxSize(420, -1));
  qv::LimitTextLength(edit, static_cast<unsigned long>(maxLength));
  return edit;
}

// A group box holding one edit field.
wxTextCtrl* GroupedEdit(wxWindow* parent, wxSizer* top, const char* title, int id, const std::string& text,
                        std::size_t maxLength) {
  // Controls inside a wxStaticBoxSizer are made children of its static box, not of the dialog, as
  // wxWidgets recommends.
  auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, title);
  wxTextCtrl* edit = Edit(box->GetStaticBox(), id, text, maxLength);
  box->Add(edit, 0, wxEXPAND | wxALL, 4);
  top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
  return edit;
}

class LabelsEditWindow : public wxDialog {
 public:
  LabelsEditWindow(wxWindow* owner, LabelsEditFields& f)
      : wxDialog(owner, wxID_ANY, "Edit Labels", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                 kLabelsEditDialogName),
        f_(f),
        plot_(f.currentPlot) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    title_ = GroupedEdit(this, top, "Title", kTitleEdit, f.title, kMaxLabelText);
    subtitle_ = GroupedEdit(this, top, "Subtitle", kSubtitleEdit, f.subtitle, kMaxLabelText);
    comment_ = GroupedEdit(this, top, "Comment", kCommentEdit, f.comment, kMaxLabelText);
    xCaption_ = GroupedEdit(this, top, "X Axis Caption", kXCaptionEdit, f.xCaption, kMaxAxisCaption);
    auto* y = new wxStaticBoxSizer(wxVERTICAL, this, "Y Axis Caption");
    auto* plots = new wxBoxSizer(wxHORIZONTAL);
    plots->Add(new wxStaticText(y->GetStaticBox(), wxID_ANY, "Plot:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // Buttons for all kMaxPlots plots are made, but just the first plotCount can be chosen: with
    // plotCount 2, the buttons labelled 1 and 2 are enabled. wxRB_GROUP on the first one starts
    // the group that makes them exclusive.
    for (int i = 0; i < kMaxPlots; ++i) {
      auto* b = new wxRadioButton(y->GetStaticBox(), kFirstPlotButton + i, std::to_string(i + 1), wxDefaultPosition,
                                  wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
      b->Enable(i < f.plotCount);
      b->SetValue(i == plot_);
      plots->Add(b, 0, wxRIGHT, 4);
    }
    y->Add(plots, 0, wxALL, 4);
    // plot_ indexes yCaptions here, so currentPlot must be a valid index when the dialog is
    // opened.
    yCaption_ = Edit(y->GetStaticBox(), kYCaptionEdit, f.yCaptions[plot_], kMaxAxisCaption);
    y->Add(yCaption_, 0, wxEXPAND | wxALL, 4);
    top->Add(y, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    title_->SetFocus();
    // Another plot: the caption typed for the one before is kept.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) {
      // The old caption has to be stored before plot_ changes, or it would land on the newly
      // chosen plot. With plot_ 0 and a click on id 108, the text goes to yCaptions[0], plot_
      // becomes 108 - 106 = 2, and yCaptions[2] is shown. The store goes straight into the
      // caller's struct, before OK is pressed.
      f_.yCaptions[plot_] = Std(yCaption_->GetValue());
      plot_ = e.GetId() - kFirstPlotButton;
      yCaption_->ChangeValue(Wx(f_.yCaptions[plot_]));
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
      if (e.GetId() == wxID_OK) {
        f_.title = Std(title_->GetValue());
        f_.subtitle = Std(subtitle_->GetValue());
        f_.comment = Std(comment_->GetValue());
        f_.xCaption = Std(xCaption_->GetValue());
        // Just the visible caption is left to store; those of plots shown earlier were stored when
        // the user switched away.
        f_.yCaptions[plot_] = Std(yCaption_->GetValue());
      }
      // Skipped for OK as well as Cancel, so that wxDialog's own handler ends the modal loop after
      // the fields have been copied.
      e.Skip();
    });
  }

 private:
  LabelsEditFields& f_;
  // Zero-based index of the plot whose caption is in yCaption_. It follows the radio buttons,
  // while f_.currentPlot keeps its starting value.
  int plot_;
  wxTextCtrl* title_ = nullptr;
  wxTextCtrl* subtitle_ = nullptr;
  wxTextCtrl* comment_ = nullptr;
  wxTextCtrl* xCaption_ = nullptr;
  wxTextCtrl* yCaption_ = nullptr;
};

}  // namespace

int WxLabelDialogUi::EditLabelText(std::string* text) {
  wxDialog dialog(owner_, wxID_ANY, "Add/Edit Label", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                  kInputTextDialogName);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(&dialog, wxID_ANY, "Enter text:"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
  wxTextCtrl* edit = Edit(&dialog, kLabelTextEdit, *text, kMaxLabelText);
  top->Add(edit, 0, wxEXPAND | wxALL, 8);
  top->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  dialog.SetSizerAndFit(top);
  edit->SetFocus();
  edit->SelectAll();
  // On Cancel the caller's string is untouched. OK returns 1 even if the text is unchanged or
  // empty.
  if (dialog.ShowModal() != wxID_OK) return 0;
  *text = Std(edit->GetValue());
  return 1;
}

int WxLabelDialogUi::EditLabels(LabelsEditFields* fields) {
  LabelsEditWindow dialog(owner_, *fields);
  return dialog.ShowModal() == wxID_OK ? 1 : 0;
}

}  // namespace qv::viewer
