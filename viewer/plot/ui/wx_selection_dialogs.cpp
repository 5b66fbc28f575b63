/*
 * Modal windows for choosing what to plot: the analysis and its data source, one variable, a
 * plot's variables, and the parts of complex values. Each WxSelectionUi method at the end builds a
 * window on the stack, runs it and reports whether OK closed it. The analysis and variable windows
 * hold a reference to the caller's model. The analysis window writes to it only on OK, but the
 * variable windows also write on each filter change, so their models can differ even after Cancel.
 * The complex parts window keeps its state in its controls, which are read after OK.
 */
#include "viewer/plot/ui/wx_selection_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

#include "viewer/plot/analysis_source.h"
#include "viewer/plot/complex_part_dialogs.h"
#include "viewer/plot/variable_selection.h"

namespace qv::viewer {
namespace {

// The model's strings are taken as UTF-8 and the controls' texts go back as UTF-8, so neither
// direction depends on the user's locale.
wxString Wx(const std::string& s) { return wxString::FromUTF8(s.c_str()); }
std::string Std(const wxString& s) { return std::string(s.utf8_str()); }

wxArrayString WxArray(const std::vector<std::string>& texts) {
  wxArrayString out;
  out.Alloc(texts.size());
  for (const std::string& t : texts) out.Add(Wx(t));
  return out;
}

constexpr int kClassBinary = 110;
constexpr int kClassText = 111;
// Ids are formed by adding an index: kind 2 gets 101 + 2 = 103, and part 2 gets 102 + 2 = 104. The
// two ranges overlap, which does no harm because they belong to different windows.
constexpr int kFirstKindRadio = 101;
constexpr int kFirstPartButton = 102;

// --- SELANALYSIS_DLG -------------------------------------------------------

class AnalysisDialog : public wxDialog {
 public:
  // Builds the controls first, then copies the choice into them, and binds the kind buttons last.
  AnalysisDialog(wxWindow* owner, AnalysisSourceChoice& choice)
      : wxDialog(owner, wxID_ANY, Wx(choice.title), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                 kAnalysisDialogName),
        choice_(choice) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* kinds = new wxStaticBoxSizer(wxVERTICAL, this, "Analysis");
    for (int k = 0; k < kSelectableKinds; ++k) {
      // Only the first button carries wxRB_GROUP; the ones after it join its group, so choosing
      // one releases the others.
      kinds_[k] = new wxRadioButton(kinds->GetStaticBox(), kFirstKindRadio + k, AnalysisKindRadioText(k),
                                    wxDefaultPosition, wxDefaultSize, k == 0 ? wxRB_GROUP : 0);
      kinds_[k]->Enable(choice_.kindEnabled[k]);
      kinds->Add(kinds_[k], 0, wxALL, 3);
    }
    row->Add(kinds, 1, wxEXPAND | wxALL, 6);
    auto* source = new wxStaticBoxSizer(wxVERTICAL, this, "Data source");
    binary_ = new wxRadioButton(source->GetStaticBox(), kClassBinary, ".PROBE/binary data", wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP);
    text_ = new wxRadioButton(source->GetStaticBox(), kClassText, ".PRINT/text data");
    source->Add(binary_, 0, wxALL, 3);
    source->Add(text_, 0, wxALL, 3);
    row->Add(source, 0, wxALL, 6);
    top->Add(row, 1, wxEXPAND);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    // A stored kind outside the selectable range falls back to kind 0, which keeps the array
    // accesses below in bounds.
    const int kind = choice_.kind >= 0 && choice_.kind < kSelectableKinds ? choice_.kind : 0;
    kinds_[kind]->SetValue(true);
    // SetValue sends no radio event, so the source buttons have to be set up by a direct call
    // here.
    ShowClasses(kind);
    // This must follow ShowClasses, which prefers the binary data and would otherwise override a
    // stored text class. The text class is restored only if it holds the kind.
    if (choice_.dataClass == 1 && choice_.inClass1[kind]) text_->SetValue(true);
    for (int k = 0; k < kSelectableKinds; ++k)
      kinds_[k]->Bind(wxEVT_RADIOBUTTON, [this, k](wxCommandEvent&) { ShowClasses(k); });
    Bind(wxEVT_BUTTON, &AnalysisDialog::OnOk, this, wxID_OK);
    CentreOnParent();
  }

