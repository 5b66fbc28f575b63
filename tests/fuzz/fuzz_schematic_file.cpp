// Schematic files (.sch and hierarchy .hsc), read as a document and as a
// hierarchy symbol, each into a fresh editor state set up as start-up
// leaves it, and taken down again as the program does.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "common/message_box.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/document_clear.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/title_block.h"
#include "schematic/shell/document_lifecycle.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void Read(const char* name, SchematicReadMode mode, const std::uint8_t* data, std::size_t size) {
  const std::string path = qvfuzz::WriteFuzzFile(name, data, size);
  char cwd[4096];
  const bool haveCwd = ::getcwd(cwd, sizeof cwd) != nullptr;
  ScopedSchematicState state;
  qv::ScopedScriptedMessages boxes;
  SetTitleBlockClock([] { return static_cast<std::time_t>(1700000000); });
  ResetPageTable();
  SymbolTableInit(0);
  NewTopLevelCircuit();
  InitSimulationSetup();
  ResetSimulationSetup();
  StoreSchematicRead(ReadSchematicFile(path, mode));
  ClearSchematic();
  SymbolTableFree();
  FreeSimulationSetup();
  ClearSubckt(Doc().gSubcktListHead);
  FreeSubcktList();
  ReleaseSymbolLibraries();
  SetTitleBlockClock(nullptr);
  if (haveCwd && ::chdir(cwd) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Read("fuzz.sch", kReadDocument, data, size);
  Read("fuzz.hsc", kReadHierarchySymbol, data, size);
  return 0;
}
