// Touchstone two-port files as Tools > User Part > Import S-Parameters File
// reads them: the points become the part's subcircuit of frequency tables,
// and the part is written out as text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/message_box.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_value.h"
#include "schematic/model/user_part_file.h"
#include "schematic/simulation/touchstone_import.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qvfuzz::WriteFuzzFile("fuzz.s2p", data, size);
  ScopedSchematicState state;
  qv::ScopedScriptedMessages boxes;
  const TouchstoneData read = ReadTouchstoneImportFile(path);
  if (read.points.empty()) return 0;
  SymbolValue symbol;
  UserPart part;
  SetupSParameterUserPart(read, path, qvfuzz::FuzzFolder(), *symbol.get(), &part);
  FormatUserPartFile(part);
  return 0;
}
