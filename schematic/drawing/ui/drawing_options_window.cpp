/*
 * Presents the drawing options as radio groups and check boxes in a modal dialog and carries their
 * values to and from a DrawingOptionsState. The constructor creates the controls under fixed ids,
 * and Load and Store walk one shared id table, finding each control again by its id. The runner
 * loads the state before showing the dialog and stores it back only after OK.
 */
#include "schematic/drawing/ui/drawing_options_window.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace {

// A group of radio buttons in a titled box; the first starts the group.
wxSizer* RadioGroup(wxWindow* parent, const char* title, int firstId, const char* const* labels, int count) {
  // The buttons are children of the static box rather than of the dialog; FindWindow still reaches
  // them because it searches descendants.
  auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, title);
  for (int i = 0; i < count; ++i)
    box->Add(new wxRadioButton(box->GetStaticBox(), firstId + i, labels[i], wxDefaultPosition, wxDefaultSize,
                               i == 0 ? wxRB_GROUP : 0),
             0, wxALL, 4);
  return box;
}

// Load and Store visit just these ids. A control added to the constructor but not to this table
// would be shown, yet its value would be neither loaded nor stored.
const int kButtonIds[] = {kOptBorderNone, kOptBorderRuler, kOptBorderBox, kOptScale1,    kOptScale2,
                          106,            107,             108,           109,           110,
                          111,            112,             113,           kOptGrid,      kOptTitleBlock};

}  // namespace

DrawingOptionsWindow::DrawingOptionsWindow(wxWindow* owner) : wxDialog(owner, wxID_ANY, "Drawing Options") {
  static const char* const kBorders[] = {"None", "Ruler", "Box"};
  static const char* const kScales[] = {"x1 scale", "x2 scale"};
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(RadioGroup(this, "Border", kOptBorderNone, kBorders, 3), 0, wxEXPAND | wxBOTTOM, 8);
  left->Add(RadioGroup(this, "Symbols", kOptScale1, kScales, 2), 0, wxEXPAND | wxBOTTOM, 8);
  auto* show = new wxStaticBoxSizer(wxVERTICAL, this, "Show");
  show->Add(new wxCheckBox(show->GetStaticBox(), kOptGrid, "Grid"), 0, wxALL, 4);
  show->Add(new wxCheckBox(show->GetStaticBox(), kOptTitleBlock, "Title block"), 0, wxALL, 4);
  left->Add(show, 0, wxEXPAND);
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  columns->Add(left, 0, wxEXPAND | wxRIGHT, 10);
  // The eight buttons take consecutive ids counted up from kOptSheetFirst, so the text table must
  // hold at least eight entries.
  columns->Add(RadioGroup(this, "Sheet size", kOptSheetFirst, kSheetSizeButtonTexts, 8), 0, wxEXPAND);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(columns, 0, wxALL, 10);
  sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
  SetSizerAndFit(sizer);
}

void DrawingOptionsWindow::Load(const DrawingOptionsState& state) {
  for (int id : kButtonIds) {
    wxWindow* w = FindWindow(id);
    // Setting one radio button clears the others of its group, so only a checked id needs a call.
    // Check boxes are independent and take both values.
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
      if (state.Checked(id)) radio->SetValue(true);
    } else if (auto* check = dynamic_cast<wxCheckBox*>(w)) {
      check->SetValue(state.Checked(id));
    }
  }
}

void DrawingOptionsWindow::Store(DrawingOptionsState* state) const {
  for (int id : kButtonIds) {
    wxWindow* w = FindWindow(id);
    if (auto* radio = dynamic_cast<wxRadioButton*>(w))
      state->Check(id, radio->GetValue());
    else if (auto* check = dynamic_cast<wxCheckBox*>(w))
      state->Check(id, check->GetValue());
  }
}

int RunDrawingOptionsWindow(void* owner, DrawingOptionsState* state) {
  DrawingOptionsWindow window(static_cast<wxWindow*>(owner));
  window.Load(*state);
  // Leaving before Store keeps the caller's state untouched on Cancel.
  if (window.ShowModal() != wxID_OK) return 0;
  window.Store(state);
  return 1;
}

void InstallDrawingOptionsWindow() { SetDrawingOptionsRunner(RunDrawingOptionsWindow); }
