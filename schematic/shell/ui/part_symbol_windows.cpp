/*
 * Runs the dialogs for I/O pins, power rails, ammeters and label pins, all with one window class.
 * Each Ask method copies the caller's values into a local work copy, gives PartSymbolWindow
 * pointers into that copy and runs the window modally. OnOk writes the controls through those
 * pointers, so that the check can read the new values, and Keep copies the work back to the caller
 * only after OK.
 */
#include "schematic/shell/ui/part_symbol_windows.h"

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/wx_text_limit.h"
#include "schematic/shell/part_symbol_dialogs.h"

namespace {

struct TextField {
  int id;
  const char* label;
  // Points into the work copy of an Ask method, which must outlive the window.
  std::string* value;
  int maxLength;
};

struct RadioRow {
  std::vector<std::pair<int, const char*>> buttons;
  // Holds an index into buttons, not a control id: choosing "Negative" (id 104) for a power rail
  // stores 1.
  int* chosen;
  // When false, the row only shows the value and OnOk leaves *chosen alone.
  bool enabled;
};

// One dialog: text fields over a radio row. The fields change their
// strings and the row its index only when OK is accepted.
class PartSymbolWindow : public wxDialog {
 public:
  // focusId is the id of the control that gets the focus first. An empty check accepts whatever
  // was entered.
  PartSymbolWindow(wxWindow* owner, const char* name, const char* caption, std::vector<TextField> fields,
                   RadioRow radios, int focusId, std::function<bool()> check)
      : wxDialog(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
        fields_(std::move(fields)),
        radios_(std::move(radios)),
        check_(std::move(check)) {
    SetName(name);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (const TextField& f : fields_) {
      sizer->Add(new wxStaticText(this, wxID_ANY, f.label), 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
      auto* text =
          new wxTextCtrl(this, f.id, wxString::FromUTF8(*f.value), wxDefaultPosition, FromDIP(wxSize(240, -1)));
      qv::LimitTextLength(text, f.maxLength);
      controls_.push_back(text);
      sizer->Add(text, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
    }
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    bool first = true;
    for (size_t i = 0; i < radios_.buttons.size(); ++i) {
      auto* button = new wxRadioButton(this, radios_.buttons[i].first, radios_.buttons[i].second, wxDefaultPosition,
                                       wxDefaultSize, first ? wxRB_GROUP : 0);
      first = false;
      // With *chosen at 2, the label pin's row starts on its third button, "Top".
      button->SetValue(static_cast<int>(i) == *radios_.chosen);
      button->Enable(radios_.enabled);
      buttons_.push_back(button);
      row->Add(button, 0, wxRIGHT, FromDIP(10));
    }
    sizer->Add(row, 0, wxALL, FromDIP(10));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, &PartSymbolWindow::OnOk, this, wxID_OK);
    if (wxWindow* focus = FindWindow(focusId)) focus->SetFocus();
  }

 private:
  // Writes first and checks after, because check_ takes no arguments and reads the same strings
  // and index that the pointers lead to. The old values are kept for the case that it refuses.
  void OnOk(wxCommandEvent&) {
    std::vector<std::string> before;
    for (size_t i = 0; i < fields_.size(); ++i) {
      before.push_back(*fields_[i].value);
      *fields_[i].value = controls_[i]->GetValue().ToStdString(wxConvUTF8);
    }
    const int chosenBefore = *radios_.chosen;
    if (radios_.enabled)
      for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->GetValue()) *radios_.chosen = static_cast<int>(i);
    if (check_ && !check_()) {
      // Refused: the values go back and the dialog stays open.
      for (size_t i = 0; i < fields_.size(); ++i) *fields_[i].value = before[i];
      *radios_.chosen = chosenBefore;
      return;
    }
    EndModal(wxID_OK);
  }

  std::vector<TextField> fields_;
  RadioRow radios_;
  std::function<bool()> check_;
  // These run parallel to fields_ and to radios_.buttons, which OnOk relies on when it pairs them
  // by index. The window, as their parent, deletes the controls.
  std::vector<wxTextCtrl*> controls_;
  std::vector<wxRadioButton*> buttons_;
};

// Falls back to the application's top window when no owner is given, and to null when there is no
// application object.
wxWindow* Owner(void* owner) {
  if (owner) return static_cast<wxWindow*>(owner);
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

int Run(PartSymbolWindow& window) { return window.ShowModal() == wxID_OK ? 1 : 0; }

class WxPartSymbolDialogs : public PartSymbolDialogs {
 public:
  int AskIoPin(void* owner, IoPinValues* v) override {
    // Declared before the window, so that it is destroyed after it and the pointers stay valid.
    IoPinValues work = *v;
    PartSymbolWindow w(Owner(owner), "ADD_IOPIN_DLG", "Insert I/O Pin", {{101, "Name:", &work.name, kMaxValueName}},
                       {{{102, "Input (left)"}, {103, "Output (right)"}}, &work.output, true}, 101, nullptr);
    return Keep(Run(w), v, work);
  }
  int AskPowerRail(void* owner, PowerRailValues* v) override {
    PowerRailValues work = *v;
    // Editing locks the Positive/Negative row and starts in the value field, 102; inserting leaves
    // the row free and starts in the name field, 101.
    PartSymbolWindow w(Owner(owner), "POWERRAIL_ADD_DLG", v->edit ? "Edit Power Rail" : "Insert Power Rail",
                       {{101, "Name:", &work.name, kMaxReferenceName}, {102, "Value:", &work.value, kMaxValueName}},
                       {{{103, "Positive"}, {104, "Negative"}}, &work.negative, !v->edit}, v->edit ? 102 : 101,
                       [&work] { return CheckPowerRailVoltage(work); });
    return Keep(Run(w), v, work);
  }
  int AskAmmeter(void* owner, AmmeterValues* v) override {
    AmmeterValues work = *v;
    PartSymbolWindow w(Owner(owner), "ADD_AMMETER_DLG",
                       v->edit ? "Edit Ammeter (current monitor source)" : "Insert Ammeter (current monitor source)",
                       {{307, "Current Name:", &work.name, kMaxReferenceName}},
                       {{{308, "Vertical"}, {309, "Horizontal"}}, &work.horizontal, !v->edit}, 307, nullptr);
    return Keep(Run(w), v, work);
  }
  int AskLabelPin(void* owner, LabelPinValues* v) override {
    LabelPinValues work = *v;
    // The check captures work by reference, so it sees the name that OnOk has just written, not
    // the one the dialog opened with.
    PartSymbolWindow w(Owner(owner), "ADD_LABELPIN_DLG", v->edit ? "Edit Node Label Pin" : "Insert Node Label Pin",
                       {{310, "Name:", &work.name, kMaxValueName}},
                       {{{311, "Left"}, {312, "Right"}, {313, "Top"}, {314, "Bottom"}}, &work.position, !v->edit}, 310,
                       [&work] { return CheckLabelPinName(work.name); });
    return Keep(Run(w), v, work);
  }

 private:
  // A template, as each dialog has its own value type. After any answer but 1 the caller's values
  // stay as they were.
  template <typename V>
  static int Keep(int answer, V* values, const V& work) {
    if (answer == 1) *values = work;
    return answer;
  }
};

}  // namespace

void InstallPartSymbolWindows() {
  // Static, because only its address is handed over and it has to last after this function
  // returns; a second call registers the same object again.
  static WxPartSymbolDialogs dialogs;
  SetPartSymbolDialogs(&dialogs);
}
