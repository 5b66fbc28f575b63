/*
 * Keeps a fixed row of path and title slots whose order is their recency. Push finishes through
 * Compact and Set, so duplicates, gaps and the length limit are settled before the new entry
 * stands in slot 0. The number of slots is set at construction, and a negative count gives a list
 * with none.
 */
#include "common/recent_list.h"

#include "common/find_file.h"

namespace qv {

namespace {
// At returns a reference, so the empty entry for a bad slot must outlive the call.
const RecentEntry kNoEntry;
}  // namespace

RecentList::RecentList(int slots, std::size_t maxChars)
    : entries_(static_cast<std::size_t>(slots > 0 ? slots : 0)), maxChars_(maxChars) {}

const RecentEntry& RecentList::At(int slot) const {
  if (slot < 0 || slot >= Slots()) return kNoEntry;
  return entries_[static_cast<std::size_t>(slot)];
}

void RecentList::Set(int slot, std::string_view path, std::string_view title) {
  if (slot < 0 || slot >= Slots()) return;
  RecentEntry& e = entries_[static_cast<std::size_t>(slot)];
  e.path.assign(path.substr(0, maxChars_));
  // A title never stays behind without a path, since an empty path drops it too.
  e.title.assign(path.empty() ? std::string_view() : title.substr(0, maxChars_));
}

void RecentList::Clear() {
  for (RecentEntry& e : entries_) e = RecentEntry{};
}

void RecentList::Compact() {
  const std::size_t n = entries_.size();
  // Writing i + 1 < n keeps an empty list from wrapping the unsigned size.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (!entries_[i].path.empty()) continue;
    for (std::size_t j = i + 1; j < n; ++j) {
      if (entries_[j].path.empty()) continue;
      entries_[i] = std::move(entries_[j]);
      entries_[j] = RecentEntry{};
      break;
    }
  }
}

int RecentList::Find(std::string_view path) const {
  for (int i = 0; i < Slots(); ++i) {
    const std::string& held = entries_[static_cast<std::size_t>(i)].path;
    if (!held.empty() && EqualsNoCase(held, path)) return i;
  }
  return -1;
}

void RecentList::Push(std::string_view path, std::string_view title) {
  if (path.empty() || entries_.empty()) return;
  // Stored paths are already cut to maxChars_, so the new one is cut before comparing; otherwise
  // an overlong path would never match its own entry.
  const std::string_view name = path.substr(0, maxChars_);
  if (EqualsNoCase(entries_[0].path, name)) return;
  for (std::size_t i = 1; i < entries_.size(); ++i)
    if (EqualsNoCase(entries_[i].path, name)) entries_[i] = RecentEntry{};
  // Closing the gap first lets the shift overwrite an empty last slot: pushing C onto A, B, C
  // gives A, B, empty, then C, A, B.
  Compact();
  for (std::size_t i = entries_.size() - 1; i > 0; --i) entries_[i] = std::move(entries_[i - 1]);
  entries_[0] = RecentEntry{};
  Set(0, name, title);
}

}  // namespace qv
