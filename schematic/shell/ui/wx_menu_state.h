// The shell's menu rules over a wx menu bar or popup menu.
#pragma once

#include <string>

#include "schematic/shell/menu_state.h"

class wxMenu;
class wxMenuBar;
class wxMenuItem;

// Works on a bar or on a single menu, depending on the constructor used; the other pointer stays
// null, and Find tests the bar first.
class WxMenuState : public MenuState {
 public:
  explicit WxMenuState(wxMenuBar* bar) : bar_(bar) {}
  explicit WxMenuState(wxMenu* menu) : menu_(menu) {}

  bool Has(int id) const override { return Find(id) != nullptr; }
  void Enable(int id, bool on) override;
  bool IsEnabled(int id) const override;
  void Check(int id, bool on) override;
  bool IsChecked(int id) const override;
  void SetText(int id, const std::string& text) override;
  std::string Text(int id) const override;
  void Remove(int id) override;
  void AppendToPopup(int popupIndex, int id, const std::string& text) override;

 private:
  wxMenuItem* Find(int id) const;

  // Neither menu is owned: the caller keeps it alive for as long as this object is used.
  wxMenuBar* bar_ = nullptr;
  wxMenu* menu_ = nullptr;
};
