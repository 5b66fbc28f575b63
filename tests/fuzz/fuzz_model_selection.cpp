// The model hand-off file MDBSELMODEL.INF, read by the schematic editor's
// next database model selection and resolved against the suite's model
// database.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/message_box.h"
#include "modeldb/model_database.h"
#include "modeldb/model_selection_file.h"
#include "schematic/model/schematic_state.h"
#include "schematic/simulation/model_selection.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScopedSchematicState state;
  qv::ScopedScriptedMessages boxes;
  DeleteModelSelectionFile((qvfuzz::FuzzFolder() + "/").c_str());
  qvfuzz::WriteFuzzFile(kModelSelectionFileName, data, size);
  ReadModelSelection();
  ClearModelDatabaseState();
  return 0;
}
