/*
 * Takes one file through a whole document lifetime in a single call, building the tables and
 * set-up, storing the read, then releasing them, so that successive inputs don't build on each
 * other.
 */
#include "tests/fuzz/fuzz_schematic_support.h"

#include <unistd.h>

#include <ctime>

#include "common/message_box.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/document_clear.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/title_block.h"
#include "schematic/shell/document_lifecycle.h"

namespace qvfuzz {

void ReadSchematicInFreshState(const std::string& path, SchematicReadMode mode) {
  char cwd[4096];
  // Saved before anything can change the working folder; if getcwd fails, the restore at the end
  // is skipped.
  const bool haveCwd = ::getcwd(cwd, sizeof cwd) != nullptr;
  ScopedSchematicState state;
  qv::ScopedScriptedMessages boxes;
  // A fixed time keeps a run repeatable for the same input.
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
  // The list head is taken from Doc(), so this comes before FreeSubcktList.
  ClearSubckt(Doc().gSubcktListHead);
  FreeSubcktList();
  ReleaseSymbolLibraries();
  SetTitleBlockClock(nullptr);
  if (haveCwd && ::chdir(cwd) != 0) __builtin_trap();
}

}  // namespace qvfuzz
