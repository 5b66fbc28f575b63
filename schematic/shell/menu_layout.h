// Where the commands of the command table sit in the main window's menus:
// the order, the separators and the popups of the menu bar and of the
// drawing window's context menu. Texts and kinds come from the table; only
// a command's second place and the context menu's shorter items carry
// texts of their own.
#pragma once

#include <span>

enum class MenuRowKind {
  Command,  // the command's item with its text and kind from the table
  Item,     // a plain item of the command with the row's text
  Check,    // an item of the command with a check mark and the row's text
  Separator,
  Popup,  // opens a popup with the row's text; the matching End closes it
  End,
};

struct MenuRow {
  MenuRowKind kind;
  int id;            // 0 for separators, popups and ends
  const char* text;  // the row's own text; null for Command rows, separators and ends
};

// The menu bar: nine popups, File to Help.
std::span<const MenuRow> MainMenuRows();
// The context menu of the drawing window: one popup.
std::span<const MenuRow> ContextMenuRows();
