/*
 * Puts wx windows on three plot format models: save and delete, recall, and options. Each window
 * holds its model by reference, fills its controls from it and writes the user's choices back
 * before it closes; the caller then acts on the model and the result. The Create functions return
 * a window that can be shown modally or not, and FinishDialog closes it properly in both cases.
 * The Run methods build the same windows and pass them to RunModal, which shows and deletes them.
 */
#include "viewer/plot/ui/wx_format_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

#include "common/ui/wx_text_limit.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {

namespace {

wxString Wx(const std::string& s) { return wxString::FromUTF8(s); }
std::string Std(const wxString& s) { return std::string(s.utf8_str()); }

constexpr const char* kFormatFilter = "Format Files(*.F*)|*.F*";

// EndModal is valid only while a modal loop runs. A window shown without one is hidden instead and
// keeps its return code; it is not destroyed, so its creator can still read the code and must
// delete it.
void FinishDialog(wxDialog* d, int code) {
  if (d->IsModal()) {
    d->EndModal(code);
  } else {
    d->SetReturnCode(code);
    d->Hide();
  }
}

// --- Save/Delete ------------------------------------------------------------

class SaveFormatWindow : public wxDialog {
 public:
  SaveFormatWindow(wxWindow* owner, SaveFormatDialog& model)
      : wxDialog(owner, wxID_ANY, "Save/Delete Plot Formats"), model_(model) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Description:"), 0, wxLEFT | wxTOP | wxRIGHT, 8);
    description_ = new wxTextCtrl(this, 103, Wx(model_.description), wxDefaultPosition, wxSize(460, -1));
    qv::LimitTextLength(description_, 255);
    top->Add(description_, 0, wxEXPAND | wxALL, 8);
    list_ = new wxListBox(this, 104, wxDefaultPosition, wxSize(460, 240));
    top->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* saveAs = new wxButton(this, 102, "Save as");
    auto* remove = new wxButton(this, 105, "Delete");
    auto* removeAll = new wxButton(this, 106, "Delete all");
    save_ = new wxButton(this, wxID_OK, "Save");
    auto* close = new wxButton(this, wxID_CANCEL, "Close");
    for (wxButton* b : {saveAs, remove, removeAll, save_, close}) buttons->Add(b, 0, wxRIGHT, 6);
    top->Add(buttons, 0, wxALL, 8);
    SetSizerAndFit(top);

    // The model is told first because the description shown next comes from it. Text typed for the
    // slot selected before is replaced unless Save was pressed.
    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
      model_.Select(list_->GetSelection());
      description_->ChangeValue(Wx(model_.description));
      save_->SetFocus();
    });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      model_.Delete();
      Fill();
    });
    removeAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      // When DeleteAll returns false the list is not rebuilt, so a description being typed stays.
      if (model_.DeleteAll()) Fill();
    });
    saveAs->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      wxFileDialog d(this, "Select Plot Format File", "", Wx(Data().gFormatBase + "*"), kFormatFilter, wxFD_OPEN);
      if (d.ShowModal() == wxID_OK) model_.ChoosePath(Std(d.GetPath()));
    });
    // The description is copied to the model here and nowhere else in this window, so Close drops
    // what was typed. Deletions have reached the model by then and are not undone by Close.
    save_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      model_.description = Std(description_->GetValue());
      FinishDialog(this, wxID_OK);
    });
    Fill();
  }

 private:
  // Rebuilds the list and the description from the model. It runs last in the constructor, when
  // both controls exist, and again after a deletion.
  void Fill() {
    list_->Clear();
    for (const std::string& item : model_.Items()) list_->Append(Wx(item));
    // List positions are slot numbers. Selecting from code sends no list event, so the handler
    // above does not call model_.Select again.
    list_->SetSelection(model_.slot);
    description_->ChangeValue(Wx(model_.description));
  }
  SaveFormatDialog& model_;
  wxTextCtrl* description_ = nullptr;
  wxListBox* list_ = nullptr;
  wxButton* save_ = nullptr;
};

// --- Recall -----------------------------------------------------------------

