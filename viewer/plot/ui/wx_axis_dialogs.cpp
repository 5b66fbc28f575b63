/*
 * Runs two modal dialogs that edit the caller's axis tables in place, through a reference. In the
 * options dialog one set of controls serves the whole list: Select first has Leave store the
 * controls into the entry being left, then loads the new one, and OK calls Leave once more for the
 * entry on show. Entries already left keep their edits in the table even when the dialog is then
 * cancelled. The limits dialog shows one row of number fields per axis and closes with OK once
 * ReadAxisLimits accepts the table.
 */
#include "viewer/plot/ui/wx_axis_dialogs.h"

#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/wx_text_limit.h"
#include "viewer/data/engineering_format.h"
#include "viewer/plot/number_field.h"
#include "viewer/plot/ui/wx_field_dialog.h"

namespace qv::viewer {
namespace {

// Stops at the first NUL, and text that is not valid UTF-8 comes out as an empty string.
wxString Wx(const std::string& s) { return wxString::FromUTF8(s.c_str()); }
std::string Std(const wxString& s) { return std::string(s.utf8_str()); }

class AxisOptionsDialog : public wxDialog {
 public:
  AxisOptionsDialog(wxWindow* owner, AxisOptionsTable& table)
      : wxDialog(owner, wxID_ANY, "Axis Options"), table_(table), fields_(this) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    list_ = new wxListBox(this, kAxisOptList, wxDefaultPosition, wxSize(320, 140));
    // An entry's position in the list is its index in the table, which Select and Leave rely on,
    // so the list must stay unsorted and complete.
    for (std::size_t i = 0; i < table_.entries.size(); ++i)
      list_->Append(Wx(AxisOptionsListLine(static_cast<int>(i), table_.entries[i])));
    top->Add(list_, 0, wxEXPAND | wxALL, 8);

