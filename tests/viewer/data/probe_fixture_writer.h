// Writes PROBE data files of the three layouts for the reader's tests. No
// engine that writes them runs here, so the fixtures are built from the
// layout itself, field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvtest {

enum class ProbeVersion { V100, V200, Current };

struct ProbeRow {
  char tag = 'X';                     // 'X' analog row, 'D' digital row
  double x = 0;
  std::vector<double> values;         // analog rows: one per analog variable, (re, im) for AC blocks
  std::vector<std::uint8_t> states;   // digital rows: one per digital variable
};

struct ProbeBlock {
  std::string name;                   // run label (not written by version 1.00)
  int kind = 2;
  int analog1 = 0;
  int analog2 = 0;
  std::vector<std::string> names;     // X, the analog variables, then the digital ones
  std::vector<ProbeRow> rows;
  int Digital() const { return static_cast<int>(names.size()) - 1 - analog1 - analog2; }
};

// valueSize (4 or 8) applies to the current layout; the older ones store floats.
std::vector<std::uint8_t> BuildProbeFile(ProbeVersion version, int valueSize, const std::vector<ProbeBlock>& blocks,
                                         int nameLength = 64);
void WriteProbeFile(const std::string& path, ProbeVersion version, int valueSize,
                    const std::vector<ProbeBlock>& blocks, int nameLength = 64);

}  // namespace qvtest
