#include "schematic/model/reference_numbering.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/undo.h"

namespace {

// The top-level circuit of a page: the current list's head for the current
// page, the saved one for the others.
SubcktRecord* TopLevelCircuitOf(int page) {
  return page == Doc().gCurrentPage ? Doc().gSubcktListHead : Doc().gPageTable[page].circuitHead;
}

void CopyCounters(std::int32_t* to, const std::int32_t* from) {
  std::memcpy(to, from, kReferenceCounterCount * sizeof(std::int32_t));
}

}  // namespace

namespace {

// What a part's symbol says of its reference letter: none (grounds, label
// pins, symbols without a name), the ports' P, or the part's own letter.
enum class SymbolLetters { kNone, kPort, kPart };

SymbolLetters LettersOf(const SymbolRecord* symbol) {
  if (!symbol || symbol->kind == kSymbolGround || symbol->kind == kSymbolLabelPin || symbol->name[0] == '\0')
    return SymbolLetters::kNone;
  static const char* const kPortNames[] = {"PINL", "PINR", "PINC", "PIN", "PINOUT"};
  for (const char* name : kPortNames)
    if (std::strcmp(symbol->name, name) == 0) return SymbolLetters::kPort;
  return SymbolLetters::kPart;
}

constexpr int kPortLetter = 23;  // P

int LetterIndex(char letter) {
  const char* at = std::strchr(kReferenceLetters, letter);
  return at && letter != '\0' ? static_cast<int>(at - kReferenceLetters) : -1;
}

// std::atoi(text) for a text that starts with a digit, which the page walks
// meet on every part (a big schematic's references run past four digits),
// anything else by the C library. As atoi, the digits are read as a long
// that stops at its largest value and the long is narrowed to an int.
int CountedNumber(const char* text) {
  const char* c = text;
  if (*c < '0' || *c > '9') return std::atoi(text);
  constexpr long kLargest = std::numeric_limits<long>::max();
  long n = 0;
  for (; *c >= '0' && *c <= '9'; ++c) {
    const int digit = *c - '0';
    n = n > (kLargest - digit) / 10 ? kLargest : 10 * n + digit;
  }
  return static_cast<int>(n);
}

}  // namespace

int ReferenceLetterIndex(const PartRecord* part) {
  const SymbolRecord* symbol = part ? part->symbol : nullptr;
  switch (LettersOf(symbol)) {
    case SymbolLetters::kNone: return -1;
    case SymbolLetters::kPort: return kPortLetter;
    case SymbolLetters::kPart: break;
  }
  char letter = part->reference[0];
  if (letter == '\0') letter = symbol->refPrefix[0];
  if (letter == '\0') letter = symbol->name[0];
  return LetterIndex(letter);
}

int ReferenceNumber(const PartRecord* part) {
  if (part->reference[0] == '\0') return -1;
  int n = std::atoi(part->reference + 1);
  return n >= 10000 ? -1 : n;
}

void NoteReferenceNumber(int index, const PartRecord* part) {
  if (!Doc().gCurrentCircuit || index < 0 || index >= kReferenceCounterCount || part->reference[0] == '\0') return;
  int n = std::atoi(part->reference + 1);
  if (n >= 1 && n <= 9999 && Doc().gCurrentCircuit->referenceCounters[index] < n)
    Doc().gCurrentCircuit->referenceCounters[index] = n;
}

int RecountReferences(SchematicDocument& doc) {
  if (!doc.gCurrentCircuit) return 0;
  std::int32_t* counters = doc.gCurrentCircuit->referenceCounters;
  ClearReferenceCounters(counters);
  bool topLevel = doc.gCurrentCircuit == doc.gSubcktListHead;
  if (doc.gPageCount > 1 && topLevel) {
    // Top-level numbers are unique across the whole schematic.
    for (int page = 0; page < doc.gPageCount; ++page) {
      if (page == doc.gCurrentPage) continue;
      for (int i = 0; i < kReferenceCounterCount; ++i)
        if (doc.gPageTable[page].referenceCounters[i] > counters[i])
          counters[i] = doc.gPageTable[page].referenceCounters[i];
    }
  }
  // ReferenceLetterIndex and NoteReferenceNumber for every part of the
  // circuit, with what the symbol decides kept while it repeats: this walk
  // runs whenever a page is loaded or saved.
  SubcktRecord* const circuit = doc.gCurrentCircuit;
  const int count = doc.gPartCount;
  const SymbolRecord* symbol = nullptr;
  SymbolLetters letters = SymbolLetters::kNone;
  const PartRecord* p = doc.gPartListHead;
  for (int i = 0; p && i < count; ++i, p = p->next) {
    if (p->owner != circuit || !p->symbol) continue;
    if (p->symbol != symbol) {
      symbol = p->symbol;
      letters = LettersOf(symbol);
    }
    // A part without a reference notes no number, whatever its letter.
    if (letters == SymbolLetters::kNone || p->reference[0] == '\0') continue;
    const int index = letters == SymbolLetters::kPort ? kPortLetter : LetterIndex(p->reference[0]);
    if (index < 0 || index >= kReferenceCounterCount) continue;
    const int n = CountedNumber(p->reference + 1);
    if (n >= 1 && n <= 9999 && counters[index] < n) counters[index] = n;
  }
  if (topLevel) SavePageReferenceCounters(doc);
  return 1;
}
int RecountReferences() { return RecountReferences(Doc()); }