 private:
  // The classes that hold the kind; the binary data first.
  void ShowClasses(int kind) {
    // Runs again on each change of kind, so a source picked by hand is replaced by the binary data
    // whenever that class holds the new kind.
    binary_->Enable(choice_.inClass0[kind]);
    text_->Enable(choice_.inClass1[kind]);
    if (choice_.inClass0[kind])
      binary_->SetValue(true);
    else
      text_->SetValue(true);
  }
  void OnOk(wxCommandEvent&) {
    // A checked but disabled kind is not taken; choice_.kind then keeps the value it came with.
    for (int k = 0; k < kSelectableKinds; ++k) {
      if (kinds_[k]->GetValue() && choice_.kindEnabled[k]) {
        choice_.kind = k;
        break;
      }
    }
    // For a kind in neither class, ShowClasses leaves the text button set but disabled. The
    // IsEnabled test turns that case into class 0.
    choice_.dataClass = text_->GetValue() && text_->IsEnabled() ? 1 : 0;
    EndModal(wxID_OK);
  }

  // The caller's object, which must outlive the dialog.
  AnalysisSourceChoice& choice_;
  wxRadioButton* kinds_[kSelectableKinds] = {};
  wxRadioButton* binary_ = nullptr;
  wxRadioButton* text_ = nullptr;
};

// --- the variable lists ----------------------------------------------------

// What the two variable dialogs share: a resizable window titled by the
// selection, a list of variables, the Type and Case filters beside their
// labels, and OK and Cancel at the bottom.
class VariableListWindow : public wxDialog {
 protected:
  VariableListWindow(wxWindow* owner, const std::string& title, const char* name)
      : wxDialog(owner, wxID_ANY, Wx(title), wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, name) {}

  // Makes the list and remembers it in list_, but leaves placing it to the caller. It has to run
  // before anything fills the list or binds events to it.
  wxListBox* NewList(int id, wxSize size, long style) {
    list_ = new wxListBox(this, id, wxDefaultPosition, size, 0, nullptr, style);
    return list_;
  }
  // A control with its label before it, in a grid of two columns.
  void AddLabelled(wxFlexGridSizer* grid, const char* label, wxWindow* control, int proportion = 0,
                   int flag = 0) {
    grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(control, proportion, flag);
  }
  void AddTypeAndCase(wxFlexGridSizer* grid, int typeId, int caseId, const std::vector<std::string>& cases,
                      int flag) {
    // The position in this list is what both windows store as the model's type, so "Digital" is 3.
    // Reordering the texts would change what a stored number selects.
    type_ = new wxChoice(this, typeId, wxDefaultPosition, wxDefaultSize,
                         WxArray({"Any", "V only", "I only", "Digital", "Other"}));
    case_ = new wxChoice(this, caseId, wxDefaultPosition, wxDefaultSize, WxArray(cases));
    // A nonzero flag also sets the proportion to 1; with 0 the choices keep their natural size.
    AddLabelled(grid, "Type:", type_, flag ? 1 : 0, flag);
    AddLabelled(grid, "Case:", case_, flag ? 1 : 0, flag);
  }
  // Call this after all other controls are in the sizer: the fitted size is worked out from what
  // is there, and it also becomes the smallest size the window can be dragged to.
  void FinishLayout(wxBoxSizer* top) {
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
  }

