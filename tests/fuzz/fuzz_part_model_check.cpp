// Netlists, with the files they include, read for the parts whose model
// nothing defines before a run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "schematic/simulation/part_model_check.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The netlist includes itself under its own name and another, so that
  // the include walk and its depth limit are fuzzed too.
  qvfuzz::WriteFuzzFile("other.lib", data, size);
  const std::string netlist = qvfuzz::WriteFuzzFile("netlist.cir", data, size);
  PartsWithoutModelsMessage(PartsWithoutModels(netlist));
  return 0;
}
