// What the schematic editor's harnesses share: a read of one schematic file
// into a fresh editor state set up as start-up leaves it, taken down again
// as the program does.
#pragma once

#include <string>

#include "schematic/model/schematic_reader.h"

namespace qvfuzz {

void ReadSchematicInFreshState(const std::string& path, SchematicReadMode mode);

}  // namespace qvfuzz
