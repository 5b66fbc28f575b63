#include "engine/qvxspice/name_table.h"

#include <functional>
#include <utility>

namespace qv {

namespace {

// At most half the slots are used: a look-up meets few others.
constexpr std::size_t kSlotsPerName = 2;
constexpr std::size_t kFewestSlots = 16;

std::size_t SlotsFor(std::size_t count) {
  std::size_t slots = kFewestSlots;
  while (slots < count * kSlotsPerName) slots *= 2;
  return slots;
}

}  // namespace

std::uint64_t NameTable::HashOf(std::string_view name) {
  const std::uint64_t hash = std::hash<std::string_view>()(name);
  return hash == 0 ? 1 : hash;
}

std::size_t NameTable::SlotOf(std::string_view name, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
    const Slot& s = slots_[at];
    if (s.hash == 0 || (s.hash == hash && s.name == name)) return at;
  }
}

void NameTable::Reserve(std::size_t count) {
  if (SlotsFor(count) <= slots_.size()) return;
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(SlotsFor(count), Slot());
  for (const Slot& s : old) {
    if (s.hash != 0) slots_[SlotOf(s.name, s.hash)] = s;
  }
}

void NameTable::Grow() { Reserve(2 * count_ + 1); }

std::pair<std::size_t, bool> NameTable::Emplace(std::string_view name, std::size_t value) {
  if ((count_ + 1) * kSlotsPerName > slots_.size()) Grow();
  const std::uint64_t hash = HashOf(name);
  Slot& s = slots_[SlotOf(name, hash)];
  if (s.hash != 0) return {s.value, false};
  s = {hash, value, name};
  ++count_;
  return {value, true};
}

std::pair<std::size_t, bool> NameTable::EmplaceCopy(std::string_view name, std::size_t value) {
  if ((count_ + 1) * kSlotsPerName > slots_.size()) Grow();
  const std::uint64_t hash = HashOf(name);
  Slot& s = slots_[SlotOf(name, hash)];
  if (s.hash != 0) return {s.value, false};
  copies_.emplace_back(name);
  s = {hash, value, copies_.back()};
  ++count_;
  return {value, true};
}

const std::size_t* NameTable::Find(std::string_view name) const {
  if (count_ == 0) return nullptr;
  const Slot& s = slots_[SlotOf(name, HashOf(name))];
  return s.hash == 0 ? nullptr : &s.value;
}

void NameTable::clear() {
  slots_.clear();
  copies_.clear();
  count_ = 0;
}

}  // namespace qv
