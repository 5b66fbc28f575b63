/*
 * Turns a form's list of items into a live dialog and connects it to the form's model. Build walks
 * the list once, nests sizers for the groups and records the controls by id; the model's Open then
 * fills them through the SetupControls methods. From there on events go to the model as an id and
 * a kind of event, and the model reads and changes controls by id in return. The id map is what
 * both directions share: a control that is not in it sends nothing to the model. The model also
 * decides when the dialog may end, through Ok, Finished and EndsOnActivate.
 */
#include "schematic/shell/ui/setup_form_window.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/wx_draw_target.h"
#include "common/ui/wx_text_limit.h"
#include "schematic/drawing/symbol_preview.h"

namespace {

// The dialog's own OK and Cancel buttons, as the forms name them.
constexpr int kFormOk = 1;
constexpr int kFormCancel = 2;

// Field widths in pixels: names, numbers and long lists.
constexpr int kNameWidth = 200;
constexpr int kNumberWidth = 120;
constexpr int kListWidth = 320;
// A text field limited to 1 up to this many characters gets the narrow number width.
constexpr int kNumberChars = 35;
constexpr int kBoxWidth = 380;
constexpr int kBoxHeight = 110;
// Pixels for each line a multi-line field asks for: a size of 4 gives 4 * 17 = 68, while a size of
// 0 falls back to kBoxHeight.
constexpr int kLineHeight = 17;
constexpr int kPreviewWidth = 260;
constexpr int kPreviewHeight = 200;

// One open level of the layout: the window that new controls become children of, the sizer that
// receives the rows, and the least width of labels there (0 leaves them at their natural width).
struct Frame {
  wxWindow* parent;
  wxSizer* sizer;
  int labelWidth;
};

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

}  // namespace

SetupFormWindow::SetupFormWindow(wxWindow* owner, SetupDialogModel& model)
    : wxDialog(owner, wxID_ANY, model.Layout().title), model_(model) {
  // The controls must exist before Open, because the model reaches them through the id map that
  // Build fills.
  Build();
  model_.Open(*this);
}

