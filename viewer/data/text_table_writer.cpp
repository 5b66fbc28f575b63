#include "viewer/data/text_table_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/atomic_file.h"
#include "common/c_locale.h"
#include "common/write_failure.h"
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

// Rows a CSV file has: the fewest points of its traces.
std::size_t CsvRows(const std::vector<ExportTrace>& traces) {
  std::size_t rows = std::min(traces[0].x.size(), traces[0].y.size());
  for (const ExportTrace& t : traces) rows = std::min({rows, t.x.size(), t.y.size()});
  return rows;
}

bool SameXValues(const ExportTrace& a, const ExportTrace& b, std::size_t rows) {
  if (a.xVector && a.xVector == b.xVector) return true;
  return std::equal(a.x.begin(), a.x.begin() + static_cast<std::ptrdiff_t>(rows), b.x.begin());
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
    const std::size_t points = std::min(t.x.size(), t.y.size());
    for (std::size_t i = 0; i < points; ++i) {
      std::string row = mode == kTextSpiceInclude ? "+ " : "";
      row += t.x[i] == 0 ? "0" + std::string(static_cast<std::size_t>(xWidth), ' ') : PaddedValue(t.x[i], xWidth) + "  ";
      row += t.y[i] == 0 ? std::string("0") : PaddedValue(t.y[i], yWidth);
      row += "\n";
      Put(f, row);
    }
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

int SaveCsvDataFile(const std::string& path, const std::vector<ExportTrace>& allTraces) {
  if (path.empty() || allTraces.empty()) return 0;
  std::vector<ExportTrace> traces(allTraces.begin(),
                                  allTraces.begin() + std::min<std::ptrdiff_t>(kMaxCsvTraces, allTraces.size()));
  const std::size_t rows = CsvRows(traces);
  for (const ExportTrace& t : traces) {
    if (!SameXValues(traces[0], t, rows)) {
      ErrorBox(0, "Cannot save as CSV file %s:\n%s has other X values than %s", path.c_str(), t.yName.c_str(),
               traces[0].yName.c_str());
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
  for (const ExportTrace& t : traces) line += "," + t.yName;
  Put(f, line);
  for (std::size_t i = 0; i < rows; ++i) {
    line = "\n" + CsvValue(traces[0].x[i]);
    for (const ExportTrace& t : traces) line += "," + CsvValue(t.y[i]);
    Put(f, line);
  }
  Put(f, "\n\n");
  if (!file.Commit()) {
    ReportWriteFailure("Cannot write save as CSV file", path, file);
    return 0;
  }
  return static_cast<int>(traces.size()) + 1;
}

int SaveTracesAsText(const std::string& path, int mode, const DataFileTexts& texts,
                     const std::vector<ExportTrace>& traces) {
  if (mode == kTextCsv) return SaveCsvDataFile(path, traces);
  // The save dialog has asked whether to replace an existing file: the
  // export replaces it rather than adding to its end.
  return SaveTextDataFile(path, texts, mode, 1, traces);
}

}  // namespace qv::viewer
