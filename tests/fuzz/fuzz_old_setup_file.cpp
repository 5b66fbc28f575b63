// Simulation set-up files (.SIM) that schematics of the older formats kept
// beside them, read into a fresh editor's set-up, with and without the
// schematic's .ALT file beside them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/message_box.h"
#include "schematic/model/old_setup_file.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qvfuzz::WriteFuzzFile("fuzz.SIM", data, size);
  const std::string alt = qvfuzz::FuzzFolder() + "/fuzz.ALT";
  for (bool withAlt : {false, true}) {
    if (withAlt) qvfuzz::WriteFuzzFile("fuzz.ALT", nullptr, 0);
    ScopedSchematicState state;
    qv::ScopedScriptedMessages boxes;
    InitSimulationSetup();
    ReadSimSetupFile(path.c_str(), Doc());
    FreeSimulationSetup();
  }
  std::remove(alt.c_str());
  return 0;
}
