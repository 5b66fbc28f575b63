// A menu as the shell logic sees it: items found by command id, enabled or
// grayed, with or without a check mark, with a text. The program wraps its
// menu bar and context menu; tests use MenuTable.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/command_table.h"

class MenuState {
 public:
  virtual ~MenuState() = default;
  virtual bool Has(int id) const = 0;
  virtual void Enable(int id, bool on) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void Check(int id, bool on) = 0;
  virtual bool IsChecked(int id) const = 0;
  virtual void SetText(int id, const std::string& text) = 0;
  virtual std::string Text(int id) const = 0;
  // Removes an item (nothing when there is none).
  virtual void Remove(int id) = 0;
  // Appends an item at the end of the popup of the menu bar at popupIndex.
  virtual void AppendToPopup(int popupIndex, int id, const std::string& text) = 0;
};

// The main window's menu bar, for the tools that mark their items while
// they run. Before the program installs its own, a table of the menu bar
// stands in.
MenuState& CurrentMainMenu();
// Installs menu (not owned); null restores the stand-in. Returns the old one.
MenuState* SetMainMenu(MenuState* menu);

// The items of the menu bar or the context menu held in a table: every item
// starts enabled, unchecked, with its text.
class MenuTable : public MenuState {
 public:
  struct Item {
    bool enabled = true;
    bool checked = false;
    std::string text;
    int popup = -1;  // index of its top-level popup
  };
  // The main menu bar (true) or the context menu.
  explicit MenuTable(bool mainMenu);

  bool Has(int id) const override { return items_.count(id) != 0; }
  void Enable(int id, bool on) override;
  bool IsEnabled(int id) const override;
  void Check(int id, bool on) override;
  bool IsChecked(int id) const override;
  void SetText(int id, const std::string& text) override;
  std::string Text(int id) const override;
  void Remove(int id) override { items_.erase(id); }
  void AppendToPopup(int popupIndex, int id, const std::string& text) override;

 private:
  // The items of places and their submenus, under top-level popup.
  void AddItems(const std::vector<qv::MenuNode>& places, int popup);

  std::map<int, Item> items_;
};
