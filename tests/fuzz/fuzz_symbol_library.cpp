// Symbol library text (.SYM): indexed when opened, then every symbol read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/message_box.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qvfuzz::WriteFuzzFile("fuzz.sym", data, size);
  // Each input is indexed afresh (an index of the last input could pass for
  // this one's when both were written within the same second).
  ::unlink((qvfuzz::FuzzFolder() + "/fuzz.IDX").c_str());
  ScopedSchematicState state;
  qv::ScopedScriptedMessages boxes;
  SymbolTableInit(0);
  SetSymbolLibraryPath(path.c_str(), nullptr);
  if (OpenSymbolLibrary() == 1) {
    for (int i = 0; i < Session().gSymbolLibrary.count && i < 64; ++i) LoadSymbolAtIndex(i, nullptr, 0);
  }
  CloseSymbolLibrary();
  SymbolTableFree();
  ReleaseSymbolLibraries();
  return 0;
}
