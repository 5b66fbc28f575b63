#include "viewer/shell/recent_files.h"

#include "common/recent_list.h"

namespace qv::viewer {

namespace {
RecentList gRecentFiles(kRecentFileSlots, kRecentFileChars);
}  // namespace

void SetRecentFile(const std::string& path, int slot) { gRecentFiles.Set(slot, path); }

std::string GetRecentFile(int slot) { return gRecentFiles.At(slot).path; }

void ClearRecentFiles() { gRecentFiles.Clear(); }

void CompactRecentFiles() { gRecentFiles.Compact(); }

void AddRecentFile(const std::string& currentDataFile) { gRecentFiles.Push(currentDataFile); }

std::vector<std::pair<int, std::string>> RecentFileMenuItems() {
  std::vector<std::pair<int, std::string>> items;
  for (int slot = 0; slot < kRecentFileSlots; ++slot)
    if (!gRecentFiles.IsEmpty(slot)) items.emplace_back(kFirstRecentFileId + slot, gRecentFiles.At(slot).path);
  return items;
}

std::string TakeRecentFileForOpen(int commandId, const std::string& currentDataFile) {
  const int slot = commandId - kFirstRecentFileId;
  if (gRecentFiles.IsEmpty(slot)) return {};
  std::string path = gRecentFiles.At(slot).path;
  gRecentFiles.Set(slot, "");
  AddRecentFile(currentDataFile);
  return path;
}

}  // namespace qv::viewer
