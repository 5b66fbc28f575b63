#include "engine/qvxspice/raw_header.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/ascii_text.h"
#include "common/c_locale.h"
#include "common/regular_file.h"
#include "engine/qvxspice/bias_point.h"
#include "engine/qvxspice/current_sense.h"
#include "engine/qvxspice/deck_files.h"
#include "engine/qvxspice/name_table.h"

namespace qv {

namespace {

// The lines of a raw file read one by one, so that the values between the
// headers are skipped, never read: a raw file may hold gigabytes.
class RawLines {
 public:
  explicit RawLines(const std::string& path) : file_(qv::OpenRegularStream(path, "re")) {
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
  bool Read(char* into, std::size_t bytes) { return std::fread(into, 1, bytes, file_) == bytes; }
  // Copies the next bytes of the file to fd.
  bool CopyTo(int fd, unsigned long long bytes, const std::atomic<bool>* cancel) {
    std::vector<char> block(1 << 20);
    while (bytes > 0) {
      if (CancelAsked(cancel)) return false;
      const std::size_t want = static_cast<std::size_t>(std::min<unsigned long long>(bytes, block.size()));
      if (std::fread(block.data(), 1, want, file_) != want || !WriteBytes(fd, block.data(), want)) return false;
      bytes -= want;
    }
    return true;
  }
  unsigned long long Size() const { return size_; }

 private:
  std::FILE* file_;
  unsigned long long size_ = 0;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
};

// Where a walk through a raw file copies it to. A plot's header lines are
// held until its values, whose counts they name: a transient's points
// closer than the save interval are left out, and with voltages only, the
// currents (but a plot's scale).
class RawCopy {
 public:
  RawCopy(int fd, const RawCopyOptions& options, const std::atomic<bool>* cancel)
      : fd_(fd), options_(options), cancel_(cancel) {
    // A .PROBE of everything names thousands of vectors: looked up, not gone through.
    for (const auto& [from, to] : options_.names) {
      newNames_.emplace(from, to);
      // ngspice writes a device's current "@r1[i]" as "i(@r1[i])".
      newNames_.emplace("i(" + from + ")", to);
    }
    hidden_.insert(options_.hidden.begin(), options_.hidden.end());
    // Only the saved device vectors are in the file to be found.
    computing_ = options_.computes();
    if (computing_) {
      for (std::size_t i = 0; i < options_.everythingVectors.size(); ++i) {
        if (options_.everythingVectors[i].resistance <= 0)
          everythingAt_.emplace("i(" + options_.everythingVectors[i].vector + ")", i);
      }
    }
  }