int NextReferenceNumber(const PartRecord* part, int* outIndex) {
  if (!Doc().gCurrentCircuit) return 0;
  int index = ReferenceLetterIndex(part);
  if (index < 0) return 0;
  *outIndex = index;
  RecountReferences();
  return Doc().gCurrentCircuit->referenceCounters[index] + 1;
}

void SetReferenceCounter(int index, int value) {
  if (!Doc().gCurrentCircuit || index < 0 || index >= kReferenceCounterCount) return;
  Doc().gCurrentCircuit->referenceCounters[index] = value;
}

void FormatPartReference(PartRecord* part, int number) {
  char letter = part->symbol ? part->symbol->refPrefix[0] : '\0';
  if (letter == '\0' && part->symbol) letter = part->symbol->name[0];
  std::snprintf(part->reference, sizeof part->reference, "%c%d", letter, number);
}

void ClearReferenceCounters(std::int32_t* counters) {
  for (int i = 0; i < kReferenceCounterCount; ++i) counters[i] = 0;
}

void SavePageReferenceCounters(SchematicDocument& doc) {
  if (doc.gSubcktListHead)
    CopyCounters(doc.gPageTable[doc.gCurrentPage].referenceCounters, doc.gSubcktListHead->referenceCounters);
}

void LoadPageReferenceCounters(SchematicDocument& doc) {
  if (doc.gSubcktListHead)
    CopyCounters(doc.gSubcktListHead->referenceCounters, doc.gPageTable[doc.gCurrentPage].referenceCounters);
}
void LoadPageReferenceCounters() { LoadPageReferenceCounters(Doc()); }

void ClearAllReferenceCounters() {
  for (int page = 0; page < Doc().gPageCount; ++page) {
    if (SubcktRecord* top = TopLevelCircuitOf(page)) ClearReferenceCounters(top->referenceCounters);
    ClearReferenceCounters(Doc().gPageTable[page].referenceCounters);
  }
}

void CopyReferenceCountersToPages() {
  if (Doc().gPageCount <= 1) return;
  SubcktRecord* first = TopLevelCircuitOf(0);
  if (!first) return;
  for (int page = 1; page < Doc().gPageCount; ++page) {
    if (SubcktRecord* top = TopLevelCircuitOf(page)) CopyCounters(top->referenceCounters, first->referenceCounters);
    CopyCounters(Doc().gPageTable[page].referenceCounters, first->referenceCounters);
  }
}

void RenumberParts() {
  SavePageState(Doc().gCurrentPage);
  ClearAllReferenceCounters();
  SubcktRecord* first = TopLevelCircuitOf(0);
  for (int page = 0; page < Doc().gPageCount; ++page) {
    if (page > 0) CopyReferenceCountersToPages();
    const PageEntry& e = Doc().gPageTable[page];
    PartRecord* p = e.partHead;
    for (int i = 0; p && i < e.partCount; ++i, p = p->next) {
      if (!first || p->owner != e.circuitHead) continue;
      int index = ReferenceLetterIndex(p);
      if (index < 0 || ReferenceNumber(p) <= 0) continue;
      int number = ++first->referenceCounters[index];
      FormatPartReference(p, number);
    }
  }
  if (Doc().gPageCount > 1) CopyReferenceCountersToPages();
  LoadPageReferenceCounters();
  RecountReferences();
  // Undo would take back an older edit with the new references.
  UndoDropForUnrecordedEdit();
}
