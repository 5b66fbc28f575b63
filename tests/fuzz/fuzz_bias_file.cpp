// Bias files (<title>.OPB): the node voltages and device currents the engine
// writes beside the netlist, read as the bias display reads them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/message_box.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/schematic_state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qvfuzz::WriteFuzzFile("fuzz.OPB", data, size);
  ScopedSchematicState state;
  qv::ScopedScriptedMessages boxes;
  const std::string netlist = qvfuzz::FuzzFolder() + "/fuzz.CIR";
  std::snprintf(Doc().gNetlistPath, sizeof Doc().gNetlistPath, "%s", netlist.c_str());
  ReadBiasFile();
  FreeBiasData();
  return 0;
}
