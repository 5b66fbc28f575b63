#include "engine/qvxspice/raw_header.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "common/ascii_text.h"
#include "common/c_locale.h"
#include "common/text_lines.h"

namespace qv {

namespace {

// The next line of data from pos on, without its line end; false at the end.
bool NextLine(const std::string& data, std::size_t& pos, std::string& line) {
  if (pos >= data.size()) return false;
  std::size_t nl = data.find('\n', pos);
  if (nl == std::string::npos) nl = data.size();
  line = data.substr(pos, nl - pos);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  pos = nl + 1;
  return true;
}

}  // namespace

bool ReadRawHeader(const std::string& path, RawFileHeader& header, std::string& error) {
  header = RawFileHeader();
  error.clear();
  std::string data;
  if (!ReadFileText(path, data)) {
    error = "cannot read " + path;
    return false;
  }
  std::size_t pos = 0;
  std::string line;
  RawPlotHeader plot;
  long long variableCount = -1;
  bool inPlot = false;
  while (NextLine(data, pos, line)) {
    if (!inPlot && TrimSpace(line).empty()) continue;
    inPlot = true;
    const std::size_t colon = line.find(':');
    const std::string value = colon == std::string::npos ? std::string() : std::string(TrimSpace(std::string_view(line).substr(colon + 1)));
    if (StartsWithNoCase(line, "Title:")) {
      plot.title = value;
    } else if (StartsWithNoCase(line, "Plotname:")) {
      plot.plotName = value;
    } else if (StartsWithNoCase(line, "Flags:")) {
      plot.flags = value;
      plot.complex = value.find("complex") != std::string::npos;
    } else if (StartsWithNoCase(line, "No. Variables:")) {
      variableCount = AtoI(value);
    } else if (StartsWithNoCase(line, "No. Points:")) {
      plot.points = StrToLL(value);
    } else if (StartsWithNoCase(line, "Variables:")) {
      if (variableCount <= 0) {
        error = "variables before their count in " + path;
        return false;
      }
      for (long long v = 0; v < variableCount; ++v) {
        if (!NextLine(data, pos, line)) {
          error = "variable list cut short in " + path;
          return false;
        }
        // "\t<index>\t<name>\t<type>"
        std::vector<std::string> fields;
        std::string word;
        for (char c : line + "\t") {
          if (c == '\t' || c == ' ') {
            if (!word.empty()) fields.push_back(word);
            word.clear();
          } else {
            word += c;
          }
        }
        if (fields.size() < 3) {
          error = "damaged variable line in " + path;
          return false;
        }
        plot.variables.push_back(fields[1]);
      }
    } else if (StartsWithNoCase(line, "Binary:") || StartsWithNoCase(line, "Values:")) {
      const bool binary = StartsWithNoCase(line, "Binary:");
      if (plot.variables.empty() || plot.points < 0) {
        error = "plot without variables in " + path;
        return false;
      }
      header.binary = header.binary || binary;
      if (binary) {
        const unsigned long long size = static_cast<unsigned long long>(plot.points) * plot.variables.size() *
                                        (plot.complex ? 16u : 8u);
        if (size > data.size() - std::min(pos, data.size())) {
          error = "values cut short in " + path;
          return false;
        }
        pos += size;
      } else {
        // ASCII values run up to the next plot's title.
        std::size_t next = pos;
        while (next < data.size()) {
          const std::size_t here = next;
          if (!NextLine(data, next, line)) break;
          if (StartsWithNoCase(line, "Title:")) {
            next = here;
            break;
          }
        }
        pos = next;
      }
      header.plots.push_back(std::move(plot));
      plot = RawPlotHeader();
      variableCount = -1;
      inPlot = false;
    }
  }
  if (inPlot) {
    error = "plot header without values in " + path;
    return false;
  }
  if (header.plots.empty()) {
    error = "no plot in " + path;
    return false;
  }
  return true;
}

}  // namespace qv