    auto* grid = new wxFlexGridSizer(2, 6, 8);
    caption_ = new wxTextCtrl(this, kAxisOptCaption, "", wxDefaultPosition, wxSize(220, -1));
    qv::LimitTextLength(caption_, 63);
    grid->Add(new wxStaticText(this, wxID_ANY, "Caption"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(caption_, 1, wxEXPAND);
    auto* scale = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a new set of exclusive buttons. Without it on the first button of each
    // row, choosing a unit mode would clear the scale.
    linear_ = new wxRadioButton(this, kAxisOptLinear, "Linear", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    log_ = new wxRadioButton(this, kAxisOptLog, "Log");
    scale->Add(linear_);
    scale->Add(log_, 0, wxLEFT, 8);
    grid->Add(new wxStaticText(this, wxID_ANY, "Scale"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(scale);
    auto* mode = new wxBoxSizer(wxHORIZONTAL);
    auto_ = new wxRadioButton(this, kAxisOptUnitAuto, "Auto", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    user_ = new wxRadioButton(this, kAxisOptUnitUser, "User");
    none_ = new wxRadioButton(this, kAxisOptUnitNone, "None");
    mode->Add(auto_);
    mode->Add(user_, 0, wxLEFT, 8);
    mode->Add(none_, 0, wxLEFT, 8);
    grid->Add(new wxStaticText(this, wxID_ANY, "Unit Mode"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mode);
    auto* labelling = new wxBoxSizer(wxHORIZONTAL);
    append_ = new wxRadioButton(this, kAxisOptAppend, "Append to tick value", wxDefaultPosition, wxDefaultSize,
                                wxRB_GROUP);
    onCaption_ = new wxRadioButton(this, kAxisOptOnCaption, "On axis caption");
    labelling->Add(append_);
    labelling->Add(onCaption_, 0, wxLEFT, 8);
    grid->Add(new wxStaticText(this, wxID_ANY, "Unit Scale Label"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(labelling);
    unitName_ = new wxTextCtrl(this, kAxisOptUnitName);
    qv::LimitTextLength(unitName_, 15);
    unitScale_ = new wxTextCtrl(this, kAxisOptUnitScale);
    qv::LimitTextLength(unitScale_, 7);
    unitFactor_ = new wxTextCtrl(this, kAxisOptUnitFactor);
    grid->Add(new wxStaticText(this, wxID_ANY, "Unit Name"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(unitName_);
    grid->Add(new wxStaticText(this, wxID_ANY, "Unit Scale"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(unitScale_);
    grid->Add(new wxStaticText(this, wxID_ANY, "Unit Factor"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(unitFactor_);
    top->Add(grid, 0, wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { Select(list_->GetSelection()); });
    for (wxTextCtrl* t : {caption_, unitName_, unitScale_, unitFactor_})
      t->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { MarkEdited(); });
    for (wxRadioButton* r : {linear_, log_, auto_, user_, none_})
      r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        MarkEdited();
        EnableUnits();
      });
    // Skip passes the event on to wxDialog, which closes the dialog. The last entry has to be
    // stored before that, as no selection change follows to do it.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
      if (e.GetId() == wxID_OK) Leave();
      e.Skip();
    });
    // With an empty table current_ stays -1, and MarkEdited and Leave then do nothing.
    if (!table_.entries.empty()) {
      list_->SetSelection(0);
      Select(0);
    }
  }

 private:
  void MarkEdited() {
    if (!showing_ && current_ >= 0) table_.entries[current_].marked = true;
  }
  // With None chosen the unit boxes are greyed but keep their text, and Leave still reads them.
  void EnableUnits() {
    bool on = !none_->GetValue();
    unitName_->Enable(on);
    unitScale_->Enable(on);
    unitFactor_->Enable(on);
  }
  // Stores the controls into the entry being left, when it was edited.
  void Leave() {
    if (current_ < 0) return;
    AxisOptionsEntry& e = table_.entries[current_];
    // An entry that was not marked is left as it was, so looking through the list rewrites
    // nothing.
    if (!e.marked) return;
    AxisOptionsEdits edits;
    edits.caption = Std(caption_->GetValue());
    // Select clears the modified flag after loading, so this tells whether the user typed in the
    // caption since then. An entry marked through its scale alone gives false here.
    edits.captionModified = caption_->IsModified();
    edits.logFlag = log_->GetValue() ? 1 : 0;
    edits.unitMode = auto_->GetValue() ? kUnitAuto : user_->GetValue() ? kUnitUser : kUnitNone;
    edits.labelling = onCaption_->GetValue() ? 1 : 0;
    edits.unitName = Std(unitName_->GetValue());
    edits.unitScale = Std(unitScale_->GetValue());
    // The number is read into a copy, so the entry changes through StoreAxisOptionsEdits alone. A
    // result other than 1 leaves factorEdited false.
    NumberField factor = e.factor;
    edits.factorEdited = ReadNumberField(fields_, &factor) == 1;
    edits.factor = factor.value;
    StoreAxisOptionsEdits(&e, edits);
    // The list line is built from the entry, so it is renewed after the edits are stored.
    list_->SetString(current_, Wx(AxisOptionsListLine(current_, e)));
  }
  void Select(int index) {
    // The list reports -1 when nothing is selected; the current entry then stays on show.
    if (index < 0 || index >= static_cast<int>(table_.entries.size())) return;
    // Must run before current_ changes: Leave writes the controls into entries[current_], and
    // afterwards they would land in the wrong entry.
    Leave();
    current_ = index;
    // While this is set MarkEdited ignores events, so loading an entry cannot mark it as edited.
    showing_ = true;
    const AxisOptionsEntry& e = table_.entries[index];
    caption_->ChangeValue(Wx(e.caption));
    caption_->SetModified(false);
    (e.logFlag ? log_ : linear_)->SetValue(true);
    (e.unitMode == kUnitUser ? user_ : e.unitMode == kUnitNone ? none_ : auto_)->SetValue(true);
    (e.labelling ? onCaption_ : append_)->SetValue(true);
    unitName_->ChangeValue(Wx(e.unitName));
    unitScale_->ChangeValue(Wx(e.unitScale));
    NumberField factor = e.factor;
    ShowNumberField(fields_, &factor);
    EnableUnits();
    showing_ = false;
  }

  AxisOptionsTable& table_;
  // Looks controls up by id at each call, so it can be built before they exist.
  WxFieldDialog fields_;
  int current_ = -1;
  bool showing_ = false;
  wxListBox* list_;
  wxTextCtrl *caption_, *unitName_, *unitScale_, *unitFactor_;
  wxRadioButton *linear_, *log_, *auto_, *user_, *none_, *append_, *onCaption_;
};

class AxisLimitsDialog : public wxDialog {
 public:
  AxisLimitsDialog(wxWindow* owner, AxisLimitsTable& table)
      : wxDialog(owner, wxID_ANY, "Axis Limits"), table_(table), fields_(this) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(6, 4, 6);
    // An empty corner cell, so that the five headings stand over the five number columns of the
    // six-column grid.
    grid->Add(new wxStaticText(this, wxID_ANY, ""));
    for (const char* head : {"Data min", "Data max", "Low limit", "High limit", "Tick spacing"})
      grid->Add(new wxStaticText(this, wxID_ANY, head));
    // Row 0 is X and rows 1 to kMaxPlots are Y1 onwards, so the table needs kMaxPlots + 1 rows.
    for (int row = 0; row <= kMaxPlots; ++row) {
      const AxisLimitsRow& r = table_.rows[row];
      grid->Add(new wxStaticText(this, wxID_ANY, row == 0 ? wxString("X") : wxString::Format("Y%d", row)), 0,
                wxALIGN_CENTER_VERTICAL);
      for (int f = 0; f < 5; ++f) {
        auto* t = new wxTextCtrl(this, AxisLimitsControl(row, f), "", wxDefaultPosition, wxSize(90, -1));
        // A logarithmic axis has no tick spacing to set: its fields 0 to 3 can be edited while
        // field 4, the tick spacing, is greyed. A disabled row greys all five.
        t->Enable(r.enabled && !(r.log && f == 4));
        grid->Add(t);
      }
    }
    top->Add(grid, 0, wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // Comes after the loop because the fields are found by window id, and text for an id without a
    // control is dropped silently.
    ShowAxisLimits(fields_, &table_);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
      if (e.GetId() != wxID_OK) {
        e.Skip();
        return;
      }
      // Zero means that the table was accepted; otherwise the result is the id of the control to
      // correct.
      int focus = ReadAxisLimits(fields_, &table_);
      if (focus != 0) {
        if (wxWindow* w = FindWindow(focus)) w->SetFocus();
        // Returning without Skip keeps wxDialog from closing the window itself.
        return;  // the dialog stays until every row passes
      }
      EndModal(wxID_OK);
    });
  }

 private:
  AxisLimitsTable& table_;
  WxFieldDialog fields_;
};

}  // namespace

bool WxAxisDialogUi::RunAxisOptions(AxisOptionsTable& table) {
  AxisOptionsDialog dialog(owner_, table);
  return dialog.ShowModal() == wxID_OK;
}

bool WxAxisDialogUi::RunAxisLimits(AxisLimitsTable& table) {
  AxisLimitsDialog dialog(owner_, table);
  return dialog.ShowModal() == wxID_OK;
}

}  // namespace qv::viewer
