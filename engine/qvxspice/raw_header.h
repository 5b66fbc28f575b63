// The header texts of a SPICE3 raw file, plot by plot.
//
// The engine looks at the raw file ngspice left behind before it names it
// in the listing: a file cut short by a crash or a cancel must not reach the
// viewer. Only the headers are read; the values are skipped by their size.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct RawPlotHeader {
  std::string title;
  std::string plotName;
  std::string flags;
  bool complex = false;
  long long points = 0;
  std::vector<std::string> variables;  // names in file order, the scale first
};

struct RawFileHeader {
  bool binary = false;
  std::vector<RawPlotHeader> plots;
};

// False with error set when the file cannot be read or a plot is damaged
// (a header without its variables, values shorter than the header says).
bool ReadRawHeader(const std::string& path, RawFileHeader& header, std::string& error);

}  // namespace qv
