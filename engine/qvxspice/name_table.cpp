/*
 * Maps names to numbers with an open-addressing hash table over a list of entries kept in the
 * order they were added. Add makes room first, then SlotOf walks from the hash's home slot to the
 * name or to an empty slot, which Add fills. Find tries the entries near its last two hits before
 * it hashes at all. Each slot packs half a hash with an entry number, so entries must never be
 * reordered or removed singly.
 */
#include "engine/qvxspice/name_table.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace qv {

namespace {

// At most half the slots are used: a look-up meets few others.
constexpr std::size_t kSlotsPerName = 2;
constexpr std::size_t kFewestSlots = 16;
constexpr std::uint64_t kEntryBits = 0xffffffffu;

// Powers of two, so that "hash & mask" can stand for a remainder: 8 names get 16 slots, 9 names
// get 32.
std::size_t SlotsFor(std::size_t count) {
  std::size_t slots = kFewestSlots;
  while (slots < count * kSlotsPerName) slots *= 2;
  return slots;
}

std::uint64_t Tag(std::uint64_t hash) { return hash & ~kEntryBits; }

}  // namespace

std::uint64_t NameTable::HashOf(std::string_view name) { return std::hash<std::string_view>()(name); }

// Needs slots_ to be non-empty, and ends for an absent name only because Add and Reserve keep at
// least half the slots empty.
std::size_t NameTable::SlotOf(std::string_view name, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t tag = Tag(hash);
  for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
    const std::uint64_t s = slots_[at];
    // The tag is compared first, so a name is read from its entry only when the upper 32 bits of
    // the hashes agree.
    if (s == 0 || (Tag(s) == tag && entries_[(s & kEntryBits) - 1].name == name)) return at;
  }
}

void NameTable::Prefetch(std::string_view name) const {
  if (slots_.empty()) return;
  __builtin_prefetch(&slots_[static_cast<std::size_t>(HashOf(name)) & (slots_.size() - 1)]);
}

void NameTable::Reserve(std::size_t count) {
  entries_.reserve(count);
  if (SlotsFor(count) <= slots_.size()) return;
  slots_.assign(SlotsFor(count), 0);
  const std::size_t mask = slots_.size() - 1;
  // The entries' names are all different, so each goes into the first empty slot without a
  // comparison.
  for (std::size_t e = 0; e < entries_.size(); ++e) {
    const std::uint64_t hash = HashOf(entries_[e].name);
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = Tag(hash) | (e + 1);
  }
}

void NameTable::Grow() { Reserve(2 * entries_.size() + 1); }

std::pair<std::size_t, bool> NameTable::Add(std::string_view name, std::size_t value, bool copy) {
  // Growing comes before SlotOf, since it would leave the reference s dangling.
  if ((entries_.size() + 1) * kSlotsPerName > slots_.size()) Grow();
  const std::uint64_t hash = HashOf(name);
  std::uint64_t& s = slots_[SlotOf(name, hash)];
  if (s != 0) return {entries_[(s & kEntryBits) - 1].value, false};
  if (copy) {
    copies_.emplace_back(name);
    name = copies_.back();
  }
  entries_.push_back({name, value});
  // After push_back the size is the new entry's number plus one, so a used slot is never 0.
  s = Tag(hash) | entries_.size();
  return {value, true};
}

std::pair<std::size_t, bool> NameTable::Emplace(std::string_view name, std::size_t value) {
  return Add(name, value, false);
}

std::pair<std::size_t, bool> NameTable::EmplaceCopy(std::string_view name, std::size_t value) {
  return Add(name, value, true);
}

// The pointer returned leads into entries_, so it holds only until a name is added or the table is
// cleared.
const std::size_t* NameTable::Find(std::string_view name) {
  if (entries_.empty()) return nullptr;
  // The entries' names are all different: an entry of the name is its one.
  for (std::size_t e = lastFound_; e < std::min(lastFound_ + 2, entries_.size()); ++e) {
    if (entries_[e].name != name) continue;
    lastFound_ = e;
    return &entries_[e].value;
  }
  // Two walks in step, as the nodes of a row of parts (a node they share,
  // then each part's own) are looked up.
  for (std::size_t e = otherFound_; e < std::min(otherFound_ + 2, entries_.size()); ++e) {
    if (entries_[e].name != name) continue;
    otherFound_ = lastFound_;
    lastFound_ = e;
    return &entries_[e].value;
  }
  const std::uint64_t s = slots_[SlotOf(name, HashOf(name))];
  if (s == 0) return nullptr;
  otherFound_ = lastFound_;
  lastFound_ = (s & kEntryBits) - 1;
  return &entries_[lastFound_].value;
}

void NameTable::clear() {
  slots_.clear();
  entries_.clear();
  copies_.clear();
  lastFound_ = 0;
  otherFound_ = 0;
}

}  // namespace qv
