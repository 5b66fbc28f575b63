#include "viewer/shell/ui/viewer_menu_bar.h"

#include <wx/menu.h>

#include "common/ui/wx_command_router.h"
#include "viewer/shell/viewer_command_table.h"

namespace qv::viewer {
namespace {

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

wxMenuBar* CreateViewerMenuBar() { return qv::BuildMenuBar(ViewerCommands(), ViewerMenuBar()); }

void UpdateMenuState(wxMenuBar* bar, const std::function<bool(int)>& available) {
  if (!bar) return;
  for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) UpdateItems(bar->GetMenu(i), available);
}

}  // namespace qv::viewer
