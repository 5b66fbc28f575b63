/*
 * Holds a frame's real menu bar and controls against a menu layout and command table, and checks
 * with real key presses that shortcuts and Alt letters reach what they name. Findings are gathered
 * as text, so one fault does not hide the next. The key walks share a pattern: an event recorder
 * goes in place first, the key is sent to the X window, the event loop runs until something
 * arrives or time is up, and what came is compared with what the key stands for. The recorder must
 * exist before the key goes out, or the command would be missed.
 */
#include "tests/support/command_table_walk.h"

#include <unistd.h>

#include <cctype>
#include <cstring>
#include <map>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/radiobut.h>

#include "tests/support/gui_test_support.h"
#include "tests/support/menu_command_recorder.h"
#include "tests/support/real_menus.h"
#include "tests/support/x_input.h"

namespace qvtest {

namespace {

wxItemKind KindOf(qv::MenuItemKind kind) {
  switch (kind) {
    case qv::MenuItemKind::Check: return wxITEM_CHECK;
    case qv::MenuItemKind::Radio: return wxITEM_RADIO;
    // Leaves the switch for the return below, which also serves any value outside the enumeration.
    case qv::MenuItemKind::Item: break;
  }
  return wxITEM_NORMAL;
}

// The items of a menu and its submenus with the window-system id (a command
// may sit in two places, each with its own text).
void ItemsWithId(const wxMenu* menu, int wxId, std::vector<const wxMenuItem*>& items) {
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    // An entry that opens a submenu is only descended into; its own id is not compared.
    if (item->GetSubMenu())
      ItemsWithId(item->GetSubMenu(), wxId, items);
    else if (item->GetId() == wxId)
      items.push_back(item);
  }
}

// Calls itself for submenus with the path grown by their title, so a fault can read "File > Export
// > Image: no item". The window-system id is looked up in the whole menu bar, not just in the menu
// the path names.
void CheckPlaces(wxFrame* frame, const qv::CommandTable& table, const std::vector<qv::MenuNode>& places,
                 const std::string& path, qv::CommandIds ids, const PlaceLabel& label,
                 std::vector<std::string>& faults) {
  // Local to one call, so each submenu gets an opening of its own, tried with its first item that
  // was found.
  bool opened = false;
  for (const qv::MenuNode& place : places) {
    if (place.kind == qv::MenuNode::kSubmenu) {
      CheckPlaces(frame, table, place.children, path + " > " + place.text, ids, label, faults);
      continue;
    }
    if (place.kind != qv::MenuNode::kItem) continue;
    const std::string where = path + " > " + table.MenuLabel(place);
    std::vector<const wxMenuItem*> items;
    for (std::size_t i = 0; i < frame->GetMenuBar()->GetMenuCount(); ++i)
      ItemsWithId(frame->GetMenuBar()->GetMenu(i), ids.ToWx(place.id), items);
    // Leaving here keeps items.front() below valid.
    if (items.empty()) {
      faults.push_back(where + ": no item");
      continue;
    }
    const std::string text = label ? label(place) : qv::ToolkitMenuLabel(table.MenuLabel(place)).utf8_string();
    // With the id in two places, the item whose text fits is taken. When none fits, the first one
    // stays, so that the fault can quote a text really shown.
    const wxMenuItem* item = items.front();
    for (const wxMenuItem* other : items)
      if (other->GetItemLabel().utf8_string() == text) item = other;
    if (item->GetItemLabel().utf8_string() != text)
      faults.push_back(where + ": shows \"" + item->GetItemLabel().utf8_string() + "\"");
    const qv::Command* command = table.Find(place.id);
    if (command && item->GetKind() != KindOf(command->kind)) faults.push_back(where + ": of another kind");
    // Each menu opens under the pointer down to its first item.
    if (!opened) {
      // Set before the attempt, so a menu that fails to open is reported once and not again for
      // each further item.
      opened = true;
      if (!ShowMenuItem(frame, ids.ToWx(place.id)).shown) faults.push_back(where + ": its menu did not open");
    }
  }
}

// The letter after the first single "&" of a menu title, lower case; 0
// when there is none.
char MnemonicOf(const std::string& title) {
  // Stopping one short keeps title[i + 1] in range; an empty title or a lone "&" at the end gives
  // 0. In "Save && &Quit" the pair at 5 and 6 is skipped as a literal ampersand and the one at 8
  // gives 'q'.
  for (std::size_t i = 0; i + 1 < title.size(); ++i) {
    if (title[i] != '&') continue;
    if (title[i + 1] == '&') {
      ++i;
      continue;
    }
    // The cast matters because tolower is undefined for negative values, which bytes above 127 can
    // be as plain char.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(title[i + 1])));
  }
  return 0;
}

// An event filter that sees every event of the program while it lives.
class ScopedEventFilter : public wxEventFilter {
 public:
  // The toolkit keeps the bare pointer, so the destructor has to take it out again.
  ScopedEventFilter() { wxEvtHandler::AddFilter(this); }
  ~ScopedEventFilter() override { wxEvtHandler::RemoveFilter(this); }
  // A copy would not be registered, yet its destructor would still try to remove it.
  ScopedEventFilter(const ScopedEventFilter&) = delete;
  ScopedEventFilter& operator=(const ScopedEventFilter&) = delete;
};

// Notes the menus the toolkit opens and closes.
class MenuOpenWatch : public ScopedEventFilter {
 public:
  int FilterEvent(wxEvent& event) override {
    // Only the first menu opened counts; a later one does not replace it.
    if (event.GetEventType() == wxEVT_MENU_OPEN && !opened) opened = static_cast<wxMenuEvent&>(event).GetMenu();
    if (event.GetEventType() == wxEVT_MENU_CLOSE) closed = true;
    // Skipping lets the event travel on, so the menu really opens and closes.
    return Event_Skip;
  }
  wxMenu* opened = nullptr;
  bool closed = false;
};

// The controls of a window that a letter reaches, in the window's order.
void LetteredControls(wxWindow* parent, std::vector<wxWindow*>& out) {
  for (wxWindow* child : parent->GetChildren()) {
    // A hidden child is left out with everything inside it, and so is a child window that is
    // top-level, such as a dialog of its own.
    if (child->IsTopLevel() || !child->IsShown()) continue;
    if (dynamic_cast<wxButton*>(child) || dynamic_cast<wxRadioButton*>(child) || dynamic_cast<wxCheckBox*>(child)) {
      if (child->IsEnabled() && MnemonicOf(child->GetLabel().utf8_string())) out.push_back(child);
    }
    LetteredControls(child, out);
  }
}

// Notes the commands of controls and keeps them from running.
class ControlCommandRecorder : public ScopedEventFilter {
 public:
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_BUTTON && type != wxEVT_RADIOBUTTON && type != wxEVT_CHECKBOX) return Event_Skip;
    // The first sender is kept, even if the key sets off more than one event.
    if (!source) source = event.GetEventObject();
    // Ends the handling here, before the dialog's handlers see the event, so a letter on a closing
    // button does not close the dialog under test.
    return Event_Processed;
  }
  wxObject* source = nullptr;
};

}  // namespace

