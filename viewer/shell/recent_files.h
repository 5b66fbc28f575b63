// The five most recent data files, shown at the end of the File menu.
//
// Slot 0 is the most recent. A slot is empty or holds a full path of at most
// 511 characters. The file open now is not in the list: it goes to the top
// when another file is opened and at exit.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "viewer/plot/viewer_config_values.h"

namespace qv::viewer {

// Menu ids of the recent-file items: kFirstRecentFileId + slot.
inline constexpr int kFirstRecentFileId = 115;

void SetRecentFile(const std::string& path, int slot);
std::string GetRecentFile(int slot);
void ClearRecentFiles();
// Moves later entries up into empty slots.
void CompactRecentFiles();
// Puts currentDataFile at the top (nothing when it is empty, and nothing at
// all when it is the top entry already); an older entry of the same file
// (case ignored) goes, the fifth entry is lost.
void AddRecentFile(const std::string& currentDataFile);

// The File menu's recent-file items: (menu id, path) of each non-empty slot.
std::vector<std::pair<int, std::string>> RecentFileMenuItems();

// The path behind a recent-file menu id, taken out of the list, with the
// file open until now moved to the top; empty for an id outside the items
// or an empty slot. The caller opens the returned file.
std::string TakeRecentFileForOpen(int commandId, const std::string& currentDataFile);

}  // namespace qv::viewer
