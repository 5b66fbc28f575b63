#include "common/ui/wx_command_router.h"

#include <algorithm>
#include <memory>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace qv {
namespace {

struct KeyCode {
  int key;
  int code;
};
// The keys that are no character, with the toolkit's codes (keypad codes
// first read as their main keys).
constexpr KeyCode kKeyCodes[] = {
    {kKeyInsert, WXK_INSERT},     {kKeyDelete, WXK_DELETE},   {kKeyBack, WXK_BACK},
    {kKeyPageUp, WXK_PAGEUP},     {kKeyPageDown, WXK_PAGEDOWN}, {kKeyHome, WXK_HOME},
    {kKeyEnd, WXK_END},           {kKeyEscape, WXK_ESCAPE},   {kKeyReturn, WXK_RETURN},
    {kKeyTab, WXK_TAB},           {kKeyLeft, WXK_LEFT},       {kKeyRight, WXK_RIGHT},
    {kKeyUp, WXK_UP},             {kKeyDown, WXK_DOWN},       {kKeyInsert, WXK_NUMPAD_INSERT},
    {kKeyDelete, WXK_NUMPAD_DELETE}, {kKeyPageUp, WXK_NUMPAD_PAGEUP}, {kKeyPageDown, WXK_NUMPAD_PAGEDOWN},
    {kKeyHome, WXK_NUMPAD_HOME},  {kKeyEnd, WXK_NUMPAD_END},  {kKeyReturn, WXK_NUMPAD_ENTER},
    {'+', WXK_NUMPAD_ADD},        {'-', WXK_NUMPAD_SUBTRACT}, {'*', WXK_NUMPAD_MULTIPLY},
};

int ToolkitCode(int key) {
  if (key >= kKeyF1 && key <= kKeyF12) return WXK_F1 + (key - kKeyF1);
  for (const KeyCode& k : kKeyCodes)
    if (k.key == key) return k.code;
  return key;
}

void Append(wxMenu* menu, const CommandTable& table, const MenuNode& place, CommandIds ids) {
  switch (place.kind) {
    case MenuNode::kSeparator:
      menu->AppendSeparator();
      return;
    case MenuNode::kSubmenu:
      menu->AppendSubMenu(BuildMenu(table, place.children, ids), wxString::FromUTF8(place.text));
      return;
    case MenuNode::kItem: break;
  }
  const Command* command = table.Find(place.id);
  const wxString label = ToolkitMenuLabel(table.MenuLabel(place));
  const MenuItemKind kind = command && !place.plain ? command->kind : MenuItemKind::Item;
  const int id = ids.ToWx(place.id);
  if (kind == MenuItemKind::Check)
    menu->AppendCheckItem(id, label);
  else if (kind == MenuItemKind::Radio)
    menu->AppendRadioItem(id, label);
  else
    menu->Append(id, label);
}

wxMenu* FindIn(wxMenu* menu, std::string_view title) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (!item->IsSubMenu()) continue;
    if (item->GetItemLabel().utf8_string() == title) return item->GetSubMenu();
    if (wxMenu* found = FindIn(item->GetSubMenu(), title)) return found;
  }
  return nullptr;
}

// The windows whose keys a table routes; a window leaves when it is
// destroyed.
std::vector<wxWindow*>& RoutedWindows() {
  static std::vector<wxWindow*> windows;
  return windows;
}

// The parts whose fields keep their editing keys.
std::vector<wxWindow*>& EditingParts() {
  static std::vector<wxWindow*> parts;
  return parts;
}

void ForgetOnDestroy(wxWindow* window, std::vector<wxWindow*>& (*list)()) {
  window->Bind(wxEVT_DESTROY, [window, list](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == window) std::erase(list(), window);
    event.Skip();
  });
}

bool InPart(wxWindow* focus, const std::vector<wxWindow*>& parts) {
  for (wxWindow* w = focus; w; w = w->GetParent()) {
    if (std::find(parts.begin(), parts.end(), w) != parts.end()) return true;
  }
  return false;
}

// The nearest routed window at or above the window a key was pressed in,
// within its top-level window: a window of its own (a print preview) passes
// its keys to its parent, but they are not the parent's commands.
wxWindow* RoutedWindowOf(wxWindow* focus) {
  const std::vector<wxWindow*>& routed = RoutedWindows();
  for (wxWindow* w = focus; w; w = w->GetParent()) {
    if (std::find(routed.begin(), routed.end(), w) != routed.end()) return w;
    if (w->IsTopLevel()) break;
  }
  return nullptr;
}

// The character a key press types, when it is a printable one; 0 for none.
// The key code and Unicode key of a press name the key as typed without
// Shift ("=" for '+' on most layouts, which comes as a character only after
// the focused control had the key); under GTK the raw key code is the key's
// symbol, which for a printable character is the character typed.
int TypedCharacter(const wxKeyEvent& event) {
#ifdef __WXGTK__
  const auto symbol = event.GetRawKeyCode();
  if (symbol > ' ' && symbol < 127) return static_cast<int>(symbol);
#endif
  const wxChar typed = event.GetUnicodeKey();
  if (typed > ' ' && typed < 127) return static_cast<int>(typed);
  // The keypad's signs come without a character.
  const int key = CommandKeyOf(event);
  return key == '+' || key == '-' || key == '*' ? key : 0;
}