  // The plot's count of variables, before its variable lines.
  void Variables(long long count) {
    const std::size_t n = static_cast<std::size_t>(count);
    kept_.reserve(n);
    slots_.reserve(n);
    keptNames_.Reserve(n);
    if (computing_) {
      voltageColumns_.Reserve(n);
      derived_.reserve(options_.everythingVectors.size());
    }
  }
  void Line(const std::string& line) {
    held_ += line + "\n";
    written_ += line + "\n";
  }
  // A variable line "\t<index>\t<name>\t<type>..." renamed, numbered anew
  // among those kept.
  void VariableLine(const std::string& line, const std::string& name, const std::string& type, bool complex) {
    written_.append(line).push_back('\n');
    complex_ = complex;
    const std::size_t column = kept_.size();
    if (computing_) {
      // A saved device vector of the .PROBE of everything: the computed
      // ones before it in the save list go before it.
      const auto at = name.rfind("i(@", 0) == 0 ? everythingAt_.find(name) : everythingAt_.end();
      if (at != everythingAt_.end()) {
        held_ += ComputedLines(at->second);
        nextEverything_ = std::max(nextEverything_, at->second + 1);
      } else if (EqualsNoCase(type, "voltage") && name.size() > 3 && AsciiLower(name[0]) == 'v' && name[1] == '(' &&
                 name.back() == ')') {
        voltageColumns_.EmplaceCopy(Lower(std::string_view(name).substr(2, name.size() - 3)), column);
      }
    }
    std::string text = line;
    std::string newName = name;
    const auto named = newNames_.empty() ? newNames_.end() : newNames_.find(name);
    // The currents of the adapter's sense sources are known by their form,
    // inside subcircuits too (current_sense.h).
    const std::string sensed =
        named == newNames_.end() && MayBeSense(name) ? SenseCurrentDataName(name) : std::string();
    if (named != newNames_.end() || !sensed.empty()) {
      const std::string& to = sensed.empty() ? named->second : sensed;
      const std::size_t at = text.find(name);
      text = text.substr(0, at) + to + text.substr(at + name.size());
      newName = to;
    }
    const std::string lower = Lower(newName);
    // A plot's first variable is its scale and always stays; an operating
    // point has none, and its first may be one of the adapter's own nodes.
    const bool own = Hidden(name) || (MayBeSense(name) && IsSenseNodeName(name));
    const bool scale = kept_.empty() && !own;
    const bool keep = scale || ((!options_.voltagesOnly || !EqualsNoCase(type, "current")) &&
                                (newName != name || !own) && keptNames_.EmplaceCopy(lower, 0).second);
    kept_.push_back(keep);
    if (!keep) return;
    slots_.push_back({false, column});
    if (scale) keptNames_.EmplaceCopy(lower, 0);
    if (options_.derivesLastTerminals && !sensed.empty()) NoteTerminal(name, kept_.size() - 1);
    // Numbered in place, straight into the held header.
    const std::size_t number = text.find_first_of("0123456789");
    const std::size_t after = text.find_first_not_of("0123456789", number);
    if (number != std::string::npos && after != std::string::npos) {
      char digits[24];
      const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, keptCount_);
      held_.append(text, 0, number).append(digits, written.ptr).append(text, after, std::string::npos);
    } else {
      held_.append(text);
    }
    ++keptCount_;
    held_.push_back('\n');
  }
  bool Flush() { return Write(held_); }
  // The header as the file has it: values in text carry every variable.
  bool FlushAsWritten() { return Write(written_); }

