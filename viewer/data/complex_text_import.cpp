/*
 * Reads complex AC data from a text file into class 0 of the data store. ImportFile takes the
 * caption lines up to the first empty line, then handles blocks, each a line of column names
 * followed by numeric rows. The rows are staged as doubles in temporary file 0, so their number
 * need not be known in advance, and AddBlockVectors reads them back column by column. The first
 * column becomes the X vector, and the following columns are joined in pairs into complex vectors.
 * ImportComplexTextFile wraps this with the message log and returns count, captions and messages
 * together.
 */
#include "viewer/data/complex_text_import.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/message_log.h"
#include "common/regular_file.h"
#include "common/spice_number.h"
#include "common/write_failure.h"
#include "viewer/data/complex_math.h"
#include "viewer/data/data_file_helpers.h"
#include "viewer/data/data_store.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

// The header lines: title, X-axis caption, Y-axis caption, subtitle.
struct ComplexTextHeader {
  std::string title;     // at most 126 characters
  std::string xCaption;  // at most 60
  std::string yCaption;  // at most 60
  std::string subtitle;  // at most 126
  bool hasXCaption = false;
  bool hasYCaption = false;
};

// Room for the X column and 16 pairs: 1 + 2*16 = 33. Fields cuts off columns beyond that, in the
// names line and in the rows alike.
constexpr int kMaxFields = 33;
constexpr int kLineSize = 4096;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

std::vector<std::string> Fields(const std::string& line, const char* delimiters) {
  std::vector<std::string> fields = SplitFields(line, delimiters);
  if (fields.size() > static_cast<std::size_t>(kMaxFields)) fields.resize(kMaxFields);
  return fields;
}

bool ParseField(const std::string& field, double* value) {
  // The number parser takes a writable buffer, so it gets a copy.
  std::string copy = field;
  return ParseSpiceNumber(copy.data(), value, true) >= 0;
}

// Column c (0-based) of every row staged in the work file.
bool ReadColumn(std::FILE* work, long rows, int width, int column, std::vector<double>* out) {
  std::vector<double> row(static_cast<std::size_t>(width));
  out->assign(static_cast<std::size_t>(rows), 0.0);
  // Every column is read in its own pass from the start of the file. The width must equal the one
  // the rows were written with, or the values would shift between columns.
  if (std::fseek(work, 0, SEEK_SET) != 0) return false;
  for (long r = 0; r < rows; ++r) {
    if (ReadDoubles(row.data(), width, work) != width) return false;
    (*out)[static_cast<std::size_t>(r)] = row[static_cast<std::size_t>(column)];
  }
  return true;
}

// Adds the vectors of one block; the complex vectors added, or -1 when adding
// failed (the import ends).
int AddBlockVectors(std::FILE* work, long rows, const std::vector<std::string>& names) {
  const int width = static_cast<int>(names.size());
  std::vector<double> x;
  if (!ReadColumn(work, rows, width, 0, &x)) {
    ErrorBox(0, "Cannot read data from scratch file");
    return -1;
  }
  // The X vector is added first because each complex vector of the block refers to it. Without it
  // the block cannot be stored.
  DataVector* xVector = AddDataVector(x.data(), static_cast<int>(rows), names[0].c_str(), kSimulationDataClass,
                                      kAnalysisAc, VariableQuantityKind(kAnalysisAc, names[0]), 0, nullptr, -1, -1);
  if (!xVector) return -1;
  // With 5 columns k is 1 and 3, giving two pairs; with 4 columns only k = 1 is used.
  int added = 0;
  // A last column without its partner is left out.
  for (int k = 1; k + 1 < width; k += 2) {
    std::vector<double> first, second;
    if (!ReadColumn(work, rows, width, k, &first) || !ReadColumn(work, rows, width, k + 1, &second)) {
      ErrorBox(0, "Cannot read data from scratch file");
      return -1;
    }
    std::string base;
    // Only the first column's name decides how the pair is read and what the vector is called; the
    // second column's name is not looked at.
    const int part = SplitAcPartName(names[static_cast<std::size_t>(k)], &base);
    // Decibels become a magnitude first, because MagPhaseToComplex expects linear values: 20 dB
    // gives 10.
    if (part == kPartDb)
      for (double& v : first) v = std::pow(10.0, v / 20.0);
    // Part codes from kPartDb to kPartAngle mark the pair as magnitude and phase in degrees. Any
    // other pair is taken as real and imaginary parts already.
    if (part >= kPartDb && part <= kPartAngle) MagPhaseToComplex(first.data(), second.data(), rows);
    std::vector<double> pairs(2 * static_cast<std::size_t>(rows));
    for (long r = 0; r < rows; ++r) {
      // Complex vectors are stored interleaved, so point r occupies the elements 2r and 2r+1.
      pairs[2 * r] = first[r];
      pairs[2 * r + 1] = second[r];
    }
    if (!AddDataVector(pairs.data(), static_cast<int>(rows), base.c_str(), kSimulationDataClass, kAnalysisAc,
                       VariableQuantityKind(kAnalysisAc, base), 1, xVector, -1, -1))
      return -1;
    ++added;
  }
  return added;
}