// The command of a key press: the key as the window system names it, else
// the character it types (a character key: '+' or '*', whose key depends on
// the keyboard); 0 when no command holds it.
int CommandOfKey(const CommandTable& table, const wxKeyEvent& event) {
  const unsigned modifiers = ModifiersOf(event);
  if (const int key = CommandKeyOf(event)) {
    if (const int id = table.FindByKey(key, modifiers, false)) return id;
  }
  const int typed = TypedCharacter(event);
  return typed ? table.FindByKey(typed, modifiers, true) : 0;
}

// Runs command id of frame as its menu item does (a check item switched);
// false when the item is greyed.
bool RunAsMenuItem(wxWindow& window, int wxId) {
  wxUpdateUIEvent state(wxId);
  state.SetEventObject(&window);
  window.ProcessWindowEvent(state);
  if (state.GetSetEnabled() && !state.GetEnabled()) return false;
  auto* frame = wxDynamicCast(&window, wxFrame);
  if (wxMenuItem* item = frame && frame->GetMenuBar() ? frame->GetMenuBar()->FindItem(wxId) : nullptr) {
    // The item shows what the last idle time found; the state asked just
    // now holds.
    item->Enable(true);
    frame->ProcessCommand(wxId);
    return true;
  }
  // A command no menu shown holds now.
  wxCommandEvent command(wxEVT_MENU, wxId);
  command.SetEventObject(&window);
  window.HandleWindowEvent(command);
  return true;
}

}  // namespace

wxString ToolkitMenuLabel(std::string_view label) {
  wxString text = wxString::FromUTF8(label.data(), label.size());
  const int tab = text.Find('\t');
  if (tab == wxNOT_FOUND) return text;
  wxString keys = text.Mid(static_cast<size_t>(tab) + 1);
  if (const int second = keys.Find(" ("); second != wxNOT_FOUND && keys.EndsWith(")"))
    keys = keys.Left(static_cast<size_t>(second));
  keys.Replace("Alt-", "Alt+");
  keys.Replace("PageDn", "PgDn");
  keys.Replace("PageUp", "PgUp");
  keys.Replace("Backspace", "Back");
  if (keys == "Ins") keys = "Insert";
  return text.Left(static_cast<size_t>(tab) + 1) + keys;
}

wxMenu* BuildMenu(const CommandTable& table, const std::vector<MenuNode>& places, CommandIds ids) {
  auto* menu = new wxMenu;
  for (const MenuNode& place : places) Append(menu, table, place, ids);
  return menu;
}

wxMenuBar* BuildMenuBar(const CommandTable& table, const MenuLayout& layout, CommandIds ids) {
  auto* bar = new wxMenuBar;
  for (const MenuNode& menu : layout) bar->Append(BuildMenu(table, menu.children, ids), wxString::FromUTF8(menu.text));
  return bar;
}

wxMenu* FindSubmenu(wxMenuBar* bar, std::string_view title) {
  if (!bar) return nullptr;
  for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
    if (wxMenu* found = FindIn(bar->GetMenu(i), title)) return found;
  }
  return nullptr;
}

void AddTools(wxToolBar* bar, const CommandTable& table, const ToolbarOrder& order,
              const std::function<wxBitmapBundle(int picture)>& pictures, CommandIds ids, CheckTools checkTools) {
  for (int id : order) {
    const Command* command = id ? table.Find(id) : nullptr;
    if (!command) {
      bar->AddSeparator();
      continue;
    }
    const wxString tip = wxString::FromUTF8(command->tip);
    const wxString label = command->toolLabel.empty() ? tip : wxString::FromUTF8(command->toolLabel);
    wxItemKind kind = wxITEM_NORMAL;
    if (checkTools == CheckTools::Toggle && command->kind == MenuItemKind::Check) kind = wxITEM_CHECK;
    if (checkTools == CheckTools::Toggle && command->kind == MenuItemKind::Radio) kind = wxITEM_RADIO;
    bar->AddTool(ids.ToWx(id), label, pictures(command->picture), tip, kind);
  }
}

wxAcceleratorEntry ToolkitKey(const CommandKey& key, int wxId) {
  int flags = wxACCEL_NORMAL;
  if (key.flags & kAccelCtrl) flags |= wxACCEL_CTRL;
  if (key.flags & kAccelShift) flags |= wxACCEL_SHIFT;
  if (key.flags & kAccelAlt) flags |= wxACCEL_ALT;
  return wxAcceleratorEntry(flags, ToolkitCode(key.key), wxId);
}

