#include "engine/qvxspice/raw_header.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "common/ascii_text.h"
#include "common/c_locale.h"

namespace qv {

namespace {

// The lines of a raw file read one by one, so that the values between the
// headers are skipped, never read: a raw file may hold gigabytes.
class RawLines {
 public:
  explicit RawLines(const std::string& path) : file_(std::fopen(path.c_str(), "re")) {
    struct stat st;
    if (file_ && ::fstat(::fileno(file_), &st) == 0) size_ = static_cast<unsigned long long>(st.st_size);
  }
  ~RawLines() {
    if (file_) std::fclose(file_);
    std::free(buffer_);
  }
  RawLines(const RawLines&) = delete;
  RawLines& operator=(const RawLines&) = delete;

  bool open() const { return file_ != nullptr; }
  // The next line without its line end; false at the end of the file.
  bool Next(std::string& line) {
    const ssize_t n = ::getline(&buffer_, &capacity_, file_);
    if (n < 0) return false;
    line.assign(buffer_, static_cast<std::size_t>(n));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  unsigned long long Position() const {
    const off_t at = ::ftello(file_);
    return at < 0 ? size_ : static_cast<unsigned long long>(at);
  }
  void MoveTo(unsigned long long position) { ::fseeko(file_, static_cast<off_t>(position), SEEK_SET); }
  unsigned long long Size() const { return size_; }

 private:
  std::FILE* file_;
  unsigned long long size_ = 0;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
};

}  // namespace

bool ReadRawHeader(const std::string& path, RawFileHeader& header, std::string& error) {
  header = RawFileHeader();
  error.clear();
  RawLines data(path);
  if (!data.open()) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  RawPlotHeader plot;
  long long variableCount = -1;
  bool inPlot = false;
  while (data.Next(line)) {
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
        if (!data.Next(line)) {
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
        const unsigned long long pos = data.Position();
        if (size > data.Size() - std::min(pos, data.Size())) {
          error = "values cut short in " + path;
          return false;
        }
        data.MoveTo(pos + size);
      } else {
        // ASCII values run up to the next plot's title.
        unsigned long long here = data.Position();
        while (data.Next(line)) {
          if (StartsWithNoCase(line, "Title:")) {
            data.MoveTo(here);
            break;
          }
          here = data.Position();
        }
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