int ImportFile(const std::string& fileName, ComplexTextHeader* captions) {
  std::unique_ptr<std::FILE, FileCloser> in(qv::OpenRegularStream(fileName, "rb"));
  if (!in) {
    ErrorBox(0, "Cannot open complex data text file:\n%s", fileName.c_str());
    return 0;
  }
  // The work file reports its own failure.
  std::FILE* work = CreateTempDataFile(0);
  if (!work) return 0;

  ComplexTextHeader header;
  std::string line;
  int headerLines = 0;
  bool headerEnded = false;
  while (ReadTextLine(in.get(), &line, kLineSize) >= 0) {
    if (line.empty()) {
      headerEnded = true;
      break;
    }
    // Counts every header line, so lines after the fourth are read and ignored until the empty
    // line.
    switch (headerLines++) {
      case 0: header.title = line.substr(0, 126); break;
      case 1:
        header.xCaption = line.substr(0, 60);
        header.hasXCaption = true;
        break;
      case 2:
        header.yCaption = line.substr(0, 60);
        header.hasYCaption = true;
        break;
      case 3: header.subtitle = line.substr(0, 126); break;
      default: break;
    }
  }

  int count = 0;
  // A file that ends before an empty line has no data blocks, and the loop is skipped.
  bool more = headerEnded;
  while (more) {
    // The next non-empty line names the block's columns.
    std::vector<std::string> names;
    bool found = false;
    while (ReadTextLine(in.get(), &line, kLineSize) >= 0) {
      if (line.empty()) continue;
      found = true;
      break;
    }
    if (!found) break;
    names = Fields(line, " \t\r");
    // A block needs X and at least one pair. A names line with fewer than three columns ends the
    // import, and the blocks stored before it stay.
    if (names.size() < 3) break;

    // Rows follow until the first line that is not one (it is consumed).
    const int width = static_cast<int>(names.size());
    long rows = 0;
    // Each block overwrites the previous one from the start of the work file. Rows left over from
    // a longer block do no harm, since only the counted rows are read back.
    std::fseek(work, 0, SEEK_SET);
    std::vector<double> row(static_cast<std::size_t>(width));
    // Set again only by a line that ends the rows; at the end of the file it stays false and the
    // outer loop stops after this block.
    more = false;
    while (ReadTextLine(in.get(), &line, kLineSize) >= 0) {
      const std::vector<std::string> fields = Fields(line, " ,\t\r");
      // Every field must be a number, and there must be at least as many as names. Extra fields
      // are checked but not stored. A blank line has no fields, so it ends the block.
      bool isRow = fields.size() >= names.size();
      for (std::size_t f = 0; isRow && f < fields.size(); ++f) {
        double v = 0.0;
        isRow = ParseField(fields[f], &v);
        if (isRow && f < row.size()) row[f] = v;
      }
      if (!isRow) {
        more = true;
        break;
      }
      // Cleared so that the reason in the message comes from this write and not from an earlier
      // call.
      errno = 0;
      if (WriteDoubles(row.data(), width, work) != width) {
        ErrorBox(0, "%s",
                 qv::WriteFailureMessage("Cannot save waveform data to temporary file", Data().gTempSlots[0].name,
                                         qv::WriteFailureReason(errno))
                     .c_str());
        DeleteTempDataFile(0);
        return count;
      }
      ++rows;
    }
    // The same stream is read next, and C requires a flush or a seek between writing and reading.
    std::fflush(work);
    if (rows > 0) {
      const int added = AddBlockVectors(work, rows, names);
      // Ends the import but keeps the count of the blocks already stored; the work file is still
      // deleted below.
      if (added < 0) break;
      count += added;
    }
  }
  DeleteTempDataFile(0);

  if (count == 0) WarningBox("No complex data found in text file:\n%s", fileName.c_str());
  *captions = header;
  return count;
}

}  // namespace

DataRead ImportComplexTextFile(const std::string& fileName, bool takeTexts) {
  // Must exist before ImportFile runs, so that the messages raised there are collected for the
  // result.
  qv::ScopedMessageLog log;
  DataRead read;
  ComplexTextHeader header;
  read.code = ImportFile(fileName, &header);
  // Captions are handed over only when at least one vector was imported, so a failed import
  // returns no texts.
  if (takeTexts && read.code > 0) {
    read.texts = DataFileTexts{header.title, header.hasXCaption ? header.xCaption : std::string(),
                               header.hasYCaption ? header.yCaption : std::string(), header.subtitle};
  }
  read.messages = log.Texts();
  return read;
}

}  // namespace qv::viewer
