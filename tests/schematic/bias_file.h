// The bias file the engine leaves beside the netlist (<title>.OPB): the
// node voltages and device currents of the operating point, as the tests of
// the bias display write it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/byte_codec.h"

using BiasRecords = std::vector<std::pair<std::string, float>>;

// The file's bytes: the header fields the editor reads past left at zero,
// the names blank-padded to 64 characters (width is the header's word).
inline std::vector<std::uint8_t> BiasFileBytes(const BiasRecords& nodes, const BiasRecords& devices, int width = 64) {
  qv::ByteWriter out;
  out.Zeros(116);
  out.I32(width);
  out.I32(static_cast<std::int32_t>(nodes.size()));
  out.I32(static_cast<std::int32_t>(devices.size()));
  out.Zeros(8);
  for (const BiasRecords* list : {&nodes, &devices}) {
    for (const auto& [name, value] : *list) {
      std::string field = name;
      field.resize(64, ' ');
      out.Bytes(field.data(), field.size());
      out.F32(value);
    }
  }
  return out.Take();
}

inline void WriteBiasFile(const std::filesystem::path& path, const BiasRecords& nodes, const BiasRecords& devices) {
  const std::vector<std::uint8_t> bytes = BiasFileBytes(nodes, devices);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The values of tests/data/schematic/print/bias_gate.sch: two supplies,
// VCC and VEE, a JFET stage (drain 1, gate 2, source 3).
inline const BiasRecords kBiasGateNodes{
    {"VCC", 15.0f}, {"VEE", -15.0f}, {"1", 11.35f}, {"2", 13.19e-6f}, {"3", 1.827f}};
inline const BiasRecords kBiasGateDevices{{"VP", -1.827e-3f}, {"VN", 0.0f}, {"J1", 1.827e-3f}};
