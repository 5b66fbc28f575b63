#include "viewer/shell/ui/viewer_menu_bar.h"

#include <wx/menu.h>

#include <vector>

#include "viewer/shell/viewer_command_table.h"

namespace qv::viewer {
namespace {

wxMenu* BuildMenu(const std::vector<qv::MenuNode>& nodes) {
  auto* menu = new wxMenu;
  for (const qv::MenuNode& node : nodes) {
    switch (node.kind) {
      case qv::MenuNode::kSubmenu: menu->AppendSubMenu(BuildMenu(node.children), wxString::FromUTF8(node.text)); break;
      case qv::MenuNode::kSeparator: menu->AppendSeparator(); break;
      case qv::MenuNode::kItem: {
        const qv::Command* command = FindViewerCommand(node.id);
        const wxString label = wxString::FromUTF8(ViewerCommands().MenuLabel(node));
        if (command && command->kind == qv::MenuItemKind::Check)
          menu->AppendCheckItem(node.id, label);
        else
          menu->Append(node.id, label);
        break;
      }
    }
  }
  return menu;
}

void UpdateItems(wxMenu* menu, const std::function<bool(int)>& available) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (wxMenu* sub = item->GetSubMenu()) {
      UpdateItems(sub, available);
      continue;
    }
    if (item->IsSeparator()) continue;
    const int id = item->GetId();
    // The recent files keep the state the list gave them.
    if (id >= kCmdRecentFirst && id <= kCmdRecentLast) continue;
    const MenuItemState state = ViewerMenuItemState(id);
    // Only what changed is handed to the toolkit: the bar is brought up to
    // date whenever the program is idle.
    const bool enabled = state.enabled && available(id);
    if (item->IsEnabled() != enabled) item->Enable(enabled);
    if (item->IsCheckable() && item->IsChecked() != state.checked) item->Check(state.checked);
    if (!state.text.empty()) {
      const wxString label = wxString::FromUTF8(state.text.c_str());
      if (item->GetItemLabel() != label) item->SetItemLabel(label);
    }
  }
}

}  // namespace

wxMenuBar* CreateViewerMenuBar() {
  auto* bar = new wxMenuBar;
  for (const qv::MenuNode& menu : ViewerMenuBar()) bar->Append(BuildMenu(menu.children), wxString::FromUTF8(menu.text));
  return bar;
}

void UpdateMenuState(wxMenuBar* bar, const std::function<bool(int)>& available) {
  if (!bar) return;
  for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) UpdateItems(bar->GetMenu(i), available);
}

}  // namespace qv::viewer