  // These controls are children of the window and are destroyed with it, so nothing here deletes
  // them.
  wxListBox* list_ = nullptr;
  wxChoice* type_ = nullptr;
  wxChoice* case_ = nullptr;
};

// --- SELONEVAR_DLG ---------------------------------------------------------

class OneVariableWindow : public VariableListWindow {
 public:
  // The controls take the model's values before any event is bound, so filling them does not run
  // Filter.
  OneVariableWindow(wxWindow* owner, OneVariableDialog& d)
      : VariableListWindow(owner, d.title, kOneVariableDialogName), d_(d) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(NewList(101, wxSize(300, 260), wxLB_SINGLE), 1, wxEXPAND | wxALL, 8);
    auto* filters = new wxFlexGridSizer(2, 4, 8);
    circuit_ = new wxChoice(this, 103, wxDefaultPosition, wxDefaultSize, WxArray(d_.CircuitTexts()));
    AddLabelled(filters, "Circuit:", circuit_);
    AddTypeAndCase(filters, 105, 104, d_.CaseTexts(), 0);
    expression_ = new wxTextCtrl(this, 102);
    AddLabelled(filters, "Expression:", expression_, 1, wxEXPAND);
    filters->AddGrowableCol(1);
    top->Add(filters, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    FinishLayout(top);

    circuit_->SetSelection(d_.circuit);
    circuit_->Enable(d_.circuitEnabled);
    type_->SetSelection(d_.type);
    // With nominalOnly the first entry is shown whatever runCase holds; Filter then writes run 1
    // rather than the entry's position.
    case_->SetSelection(d_.nominalOnly ? 0 : d_.runCase);
    case_->Enable(d_.caseEnabled);
    FillList();
    for (wxChoice* c : {circuit_, type_, case_}) c->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Filter(); });
    list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Finish(); });
    // This handler takes the place of the dialog's own OK handling, so Finish has to end the modal
    // loop itself. A double click on a variable takes the same path.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(); }, wxID_OK);
    CentreOnParent();
  }

 private:
  // Rows are added one for one from d_.list, so a row number is also an index into it. Finish
  // relies on this when it stores the selected row.
  void FillList() {
    std::vector<std::string> texts;
    for (const VariableEntry& e : d_.list) texts.push_back(e.text);
    list_->Set(WxArray(texts));
  }
  // The model's filter fields are written before FilterChanged, and the rows are refilled after it
  // to show what d_.list then holds.
  void Filter() {
    d_.circuit = circuit_->GetSelection();
    d_.type = type_->GetSelection();
    d_.runCase = d_.nominalOnly ? 1 : case_->GetSelection();
    d_.FilterChanged();
    FillList();
  }
  void Finish() {
    // With no row selected this is wxNOT_FOUND, which is -1. The row and the expression are both
    // handed over; neither is preferred here.
    d_.selected = list_->GetSelection();
    d_.expression = Std(expression_->GetValue());
    EndModal(wxID_OK);
  }

  OneVariableDialog& d_;
  wxChoice* circuit_ = nullptr;
  wxTextCtrl* expression_ = nullptr;
};

// --- SELVARIABLE_DLG -------------------------------------------------------

class PlotVariablesWindow : public VariableListWindow {
 public:
  // Lays out three columns, with the variables on the left, filters, targets and buttons in the
  // middle and the target's selection on the right, and the expression below. The model's state is
  // copied in before the events are bound.
  PlotVariablesWindow(wxWindow* owner, PlotVariablesDialog& d)
      : VariableListWindow(owner, d.title, kPlotVariablesDialogName), d_(d) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Variables:"), 0, wxBOTTOM, 3);
    left->Add(NewList(kVarList, wxSize(260, 320), wxLB_EXTENDED), 1, wxEXPAND);
    lists->Add(left, 1, wxEXPAND | wxALL, 8);

