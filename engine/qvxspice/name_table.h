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
  // The value of name, or nullptr. The entry found last and the one after
  // it are tried first, then those of the one found before it: names are
  // mostly looked up in the order they came, or in two such walks at once.
  const std::size_t* Find(std::string_view name);
  // Asks the cache for the slot where name is or goes: a table built from
  // a list of names tells it the names a few ahead of the one it adds, so
  // that the misses of the slots of a big table overlap instead of each
  // being waited for in turn.
  void Prefetch(std::string_view name) const;
  static constexpr std::size_t kPrefetchAhead = 8;
  // Emplaces nameOf(k) with value k for each k below count, in order, the
  // names kPrefetchAhead ahead prefetched; then each(k, value, added) as
  // Emplace returned them.
  template <class NameOf, class Each>
  void EmplaceEach(std::size_t count, NameOf nameOf, Each each) {
    Reserve(size() + count);
    for (std::size_t k = 0; k < count; ++k) {
      if (k + kPrefetchAhead < count) Prefetch(nameOf(k + kPrefetchAhead));
      const std::pair<std::size_t, bool> got = Emplace(nameOf(k), k);
      each(k, got.first, got.second);
    }
  }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear();

 private:
  // A slot holds the upper half of its name's hash and its entry's number
  // plus one (0: empty): eight bytes, so that the slots of a big table stay
  // in the cache; the entries are in the order they came, as are most
  // look-ups.
  struct Entry {
    std::string_view name;
    std::size_t value = 0;
  };
  static std::uint64_t HashOf(std::string_view name);
  // The slot of name, or the empty slot where it would go.
  std::size_t SlotOf(std::string_view name, std::uint64_t hash) const;
  void Grow();
  std::pair<std::size_t, bool> Add(std::string_view name, std::size_t value, bool copy);

  std::vector<std::uint64_t> slots_;
  std::vector<Entry> entries_;
  std::deque<std::string> copies_;  // stable addresses for EmplaceCopy's names
  std::size_t lastFound_ = 0;
  std::size_t otherFound_ = 0;
};

}  // namespace qv