struct RecallBox {
  // Serves both as the argument of options.On and as the index into options.words when the choices
  // are stored.
  RecallOption option;
  int id;
  const char* text;
};
// The order here is the order on screen, and it also ties each row to its check box in checks_.
// The window ids do not follow it: 108 comes before 107.
constexpr RecallBox kRecallBoxes[] = {
    {kRecallAxisCaptions, 103, "Axis captions"}, {kRecallAxisLimits, 104, "Axis limits"},
    {kRecallAxisScales, 105, "Axis scales"},     {kRecallAxisUnits, 106, "Axis units"},
    {kRecallPlotOptions, 108, "Plot options"},   {kRecallComment, 107, "Comment"},
    {kRecallSubtitle, 109, "Subtitle"},          {kRecallTitle, 110, "Title"},
    {kRecallUserLabels, 114, "User labels"},     {kRecallTraces, 111, "Traces"},
    {kRecallTraceOptions, 113, "Trace options"}, {kRecallTraceLabels, 112, "Trace labels"},
};

class RecallFormatWindow : public wxDialog {
 public:
  RecallFormatWindow(wxWindow* owner, RecallFormatDialog& model)
      : wxDialog(owner, wxID_ANY, "Recall Saved Plot Format"), model_(model) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    list_ = new wxListBox(this, 102, wxDefaultPosition, wxSize(360, 260));
    for (const std::string& item : model_.Items()) list_->Append(Wx(item));
    // A selection outside the list, such as -1, leaves the list with nothing selected.
    if (model_.selection >= 0 && model_.selection < static_cast<int>(model_.Items().size()))
      list_->SetSelection(model_.selection);
    body->Add(list_, 1, wxEXPAND | wxRIGHT, 8);
    auto* boxes = new wxStaticBoxSizer(wxVERTICAL, this, "Recall");
    for (const RecallBox& b : kRecallBoxes) {
      auto* c = new wxCheckBox(boxes->GetStaticBox(), b.id, b.text);
      c->SetValue(model_.options.On(b.option));
      // Pushed in table order, so checks_[i] belongs to kRecallBoxes[i].
      checks_.push_back(c);
      boxes->Add(c, 0, wxALL, 2);
    }
    body->Add(boxes, 0, wxEXPAND);
    top->Add(body, 1, wxEXPAND | wxALL, 8);
    auto* other = new wxButton(this, 115, "Open other format files");
    top->Add(other, 0, wxLEFT | wxRIGHT, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    other->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      wxFileDialog d(this, "Select Plot Format File", "", "", kFormatFilter, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
      if (d.ShowModal() == wxID_OK) model_.ChoosePath(Std(d.GetPath()));
    });
    // Bound to the dialog, so it also receives Cancel, which is skipped on to wxDialog. The button
    // for other files has its own handler, which does not skip, so its clicks do not get this far.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
      if (e.GetId() != wxID_OK) {
        e.Skip();
        return;
      }
      // This is -1 when no line is selected, so the caller has to expect that after OK.
      model_.selection = list_->GetSelection();
      for (std::size_t i = 0; i < checks_.size(); ++i)
        model_.options.words[kRecallBoxes[i].option] = checks_[i]->GetValue() ? 1 : 0;
      FinishDialog(this, wxID_OK);
    });
  }

 private:
  RecallFormatDialog& model_;
  wxListBox* list_ = nullptr;
  std::vector<wxCheckBox*> checks_;
};

// --- Options ----------------------------------------------------------------