    auto* middle = new wxBoxSizer(wxVERTICAL);
    auto* circuit = new wxStaticBoxSizer(wxVERTICAL, this, "Circuit");
    wxWindow* cbox = circuit->GetStaticBox();
    allLevels_ = new wxRadioButton(cbox, kVarAllLevels, "All levels", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    topLevel_ = new wxRadioButton(cbox, kVarTopLevel, "Top level");
    subcircuits_ = new wxRadioButton(cbox, kVarSubcircuits, "Subcircuit");
    for (wxRadioButton* r : {allLevels_, topLevel_, subcircuits_}) circuit->Add(r, 0, wxALL, 2);
    middle->Add(circuit, 0, wxEXPAND | wxBOTTOM, 6);
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    AddTypeAndCase(grid, kVarType, kVarCase, d_.CaseTexts(), wxEXPAND);
    middle->Add(grid, 0, wxEXPAND | wxBOTTOM, 6);
    auto* target = new wxStaticBoxSizer(wxVERTICAL, this, "Add to plot");
    wxWindow* tbox = target->GetStaticBox();
    auto* targets = new wxGridSizer(3, 2, 2);
    for (int t = 0; t < kSelectionTargets; ++t) {
      // The button's index is the target number passed to SetTarget: 0 is "Auto", and button 3 is
      // labelled "3".
      targets_[t] = new wxRadioButton(tbox, kVarTargetAuto + t, t == 0 ? wxString("Auto") : wxString::Format("%d", t),
                                      wxDefaultPosition, wxDefaultSize, t == 0 ? wxRB_GROUP : 0);
      targets->Add(targets_[t]);
    }
    target->Add(targets, 0, wxALL, 2);
    middle->Add(target, 0, wxEXPAND | wxBOTTOM, 6);
    add_ = new wxButton(this, kVarAdd, "&Add >>");
    // Not C: the toolkit's Cancel button has it, and a letter two buttons
    // share only moves the focus between them.
    allCases_ = new wxButton(this, kVarAllCases, "All Ca&ses >>");
    clear_ = new wxButton(this, kVarClear, "C&lear");
    for (wxButton* b : {add_, allCases_, clear_}) middle->Add(b, 0, wxEXPAND | wxTOP, 4);
    lists->Add(middle, 0, wxEXPAND | wxTOP | wxBOTTOM, 8);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, "Selected:"), 0, wxBOTTOM, 3);
    selected_ = new wxListBox(this, kVarSelected, wxDefaultPosition, wxSize(200, 320), 0, nullptr, wxLB_EXTENDED);
    right->Add(selected_, 1, wxEXPAND);
    lists->Add(right, 1, wxEXPAND | wxALL, 8);
    top->Add(lists, 1, wxEXPAND);

    auto* expression = new wxBoxSizer(wxHORIZONTAL);
    expression->Add(new wxStaticText(this, wxID_ANY, "Expression:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    expression_ = new wxComboBox(this, kVarExpression, "", wxDefaultPosition, wxDefaultSize,
                                 WxArray(ExpressionHistory()));
    expression->Add(expression_, 1, wxEXPAND);
    top->Add(expression, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    FinishLayout(top);

    (d_.circuit == kCircuitAll ? allLevels_ : d_.circuit == kCircuitTopLevel ? topLevel_ : subcircuits_)->SetValue(true);
    type_->SetSelection(d_.type);
    case_->SetSelection(d_.runCase);
    // With a highest run of 1 or less there is no other case to choose, so the filter is greyed.
    case_->Enable(d_.highestRun > 1);
    allCases_->Enable(d_.AllCasesEnabled());
    // The stored target is used as an index without a check, so the model must hold a value from 0
    // to kSelectionTargets - 1.
    targets_[d_.target]->SetValue(true);
    Refresh101();
    Refresh102();

    for (wxRadioButton* r : {allLevels_, topLevel_, subcircuits_})
      r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Filter(); });
    for (wxChoice* c : {type_, case_}) c->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Filter(); });
    for (int t = 0; t < kSelectionTargets; ++t)
      targets_[t]->Bind(wxEVT_RADIOBUTTON, [this, t](wxCommandEvent&) {
        // A change of target affects only the right list, so the left one keeps its rows and
        // marks.
        d_.SetTarget(t);
        Refresh102();
      });
    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { TakeSelections(); });
    selected_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { TakeSelections(); });
    list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { AddSelected(false); });
    add_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddSelected(false); });
    allCases_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddSelected(true); });
    clear_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      // The marks must reach the model before Clear runs, and both lists are redrawn afterwards to
      // match the model.
      TakeSelections();
      d_.Clear();
      Refresh101();
      Refresh102();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      // OK makes no call to Add. It stores the current marks and the typed expression in the model
      // and closes.
      TakeSelections();
      d_.expression = Std(expression_->GetValue());
      EndModal(wxID_OK);
    }, wxID_OK);
    CentreOnParent();
    list_->SetFocus();
  }

 private:
  // Neither of the first two buttons being set means subcircuits, as the three form one group. The
  // right list does not depend on the filters and is left alone.
  void Filter() {
    d_.circuit = allLevels_->GetValue() ? kCircuitAll : topLevel_->GetValue() ? kCircuitTopLevel : kCircuitSubcircuits;
    d_.type = type_->GetSelection();
    d_.runCase = case_->GetSelection();
    d_.FilterChanged();
    Refresh101();
  }
  void TakeSelections() {
    // Turns the picked rows into one flag per row: with four variables and rows 1 and 3 picked,
    // listSelected becomes false, true, false, true. The range checks skip a row that has no flag.
    d_.listSelected.assign(d_.list.size(), false);
    wxArrayInt picked;
    list_->GetSelections(picked);
    for (int i : picked)
      if (i >= 0 && static_cast<std::size_t>(i) < d_.listSelected.size()) d_.listSelected[static_cast<std::size_t>(i)] = true;
    d_.targetSelected.assign(selected_->GetCount(), false);
    picked.clear();
    selected_->GetSelections(picked);
    for (int i : picked)
      if (i >= 0 && static_cast<std::size_t>(i) < d_.targetSelected.size())
        d_.targetSelected[static_cast<std::size_t>(i)] = true;
    // Whether Clear is available is asked only after both sets of flags are up to date.
    clear_->Enable(d_.ClearEnabled());
  }
  // The Add button and a double click on the list pass false, the All Cases button true. Marks and
  // expression go into the model first, because Add takes only the mode as arguments.
  void AddSelected(bool allCases) {
    TakeSelections();
    d_.expression = Std(expression_->GetValue());
    d_.Add(allCases, false);
    // The drop-down is reloaded after Add to show the history as it now stands, and the text is
    // emptied so that the next Add does not pass the same expression again.
    expression_->Set(WxArray(ExpressionHistory()));
    expression_->SetValue("");
    Refresh101();
    Refresh102();
    // Moves the focus to OK, so that Enter can close the window after an addition.
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetFocus();
  }
  void Refresh101() {
    // Keep the first visible entry where it was, so marking a picked entry
    // does not scroll the list away.
    const int first = list_->GetCount() > 0 ? list_->GetTopItem() : 0;
    list_->Set(WxArray(d_.ListTexts()));
    // A filter can shorten the list: if row 40 was on top and only 25 rows remain, the position is
    // not restored.
    if (first > 0 && static_cast<unsigned>(first) < list_->GetCount()) list_->SetFirstItem(first);
    // Refilling the control drops its marks, so the model's flags are reset to match before
    // Clear's state is asked for.
    d_.listSelected.assign(d_.list.size(), false);
    clear_->Enable(d_.ClearEnabled());
  }
  // The same refill for the right list. Its flags are sized by the control's row count, as in
  // TakeSelections, and all start unmarked.
  void Refresh102() {
    selected_->Set(WxArray(d_.SelectedTexts()));
    d_.targetSelected.assign(selected_->GetCount(), false);
    clear_->Enable(d_.ClearEnabled());
  }

  PlotVariablesDialog& d_;
  wxListBox* selected_ = nullptr;
  wxRadioButton* allLevels_ = nullptr;
  wxRadioButton* topLevel_ = nullptr;
  wxRadioButton* subcircuits_ = nullptr;
  wxRadioButton* targets_[kSelectionTargets] = {};
  wxButton* add_ = nullptr;
  wxButton* allCases_ = nullptr;
  wxButton* clear_ = nullptr;
  wxComboBox* expression_ = nullptr;
};