std::vector<wxAcceleratorEntry> ToolkitKeys(const CommandTable& table, CommandIds ids) {
  std::vector<wxAcceleratorEntry> keys;
  for (const auto& [key, id] : table.Keys()) keys.push_back(ToolkitKey(key, ids.ToWx(id)));
  return keys;
}

int CommandKeyOf(const wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  if (code >= WXK_F1 && code <= WXK_F12) return kKeyF1 + (code - WXK_F1);
  for (const KeyCode& k : kKeyCodes)
    if (k.code == code) return k.key;
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  if (code >= ' ' && code < 127) return code;
  return 0;
}

unsigned ModifiersOf(const wxKeyEvent& event) {
  return (event.RawControlDown() ? kAccelCtrl : 0) | (event.ShiftDown() ? kAccelShift : 0) |
         (event.AltDown() ? kAccelAlt : 0);
}

void LeaveEditingKeysTo(wxWindow& part) {
  EditingParts().push_back(&part);
  ForgetOnDestroy(&part, EditingParts);
}

bool IsEditingKey(const CommandKey& key) {
  static constexpr CommandKey kEditingKeys[] = {
      CtrlKey('X'),          CtrlKey('C'),           CtrlKey('V'),       CtrlKey('A'),
      CtrlKey('Z'),          CtrlKey('Y'),           CtrlKey(kKeyInsert), ShiftKey(kKeyInsert),
      ShiftKey(kKeyDelete), PlainKey(kKeyDelete),   PlainKey(kKeyBack), AltKey(kKeyBack),
      CtrlKey(kKeyBack),     CtrlKey(kKeyDelete),
  };
  for (const CommandKey& k : kEditingKeys)
    if (k == key) return true;
  return false;
}

bool RunCommand(wxWindow& window, const CommandTable& table, int id, CommandIds ids) {
  // A command's key does what its menu item does: the item's event reaches
  // the command's handler (bound by RouteCommands) or the window's, and
  // whatever watches the window's menu events sees it.
  if (!table.Find(id)) return false;
  return RunAsMenuItem(window, ids.ToWx(id));
}

void RouteCommands(wxWindow& window, const CommandTable& table, CommandIds ids, CommandHost* host, KeyRouting routing) {
  wxWindow* target = &window;
  RoutedWindows().push_back(target);
  ForgetOnDestroy(target, RoutedWindows);
  const CommandTable* commands = &table;
  const bool ownDispatch = routing.ownDispatch;
  // While a menu of the window is open its keys are the menu's: Esc closes
  // it, the arrows move in it; none of them reaches the program's modes or
  // its shortcuts.
  auto openMenus = std::make_shared<int>(0);
  window.Bind(wxEVT_MENU_OPEN, [openMenus](wxMenuEvent& event) {
    ++*openMenus;
    event.Skip();
  });
  window.Bind(wxEVT_MENU_CLOSE, [openMenus](wxMenuEvent& event) {
    if (*openMenus > 0) --*openMenus;
    event.Skip();
  });
  window.Bind(wxEVT_CHAR_HOOK, [target, commands, ids, openMenus, routing = std::move(routing)](wxKeyEvent& event) {
    if (*openMenus > 0) {
      event.Skip();
      return;
    }
    // The key belongs to the routed window nearest the control that has it
    // (a document's frame inside the program's frame).
    auto* focus = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (RoutedWindowOf(focus ? focus : target) != target) {
      event.Skip();
      return;
    }
    switch (routing.first ? routing.first(event) : KeyRouting::Take::kNo) {
      case KeyRouting::Take::kTaken: return;
      case KeyRouting::Take::kToControl: event.Skip(); return;
      case KeyRouting::Take::kNo: break;
    }
    if (InPart(focus, EditingParts()) && IsEditingKey({ModifiersOf(event), CommandKeyOf(event)})) {
      event.Skip();
      return;
    }
    const int id = CommandOfKey(*commands, event);
    if (id == 0) {
      event.Skip();
      return;
    }
    // A greyed command leaves its key to the control (Delete without a
    // selection deletes the next character), unless the program uses it up.
    const bool ran = (!routing.mayRun || routing.mayRun(id)) && RunCommand(*target, *commands, id, ids);
    if (!ran && !routing.greyedKeysUsedUp) event.Skip();
  });
  if (ownDispatch) return;
  for (const Command& c : table.commands()) {
    const int wxId = ids.ToWx(c.id);
    if (c.enabled || c.checked) {
      window.Bind(
          wxEVT_UPDATE_UI,
          [commands, id = c.id](wxUpdateUIEvent& e) {
            const Command* command = commands->Find(id);
            if (command->enabled) e.Enable(command->enabled());
            if (command->checked) e.Check(command->checked());
          },
          wxId);
    }
    if (c.run) {
      window.Bind(wxEVT_MENU, [commands, id = c.id, host](wxCommandEvent&) { commands->Run(id, host); }, wxId);
    }
  }
}

}  // namespace qv