// Lays out the items in list order, so the order of the list decides rows, nesting and radio
// groups. Events are bound only after all controls are made.
void SetupFormWindow::Build() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  // A stack of open groups with the dialog itself at the bottom; the innermost group is at the
  // back.
  std::vector<Frame> frames{{this, top, 0}};
  wxBoxSizer* row = nullptr;
  // Gives the row an item belongs on. The current row is reused only when the item asks for it and
  // one is open; otherwise a new row is added to the innermost group.
  auto rowFor = [&](const FormItem& item) {
    if (!row || !item.sameRow) {
      row = new wxBoxSizer(wxHORIZONTAL);
      frames.back().sizer->Add(row, 0, wxALL | wxEXPAND, 3);
    }
    return row;
  };
  auto label = [&](const FormItem& item) {
    if (!item.label[0]) return;
    auto* text = new wxStaticText(frames.back().parent, wxID_ANY, item.label);
    // Labels of a group line up their fields; a longer one keeps its width.
    if (frames.back().labelWidth > 0 && !item.sameRow)
      text->SetMinSize(wxSize(std::max(frames.back().labelWidth, text->GetBestSize().x), -1));
    rowFor(item)->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  };
  // Puts a control on its row and makes it known by its id. Ids have to be unique within a form: a
  // second control with the same id would replace the first in the map.
  auto place = [&](const FormItem& item, wxWindow* control, int flags = wxALIGN_CENTER_VERTICAL) {
    rowFor(item)->Add(control, 0, flags | wxRIGHT, 8);
    controls_[item.id] = control;
  };
  for (const FormItem& item : model_.Layout().items) {
    wxWindow* parent = frames.back().parent;
    switch (item.kind) {
      case FormKind::kGroup: {
        // For a group the size field carries the label width of its members.
        Frame frame{parent, nullptr, item.size};
        if (item.label[0]) {
          auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, item.label);
          // Controls inside a titled group become children of its box; an untitled group has no
          // window and keeps the outer parent.
          frame.parent = box->GetStaticBox();
          frame.sizer = box;
        } else {
          frame.sizer = new wxBoxSizer(wxVERTICAL);
        }
        // The new sizer is added to the enclosing group, so this has to come before the push that
        // makes the new group the innermost one.
        frames.back().sizer->Add(frame.sizer, 0, wxALL | wxEXPAND, 4);
        frames.push_back(frame);
        // The open row belongs to the outer group. Kept, it would draw a first member marked
        // sameRow out of its own group.
        row = nullptr;
        break;
      }
      case FormKind::kEndGroup:
        // The bottom entry is never popped, since every item needs a parent and a sizer.
        if (frames.size() > 1) frames.pop_back();
        row = nullptr;
        break;
      case FormKind::kStatic: {
        // A text without an id is plain decoration: it is not recorded, so the model can't reach
        // it.
        auto* text = new wxStaticText(parent, item.id ? item.id : wxID_ANY, item.label);
        if (item.id && frames.back().labelWidth > 0)
          text->SetMinSize(wxSize(std::max(frames.back().labelWidth, text->GetBestSize().x), -1));
        rowFor(item)->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        if (item.id) controls_[item.id] = text;
        break;
      }
      case FormKind::kText: {
        label(item);
        // Examples: a limit of 80 gives the list width 320, a limit of 20 gives 120, and 0 or 50
        // gives the name width 200.
        int width = item.size > 63                               ? kListWidth
                    : item.size > 0 && item.size <= kNumberChars ? kNumberWidth
                                                                 : kNameWidth;
        auto* edit = new wxTextCtrl(frames.back().parent, item.id, "", wxDefaultPosition, wxSize(width, -1));
        if (item.size > 0) qv::LimitTextLength(edit, item.size);
        // Placed with sameRow set, so the field joins the row its label has just opened.
        place({item.kind, item.id, "", 0, true}, edit);
        break;
      }
      case FormKind::kMultiText: {
        label(item);
        // Closes the label's row, so the field goes below its label instead of beside it.
        row = nullptr;
        // A field that asks for its lines is as high as they are.
        const int height = item.size > 0 ? item.size * kLineHeight : kBoxHeight;
        auto* edit =
            new wxTextCtrl(parent, item.id, "", wxDefaultPosition, wxSize(kBoxWidth, height), wxTE_MULTILINE);
        place({item.kind, item.id}, edit, wxEXPAND);
        // Closed again, so a following item marked sameRow does not end up beside the field.
        row = nullptr;
        break;
      }
      case FormKind::kCheck: place(item, new wxCheckBox(parent, item.id, item.label)); break;
      case FormKind::kRadio:
        // wxRB_GROUP opens a new set of exclusive buttons, and the buttons made after it without
        // the flag join that set.
        place(item, new wxRadioButton(parent, item.id, item.label, wxDefaultPosition, wxDefaultSize,
                                      item.groupStart ? wxRB_GROUP : 0));
        break;
      case FormKind::kButton: place(item, new wxButton(parent, item.id, item.label)); break;
      case FormKind::kChoice: {
        label(item);
        place({item.kind, item.id, "", 0, true},
              new wxChoice(parent, item.id, wxDefaultPosition, wxSize(kNameWidth, -1)));
        break;
      }
      case FormKind::kListBox: {
        label(item);
        row = nullptr;
        place({item.kind, item.id}, new wxListBox(parent, item.id, wxDefaultPosition, wxSize(kBoxWidth, kBoxHeight)),
              wxEXPAND);
        // A preview may stand beside the list.
        break;
      }
      case FormKind::kPreview: {
        auto* panel = new wxPanel(parent, item.id, wxDefaultPosition, FromDIP(wxSize(kPreviewWidth, kPreviewHeight)),
                                  wxBORDER_SUNKEN);
        // The paint handler below draws the whole panel, so no background is erased first.
        panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
        // Copied by value because paint events arrive long after Build and its loop variables are
        // gone.
        const int axes = item.size;
        panel->Bind(wxEVT_PAINT, [panel, axes](wxPaintEvent&) {
          wxPaintDC dc(panel);
          const wxSize size = panel->GetClientSize();
          qv::WxDrawTarget target(dc, {qv::DeviceKind::Screen, false, true});
          PaintSymbolPreview(&target, size.x, size.y, axes);
        });
        place(item, panel, wxEXPAND);
        break;
      }
    }
  }
  const bool closeOnly = model_.Layout().closeOnly;
  top->Add(CreateSeparatedButtonSizer(closeOnly ? wxOK : wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
  if (closeOnly) {
    FindWindow(wxID_OK)->SetLabel("Close");
    // Escape then acts as a press of this button, so it passes through the model's Ok as well.
    SetEscapeId(wxID_OK);
  } else if (model_.Layout().okLabel) {
    FindWindow(wxID_OK)->SetLabel(model_.Layout().okLabel);
  }
  SetSizerAndFit(top);

  // Makes a handler that passes an event on as the given kind. Command events rise from the
  // controls to the dialog, so one binding here serves all controls of a type.
  auto forward = [this](FormEvent kind) {
    return [this, kind](wxCommandEvent& event) {
      if (controls_.count(event.GetId())) model_.Command(*this, event.GetId(), kind);
    };
  };
  Bind(wxEVT_CHECKBOX, forward(FormEvent::kClick));
  Bind(wxEVT_RADIOBUTTON, forward(FormEvent::kClick));
  Bind(wxEVT_CHOICE, forward(FormEvent::kSelect));
  Bind(wxEVT_LISTBOX, forward(FormEvent::kSelect));
  Bind(wxEVT_TEXT, forward(FormEvent::kTextChange));
  Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& event) {
    if (!controls_.count(event.GetId())) return;
    // The model sees the double click first. Only if it then says that this control ends the
    // dialog is Ok asked for, and a refusal there keeps the window open.
    model_.Command(*this, event.GetId(), FormEvent::kActivate);
    if (model_.EndsOnActivate(event.GetId()) && PressOk() && IsModal()) EndModal(wxID_OK);
  });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
    if (event.GetId() == wxID_OK) {
      // The dialog stays open when the model turns the input down.
      if (PressOk()) EndModal(wxID_OK);
    } else if (controls_.count(event.GetId())) {
      model_.Command(*this, event.GetId(), FormEvent::kClick);
      // A form button can finish the dialog by itself; this way out does not call Ok.
      if (model_.Finished() && IsModal()) EndModal(wxID_OK);
    } else {
      // Other buttons, Cancel among them, are left to wxDialog's own handling.
      event.Skip();
    }
  });
}