// --- COMPLEXOPTS_DLG and COMPLEX1OPT_DLG -------------------------------------

class ComplexPartsWindow : public wxDialog {
 public:
  // One window serves both dialogs. With single set it makes radio buttons and marks current, and
  // flags may be null; otherwise it makes check boxes from flags and ignores current. The array
  // for the other form stays null.
  ComplexPartsWindow(wxWindow* owner, const std::string& title, bool single, const int* flags, int current)
      : wxDialog(owner, wxID_ANY, Wx(title), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                 single ? kComplexPartDialogName : kComplexOptionsDialogName) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGridSizer(2, 4, 16);
    for (int part = 0; part < kComplexPartButtons; ++part) {
      const int id = kFirstPartButton + part;
      if (single) {
        radios_[part] = new wxRadioButton(this, id, ComplexPartButtonText(part), wxDefaultPosition, wxDefaultSize,
                                          part == 0 ? wxRB_GROUP : 0);
        radios_[part]->SetValue(part == current);
        grid->Add(radios_[part]);
      } else {
        checks_[part] = new wxCheckBox(this, id, ComplexPartButtonText(part));
        checks_[part]->SetValue(flags[part] != 0);
        grid->Add(checks_[part]);
      }
    }
    top->Add(grid, 0, wxALL, 12);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    CentreOnParent();
  }
  // Valid only for the check box form, since the pointers are null in the other. Any nonzero flag
  // comes back as 1 if its box stays checked.
  void Read(int* flags) const {
    for (int part = 0; part < kComplexPartButtons; ++part) flags[part] = checks_[part]->GetValue() ? 1 : 0;
  }
  // Valid only for the radio button form. Gives the index of the part, not its control id, or -1
  // when no button is set.
  int Chosen() const {
    for (int part = 0; part < kComplexPartButtons; ++part)
      if (radios_[part]->GetValue()) return part;
    return -1;
  }

 private:
  wxCheckBox* checks_[kComplexPartButtons] = {};
  wxRadioButton* radios_[kComplexPartButtons] = {};
};

}  // namespace

