// A most-recent-first list of files with a fixed number of slots.
//
// The viewer's recent data files and the launcher's recent projects keep the
// same rules: slot 0 is the most recent, a slot is empty when its path is
// empty, a path is at most maxChars characters long, and a file that comes
// back goes to the top without leaving a second entry of itself behind (names
// compared ignoring case, as the files come from Windows configurations too).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct RecentEntry {
  std::string path;
  std::string title;  // free text shown with the path; empty when unused
};

class RecentList {
 public:
  RecentList(int slots, std::size_t maxChars);

  int Slots() const { return static_cast<int>(entries_.size()); }
  // The entry of slot; an empty one for a slot outside the list.
  const RecentEntry& At(int slot) const;
  bool IsEmpty(int slot) const { return At(slot).path.empty(); }

  // Copies at most maxChars characters of path and title into slot; nothing
  // for a slot outside the list. An empty path empties the slot.
  void Set(int slot, std::string_view path, std::string_view title = {});
  void Clear();

  // Each empty slot takes the next non-empty slot below it, so the entries
  // stand together from slot 0 on.
  void Compact();

  // Puts path (with title) at the top. An empty path changes nothing, nor
  // does the path that is at the top already (its title included); an entry
  // of the same path further down goes. The last slot's entry drops out when
  // the list is full.
  void Push(std::string_view path, std::string_view title = {});

  // Index of the first slot holding path (case ignored); -1 when none does.
  int Find(std::string_view path) const;

 private:
  std::vector<RecentEntry> entries_;
  std::size_t maxChars_;
};

}  // namespace qv