class FormatOptionsWindow : public wxDialog {
 public:
  FormatOptionsWindow(wxWindow* owner, FormatOptionsDialog& model)
      : wxDialog(owner, wxID_ANY, "Format Options"), model_(model) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* groups = new wxBoxSizer(wxHORIZONTAL);
    area_ = Group(groups, "Plot Area", {{104, "Square"}, {105, "Rectangular"}}, model_.plotArea);
    grid_ = Group(groups, "Grid", {{101, "None"}, {102, "Single"}, {103, "Double"}}, model_.grid);
    // The plotting mode counts from -1 while the buttons count from 0: All data is -1, Auto is 0
    // and Fast is 1. Take subtracts the 1 again.
    mode_ = Group(groups, "Plotting Mode", {{115, "All data"}, {116, "Auto"}, {117, "Fast"}}, model_.plotMode + 1);
    direction_ = Group(groups, "Plot direction", {{108, "Both"}, {109, "Up"}, {110, "Down"}}, model_.plotDirection);
    auto* info = new wxStaticBoxSizer(wxVERTICAL, this, "Show Info");
    traceInfo_ = new wxCheckBox(info->GetStaticBox(), 111, "Trace/symbol");
    runInfo_ = new wxCheckBox(info->GetStaticBox(), 112, "SPICE run");
    traceInfo_->SetValue(model_.traceInfo);
    runInfo_->SetValue(model_.runInfo);
    for (wxCheckBox* c : {traceInfo_, runInfo_}) {
      info->Add(c, 0, wxALL, 2);
      c->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Changed(); });
    }
    groups->Add(info, 0, wxEXPAND | wxRIGHT, 6);
    top->Add(groups, 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    auto* save = new wxButton(this, 113, "Save");
    auto* reset = new wxButton(this, 114, "Reset");
    for (wxButton* b : {ok, cancel, save, reset}) buttons->Add(b, 0, wxRIGHT, 6);
    top->Add(buttons, 0, wxALL, 8);
    SetSizerAndFit(top);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      // Without a change by the user the model is left untouched, so Set is not called just to
      // store the same values.
      if (model_.changed) Take();
      FinishDialog(this, wxID_OK);
    });
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      // Save stores the controls whether or not they changed, and does so first, because
      // SaveAsDefaults works on the model and not on the controls.
      Take();
      model_.SaveAsDefaults();
      FinishDialog(this, wxID_OK);
    });
    // The controls are not read, so choices made in this window are dropped. It still ends with
    // wxID_OK, which makes RunFormatOptions return true.
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      model_.ResetDefaults();
      FinishDialog(this, wxID_OK);
    });
  }

 private:
  // Builds one titled set of radio buttons and returns them in the order given. A button's
  // position is its value, so reordering a list at a call changes what is stored.
  std::vector<wxRadioButton*> Group(wxBoxSizer* parent, const char* title,
                                    std::initializer_list<std::pair<int, const char*>> buttons, int selected) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, title);
    // A box is as wide as its buttons: the title needs room too.
    box->SetMinSize(GetTextExtent(title).x + 24, -1);
    std::vector<wxRadioButton*> radios;
    for (const auto& [id, text] : buttons) {
      // The first button opens a new group, which keeps the four sets independent of each other.
      auto* r = new wxRadioButton(box->GetStaticBox(), id, text, wxDefaultPosition, wxDefaultSize,
                                  radios.empty() ? wxRB_GROUP : 0);
      // The size before the push is this button's index. Setting it from code sends no event, so
      // the model is not marked as changed.
      r->SetValue(static_cast<int>(radios.size()) == selected);
      r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Changed(); });
      box->Add(r, 0, wxALL, 2);
      radios.push_back(r);
    }
    parent->Add(box, 0, wxEXPAND | wxRIGHT, 6);
    return radios;
  }
  // Turns a set back into the index that Group was given as selected, or 0 if no button is on.
  static int Chosen(const std::vector<wxRadioButton*>& radios) {
    for (std::size_t i = 0; i < radios.size(); ++i)
      if (radios[i]->GetValue()) return static_cast<int>(i);
    return 0;
  }
  void Changed() { model_.changed = true; }
  void Take() {
    model_.Set(Chosen(area_), Chosen(grid_), Chosen(mode_) - 1, Chosen(direction_), traceInfo_->GetValue(),
               runInfo_->GetValue());
  }
  FormatOptionsDialog& model_;
  std::vector<wxRadioButton*> area_, grid_, mode_, direction_;
  wxCheckBox* traceInfo_ = nullptr;
  wxCheckBox* runInfo_ = nullptr;
};

// Takes ownership of the window and deletes it on return. The model belongs to the caller and
// keeps the choices.
bool RunModal(wxDialog* window) {
  std::unique_ptr<wxDialog> owned(window);
  return owned->ShowModal() == wxID_OK;
}

}  // namespace

// The window is returned hidden. It refers to the model, which must outlive it.
wxDialog* CreateSaveFormatWindow(wxWindow* owner, SaveFormatDialog& model) {
  return new SaveFormatWindow(owner, model);
}
wxDialog* CreateRecallFormatWindow(wxWindow* owner, RecallFormatDialog& model) {
  return new RecallFormatWindow(owner, model);
}
wxDialog* CreateFormatOptionsWindow(wxWindow* owner, FormatOptionsDialog& model) {
  return new FormatOptionsWindow(owner, model);
}

bool WxFormatDialogUi::RunSaveFormat(SaveFormatDialog& dialog) {
  return RunModal(CreateSaveFormatWindow(owner_, dialog));
}
bool WxFormatDialogUi::RunRecallFormat(RecallFormatDialog& dialog) {
  return RunModal(CreateRecallFormatWindow(owner_, dialog));
}
bool WxFormatDialogUi::RunFormatOptions(FormatOptionsDialog& dialog) {
  return RunModal(CreateFormatOptionsWindow(owner_, dialog));
}

}  // namespace qv::viewer
