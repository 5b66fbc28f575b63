// Schematic files (.sch and hierarchy .hsc), read as a document and as a
// hierarchy symbol, each into a fresh editor state set up as start-up
// leaves it, and taken down again as the program does.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_schematic_support.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::ReadSchematicInFreshState(qvfuzz::WriteFuzzFile("fuzz.sch", data, size), kReadDocument);
  qvfuzz::ReadSchematicInFreshState(qvfuzz::WriteFuzzFile("fuzz.hsc", data, size), kReadHierarchySymbol);
  return 0;
}
