// Stands for the user part editor in the importers' tests: the user saves
// the part as the import prepared it.
#pragma once

#include "schematic/model/user_part_file.h"

namespace qvtest {

inline int SaveUserPartAsPrepared(void*, UserPart* part, const SymbolRecord*) {
  return WriteUserPartFile(*part) ? 1 : 0;
}

}  // namespace qvtest
