/*
 * Builds two wx dialogs, one that edits the options of listed traces and one that copies, cuts and
 * pastes traces between plots. Each window keeps a reference to a model that holds the data, so
 * the model must outlive the window. In the options window, edits stay in the controls until they
 * are stored in the model, which happens before another trace or plot is shown and on OK. In the
 * move/delete window each editing button changes the model at once and the list is then read back
 * from it. The Run methods show a window modally and report whether it ended with OK.
 */
#include "viewer/plot/ui/wx_trace_dialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

#include "viewer/plot/plot_records.h"
#include "viewer/plot/trace_options.h"
#include "viewer/plot/traces_move_delete.h"

namespace qv::viewer {

namespace {

// Text passes between the models and wx as UTF-8 in both directions. The two helpers must stay a
// matching pair, or a label outside ASCII would change just by being shown and stored again.
wxString Wx(const std::string& s) { return wxString::FromUTF8(s); }
std::string Std(const wxString& s) { return std::string(s.utf8_str()); }

wxChoice* MakeChoice(wxWindow* parent, int id, const std::vector<std::string>& texts) {
  auto* c = new wxChoice(parent, id);
  for (const std::string& t : texts) c->Append(Wx(t));
  return c;
}

// Ends a dialog on OK whether it runs modal or was only shown (tests).
void FinishDialog(wxDialog* d, int code) {
  // EndModal may only be called while a modal loop runs, so a window that was merely shown gets
  // its return code set and is hidden. It still exists afterwards, and whoever created it can read
  // the code and must destroy it.
  if (d->IsModal()) {
    d->EndModal(code);
  } else {
    d->SetReturnCode(code);
    d->Hide();
  }
}

// --- Traces > Options ------------------------------------------------------

class TraceOptionsWindow : public wxDialog {
 public:
  TraceOptionsWindow(wxWindow* owner, TraceOptionsDialog& model)
      : wxDialog(owner, wxID_ANY, "Trace Options"), model_(model) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* plots = new wxBoxSizer(wxHORIZONTAL);
    plots->Add(new wxStaticText(this, wxID_ANY, "List traces for plot"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // Button 0 is "All" and button p is plot p, while the model counts plots from 0, hence p - 1.
    // Plot 3 has id 119 and asks PlotEnabled(2). The wxRB_GROUP style on the first button makes
    // the row one exclusive group.
    for (int p = 0; p <= kMaxPlots; ++p) {
      auto* r = new wxRadioButton(this, p == 0 ? 116 : 116 + p, p == 0 ? wxString("All") : wxString::Format("%d", p),
                                  wxDefaultPosition, wxDefaultSize, p == 0 ? wxRB_GROUP : 0);
      r->Enable(p == 0 || model_.PlotEnabled(p - 1));
      r->SetValue(p == model_.listPlot);
      // The handler takes p by value because it runs long after the loop variable is gone.
      r->Bind(wxEVT_RADIOBUTTON, [this, p](wxCommandEvent&) { ListPlot(p); });
      plots->Add(r, 0, wxRIGHT, 4);
    }
    top->Add(plots, 0, wxALL, 8);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    list_ = new wxListBox(this, 114, wxDefaultPosition, wxSize(220, 260));
    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { Select(list_->GetSelection()); });
    body->Add(list_, 1, wxEXPAND | wxRIGHT, 8);
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    auto addRow = [&](const char* text, wxWindow* w) {
      grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
      grid->Add(w, 0, wxEXPAND);
    };
    // Controls and ShowControls pass the row numbers of these choices straight to and from the
    // option record. The order of the names therefore has to agree with the codes the record
    // stores.
    plot_ = MakeChoice(this, 103, TracePlotChoiceNames());
    colour_ = MakeChoice(this, 105, TraceColourNames());
    symbol_ = MakeChoice(this, 106, TraceSymbolNames());
    line_ = MakeChoice(this, 104, TraceLineTypeNames());
    width_ = MakeChoice(this, 107, TracePenWidthNames());
    addRow("Plot:", plot_);
    addRow("Color:", colour_);
    addRow("Symbol:", symbol_);
    addRow("Line type:", line_);
    addRow("Pen width:", width_);
    auto* states = new wxBoxSizer(wxHORIZONTAL);
    // A new wxRB_GROUP starts here, otherwise picking a state would clear the plot button chosen
    // above.
    highlight_ = new wxRadioButton(this, 110, "Highlight", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    normal_ = new wxRadioButton(this, 109, "Normal");
    hide_ = new wxRadioButton(this, 108, "Hide");
    for (wxRadioButton* r : {highlight_, normal_, hide_}) states->Add(r, 0, wxRIGHT, 6);
    grid->Add(new wxStaticText(this, wxID_ANY, "State:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(states);
    points_ = new wxStaticText(this, wxID_ANY, "");
    addRow("#points:", points_);
    label_ = new wxTextCtrl(this, 112, "");
    addRow("Label:", label_);
    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(grid, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* modify = new wxButton(this, 113, "Modify");
    auto* applyAll = new wxButton(this, 111, "Apply all");
    auto* resetAll = new wxButton(this, 115, "Reset all");
    for (wxButton* b : {modify, applyAll, resetAll}) buttons->Add(b, 0, wxRIGHT, 6);
    side->Add(buttons, 0, wxTOP, 10);
    body->Add(side, 0, wxEXPAND);
    top->Add(body, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    modify->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StoreCurrent(true); });
    applyAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      if (current_ < 0) return;
      // The controls are taken as they stand, including edits not stored yet, and then shown again
      // from the model.
      model_.ApplyAll(Controls());
      ShowControls();
    });
    resetAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      model_.ResetAll();
      ShowControls();
    });
    // Button clicks travel up from the child controls, so OK and Cancel both arrive here. Anything
    // but OK is skipped on, which lets wxDialog do its usual closing for Cancel.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
      if (e.GetId() != wxID_OK) {
        e.Skip();
        return;
      }
      // The trace on show may have edits that were never stored. Its list row needs no new text as
      // the window is closing.
      StoreCurrent(false);
      FinishDialog(this, wxID_OK);
    });
    FillList();
  }

 private:
  TraceOptionRecord Controls() const {
    TraceOptionRecord r;
    r.label = Std(label_->GetValue());
    r.labelChanged = label_->IsModified();
    // The state is 1 for highlight, -1 for hide and 0 for normal, and ShowControls reads it back
    // by sign.
    r.state = highlight_->GetValue() ? 1 : hide_->GetValue() ? -1 : 0;
    // A choice with no row selected returns -1, which is stored as 0 here and in the four fields
    // below.
    r.plotChoice = std::max(0, plot_->GetSelection());
    r.colour = std::max(0, colour_->GetSelection());
    r.marker = std::max(0, symbol_->GetSelection());
    r.lineType = std::max(0, line_->GetSelection());
    r.widthCode = std::max(0, width_->GetSelection());
    return r;
  }
  // Writes the controls into the record of the current row, and does nothing when no trace is
  // shown. Clearing the modified mark keeps a second store from reporting the same label edit
  // again. Callers pass false when the list is about to be rebuilt or closed.
  void StoreCurrent(bool labelToList) {
    if (current_ < 0) return;
    model_.Store(current_, Controls());
    label_->SetModified(false);
    if (labelToList) list_->SetString(current_, Wx(model_.ListTexts()[current_]));
  }
  void ShowControls() {
    if (current_ < 0 || current_ >= static_cast<int>(model_.listed.size())) return;
    const TraceOptionRecord& r = model_.Show(current_);
    plot_->SetSelection(r.plotChoice);
    colour_->SetSelection(r.colour);
    symbol_->SetSelection(r.marker);
    line_->SetSelection(r.lineType);
    width_->SetSelection(r.widthCode);
    (r.state > 0 ? highlight_ : r.state < 0 ? hide_ : normal_)->SetValue(true);
    points_->SetLabel(Wx(model_.PointsText(current_)));
    // ChangeValue sets the text without sending a text event. The modified mark is then cleared,
    // so that only typing by the user counts as a label change.
    label_->ChangeValue(Wx(model_.ListTexts()[current_]));
    label_->SetModified(false);
  }
  void Select(int row) {
    if (row == current_) return;
    // The store must come before current_ moves, or the old trace's settings would be written into
    // the newly picked one.
    StoreCurrent(true);
    current_ = row;
    ShowControls();
  }
  void FillList() {
    list_->Clear();
    for (const std::string& t : model_.ListTexts()) list_->Append(Wx(t));
    // The first row becomes current, or -1 when nothing is listed. SetSelection sends no event, so
    // ShowControls has to be called by hand.
    current_ = model_.listed.empty() ? -1 : 0;
    if (current_ >= 0) list_->SetSelection(0);
    ShowControls();
  }
  void ListPlot(int plot) {
    // Row numbers belong to the present list, so the edits are stored before the model switches to
    // another plot's traces.
    StoreCurrent(false);
    model_.ChangeListPlot(plot);
    FillList();
  }

  TraceOptionsDialog& model_;
  // Row in list_ whose values the controls show, -1 for none.
  int current_ = -1;
  wxListBox* list_;
  wxChoice *plot_, *colour_, *symbol_, *line_, *width_;
  wxRadioButton *highlight_, *normal_, *hide_;
  wxStaticText* points_;
  wxTextCtrl* label_;
};

