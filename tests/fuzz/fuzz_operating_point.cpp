// The engine's read of the operating point ngspice wrote for the bias point
// file: the node voltages and source currents of its first plot (ASCII or
// binary, with the currents of plain resistors computed from its voltages)
// and the device currents of the ASCII plots appended after it, arranged
// into the bias file's records; and the same from a run's data file, put in
// the order of ngspice's plots.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/qvxspice/bias_file.h"
#include "engine/qvxspice/bias_point.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<qv::BiasCurrentProbe> probes{{"V1", "v1", false},
                                                 {"R1", "@r1[i]", true},
                                                 {"Q1", "@q1[ic]", true},
                                                 {"M1", "@m1[id]", true},
                                                 {"R2", "@r2[i]", false, 1000, "1", "0"}};
  qv::OperatingPoint point;
  std::string error;
  // The run's data file, its currents asked after it in the text's second half.
  if (!qv::ReadRunOperatingPoint(text.substr(0, size / 2), text.substr(size / 2), probes, point, error) &&
      error.empty()) {
    __builtin_trap();
  }
  error.clear();
  if (!qv::ReadOperatingPoint(text, probes, point, error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  const qv::BiasFileContent content = qv::CollectBiasValues(point, probes);
  if (content.devices.size() > probes.size()) __builtin_trap();
  if (qv::FormatBiasFile(content).size() !=
      qv::kBiasHeaderSize + (content.nodes.size() + content.devices.size()) * qv::kBiasRecordSize) {
    __builtin_trap();
  }
  return 0;
}