bool WxSelectionUi::ChooseAnalysisSource(AnalysisSourceChoice& choice) {
  return AnalysisDialog(owner_, choice).ShowModal() == wxID_OK;
}

bool WxSelectionUi::RunOneVariable(OneVariableDialog& d) { return OneVariableWindow(owner_, d).ShowModal() == wxID_OK; }

bool WxSelectionUi::RunPlotVariables(PlotVariablesDialog& d) {
  return PlotVariablesWindow(owner_, d).ShowModal() == wxID_OK;
}

// The array needs at least kComplexPartButtons entries. It is both the starting state and the
// result, and Cancel leaves it untouched.
bool WxSelectionUi::ComplexPlotOptions(int flags[10], const std::string& title) {
  ComplexPartsWindow dialog(owner_, title, false, flags, -1);
  if (dialog.ShowModal() != wxID_OK) return false;
  dialog.Read(flags);
  return true;
}

// A result of -1 covers both Cancel and OK with no part set, so a caller cannot tell them apart.
int WxSelectionUi::ChooseComplexPart(int currentPart, const std::string& title) {
  ComplexPartsWindow dialog(owner_, title, true, nullptr, currentPart);
  if (dialog.ShowModal() != wxID_OK) return -1;
  return dialog.Chosen();
}

}  // namespace qv::viewer
