// A table of names to numbers for the hundred thousand names of a big run.
//
// A .PROBE of everything in a netlist of 100,000 parts looks up each
// part's vector, nodes and current several times on its way through the
// translation, the data file and the bias file. A node-based hash table
// costs each of those look-ups a few cache misses and each name an
// allocation of its own; this one keeps the names' hashes in one array
// (open addressing), so that a look-up mostly touches one slot and the name
// it compares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class NameTable {
 public:
  NameTable() = default;
  // The views of EmplaceCopy's names are into the table's own copies.
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;
  NameTable(NameTable&&) = default;
  NameTable& operator=(NameTable&&) = default;
  // Room for count names without growing.
  void Reserve(std::size_t count);
  // Adds name with value unless the table has it: the value the name has,
  // and whether it was added. The name is a view that must outlive the
  // table; EmplaceCopy keeps a copy of its own.
  std::pair<std::size_t, bool> Emplace(std::string_view name, std::size_t value);
  std::pair<std::size_t, bool> EmplaceCopy(std::string_view name, std::size_t value);
  // The value of name, or nullptr.
  const std::size_t* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  void clear();

 private:
  struct Slot {
    std::uint64_t hash = 0;  // 0: empty
    std::size_t value = 0;
    std::string_view name;
  };
  static std::uint64_t HashOf(std::string_view name);
  // The slot of name, or the empty slot where it would go.
  std::size_t SlotOf(std::string_view name, std::uint64_t hash) const;
  void Grow();

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  std::deque<std::string> copies_;  // stable addresses for EmplaceCopy's names
};

}  // namespace qv
