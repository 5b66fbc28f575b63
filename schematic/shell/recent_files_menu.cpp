/*
 * Removes the recent-file items before adding the filled slots again, so that repeated rebuilds do
 * not pile up duplicates.
 */
#include "schematic/shell/recent_files_menu.h"

#include "schematic/model/recent_files.h"
#include "schematic/shell/menu_state.h"

void BuildRecentFilesMenu(MenuState& menu) {
  for (int i = 0; i < kRecentFileSlots; ++i) menu.Remove(kRecentFileIdFirst + i);
  for (int i = 0; i < kRecentFileSlots; ++i) {
    if (GetRecentFileEntry(i)[0]) menu.AppendToPopup(0, kRecentFileIdFirst + i, GetRecentFileEntry(i));
  }
}
