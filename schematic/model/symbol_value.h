// A symbol held by value: its own deep copy of a SymbolRecord, freed with it.
//
// SymbolRecord keeps raw heap arrays because the file images and the
// symbols-in-use table need that layout; records that carry a symbol of
// their own (user parts above all) hold it through this class so that
// copies and lifetimes take care of themselves.
#pragma once

#include "schematic/model/symbol_records.h"

class SymbolValue {
 public:
  SymbolValue() { SymbolInit(&symbol_); }
  explicit SymbolValue(const SymbolRecord& source) : SymbolValue() { SymbolCopy(&source, &symbol_); }
  SymbolValue(const SymbolValue& other) : SymbolValue() { SymbolCopy(&other.symbol_, &symbol_); }
  SymbolValue& operator=(const SymbolValue& other) {
    if (this != &other) {
      SymbolClear(&symbol_);
      SymbolCopy(&other.symbol_, &symbol_);
    }
    return *this;
  }
  ~SymbolValue() { SymbolClear(&symbol_); }

  SymbolRecord* get() { return &symbol_; }
  const SymbolRecord* get() const { return &symbol_; }
  SymbolRecord* operator->() { return &symbol_; }
  const SymbolRecord* operator->() const { return &symbol_; }
  // Frees what the symbol holds and leaves an empty record.
  void Reset() { SymbolClear(&symbol_); }

 private:
  SymbolRecord symbol_{};
};
