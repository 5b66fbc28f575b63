/*
 * Lets the user pick one definition of a model file and the way it becomes a part. The constructor
 * fills the controls from the request, and each new selection refreshes the fields that depend on
 * the definition. Accepting first checks the part name, and the runner then reads the controls
 * back into the request's options. The window keeps a reference to the request, so the request
 * must outlive it.
 */
#include "schematic/simulation/ui/part_import_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/wx_text_limit.h"
#include "schematic/model/message_boxes.h"

namespace {

enum {
  kModelsList = 159,
  kNameEdit = 160,
  kDeviceEdit = 161,
  kTypeEdit = 162,
  kFileEdit = 163,
  kCopyRadio = 164,
  kLinkRadio = 165,
  kEntireCheck = 158,
  kSymbolCheck = 166,
  kPartNameEdit = 167,
  kNodesList = 168,
  kPinNamesCheck = 169,
};

// Adds two cells, label then field, so it must be called at the start of a row of a two-column
// grid.
wxTextCtrl* ReadOnlyField(wxWindow* parent, int id, wxFlexGridSizer* grid, const char* label, const wxString& text) {
  grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
  auto* edit = new wxTextCtrl(parent, id, text, wxDefaultPosition, wxSize(320, -1), wxTE_READONLY);
  grid->Add(edit, 1, wxEXPAND);
  return edit;
}

}  // namespace

PartImportWindow::PartImportWindow(wxWindow* owner, const PartImportRequest& request)
    : wxDialog(owner, wxID_ANY, "User Part Import Model"), request_(request) {
  const PartImportOptions& o = request.options;
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* fileGrid = new wxFlexGridSizer(2, 6, 6);
  fileGrid->AddGrowableCol(1);
  ReadOnlyField(this, kFileEdit, fileGrid, "Model file:", wxString::FromUTF8(request.modelPath));
  top->Add(fileGrid, 0, wxEXPAND | wxALL, 8);

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(new wxStaticText(this, wxID_ANY, "Models found:"));
  models_ = new wxListBox(this, kModelsList, wxDefaultPosition, wxSize(200, 220));
  for (const ImportDefinition& d : request.definitions) models_->Append(wxString::FromUTF8(d.name));
  left->Add(models_, 1, wxEXPAND | wxTOP, 4);
  middle->Add(left, 0, wxEXPAND | wxRIGHT, 8);

  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 6, 6);
  grid->AddGrowableCol(1);
  name_ = ReadOnlyField(this, kNameEdit, grid, "Name:", wxString());
  device_ = ReadOnlyField(this, kDeviceEdit, grid, "SPICE device:", wxString());
  type_ = ReadOnlyField(this, kTypeEdit, grid, "Model type:", wxString());
  grid->Add(new wxStaticText(this, wxID_ANY, "Part name:"), 0, wxALIGN_CENTER_VERTICAL);
  partName_ = new wxTextCtrl(this, kPartNameEdit);
  qv::LimitTextLength(partName_, 63);
  grid->Add(partName_, 1, wxEXPAND);
  right->Add(grid, 0, wxEXPAND);
  // wxRB_GROUP starts a new group that the next radio button joins, so copy and link exclude each
  // other. The two must stay next to each other in creation order.
  copy_ = new wxRadioButton(this, kCopyRadio, "Copy and save netlist in part file", wxDefaultPosition, wxDefaultSize,
                            wxRB_GROUP);
  link_ = new wxRadioButton(this, kLinkRadio, "Link to model file");
  entireFile_ = new wxCheckBox(this, kEntireCheck, "Include entire model file contents");
  defaultSymbol_ = new wxCheckBox(this, kSymbolCheck, "Assign default symbol");
  for (wxWindow* w : std::initializer_list<wxWindow*>{copy_, link_, entireFile_, defaultSymbol_})
    right->Add(w, 0, wxTOP, 6);
  right->Add(new wxStaticText(this, wxID_ANY, "Subcircuit I/O nodes:"), 0, wxTOP, 8);
  nodes_ = new wxListBox(this, kNodesList, wxDefaultPosition, wxSize(-1, 90));
  right->Add(nodes_, 1, wxEXPAND | wxTOP, 4);
  usePinNames_ = new wxCheckBox(this, kPinNamesCheck, "Use as pin names");
  right->Add(usePinNames_, 0, wxTOP, 6);
  middle->Add(right, 1, wxEXPAND);
  top->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* create = new wxButton(this, wxID_OK, "Create Part");
  buttons->Add(create, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizerAndFit(top);

  (o.linkMode == 0 ? copy_ : link_)->SetValue(true);
  entireFile_->SetValue(o.includeEntireFile);
  // With a single definition the box is locked, and Options then keeps the value that came with
  // the request.
  entireFile_->Enable(request.definitions.size() != 1);
  defaultSymbol_->SetValue(o.assignDefaultSymbol);
  models_->SetSelection(o.selected);
  // Setting the selection from code sends no list box event, so the dependent fields are filled by
  // hand.
  ShowSelection(o.selected);
  create->SetFocus();

  Bind(wxEVT_LISTBOX, &PartImportWindow::OnSelect, this, kModelsList);
  Bind(
      wxEVT_LISTBOX_DCLICK,
      [this](wxCommandEvent& e) {
        // A double click selects and accepts in one go. The selection step resets the part name to
        // the model's name, so a name typed earlier is replaced before the check in OnCreate.
        OnSelect(e);
        wxCommandEvent create(wxEVT_BUTTON, wxID_OK);
        OnCreate(create);
      },
      kModelsList);
  // This handler takes the place of the dialog's own handling of wxID_OK. As it does not skip the
  // event, the window stays open when the name is refused.
  Bind(wxEVT_BUTTON, &PartImportWindow::OnCreate, this, wxID_OK);
}

