// The bias point file <title>.OPB: the operating point of a run as the
// schematic editor shows it on the drawing (node voltages next to the nodes,
// device currents next to the parts).
//
// Binary, little-endian: a 136-byte header (the width of the name fields,
// 64, at 116; the node count at 120; the device count at 124), then one
// 68-byte record per node and per device: the name blank-padded to 64
// characters and the value as a 32-bit float. A device may have several
// records in a row under its name, one per terminal (a transistor's
// collector, base and emitter currents).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

constexpr int kBiasNameWidth = 64;
constexpr std::size_t kBiasHeaderSize = 136;
constexpr std::size_t kBiasRecordSize = 68;

struct BiasValue {
  std::string name;
  double value = 0;
};

struct BiasFileContent {
  std::vector<BiasValue> nodes;    // volts
  std::vector<BiasValue> devices;  // amperes
};

// The file's bytes; names longer than 64 characters are cut.
std::vector<std::uint8_t> FormatBiasFile(const BiasFileContent& content);

}  // namespace qv
