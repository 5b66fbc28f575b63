// The recent-file list of the File menu: five slots, the most recent first,
// holding the schematics that were closed or replaced. QUORVANE.INI keeps it
// as RecentFile1 to RecentFile5 of [Schematic].
#pragma once

#include <cstddef>

constexpr int kRecentFileSlots = 5;
constexpr std::size_t kRecentFileChars = 255;  // of a slot's path
constexpr int kRecentFileIdFirst = 115;  // slot i is menu command 115 + i

// Copies at most 255 characters of path into slot 0-4.
void SetRecentFileEntry(const char* path, int slot);
// The path of a slot ("" for an empty slot or a slot outside the list).
const char* GetRecentFileEntry(int slot);
// Empties every slot.
void ClearRecentFiles();
// Puts the current schematic first: nothing for an empty path or
// "untitled.sch"; a slot equal (ignoring case) to the current path or its
// full path is emptied, except that one in slot 0 leaves the list as it is;
// the gaps close, the others move down and the last drops out.
void AddRecentFile();
// Closes the gaps between non-empty slots.
void CompactRecentFiles();