// --- Move/Delete -----------------------------------------------------------

class TracesMoveDeleteWindow : public wxDialog {
 public:
  TracesMoveDeleteWindow(wxWindow* owner, TracesMoveDeleteDialog& model)
      : wxDialog(owner, wxID_ANY, Wx(model.title)), model_(model) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* plots = new wxBoxSizer(wxHORIZONTAL);
    plots->Add(new wxStaticText(this, wxID_ANY, "Plot"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    for (int p = 0; p < kMaxPlots; ++p) {
      auto* r = new wxRadioButton(this, 111 + p, wxString::Format("%d", p + 1), wxDefaultPosition, wxDefaultSize,
                                  p == 0 ? wxRB_GROUP : 0);
      r->Enable(model_.PlotEnabled(p));
      r->SetValue(p == model_.shownPlot);
      // Plots count from 0 in the model and from 1 on the buttons. Nothing needs storing on a
      // switch, since this window holds no pending edits.
      r->Bind(wxEVT_RADIOBUTTON, [this, p](wxCommandEvent&) {
        model_.shownPlot = p;
        Reload();
      });
      plots->Add(r, 0, wxRIGHT, 4);
    }
    top->Add(plots, 0, wxALL, 8);
    title_ = new wxStaticText(this, 106, "");
    top->Add(title_, 0, wxLEFT | wxRIGHT, 8);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    // Extended selection lets several rows be copied or cut together.
    list_ = new wxListBox(this, 102, wxDefaultPosition, wxSize(240, 220), 0, nullptr, wxLB_EXTENDED);
    body->Add(list_, 1, wxEXPAND | wxRIGHT, 8);
    auto* side = new wxBoxSizer(wxVERTICAL);
    copy_ = new wxButton(this, 103, "Copy");
    cut_ = new wxButton(this, 104, "Cut");
    paste_ = new wxButton(this, 105, "Paste");
    auto* clear = new wxButton(this, 108, "Clear/Delete Plot");
    auto* add = new wxButton(this, 109, "Add New Traces");
    for (wxButton* b : {copy_, cut_, paste_, clear, add}) side->Add(b, 0, wxEXPAND | wxBOTTOM, 6);
    body->Add(side, 0);
    top->Add(body, 1, wxEXPAND | wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { EnableButtons(); });
    // The selected rows are read before Reload empties the list. A copy needs the reload too,
    // because PasteEnabled is asked again there.
    copy_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      model_.Copy(Selected());
      Reload();
    });
    cut_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      model_.Cut(Selected());
      Reload();
    });
    paste_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      model_.Paste();
      Reload();
    });
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      model_.ClearPlot();
      Reload();
    });
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      model_.AddNewTraces();
      Reload();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
      if (e.GetId() != wxID_OK) {
        e.Skip();
        return;
      }
      FinishDialog(this, wxID_OK);
    });
    Reload();
  }

 private:
  // The numbers are rows of the list as last filled from ListTexts, so they are good only until
  // the next Reload.
  std::vector<int> Selected() const {
    wxArrayInt rows;
    list_->GetSelections(rows);
    return std::vector<int>(rows.begin(), rows.end());
  }
  void EnableButtons() {
    const bool any = !Selected().empty();
    copy_->Enable(any);
    cut_->Enable(any);
    paste_->Enable(model_.PasteEnabled());
  }
  // Refilling drops the selection, so Copy and Cut go grey until a row is picked again. The
  // buttons are updated explicitly as clearing a list sends no selection event.
  void Reload() {
    title_->SetLabel(Wx(model_.PlotTitle()));
    list_->Clear();
    for (const std::string& t : model_.ListTexts()) list_->Append(Wx(t));
    EnableButtons();
  }

  TracesMoveDeleteDialog& model_;
  wxStaticText* title_;
  wxListBox* list_;
  wxButton *copy_, *cut_, *paste_;
};

}  // namespace

wxDialog* CreateTraceOptionsWindow(wxWindow* owner, TraceOptionsDialog& model) {
  return new TraceOptionsWindow(owner, model);
}

wxDialog* CreateTracesMoveDeleteWindow(wxWindow* owner, TracesMoveDeleteDialog& model) {
  return new TracesMoveDeleteWindow(owner, model);
}

bool WxTraceDialogUi::RunTraceOptions(TraceOptionsDialog& dialog) {
  // The window is deleted when this returns, after the modal loop has ended, so its reference to
  // the model never outlasts the call.
  std::unique_ptr<wxDialog> window(CreateTraceOptionsWindow(owner_, dialog));
  return window->ShowModal() == wxID_OK;
}

bool WxTraceDialogUi::RunTracesMoveDelete(TracesMoveDeleteDialog& dialog) {
  std::unique_ptr<wxDialog> window(CreateTracesMoveDeleteWindow(owner_, dialog));
  return window->ShowModal() == wxID_OK;
}

}  // namespace qv::viewer
