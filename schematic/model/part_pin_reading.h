#pragma once

// A part's pin table as the older schematic files store it: a word count,
// then one label index per pin. The layouts differ only in the width of
// the words and the code for a failed allocation.

#include <cstdint>
#include <cstdio>

#include "schematic/model/part_records.h"

struct PinTableFormat {
  bool (*readWord)(std::FILE* f, std::int32_t* v);
  long wordSize;
  int allocCode;  // the table could not be allocated
};

// 0, or 84 (count unreadable or too large), format.allocCode, or 86 (a
// label index unreadable). The table always has the symbol's pin count.
int ReadPartPinTable(std::FILE* f, PartRecord* part, const PinTableFormat& format);
