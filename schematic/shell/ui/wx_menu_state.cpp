/*
 * Carries out menu changes by command id, looking the item up afresh on each call, so no item
 * pointer outlives its removal. Unknown ids are ignored: changes do nothing, and queries return
 * false or empty text.
 */
#include "schematic/shell/ui/wx_menu_state.h"

#include <wx/menu.h>

#include "schematic/shell/ui/menu_builder.h"

// The lookup goes into submenus as well, so the item found may belong to a menu other than menu_.
wxMenuItem* WxMenuState::Find(int id) const {
  if (bar_) return bar_->FindItem(id);
  return menu_ ? menu_->FindItem(id) : nullptr;
}

void WxMenuState::Enable(int id, bool on) {
  if (wxMenuItem* item = Find(id)) item->Enable(on);
}

bool WxMenuState::IsEnabled(int id) const {
  wxMenuItem* item = Find(id);
  return item && item->IsEnabled();
}

void WxMenuState::Check(int id, bool on) {
  wxMenuItem* item = Find(id);
  // wx allows Check only on check and radio items.
  if (item && item->IsCheckable()) item->Check(on);
}

bool WxMenuState::IsChecked(int id) const {
  wxMenuItem* item = Find(id);
  return item && item->IsCheckable() && item->IsChecked();
}

void WxMenuState::SetText(int id, const std::string& text) {
  if (wxMenuItem* item = Find(id)) item->SetItemLabel(WxMenuLabel(id, text.c_str()));
}

std::string WxMenuState::Text(int id) const {
  wxMenuItem* item = Find(id);
  return item ? item->GetItemLabel().ToStdString(wxConvUTF8) : std::string();
}

void WxMenuState::Remove(int id) {
  wxMenuItem* item = Find(id);
  if (!item) return;
  // Destroy also deletes the item and its submenu, if it has one.
  if (wxMenu* owner = item->GetMenu()) owner->Destroy(item);
}

// The index picks a menu of the bar; for a popup menu it is ignored. An index outside the bar adds
// nothing.
void WxMenuState::AppendToPopup(int popupIndex, int id, const std::string& text) {
  wxMenu* menu = bar_ ? (popupIndex >= 0 && static_cast<size_t>(popupIndex) < bar_->GetMenuCount()
                             ? bar_->GetMenu(static_cast<size_t>(popupIndex))
                             : nullptr)
                      : menu_;
  if (!menu) return;
  // A path is shown as it is: '&' would make a mnemonic of the next letter.
  wxString label = wxString::FromUTF8(text);
  label.Replace("&", "&&");
  menu->Append(id, label);
}
