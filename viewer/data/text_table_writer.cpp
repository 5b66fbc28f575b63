#include "viewer/data/text_table_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/atomic_file.h"
#include "common/c_locale.h"
#include "common/write_failure.h"
#include "viewer/data/data_store.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {
namespace {

constexpr int kColumnWidth = 20;

// Numbers far from one are written with an exponent, the others plainly;
// 12 significant digits keep the values a simulator wrote.
bool WantsExponent(double v) { return std::fabs(v) > 1000 || std::fabs(v) < 0.001; }

std::string PaddedValue(double v, int width) {
  return FormatC(WantsExponent(v) ? "%-*.12E" : "%-*.12G", width, v);
}

std::string CsvValue(double v) {
  if (v == 0) return "0";
  return FormatC(WantsExponent(v) ? "%.12E" : "%.12G", v);
}

// Through the replacement, which keeps the reason of the first write that
// failed (a full disk) for the message.
bool Put(qv::FileReplacement& f, const std::string& text) { return f.Write(text); }

// "<message> <path>" and why the write failed.
void ReportWriteFailure(const char* message, const std::string& path, const qv::FileReplacement& file) {
  ErrorBox(0, "%s", qv::WithWriteFailureReason(std::string(message) + " " + path, file.FailureText()).c_str());
}

// Rows written at a time: what a trace holds of its values on the way.
constexpr std::size_t kBlockRows = 16384;
// Text handed to the file at a time.
constexpr std::size_t kTextChunk = std::size_t{1} << 20;

std::size_t Points(const ExportTrace& t) {
  return t.ySource ? t.points : std::min(t.x.size(), t.y.size());
}

// A trace's values a block of rows at a time, read from the store or taken
// from the trace's own arrays.
class TraceBlock {
 public:
  explicit TraceBlock(const ExportTrace& trace) : t_(trace) {}
  // Rows first .. first + count - 1 into x() and y(); false when they could
  // not be read.
  bool Read(std::size_t first, std::size_t count) {
    if (first + count > Points(t_)) return false;
    if (!t_.ySource) {
      x_ = t_.x.data() + first;
      y_ = t_.y.data() + first;
      return true;
    }
    xs_.resize(count);
    ys_.resize(count);
    x_ = xs_.data();
    y_ = ys_.data();
    return ReadDataValues(t_.xSource, first, count, xs_.data()) && ReadDataValues(t_.ySource, first, count, ys_.data());
  }
  const double* x() const { return x_; }
  const double* y() const { return y_; }

 private:
  const ExportTrace& t_;
  std::vector<double> xs_, ys_;
  const double* x_ = nullptr;
  const double* y_ = nullptr;
};

// Rows a CSV file has: the fewest points of its traces.
std::size_t CsvRows(const std::vector<ExportTrace>& traces, std::size_t count) {
  std::size_t rows = Points(traces[0]);
  for (std::size_t i = 0; i < count; ++i) rows = std::min(rows, Points(traces[i]));
  return rows;
}

bool SameXValues(const ExportTrace& a, const ExportTrace& b, std::size_t rows) {
  if (a.xVector && a.xVector == b.xVector) return true;
  TraceBlock blockA(a), blockB(b);
  for (std::size_t first = 0; first < rows; first += kBlockRows) {
    const std::size_t n = std::min(kBlockRows, rows - first);
    if (!blockA.Read(first, n) || !blockB.Read(first, n)) return false;
    if (!std::equal(blockA.x(), blockA.x() + n, blockB.x())) return false;
  }
  return true;
}

}  // namespace