bool SetupFormWindow::PressOk() { return model_.Ok(*this); }

// Finds a control by form id. Ids 1 and 2 always mean OK and Cancel and are tested before the map,
// so form items need other ids. The result is null for an unknown id, and for Cancel in a form
// that only closes; callers have to allow for that.
wxWindow* SetupFormWindow::Control(int id) const {
  if (id == kFormOk) return FindWindow(wxID_OK);
  if (id == kFormCancel) return FindWindow(wxID_CANCEL);
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

// A text field gives its contents, any other control its label, and an unknown id an empty string.
std::string SetupFormWindow::Text(int id) const {
  wxWindow* w = Control(id);
  if (auto* edit = wxDynamicCast(w, wxTextCtrl)) return edit->GetValue().ToStdString(wxConvUTF8);
  return w ? w->GetLabel().ToStdString(wxConvUTF8) : std::string();
}

void SetupFormWindow::SetText(int id, const std::string& text) {
  wxWindow* w = Control(id);
  if (auto* edit = wxDynamicCast(w, wxTextCtrl))
    edit->ChangeValue(FromUtf8(text));
  else if (w)
    w->SetLabel(FromUtf8(text));
}

bool SetupFormWindow::IsModified(int id) const {
  // wxDynamicCast gives null for a null window as well as for another type, so a missing control
  // simply counts as unmodified.
  auto* edit = wxDynamicCast(Control(id), wxTextCtrl);
  return edit && edit->IsModified();
}

void SetupFormWindow::SetModified(int id, bool modified) {
  auto* edit = wxDynamicCast(Control(id), wxTextCtrl);
  if (!edit) return;
  if (modified)
    edit->MarkDirty();
  else
    edit->DiscardEdits();
}

bool SetupFormWindow::Checked(int id) const {
  wxWindow* w = Control(id);
  if (auto* box = wxDynamicCast(w, wxCheckBox)) return box->GetValue();
  if (auto* radio = wxDynamicCast(w, wxRadioButton)) return radio->GetValue();
  return false;
}

// Clearing a radio button is ignored; it goes off when another of its group is checked.
void SetupFormWindow::SetChecked(int id, bool checked) {
  wxWindow* w = Control(id);
  if (auto* box = wxDynamicCast(w, wxCheckBox)) box->SetValue(checked);
  // Checking one radio button clears the others of its group.
  if (auto* radio = wxDynamicCast(w, wxRadioButton); radio && checked) radio->SetValue(true);
}

bool SetupFormWindow::IsEnabled(int id) const {
  wxWindow* w = Control(id);
  return w && w->IsEnabled();
}

void SetupFormWindow::Enable(int id, bool enabled) {
  if (wxWindow* w = Control(id)) w->Enable(enabled);
}

void SetupFormWindow::Focus(int id) {
  if (wxWindow* w = Control(id)) w->SetFocus();
}

void SetupFormWindow::SetLabel(int id, const std::string& label) {
  if (wxWindow* w = Control(id)) {
    w->SetLabel(FromUtf8(label));
    // A new label can need more or less room, so the neighbours are arranged again; the dialog
    // keeps its size.
    Layout();
  }
}

// Replaces all entries, which also drops the selection, so a Select has to come after this call.
void SetupFormWindow::SetItems(int id, const std::vector<std::string>& items) {
  wxArrayString texts;
  for (const std::string& item : items) texts.Add(FromUtf8(item));
  wxWindow* w = Control(id);
  if (auto* choice = wxDynamicCast(w, wxChoice)) choice->Set(texts);
  if (auto* list = wxDynamicCast(w, wxListBox)) list->Set(texts);
}

// -1 stands both for no selection (wxNOT_FOUND) and for a control that is not a list.
int SetupFormWindow::Selection(int id) const {
  wxWindow* w = Control(id);
  if (auto* choice = wxDynamicCast(w, wxChoice)) return choice->GetSelection();
  if (auto* list = wxDynamicCast(w, wxListBox)) return list->GetSelection();
  return -1;
}

void SetupFormWindow::Redraw(int id) {
  if (wxWindow* w = Control(id)) w->Refresh();
}

// Selecting from code sends no event, so the model gets no kSelect for it.
void SetupFormWindow::Select(int id, int index) {
  wxWindow* w = Control(id);
  if (auto* choice = wxDynamicCast(w, wxChoice)) choice->SetSelection(index);
  if (auto* list = wxDynamicCast(w, wxListBox)) list->SetSelection(index);
}

int RunSetupFormWindow(void* owner, SetupDialogModel& model) {
  // The window lives only for this call; what the user entered outlasts it only in the model.
  SetupFormWindow window(static_cast<wxWindow*>(owner), model);
  return window.ShowModal() == wxID_OK ? 1 : 0;
}

void InstallSetupDialogs() { SetSetupDialogRunner(RunSetupFormWindow); }
