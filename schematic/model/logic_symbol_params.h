// The parameter block of a digital U element symbol: the logic type chosen,
// its one or two size parameters and the symbol name composed from them.
// The U logic symbol dialog edits it; the generator reads it.
#pragma once

#include <cstdint>

struct LogicSymbolParams {
  char typeName[16];
  std::int32_t type;  // index in kLogicTypeNames; -1 none
  std::int32_t paramCount;
  std::int32_t param1Default;
  std::int32_t param1Value;
  char param1Label[32];
  std::int32_t param2Default;
  std::int32_t param2Value;
  char param2Label[32];
  char symbolName[32];
};
