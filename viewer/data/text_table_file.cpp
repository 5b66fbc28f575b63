/*
 * Turns the column tables of a text file into vectors of the data store. ReadTextDataFile opens
 * the file and has a TextTableReader make one pass over it, or a second one without captions when
 * the first found nothing. A pass alternates between FindHeader and ReadTable, and the line that
 * ends one table is handed back as a possible header of the next. Rows are staged until their
 * table ends, because the point count is unknown before, and MakeVectors then adds them column by
 * column, X first. The messages of the whole reading are returned with the result.
 */
#include "viewer/data/text_table_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "common/find_file.h"
#include "common/message_log.h"
#include "common/regular_file.h"
#include "common/spice_number.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_file_texts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/row_staging.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {
namespace {

constexpr int kLineSize = 4096;
constexpr int kHeaderLines = 4;
// Captions are cut to these lengths, the axis labels shorter than the other two texts.
constexpr std::size_t kTitleChars = 125;
constexpr std::size_t kAxisLabelChars = 59;
// Columns of this quantity kind hold state characters and go through DigitalStateValue instead of
// the number parser.
constexpr int kDigitalQuantity = 9;
constexpr const char* kFieldDelimiters = " ,\t";

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

struct Captions {
  std::string texts[kHeaderLines];
};

// ParseSpiceNumber is given a writable buffer, so it works on a copy and the field stays as read.
bool ParseNumber(const std::string& field, double* value) {
  std::string copy = field;
  return ParseSpiceNumber(copy.data(), value, true) >= 0;
}

bool IsNumber(const std::string& field) {
  double v = 0;
  return ParseNumber(field, &v);
}

// A line of at least two fields that are all numbers: a data row.
bool IsDataRow(const std::vector<std::string>& fields) {
  // Two fields are required so that a caption consisting of one number, such as "42", is not
  // mistaken for data.
  return fields.size() >= 2 && std::all_of(fields.begin(), fields.end(), IsNumber);
}

// Column names may come in double quotes (spreadsheet CSV files).
std::string ColumnName(std::string field) {
  // The size test keeps a lone quote character from being taken as both the opening and the
  // closing one.
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
  return field;
}

// The reader borrows the stream, which must stay open as long as the reader is used. Read may be
// called again, since it starts by rewinding and dropping any line held back.
class TextTableReader {
 public:
  explicit TextTableReader(std::FILE* file) : file_(file) {}

  // One reading of the file from its first line; the vectors added, or -1
  // when the reading failed (its message shown).
  int Read(bool withCaptions, Captions* captions) {
    std::rewind(file_);
    pending_.clear();
    hasPending_ = false;
    if (withCaptions && !ReadCaptions(captions)) {
      // The file begins with data: it has no caption block.
      *captions = Captions();
      // ReadCaptions has already consumed lines up to and including the first data row, so the
      // header above that row must be read again.
      std::rewind(file_);
    }
    int added = 0;
    std::vector<std::string> header;
    while (FindHeader(&header)) {
      int n = ReadTable(header);
      // Tables finished earlier stay in the store, so their vectors are still reported; -1 is left
      // for a failure before any vector was added.
      if (n < 0) return added > 0 ? added : -1;
      added += n;
    }
    return added;
  }

 private:
  bool NextLine(std::string* line) {
    if (hasPending_) {
      *line = pending_;
      hasPending_ = false;
      return true;
    }
    return ReadTextLine(file_, line, kLineSize) >= 0;
  }

  // The lines up to the first empty one; the first four are the captions.
  // False when a data row comes first.
  bool ReadCaptions(Captions* captions) {
    *captions = Captions();
    std::string line;
    // n is the line index: 0 is the title, 1 and 2 are the axis labels, 3 the fourth text. Further
    // lines are read and dropped until the empty one.
    for (int n = 0; NextLine(&line);) {
      if (line.empty()) return true;
      if (IsDataRow(SplitFields(line, kFieldDelimiters))) return false;
      if (n < kHeaderLines) {
        const std::size_t limit = n == 1 || n == 2 ? kAxisLabelChars : kTitleChars;
        captions->texts[n] = line.substr(0, limit);
      }
      ++n;
    }
    return true;
  }

  // The next line of at least two fields whose first field is no number.
  bool FindHeader(std::vector<std::string>* header) {
    std::string line;
    while (NextLine(&line)) {
      std::vector<std::string> fields = SplitFields(line, kFieldDelimiters);
      if (fields.size() < 2 || IsNumber(fields[0])) continue;
      // Surplus names are dropped here; ReadTable accepts rows with more fields than names and
      // ignores the rest, so such a table still loads its first 33 columns.
      if (fields.size() > static_cast<std::size_t>(kMaxTextColumns)) fields.resize(kMaxTextColumns);
      header->clear();
      for (const std::string& f : fields) header->push_back(ColumnName(f));
      return true;
    }
    return false;
  }

