/*
 * Keeps the recent data files in fixed slots, newest first, and turns them into menu items and
 * back. An empty string marks a free slot. Opening an entry takes it out and puts the file being
 * left in front.
 */
#include "viewer/plot/recent_files.h"

#include <array>

#include "common/find_file.h"

namespace qv::viewer {

namespace {
std::array<std::string, kRecentFileSlots> gRecentFiles;

bool ValidSlot(int slot) { return slot >= 0 && slot < kRecentFileSlots; }
}  // namespace

void SetRecentFile(const std::string& path, int slot) {
  if (!ValidSlot(slot)) return;
  gRecentFiles[slot] = path.substr(0, kRecentFileChars);
}

std::string GetRecentFile(int slot) { return ValidSlot(slot) ? gRecentFiles[slot] : std::string(); }

void ClearRecentFiles() {
  for (auto& s : gRecentFiles) s.clear();
}

void CompactRecentFiles() {
  for (int i = 0; i < kRecentFileSlots - 1; ++i) {
    if (!gRecentFiles[i].empty()) continue;
    for (int j = i + 1; j < kRecentFileSlots; ++j) {
      if (!gRecentFiles[j].empty()) {
        gRecentFiles[i] = std::move(gRecentFiles[j]);
        // A moved-from string has no certain content, so it is emptied explicitly.
        gRecentFiles[j].clear();
        break;
      }
    }
  }
}

void AddRecentFile(const std::string& currentDataFile) {
  if (currentDataFile.empty()) return;
  // Cut like the stored paths, or a long path would never match its own entry.
  const std::string name = currentDataFile.substr(0, kRecentFileChars);
  if (EqualsNoCase(gRecentFiles[0], name)) return;
  for (int i = 1; i < kRecentFileSlots; ++i)
    if (EqualsNoCase(gRecentFiles[i], name)) gRecentFiles[i].clear();
  // Closing gaps first means the shift drops the last entry only when every slot is full. Adding B
  // to A, B, C gives A, C, then B, A, C.
  CompactRecentFiles();
  for (int i = kRecentFileSlots - 1; i > 0; --i) gRecentFiles[i] = std::move(gRecentFiles[i - 1]);
  gRecentFiles[0] = name;
}

std::vector<std::pair<int, std::string>> RecentFileMenuItems() {
  std::vector<std::pair<int, std::string>> items;
  // Ids follow the slot, not the menu position, so gaps don't mislead the lookup.
  for (int slot = 0; slot < kRecentFileSlots; ++slot)
    if (!gRecentFiles[slot].empty()) items.emplace_back(kFirstRecentFileId + slot, gRecentFiles[slot]);
  return items;
}

std::string TakeRecentFileForOpen(int commandId, const std::string& currentDataFile) {
  const int slot = commandId - kFirstRecentFileId;
  if (!ValidSlot(slot) || gRecentFiles[slot].empty()) return {};
  // Taken out before AddRecentFile moves the slots.
  std::string path = std::move(gRecentFiles[slot]);
  gRecentFiles[slot].clear();
  AddRecentFile(currentDataFile);
  return path;
}

}  // namespace qv::viewer
