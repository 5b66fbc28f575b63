// The engine's read of the operating point ngspice wrote as ASCII for the
// bias point file: the node voltages and source currents of its first plot
// and the device currents of the plots appended after it, arranged into the
// bias file's records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/qvxspice/bias_file.h"
#include "engine/qvxspice/bias_point.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qv::OperatingPoint point;
  std::string error;
  if (!qv::ReadOperatingPoint(text, {}, point, error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  const std::vector<qv::BiasCurrentProbe> probes{
      {"V1", "v1", false}, {"R1", "@r1[i]", true}, {"Q1", "@q1[ic]", true}, {"M1", "@m1[id]", true}};
  const qv::BiasFileContent content = qv::CollectBiasValues(point, probes);
  if (content.devices.size() > probes.size()) __builtin_trap();
  if (qv::FormatBiasFile(content).size() !=
      qv::kBiasHeaderSize + (content.nodes.size() + content.devices.size()) * qv::kBiasRecordSize) {
    __builtin_trap();
  }
  return 0;
}