std::vector<std::string> ControlMnemonicFaults(wxWindow* top, const std::string& window) {
  std::vector<wxWindow*> controls;
  LetteredControls(top, controls);
  std::vector<std::string> faults;
  std::map<char, std::string> owners;
  for (wxWindow* control : controls) {
    const std::string text = control->GetLabel().utf8_string();
    const char letter = MnemonicOf(text);
    // A failed emplace leaves the first owner in the map, so owners[letter] names it in the fault.
    // The later control's key is not pressed.
    if (!owners.emplace(letter, text).second) {
      faults.push_back(text + " and " + owners[letter] + " share the letter " + letter);
      continue;
    }
    ControlCommandRecorder recorder;
    const std::string key = std::string("alt+") + letter;
    PressKeys(window, {key});
    // The result is not needed: after a timeout the source is still null and the comparison below
    // reports "nothing".
    PumpUntil([&] { return recorder.source != nullptr; }, 2000);
    if (recorder.source != control) {
      std::string other = recorder.source ? "another control" : "nothing";
      if (auto* w = dynamic_cast<wxWindow*>(recorder.source)) other = w->GetLabel().utf8_string();
      faults.push_back(key + " brought " + other + ", not " + text);
    }
    // The recorder still lives during this pause, so a late event of this key is swallowed and not
    // credited to the next control.
    PumpEvents(50);
  }
  return faults;
}