int SaveTextDataFile(const std::string& path, const DataFileTexts& texts, int mode, int newFile,
                     const std::vector<ExportTrace>& traces) {
  if (path.empty() || traces.empty()) return 0;
  // A file added to is made anew with the addition: a full disk leaves
  // what it held whole, as it leaves a replaced file.
  qv::FileReplacement file(path);
  if (!file.open()) {
    ReportWriteFailure("Cannot open save as file", path, file);
    return 0;
  }
  if (!newFile) file.KeepOldContents();
  qv::FileReplacement& f = file;
  std::string out;
  if (mode == kTextWithHeaders) {
    out += texts.title + "\n";
    for (const std::string* t : {&texts.xLabel, &texts.yLabel, &texts.fourthText}) {
      if (t->empty()) break;
      out += *t + "\n";
    }
  } else if (mode == kTextSpiceInclude) {
    out += "* " + texts.title + "\n";
  }
  Put(f, out);
  int written = 0;
  for (const ExportTrace& t : traces) {
    const int xWidth = std::max(kColumnWidth, static_cast<int>(t.xName.size()));
    const int yWidth = std::max(kColumnWidth, static_cast<int>(t.yName.size()));
    if (mode == kTextWithHeaders) {
      Put(f, FormatC("\n%-*s  %-*s\n", xWidth, t.xName.c_str(), yWidth, t.yName.c_str()));
    } else if (mode == kTextSpiceInclude) {
      Put(f, FormatC("\n* %-*s  %-*s\n", xWidth, t.xName.c_str(), yWidth, t.yName.c_str()));
    }
    const std::size_t points = Points(t);
    TraceBlock block(t);
    bool read = true;
    for (std::size_t first = 0; read && first < points; first += kBlockRows) {
      const std::size_t n = std::min(kBlockRows, points - first);
      read = block.Read(first, n);
      std::string rows;
      for (std::size_t i = 0; read && i < n; ++i) {
        const double x = block.x()[i];
        const double y = block.y()[i];
        if (mode == kTextSpiceInclude) rows += "+ ";
        rows += x == 0 ? "0" + std::string(static_cast<std::size_t>(xWidth), ' ') : PaddedValue(x, xWidth) + "  ";
        rows += y == 0 ? std::string("0") : PaddedValue(y, yWidth);
        rows += "\n";
      }
      Put(f, rows);
    }
    // Values that could not be read leave the old file as it was.
    if (!read) return 0;
    ++written;
  }
  if (mode == kTextSpiceInclude) Put(f, "\n");
  Put(f, "\n");
  if (!file.Commit()) {
    ReportWriteFailure("Cannot write save as file", path, file);
    return 0;
  }
  return written;
}

int SaveCsvDataFile(const std::string& path, const std::vector<ExportTrace>& traces) {
  if (path.empty() || traces.empty()) return 0;
  const std::size_t count = std::min<std::size_t>(kMaxCsvTraces, traces.size());
  const std::size_t rows = CsvRows(traces, count);
  for (std::size_t i = 1; i < count; ++i) {
    if (!SameXValues(traces[0], traces[i], rows)) {
      ErrorBox(0, "Cannot save as CSV file %s:\n%s has other X values than %s", path.c_str(),
               traces[i].yName.c_str(), traces[0].yName.c_str());
      return 0;
    }
  }
  qv::FileReplacement file(path);
  if (!file.open()) {
    ReportWriteFailure("Cannot open save as CSV file", path, file);
    return 0;
  }
  qv::FileReplacement& f = file;
  std::string line = traces[0].xName;
  for (std::size_t i = 0; i < count; ++i) line += "," + traces[i].yName;
  Put(f, line);
  std::vector<TraceBlock> blocks;
  blocks.reserve(count);
  for (std::size_t i = 0; i < count; ++i) blocks.emplace_back(traces[i]);
  for (std::size_t first = 0; first < rows; first += kBlockRows) {
    const std::size_t n = std::min(kBlockRows, rows - first);
    for (TraceBlock& b : blocks) {
      if (!b.Read(first, n)) return 0;  // the old file stays as it was
    }
    std::string text;
    for (std::size_t r = 0; r < n; ++r) {
      text += "\n" + CsvValue(blocks[0].x()[r]);
      for (const TraceBlock& b : blocks) text += "," + CsvValue(b.y()[r]);
      if (text.size() >= kTextChunk) {
        Put(f, text);
        text.clear();
      }
    }
    Put(f, text);
  }
  Put(f, "\n\n");
  if (!file.Commit()) {
    ReportWriteFailure("Cannot write save as CSV file", path, file);
    return 0;
  }
  return static_cast<int>(count) + 1;
}

int SaveTracesAsText(const std::string& path, int mode, const DataFileTexts& texts,
                     const std::vector<ExportTrace>& traces) {
  if (mode == kTextCsv) return SaveCsvDataFile(path, traces);
  // The save dialog has asked whether to replace an existing file: the
  // export replaces it rather than adding to its end.
  return SaveTextDataFile(path, texts, mode, 1, traces);
}

}  // namespace qv::viewer
