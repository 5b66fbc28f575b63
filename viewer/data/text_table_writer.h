// The viewer's text exports: the traces of the plot (or the variables of a
// #WRITEDATA statement) written as text tables, as a SPICE include file or
// as CSV.
#pragma once

#include <string>
#include <vector>

#include "viewer/data/data_file_texts.h"

namespace qv::viewer {

struct DataVector;

// One column pair to write: the values as the trace shows them, either the
// first points values of two vectors of the store, read a block at a time
// as they are written (so an export of long traces holds no copy of them),
// or values held here.
struct ExportTrace {
  std::string xName;  // the trace's X label text, else its X vector's name
  std::string yName;  // the trace's label
  // The vector the X values come from; traces of one X vector share it.
  const DataVector* xVector = nullptr;
  // Real vectors to read the values from; null: x and y hold them.
  DataVector* xSource = nullptr;
  DataVector* ySource = nullptr;
  std::size_t points = 0;
  std::vector<double> x;
  std::vector<double> y;
};

enum TextExportMode : int {
  kTextWithHeaders = 0,  // caption lines and column names
  kTextDataOnly = 1,
  kTextSpiceInclude = 2,  // "* " comments and "+ " continuation lines
  kTextCsv = 3,           // the menu's CSV choice
};

constexpr int kMaxCsvTraces = 64;

// Writes the traces; newFile non-zero creates (or replaces) the file, zero
// appends to it. The number of traces written; 0 for an empty path or no
// traces (nothing written), and after "Cannot open save as file %s".
int SaveTextDataFile(const std::string& path, const DataFileTexts& texts, int mode, int newFile,
                     const std::vector<ExportTrace>& traces);

// Writes at most 64 traces as one CSV table over the first trace's X values;
// the number of columns written. Traces whose X values differ from the
// first trace's are refused with a message and nothing is written: a CSV row
// has one X value for every column.
int SaveCsvDataFile(const std::string& path, const std::vector<ExportTrace>& traces);

// What the Save As text commands do once the user has chosen the file and
// agreed to replace an existing one: mode 3 writes CSV, the others a new
// text file in that mode. The writer's result.
int SaveTracesAsText(const std::string& path, int mode, const DataFileTexts& texts,
                     const std::vector<ExportTrace>& traces);

}  // namespace qv::viewer