  // The binary values of a plot, size bytes from the file's position on.
  bool Values(RawLines& data, const RawPlotHeader& plot, unsigned long long size) {
    const std::size_t width = plot.complex ? 16 : 8;
    const std::size_t record = plot.variables.size() * width;
    const bool thin = options_.saveInterval > 0 && !plot.complex && !plot.variables.empty() &&
                      EqualsNoCase(plot.variables[0], "time") && plot.points >= 2;
    const bool dropping = slots_.size() < kept_.size() && kept_.size() == plot.variables.size();
    const bool middle = options_.twoPointAc && plot.complex && plot.points == 3 && !plot.variables.empty() &&
                        EqualsNoCase(plot.variables[0], "frequency");
    // The computed currents after the last saved device vector, then the
    // transistors' last terminals, before the held "Binary:".
    std::string lines = ComputedLines(options_.everythingVectors.size());
    lines += DerivedCurrents();
    if (!lines.empty()) {
      std::size_t at = held_.rfind('\n', held_.size() >= 2 ? held_.size() - 2 : 0);
      at = at == std::string::npos ? 0 : at + 1;
      held_.insert(at, lines);
    }
    const bool deriving = !derived_.empty();
    if (!thin && !dropping && !middle && !deriving) return Flush() && data.CopyTo(fd_, size, cancel_);
    const unsigned long long start = data.Position();
    std::vector<bool> keptPoints(static_cast<std::size_t>(plot.points), true);
    std::vector<char> point(record);
    long long count = plot.points;
    if (thin) {
      count = 0;
      double last = 0;
      std::size_t lastKept = 0;
      for (std::size_t i = 0; i < keptPoints.size(); ++i) {
        if ((i & 0xffff) == 0 && CancelAsked(cancel_)) return false;
        double time = 0;
        if (!data.Read(point.data(), record)) return false;
        std::memcpy(&time, point.data(), sizeof time);
        keptPoints[i] = i == 0 || time - last >= options_.saveInterval * (1 - 1e-9);
        if (!keptPoints[i]) continue;
        last = time;
        lastKept = i;
        ++count;
      }
      // The run's end is always in the data: it takes the place of the
      // point kept before it, which it is further from than the interval.
      if (!keptPoints.back()) {
        if (lastKept > 0) {
          keptPoints[lastKept] = false;
        } else {
          ++count;
        }
        keptPoints.back() = true;
      }
      data.MoveTo(start);
      Replace("No. Points:", std::to_string(count));
    }
    if (middle) {
      keptPoints[1] = false;
      Replace("No. Points:", "2");
    }
    if (dropping || deriving) Replace("No. Variables:", std::to_string(keptCount_));
    const std::vector<Slot> slots = std::move(slots_);
    const std::vector<Derived> derived = std::move(derived_);
    if (!Flush()) return false;
    std::string out;
    out.reserve(std::min<std::size_t>(2u << 20, (slots.size() + 1) * width * keptPoints.size()));
    auto valueAt = [&](std::size_t column, std::size_t part) {
      double x = 0;
      if (column != kNoColumn) std::memcpy(&x, point.data() + column * width + part, sizeof x);
      return x;
    };
    for (std::size_t i = 0; i < keptPoints.size(); ++i) {
      if ((i & 0xffff) == 0 && CancelAsked(cancel_)) return false;
      if (!data.Read(point.data(), record)) return false;
      if (!keptPoints[i]) continue;
      for (const Slot& slot : slots) {
        if (!slot.derived) {
          out.append(point.data() + slot.index * width, width);
          continue;
        }
        const Derived& d = derived[slot.index];
        for (std::size_t part = 0; part < width; part += 8) {
          double value = 0;
          if (d.resistance > 0) {
            value = PlainResistorCurrent(valueAt(d.plus, part), valueAt(d.minus, part), d.resistance);
          } else {
            // Minus the sum of the other terminals' currents, real and
            // imaginary parts apart; the sum in the terminals' order, as a
            // reader adding them up would.
            double sum = 0;
            for (std::size_t column : d.columns) sum += valueAt(column, part);
            value = -sum;
          }
          out.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
      }
      if (out.size() < (1u << 20)) continue;
      if (!WriteBytes(fd_, out.data(), out.size())) return false;
      out.clear();
    }
    return WriteBytes(fd_, out.data(), out.size());
  }

 private:
  // A current the copy adds, point by point: minus the sum of the columns
  // (a transistor's last terminal) or, with a resistance, a plain
  // resistor's from the columns of its nodes' voltages (kNoColumn the
  // ground).
  struct Derived {
    std::vector<std::size_t> columns;
    double resistance = 0;
    std::size_t plus = 0;
    std::size_t minus = 0;
  };
  // A column of the copy: one of the plot's, or a derived one.
  struct Slot {
    bool derived = false;
    std::size_t index = 0;
  };
  std::size_t AddDerived(Derived d) {
    derived_.push_back(std::move(d));
    slots_.push_back({true, derived_.size() - 1});
    return keptCount_++;
  }
  // The variable lines of the computed currents of the save list up to
  // its entry end (left out), numbered on from the copied ones. A current
  // whose nodes' voltages the plot has not is left out, as are all in a
  // complex plot or with voltages only.
  std::string ComputedLines(std::size_t end) {
    std::string lines;
    if (!computing_ || complex_ || options_.voltagesOnly) {
      nextEverything_ = std::max(nextEverything_, end);
      return lines;
    }
    auto columnOf = [&](const std::string& node, std::size_t& column) {
      if (node == "0") {
        column = kNoColumn;
        return true;
      }
      const std::size_t* at = voltageColumns_.Find(node);
      if (at == nullptr) return false;
      column = *at;
      return true;
    };
    for (; nextEverything_ < end; ++nextEverything_) {
      const EverythingVector& v = options_.everythingVectors[nextEverything_];
      Derived d;
      d.resistance = v.resistance;
      // Their names are the devices', which no other vector of the plot
      // has (a name that two devices have is saved, not computed).
      if (v.resistance <= 0 || !columnOf(v.plus, d.plus) || !columnOf(v.minus, d.minus)) continue;
      lines.append("\t").append(std::to_string(AddDerived(std::move(d)))).append("\t");
      lines.append(v.name).append("\tcurrent\n");
    }
    return lines;
  }
  // A sense current of a transistor's terminal, kept in column.
  void NoteTerminal(const std::string& name, std::size_t column) {
    const std::optional<SensedTerminal> t = SenseCurrentTerminal(name);
    if (!t || !DerivesLastTerminal(t->device[0])) return;
    const std::size_t count = TerminalCount(t->device[0]);
    if (t->field < 1 || t->field > count) return;
    const std::string key = t->path + "." + t->device;
    auto [at, fresh] = terminals_.try_emplace(key);
    if (fresh) {
      at->second.part = SensedTerminal{t->device, count, t->path};
      at->second.columns.assign(count, kNoColumn);
      terminalOrder_.push_back(key);
    }
    at->second.columns[t->field - 1] = column;
  }
  // The variable lines of the last terminal's current of each transistor
  // whose other terminals' currents the plot holds and that one not.
  std::string DerivedCurrents() {
    std::string lines;
    for (const std::string& key : terminalOrder_) {
      const Part& p = terminals_.at(key);
      if (p.columns.back() != kNoColumn) continue;
      const std::string name = TerminalCurrentDataName(p.part);
      Derived d;
      bool whole = true;
      for (std::size_t f = 0; f + 1 < p.columns.size(); ++f) {
        whole = whole && p.columns[f] != kNoColumn;
        d.columns.push_back(p.columns[f]);
      }
      if (!whole || !keptNames_.EmplaceCopy(Lower(name), 0).second) continue;
      lines += "\t" + std::to_string(AddDerived(std::move(d))) + "\t" + name + "\tcurrent\n";
    }
    return lines;
  }
  // The value of a header line of the held plot.
  void Replace(const char* key, const std::string& value) {
    const std::size_t at = held_.find(key);
    if (at == std::string::npos) return;
    const std::size_t end = held_.find('\n', at);
    held_.replace(at, end - at, std::string(key) + " " + value);
  }
  // Whether a name may be a sense source's current or a sense node's
  // voltage ("_qvsense", "_sense" in any case): most names are not, and are
  // not looked at further.
  static bool MayBeSense(const std::string& name) {
    for (std::size_t at = name.find('_'); at != std::string::npos; at = name.find('_', at + 1)) {
      const std::string_view after = std::string_view(name).substr(at + 1);
      if (after.size() > 5 && StartsWithNoCase(after, "sense")) return true;
      if (after.size() > 7 && StartsWithNoCase(after, "qvsense")) return true;
    }
    return false;
  }
  // A vector of one of the adapter's own parts or nodes: "i(vr1_qvsense1)",
  // "v(qv_r1_sense1)", "i(@au3_out[i])" or a bare node name.
  bool Hidden(const std::string& name) const {
    if (options_.hidden.empty()) return false;
    std::string inner = Lower(name);
    const std::size_t open = inner.find('(');
    if (open != std::string::npos && inner.back() == ')') inner = inner.substr(open + 1, inner.size() - open - 2);
    if (!inner.empty() && inner[0] == '@') inner = inner.substr(1, inner.find('[') - 1);
    return hidden_.contains(inner);
  }
  bool Write(const std::string& text) {
    const bool ok = WriteBytes(fd_, text.data(), text.size());
    held_.clear();
    written_.clear();
    kept_.clear();
    keptNames_.clear();
    keptCount_ = 0;
    terminals_.clear();
    terminalOrder_.clear();
    slots_.clear();
    derived_.clear();
    voltageColumns_.clear();
    nextEverything_ = 0;
    complex_ = false;
    return ok;
  }

  int fd_;
  const RawCopyOptions& options_;
  const std::atomic<bool>* cancel_;
  std::string held_;     // the header as copied
  std::string written_;  // the header as the file has it
  std::vector<bool> kept_;  // per variable of the plot
  NameTable keptNames_;                                    // lower case, as copied
  std::unordered_map<std::string, std::string> newNames_;  // options_.names, and each as "i(...)"
  std::unordered_set<std::string> hidden_;                 // options_.hidden
  std::size_t keptCount_ = 0;
  // The transistors of the plot whose terminals have sense currents, by
  // "path.device", in the order of their first.
  static constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);
  struct Part {
    SensedTerminal part;  // its last terminal
    std::vector<std::size_t> columns;  // per terminal, kNoColumn where the plot has none
  };
  std::unordered_map<std::string, Part> terminals_;
  std::vector<std::string> terminalOrder_;
  std::vector<Slot> slots_;        // the copy's columns
  std::vector<Derived> derived_;
  // The computed device vectors: options_.everythingVectors' saved entries
  // by their name in the file ("i(@r1[i])"), the next one to place, and the
  // plot's voltages by node, lower case ("out" of "v(out)").
  bool computing_ = false;
  std::unordered_map<std::string, std::size_t> everythingAt_;
  std::size_t nextEverything_ = 0;
  NameTable voltageColumns_;
  bool complex_ = false;
};

// Reads the headers of a raw file and, with copy, copies the file.
bool WalkRawFile(const std::string& path, RawFileHeader& header, std::string& error, RawCopy* copy) {
  header = RawFileHeader();
  error.clear();
  RawLines data(path);
  if (!data.open()) {
    error = "cannot read " + path;
    return false;
  }
  auto copied = [&](bool ok) {
    if (!ok) error = "cannot copy " + path;
    return ok;
  };
  std::string line;
  std::string fields[2];  // a variable line's name and type
  RawPlotHeader plot;
  long long variableCount = -1;
  bool inPlot = false;
  while (data.Next(line)) {
    const bool variables = StartsWithNoCase(line, "Variables:");
    if (copy) copy->Line(line);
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
    } else if (variables) {
      if (variableCount <= 0) {
        error = "variables before their count in " + path;
        return false;
      }
      // (A damaged count makes the copy reserve no more than the file could hold.)
      if (copy) copy->Variables(std::min<long long>(variableCount, static_cast<long long>(data.Size() / 8)));
      for (long long v = 0; v < variableCount; ++v) {
        if (!data.Next(line)) {
          error = "variable list cut short in " + path;
          return false;
        }
        // A plot may have a hundred thousand.
        std::string_view words[3];
        if (SplitVariableLine(line, words) < 3) {
          error = "damaged variable line in " + path;
          return false;
        }
        fields[0].assign(words[1]);
        fields[1].assign(words[2]);
        if (copy) copy->VariableLine(line, fields[0], fields[1], plot.complex);
        plot.variables.push_back(fields[0]);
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
        if (copy) {
          if (!copied(copy->Values(data, plot, size))) return false;
        } else {
          data.MoveTo(pos + size);
        }
      } else {
        // ASCII values run up to the next plot's title.
        if (copy && !copied(copy->FlushAsWritten())) return false;
        unsigned long long here = data.Position();
        while (data.Next(line)) {
          if (StartsWithNoCase(line, "Title:")) {
            data.MoveTo(here);
            break;
          }
          if (copy) copy->Line(line);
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
  if (copy && !copied(copy->Flush())) return false;
  if (header.plots.empty()) {
    error = "no plot in " + path;
    return false;
  }
  return true;
}

}  // namespace

std::size_t SplitVariableLine(std::string_view line, std::string_view (&fields)[3]) {
  std::size_t found = 0;
  for (std::size_t at = 0; found < 3;) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at == line.size()) break;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    fields[found++] = line.substr(start, at - start);
  }
  return found;
}

bool ReadRawHeader(const std::string& path, RawFileHeader& header, std::string& error) {
  return WalkRawFile(path, header, error, nullptr);
}

bool CopyRawFile(const std::string& path, int fd, const RawCopyOptions& options, const std::atomic<bool>* cancel,
                 std::string& error) {
  RawCopy copy(fd, options, cancel);
  RawFileHeader header;
  return WalkRawFile(path, header, error, &copy);
}

}  // namespace qv