void PartImportWindow::ShowSelection(int row) {
  // A list without a selection reports -1, and the fields then keep what they show.
  if (row < 0 || row >= static_cast<int>(request_.definitions.size())) return;
  const ImportDefinition& d = request_.definitions[row];
  name_->ChangeValue(wxString::FromUTF8(d.name));
  device_->ChangeValue(wxString::FromUTF8(d.letter));
  type_->ChangeValue(wxString::FromUTF8(ImportTypeText(d)));
  // The part name starts again from the model name on every selection, which discards what the
  // user typed for the previous one.
  partName_->ChangeValue(wxString::FromUTF8(d.name));
  nodes_->Clear();
  // Nodes are listed for definitions of kind 0 that have pins. For others the list is emptied and
  // disabled, and the pin name box is cleared and disabled, so Options returns usePinNames as
  // false.
  const bool pins = d.kind == 0 && !d.pins.empty();
  for (std::size_t i = 0; pins && i < d.pins.size(); ++i)
    nodes_->Append(wxString::Format("#%d: %s", static_cast<int>(i + 1), wxString::FromUTF8(d.pins[i].node)));
  nodes_->Enable(pins);
  usePinNames_->SetValue(pins);
  usePinNames_->Enable(pins);
}

void PartImportWindow::OnSelect(wxCommandEvent&) { ShowSelection(models_->GetSelection()); }

PartImportOptions PartImportWindow::Options() const {
  // Starting from the request's options carries over the fields that have no control here.
  PartImportOptions o = request_.options;
  o.selected = models_->GetSelection();
  o.linkMode = copy_->GetValue() ? 0 : 1;
  if (request_.definitions.size() > 1) o.includeEntireFile = entireFile_->GetValue();
  o.assignDefaultSymbol = defaultSymbol_->GetValue();
  o.usePinNames = usePinNames_->GetValue();
  o.partName = partName_->GetValue().utf8_string().substr(0, 63);
  return o;
}

void PartImportWindow::OnCreate(wxCommandEvent&) {
  const std::string name = partName_->GetValue().utf8_string();
  // An empty name is refused with the same message as one holding a blank. Just the blank
  // character is looked for, not tabs.
  if (name.find(' ') != std::string::npos || name.empty()) {
    InfoBox("Spaces not allowed in part name");
    partName_->SetFocus();
    return;
  }
  EndModal(wxID_OK);
}

int RunPartImportWindow(void* owner, PartImportRequest& request) {
  PartImportWindow window(static_cast<wxWindow*>(owner), request);
  if (window.ShowModal() != wxID_OK) return 0;
  // The controls must be read while the window still exists. On cancel the request's options stay
  // as the caller set them.
  request.options = window.Options();
  return 1;
}

void InstallPartImportDialog() { SetPartImportDialogRunner(RunPartImportWindow); }
