/*
 * Forwards the recent-file calls to the one list in the session state and translates between its
 * slots and the File menu's command ids.
 */
#include "viewer/shell/recent_files.h"

#include "viewer/plot/plot_state.h"

namespace qv::viewer {

void SetRecentFile(const std::string& path, int slot) { Session().gRecentFiles.Set(slot, path); }

std::string GetRecentFile(int slot) { return Session().gRecentFiles.At(slot).path; }

void ClearRecentFiles() { Session().gRecentFiles.Clear(); }

void CompactRecentFiles() { Session().gRecentFiles.Compact(); }

void AddRecentFile(const std::string& currentDataFile) { Session().gRecentFiles.Push(currentDataFile); }

// Ids follow the slot, not the position in the result: with only slots 0 and 2 filled the items
// get 115 and 117, so an id still leads back to its slot.
std::vector<std::pair<int, std::string>> RecentFileMenuItems() {
  std::vector<std::pair<int, std::string>> items;
  for (int slot = 0; slot < kRecentFileSlots; ++slot)
    if (!Session().gRecentFiles.IsEmpty(slot))
      items.emplace_back(kFirstRecentFileId + slot, Session().gRecentFiles.At(slot).path);
  return items;
}

std::string TakeRecentFileForOpen(int commandId, const std::string& currentDataFile) {
  const int slot = commandId - kFirstRecentFileId;
  if (Session().gRecentFiles.IsEmpty(slot)) return {};
  std::string path = Session().gRecentFiles.At(slot).path;
  // The path was copied out first, since this empties its slot; emptying comes before the push,
  // which may move entries to other slots.
  Session().gRecentFiles.Set(slot, "");
  AddRecentFile(currentDataFile);
  return path;
}

}  // namespace qv::viewer