  int ReadTable(const std::vector<std::string>& names) {
    const int columns = static_cast<int>(names.size());
    const int kind = AnalysisTypeFromXName(names[0]);
    std::vector<int> quantity(names.size());
    // A negative kind is stored as 0.
    for (std::size_t c = 0; c < names.size(); ++c) quantity[c] = std::max(0, VariableQuantityKind(kind, names[c]));

    RowStager stager(columns);
    std::vector<double> row(names.size());
    std::string line;
    while (NextLine(&line)) {
      std::vector<std::string> fields = SplitFields(line, kFieldDelimiters);
      // A row may be longer than the header but not shorter: with three names, a line of two
      // fields ends the table.
      bool ok = static_cast<int>(fields.size()) >= columns;
      for (int c = 0; ok && c < columns; ++c) {
        const std::size_t i = static_cast<std::size_t>(c);
        if (quantity[i] == kDigitalQuantity) {
          // A digital field cannot end the table, as any text maps to some value.
          row[i] = DigitalStateValue(fields[i].c_str());
        } else {
          ok = ParseNumber(fields[i], &row[i]);
        }
      }
      if (!ok) {
        // The line that ends a table may be the names of the next one.
        pending_ = line;
        // An empty line ends the table too, but it cannot be a header and is not handed back.
        hasPending_ = !line.empty();
        break;
      }
      if (!stager.Append(row.data())) return -1;
    }
    return MakeVectors(stager, names, kind, quantity);
  }

  // Adds X first because the other vectors refer to it. If a later column fails, the number
  // already added is returned instead of -1, so reading goes on with the next table.
  static int MakeVectors(RowStager& stager, const std::vector<std::string>& names, int kind,
                         const std::vector<int>& quantity) {
    const int points = static_cast<int>(stager.Rows());
    // A header without rows is no error. The line "Title of run" is taken as three column names;
    // if "time v" follows, it is too short for a row, so nothing is added and "time v" becomes the
    // next header.
    if (points == 0) return 0;
    std::vector<double> values;
    if (!stager.Column(0, &values)) {
      ErrorBox(0, "Cannot read data from scratch file");
      return -1;
    }
    DataVector* x = AddDataVector(values.data(), points, names[0].c_str(), kListingDataClass, kind, quantity[0], 0,
                                  nullptr, -1, -1);
    if (!x) return -1;
    int added = 1;
    for (std::size_t c = 1; c < names.size(); ++c) {
      if (!stager.Column(static_cast<int>(c), &values)) {
        ErrorBox(0, "Cannot read data from scratch file");
        return added;
      }
      if (!AddDataVector(values.data(), points, names[c].c_str(), kListingDataClass, kind, quantity[c], 0, x, -1,
                         -1)) {
        return added;
      }
      ++added;
    }
    return added;
  }

  std::FILE* file_;
  std::string pending_;
  bool hasPending_ = false;
};

bool IsCsvFile(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a directory: "runs.csv/data" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return EqualsNoCase(path.substr(dot), ".CSV");
}

}  // namespace

double DigitalStateValue(const char* field) {
  // A null or empty field takes the default value, and so does a lower-case "f", "r" or "z".
  switch (field ? field[0] : '\0') {
    case '0': return 0.01;
    case '1': return 5.01;
    case 'F': return 2.01;
    case 'R': return 3.01;
    case 'Z': return 6.01;
    default: return 1.01;
  }
}

DataRead ReadTextDataFile(const std::string& path, bool takeTexts) {
  qv::ScopedMessageLog log;
  DataRead read;
  std::unique_ptr<std::FILE, FileCloser> file(qv::OpenRegularStream(path, "r"));
  if (!file) {
    ErrorBox(0, "Cannot open text data file %s", path.c_str());
  } else {
    TextTableReader reader(file.get());
    Captions captions;
    const bool csv = IsCsvFile(path);
    int added = reader.Read(!csv, &captions);
    // A table with state letters has rows that are not all numbers, so the caption pass can
    // swallow it up to the next empty line; the second pass takes its first line as the header. A
    // result of -1 is not retried, because its message has been shown.
    if (added == 0 && !csv) {
      // Without caption lines the first lines are already a table.
      captions = Captions();
      added = reader.Read(false, &captions);
    }
    if (added == 0) WarningBox("No data found in text file:\n%s", path.c_str());
    // A failed reading also returns code 0; the messages tell it apart from an empty file.
    read.code = std::max(added, 0);
    if (takeTexts && read.code > 0)
      read.texts = DataFileTexts{captions.texts[0], captions.texts[1], captions.texts[2], captions.texts[3]};
  }
  // Taken last, so that the warning above is among the texts.
  read.messages = log.Texts();
  return read;
}

}  // namespace qv::viewer