std::vector<std::string> MenuMnemonicFaults(wxFrame* frame, const std::string& window) {
  wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
  if (!bar) return {"no menu bar"};
  std::vector<std::string> faults;
  std::map<char, std::string> owners;
  // This text comes without the "&", for use in messages; the letter is read from GetMenuLabel,
  // which keeps it.
  auto titleOf = [bar](std::size_t i) { return bar->GetMenuLabelText(i).utf8_string(); };
  for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
    const std::string title = titleOf(i);
    const char letter = MnemonicOf(bar->GetMenuLabel(i).utf8_string());
    if (!letter) {
      faults.push_back(title + ": no letter");
      continue;
    }
    if (!owners.emplace(letter, title).second) {
      faults.push_back(title + " and " + owners[letter] + " share the letter " + letter);
      continue;
    }
    MenuCommandRecorder recorder;
    MenuOpenWatch watch;
    const std::string key = std::string("alt+") + letter;
    PressKeys(window, {key});
    std::vector<int> commands;
    PumpUntil(
        [&] {
          // Each poll adds what it took, so commands from earlier polls are not lost.
          std::vector<int> came = recorder.Take();
          commands.insert(commands.end(), came.begin(), came.end());
          return watch.opened || !commands.empty();
        },
        3000);
    // Tested first, so a command counts as a fault even if a menu opened as well.
    if (!commands.empty()) {
      faults.push_back(key + " brought command " + std::to_string(commands.front()) + ", not the " + title + " menu");
    } else if (!watch.opened) {
      faults.push_back(key + " opened no menu, not " + title);
    } else if (watch.opened != bar->GetMenu(i)) {
      // Stays as it is when the opened menu is not one of the bar's own, such as a submenu.
      std::string other = "another menu";
      for (std::size_t j = 0; j < bar->GetMenuCount(); ++j)
        if (bar->GetMenu(j) == watch.opened) other = titleOf(j);
      faults.push_back(key + " opened " + other + ", not " + title);
    }
    // A wrong menu is closed too, since one left open would take the next Alt letter.
    if (watch.opened) {
      // The open menu has the keyboard: the key goes to it wherever the
      // focus was.
      Xdo({"key", "Escape"});
      PumpUntil([&] { return watch.closed; }, 3000);
    }
    PumpEvents(100);
  }
  return faults;
}

std::vector<std::string> MenuBarFaults(wxFrame* frame, const qv::CommandTable& table, const qv::MenuLayout& layout,
                                       qv::CommandIds ids, const PlaceLabel& label) {
  std::vector<std::string> faults;
  wxMenuBar* bar = frame->GetMenuBar();
  if (!bar) return {"no menu bar"};
  if (bar->GetMenuCount() != layout.size()) faults.push_back("the bar has another number of menus");
  // Bounded by both counts, so with a menu missing or extra the pairs that exist are still
  // compared by position.
  for (std::size_t i = 0; i < layout.size() && i < bar->GetMenuCount(); ++i) {
    // Compared with the "&" included, so a moved letter is a difference too.
    if (bar->GetMenuLabel(i).utf8_string() != layout[i].text)
      faults.push_back("menu " + std::to_string(i) + " is \"" + bar->GetMenuLabel(i).utf8_string() + "\"");
    CheckPlaces(frame, table, layout[i].children, layout[i].text, ids, label, faults);
  }
  return faults;
}

// The title is matched whole and literally: "a.txt (1)" becomes "^a\.txt \(1\)$", so its dot and
// brackets have no pattern meaning.
std::string FrameXWindow(wxFrame* frame) {
  std::string pattern = "^";
  for (char c : frame->GetTitle().utf8_string()) {
    if (std::strchr("\\^$.|?*+()[]{}", c)) pattern += '\\';
    pattern += c;
  }
  return WaitForWindow(pattern + "$", 10000, ::getpid());
}

KeyWalk WalkKeys(wxFrame* frame, const std::string& window, wxWindow* focus, const qv::CommandTable& table,
                 qv::CommandIds ids) {
  KeyWalk walk;
  MenuCommandRecorder recorder;
  for (const auto& [key, id] : table.Keys()) {
    const int wxId = ids.ToWx(id);
    // Asks the program's own update handlers for the command's present state, without waiting for
    // an idle round.
    wxUpdateUIEvent state(wxId);
    state.SetEventObject(frame);
    frame->ProcessWindowEvent(state);
    // If no handler set a state, the command counts as enabled and its key is pressed.
    if (state.GetSetEnabled() && !state.GetEnabled()) {
      // Only the last entry is compared, so a command whose keys follow one another in the table
      // is noted once.
      if (walk.greyed.empty() || walk.greyed.back() != id) walk.greyed.push_back(id);
      continue;
    }
    // Set anew for each key, in case the one before moved the focus.
    if (focus) focus->SetFocus();
    PumpEvents(30);
    const std::string name = XdoKeyName(qv::ToolkitKey(key, wxId));
    PressKeys(window, {name});
    const std::vector<int> came = recorder.WaitForCommands(2000);
    // Exactly one command must come: the right one arriving twice is a fault as well.
    if (came != std::vector<int>{wxId}) {
      std::string got;
      // Turned back into table ids, to match the id named in the same message.
      for (int c : came) got += " " + std::to_string(ids.FromWx(c));
      walk.faults.push_back(name + " for " + std::to_string(id) + " brought" + (got.empty() ? " nothing" : got));
    }
  }
  return walk;
}

}  // namespace qvtest
