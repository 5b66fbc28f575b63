#include "viewer/data/listing_tables.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/find_file.h"
#include "common/spice_number.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_store.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/output_listing.h"
#include "viewer/data/raw_file.h"
#include "viewer/data/row_staging.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_table_file.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {
namespace {

constexpr std::size_t kLineChars = 255;
constexpr int kMaxPrintColumns = 12;
constexpr std::size_t kMaxColumnName = 79;
constexpr int kDigitalQuantity = 9;
constexpr int kMagnitudeQuantity = 2;
constexpr int kPhaseQuantity = 5;
constexpr int kDbQuantity = 6;
constexpr int kFourierColumns = 6;
constexpr int kFraColumns = 3;
constexpr int kThdSearchLines = 4;

// Table kinds beyond the analysis kinds: the frequency response table.
constexpr int kFraTable = 9;
constexpr int kNoMoreSections = -1;

// Tables printed in several parts repeat their X column: the X vector of the
// table before is used again when the new one matches it.
struct PreviousX {
  DataVector* vector = nullptr;
  std::string name;
  int points = 0, quantityKind = 0, analysisKind = 0;
  double first = 0, last = 0;
};
PreviousX gPreviousX;

void ForgetPreviousX() { gPreviousX = PreviousX(); }

std::string LeftTrimmed(const std::string& s) {
  std::size_t i = s.find_first_not_of(" \t");
  return i == std::string::npos ? std::string() : s.substr(i);
}

bool Holds(const std::string& text, const char* piece) { return text.find(piece) != std::string::npos; }

bool ReadNumber(const std::string& field, bool withScale, double* value) {
  std::string copy = field;
  return ParseSpiceNumber(copy.data(), value, withScale) >= 0;
}

// The X vector of a table: the previous table's when it matches, else a new
// one. Null when it cannot be added; *added counts a new vector.
DataVector* TableXVector(const std::string& name, const std::vector<double>& x, int analysisKind, int quantityKind,
                         int* added) {
  const int points = static_cast<int>(x.size());
  const PreviousX& p = gPreviousX;
  if (p.vector && EqualsNoCase(p.name, name) && p.points == points && p.quantityKind == quantityKind &&
      p.analysisKind == analysisKind && p.first == x.front() && p.last == x.back()) {
    return p.vector;
  }
  DataVector* v =
      AddDataVector(x.data(), points, name.c_str(), kListingDataClass, analysisKind, quantityKind, 0, nullptr, -1, -1);
  if (!v) return nullptr;
  ++*added;
  gPreviousX = {v, name, points, quantityKind, analysisKind, x.front(), x.back()};
  return v;
}

// The staged columns as class-1 vectors: column xColumn is the X vector of
// the columns after it. The number of vectors added.
int AddTableVectors(RowStager& rows, int xColumn, const std::vector<std::string>& names,
                    const std::vector<int>& quantity, int analysisKind) {
  if (rows.Rows() == 0) return 0;
  std::vector<double> values;
  int added = 0;
  if (!rows.Column(xColumn, &values)) {
    ErrorBox(0, "Cannot read data from scratch file");
    return 0;
  }
  const std::size_t xi = static_cast<std::size_t>(xColumn);
  DataVector* x = TableXVector(names[xi], values, analysisKind, quantity[xi], &added);
  if (!x) return added;
  for (std::size_t c = xi + 1; c < names.size(); ++c) {
    if (!rows.Column(static_cast<int>(c), &values)) {
      ErrorBox(0, "Cannot read data from scratch file");
      break;
    }
    if (!AddDataVector(values.data(), static_cast<int>(values.size()), names[c].c_str(), kListingDataClass,
                       analysisKind, quantity[c], 0, x, -1, -1)) {
      break;
    }
    ++added;
  }
  return added;
}

// .PRINT table of a suite-engine listing; the vectors added, -1 when the
// rows cannot be staged.
int ReadPrintTable(std::FILE* f, const std::string& header, int analysisKind) {
  std::vector<std::string> names = SplitFields(header, " \t");
  if (names.size() < 2) return 0;
  if (names.size() > static_cast<std::size_t>(kMaxPrintColumns)) names.resize(kMaxPrintColumns);
  std::vector<int> quantity(names.size());
  for (std::size_t c = 0; c < names.size(); ++c) {
    std::string& name = names[c];
    if (name.size() > kMaxColumnName) name.resize(kMaxColumnName);
    quantity[c] = std::max(0, VariableQuantityKind(analysisKind, name));
    if (quantity[c] == kDigitalQuantity) {
      // Converter names of mixed-signal nodes carry "$AD" or "$DA".
      std::size_t at = name.find("$AD");
      if (at == std::string::npos) at = name.find("$DA");
      if (at != std::string::npos) name.erase(at, 3);
    } else {
      AmmeterCurrentName(&name);
    }
  }

  const int columns = static_cast<int>(names.size());
  RowStager rows(columns);
  std::vector<double> row(names.size());
  std::string line;
  while (ReadListingLine(f, &line, kLineChars) >= 0) {
    const std::string text = LeftTrimmed(line);
    if (rows.Rows() == 0 && (text.size() <= 1 || text[0] == 'X')) continue;
    if (!text.empty() && text[0] == 'Y') break;
    std::vector<std::string> fields = SplitFields(text, " \t");
    if (static_cast<int>(fields.size()) != columns) {
      if (rows.Rows() > 0) break;
      continue;
    }
    bool numbers = true;
    for (std::size_t c = 0; numbers && c < names.size(); ++c) {
      if (quantity[c] == kDigitalQuantity) {
        row[c] = DigitalStateValue(fields[c].c_str());
      } else {
        numbers = ReadNumber(fields[c], false, &row[c]);
      }
    }
    if (!numbers) break;
    if (!rows.Append(row.data())) {
      ErrorBox(0, "%s", rows.FailureMessage("Cannot create .PRINT data temporary file").c_str());
      return -1;
    }
  }
  if (rows.Rows() > 0 && analysisKind == kAnalysisOther) Data().gListingInfo.untypedTables = true;
  return AddTableVectors(rows, 0, names, quantity, analysisKind);
}

// .FOUR table: the magnitude and phase of each harmonic of one variable.
int ReadFourierTable(std::FILE* f, const std::string& header, const std::string& variable) {
  if (SplitFields(header, " \t").size() != static_cast<std::size_t>(kFourierColumns)) return 0;
  std::string line;
  if (ReadListingLine(f, &line, kLineChars) < 0) return 0;  // the units line under the names

  RowStager rows(kFourierColumns);
  double row[kFourierColumns];
  bool more = false;
  while ((more = ReadListingLine(f, &line, kLineChars) >= 0)) {
    std::vector<std::string> fields = SplitFields(line, " \t");
    if (fields.empty() && rows.Rows() == 0) continue;
    if (fields.size() != static_cast<std::size_t>(kFourierColumns)) break;
    bool numbers = true;
    for (int c = 0; numbers && c < kFourierColumns; ++c) numbers = ReadNumber(fields[c], true, &row[c]);
    if (!numbers) break;
    if (!rows.Append(row)) {
      ErrorBox(0, "%s", rows.FailureMessage("Cannot create .FOUR data temporary file").c_str());
      return -1;
    }
  }
  // The distortion figure follows the rows within a few lines.
  std::string distortion;
  for (int n = 0; more && n < kThdSearchLines; ++n) {
    if (n > 0 && ReadListingLine(f, &line, kLineChars) < 0) break;
    if (Holds(line, "THD =")) {
      std::vector<std::string> fields = SplitFields(line, " =\t");
      if (fields.size() >= 2) {
        Data().gListingInfo.harmonicDistortion = ("THD=" + fields[1] + "%").substr(0, kListingRevisionChars);
        distortion = Data().gListingInfo.harmonicDistortion;
      }
      break;
    }
  }
  if (rows.Rows() == 0) return 0;

  std::string magnitude, phase;
  const std::string base = variable.empty() ? std::string("V(FOUR)") : variable;
  MakeAcPartName(base, kPartMagnitude, &magnitude);
  MakeAcPartName(base, kPartPhase, &phase);
  // Columns: harmonic, frequency, magnitude, normalised magnitude, phase,
  // normalised phase; the harmonic number and the normalised ones are not
  // kept.
  std::vector<double> freq, mag, ph;
  if (!rows.Column(1, &freq) || !rows.Column(2, &mag) || !rows.Column(4, &ph)) {
    ErrorBox(0, "Cannot read data from scratch file");
    return 0;
  }
  const int points = static_cast<int>(freq.size());
  DataVector* x =
      AddDataVector(freq.data(), points, "FREQ", kListingDataClass, kAnalysisFourier, 0, 0, nullptr, -1, -1);
  if (!x) return 0;
  // Each run of a series has its own distortion.
  const char* run = GetVectorRunInfoName(x);
  if (!distortion.empty() && run && *run) Data().gListingInfo.runDistortions.push_back({run, distortion});
  int added = 1;
  if (AddDataVector(mag.data(), points, magnitude.c_str(), kListingDataClass, kAnalysisFourier, kMagnitudeQuantity,
                    0, x, -1, -1)) {
    ++added;
    if (AddDataVector(ph.data(), points, phase.c_str(), kListingDataClass, kAnalysisFourier, kPhaseQuantity, 0, x,
                      -1, -1)) {
      ++added;
    }
  }
  Data().gListingInfo.fourierTables = true;
  return added;
}

// .FRA table: gain and phase over frequency.
int ReadFraTable(std::FILE* f) {
  std::string line;
  if (ReadListingLine(f, &line, kLineChars) < 0) return 0;
  if (ReadListingLine(f, &line, kLineChars) < 0) return 0;
  if (SplitFields(line, " \t").size() != static_cast<std::size_t>(kFraColumns)) return 0;

  RowStager rows(kFraColumns);
  double row[kFraColumns];
  while (ReadListingLine(f, &line, kLineChars) >= 0) {
    std::vector<std::string> fields = SplitFields(line, " \t");
    if (fields.empty() && rows.Rows() == 0) continue;
    if (fields.size() != static_cast<std::size_t>(kFraColumns)) break;
    bool numbers = true;
    for (int c = 0; numbers && c < kFraColumns; ++c) numbers = ReadNumber(fields[c], true, &row[c]);
    if (!numbers) break;
    if (!rows.Append(row)) {
      ErrorBox(0, "%s", rows.FailureMessage("Cannot create .FRA data temporary file").c_str());
      return -1;
    }
  }
  if (rows.Rows() == 0) return 0;
  // The response belongs to no run of a run-info label.
  const int runInfo = Data().gDataClasses[kListingDataClass].currentRunInfo;
  ClearCurrentRunInfo(kListingDataClass);
  std::vector<double> freq, gain, phase;
  int added = 0;
  if (rows.Column(0, &freq) && rows.Column(1, &gain) && rows.Column(2, &phase)) {
    const int points = static_cast<int>(freq.size());
    DataVector* x =
        AddDataVector(freq.data(), points, "FREQ", kListingDataClass, kAnalysisFourier, 0, 0, nullptr, -1, -1);
    if (x) {
      ++added;
      if (AddDataVector(gain.data(), points, "GAINDB_FRA", kListingDataClass, kAnalysisFourier, kDbQuantity, 0, x,
                        -1, -1)) {
        ++added;
        if (AddDataVector(phase.data(), points, "PHASE_FRA", kListingDataClass, kAnalysisFourier, kPhaseQuantity, 0,
                          x, -1, -1)) {
          ++added;
        }
      }
    }
  } else {
    ErrorBox(0, "Cannot read data from scratch file");
  }
  SetCurrentRunInfo(kListingDataClass, runInfo);
  Data().gListingInfo.fraTables = true;
  return added;
}

// The next section heading of a suite-engine listing; its table kind, or
// kNoMoreSections at the end of the file.
int FindSection(std::FILE* f) {
  static const struct {
    const char* heading;
    int kind;
  } kHeadings[] = {
      {"PARAMETRIC STEP VALUES", kAnalysisOther},
      {"TRANSFER CURVES", kAnalysisDcSweep},
      {"DC TRANSFER CHARACTERISTIC", kAnalysisDcSweep},
      {"TRANSIENT ANALYSIS", kAnalysisTransient},
      {"AC ANALYSIS", kAnalysisAc},
      {"POLE-ZERO ANALYSIS", kAnalysisPoleZero},
      {"FOURIER HARMONIC ANALYSIS", kAnalysisFourier},
      {"NOISE SPECTRAL DENSITY CURVES", kAnalysisAc},
      {"FREQUENCY RESPONSE ANALYSIS", kFraTable},
  };
  std::string line;
  while (ReadListingLine(f, &line, kLineChars) >= 0) {
    std::size_t runInfo = line.find("**RunInfo:");
    if (runInfo != std::string::npos) {
      constexpr std::size_t kRunInfoColumn = 11;
      if (line.size() > kRunInfoColumn) SelectRunInfoName(line.substr(kRunInfoColumn).c_str(), kListingDataClass);
      continue;
    }
    const std::string upper = qv::Upper(line);
    if (Holds(upper, "TOTAL JOB TIME")) {
      ForgetPreviousX();
      continue;
    }
    if (!Holds(upper, "TEMPERATURE")) continue;
    if (Holds(upper, "NOISE ANALYSIS") || Holds(upper, "DISTORTION ANALYSIS")) continue;
    for (const auto& h : kHeadings) {
      if (Holds(upper, h.heading)) return h.kind;
    }
  }
  return kNoMoreSections;
}

// The names line of the section's table; false when the section has none.
// A Fourier table gives the name of the analysed variable too.
bool FindTableHeader(std::FILE* f, int kind, std::string* header, std::string* variable) {
  std::string line;
  while (ReadListingLine(f, &line, kLineChars) >= 0) {
    const std::string upper = qv::Upper(line);
    if (kind == kAnalysisFourier) {
      if (upper.rfind(" FOURIER COMPONENTS OF TRANSIENT RESPONSE ", 0) == 0) {
        std::vector<std::string> words = SplitFields(line, " \t");
        *variable = words.empty() ? std::string() : words.back();
      } else if (upper.rfind(" HARMONIC   FREQUENCY ", 0) == 0) {
        *header = line;
        return true;
      }
      continue;
    }
    if (kind == kFraTable) {
      if (upper.rfind(" .FRA ANALYSIS RESULTS", 0) == 0) {
        *header = line;
        return true;
      }
      continue;
    }
    if (line.size() < 2) continue;
    if (Holds(upper, "LEGEND")) return false;
    const std::string text = LeftTrimmed(upper);
    if (!text.empty() && std::string("FIRSTV").find(text[0]) != std::string::npos) {
      *header = line;
      return true;
    }
  }
  return false;
}

// An AC table of noise or distortion columns is of that analysis kind.
int AcTableKind(const std::string& header) {
  const std::string upper = qv::Upper(header);
  if (Holds(upper, "INOISE") || Holds(upper, "ONOISE")) return kAnalysisNoise;
  for (const char* d : {"HD2", "HD3", "SIM2", "SIM3", "DIM2", "DIM3"}) {
    if (Holds(upper, d)) return kAnalysisDistortion;
  }
  return kAnalysisAc;
}

// The analysis kind a heading line of an XSPICE table names (without its
// leading blanks, in capitals); kNoMoreSections for other lines.
int XspiceSectionKind(const std::string& upper) {
  if (upper.rfind("DC TRANSFER ", 0) == 0) return kAnalysisDcSweep;
  if (upper.rfind("TRANSIENT ANALYSIS", 0) == 0) return kAnalysisTransient;
  if (upper.rfind("AC ANALYSIS", 0) == 0 || upper.rfind("NOISE SPECTRAL DENSITY CURVES", 0) == 0) return kAnalysisAc;
  return kNoMoreSections;
}

// The point index that starts a row of an XSPICE table; -1 when the line
// starts otherwise.
long RowIndex(const std::string& field) {
  if (field.empty() || field.size() > 9 || field.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stol(field);
}

// The columns of an XSPICE table row: a complex value is printed as
// "real,<tab>imaginary" and takes two fields. The layout the first row sets
// holds for the table.
struct XspiceRowLayout {
  std::vector<bool> complex;  // per column after the index
  int width = 0;              // doubles staged per row
};

// Reads the values of a row (its fields after the index) into row; false
// when the fields do not make a row of the layout. An empty layout is set
// from the row.
bool ReadXspiceRow(const std::vector<std::string>& fields, std::size_t columns, XspiceRowLayout* layout,
                   std::vector<double>* row) {
  const bool setting = layout->complex.empty();
  std::vector<bool> complex;
  row->clear();
  std::size_t f = 1;
  for (std::size_t c = 0; c < columns; ++c) {
    if (f >= fields.size()) return false;
    std::string value = fields[f++];
    const bool pair = !value.empty() && value.back() == ',';
    if (pair) value.pop_back();
    double re = 0, im = 0;
    if (!ReadNumber(value, false, &re)) return false;
    if (pair && (f >= fields.size() || !ReadNumber(fields[f++], false, &im))) return false;
    complex.push_back(pair);
    row->push_back(re);
    // The X column stays real.
    if (pair && c > 0) row->push_back(im);
  }
  if (f != fields.size()) return false;
  if (setting) {
    layout->complex = complex;
    layout->width = static_cast<int>(row->size());
  }
  return complex == layout->complex;
}

// One .PRINT table of an XSPICE listing after its "Index" line. The table
// goes on over page breaks, where its heading is repeated and its point
// index counts on; a different heading or an index that starts again at 0
// begins the next table, which is handed back in *next (its heading, or its
// first row for a table of the same heading), as is the heading of another
// analysis that follows without an empty line.
int ReadXspiceTable(std::FILE* f, const std::string& header, int analysisKind, const std::string& firstRow,
                    std::string* next) {
  next->clear();
  const std::vector<std::string> raw = SplitFields(header, " \t");
  if (raw.size() < 3) return 0;
  // Column 0 is the point index (not kept), column 1 the X variable.
  std::vector<std::string> names;
  for (std::size_t c = 1; c < raw.size(); ++c) {
    names.push_back(c == 1 || analysisKind == kAnalysisAc ? qv::Upper(raw[c])
                                                          : ConvertRawVariableName(analysisKind, raw[c], "U"));
  }
  XspiceRowLayout layout;
  std::unique_ptr<RowStager> rows;
  std::vector<double> row;
  std::string line = firstRow;
  bool haveLine = !firstRow.empty();
  while (haveLine || ReadListingLine(f, &line, kLineChars) >= 0) {
    haveLine = false;
    if (line.empty()) break;
    const std::vector<std::string> fields = SplitFields(line, " \t\f\v");
    if (fields.empty() || line.rfind("---", 0) == 0) continue;
    if (StartsWithNoCase(LeftTrimmed(line), "Index ")) {
      if (fields == raw) continue;  // the heading repeated after a page break
      *next = LeftTrimmed(line);
      break;
    }
    const long index = RowIndex(fields[0]);
    if (index < 0) {
      const int kind = XspiceSectionKind(qv::Upper(LeftTrimmed(line)));
      if (kind != kNoMoreSections && kind != analysisKind) {
        *next = line;
        break;
      }
      continue;  // page headings repeated inside a long table are no rows
    }
    if (!ReadXspiceRow(fields, names.size(), &layout, &row)) continue;
    const long staged = rows ? rows->Rows() : 0;
    if (index == 0 && staged > 0) {
      *next = line;
      break;
    }
    if (index != staged) continue;
    if (!rows) rows = std::make_unique<RowStager>(layout.width);
    if (!rows->Append(row.data())) {
      ErrorBox(0, "%s", rows->FailureMessage("Cannot create .PRINT data temporary file").c_str());
      return -1;
    }
  }
  if (!rows || rows->Rows() == 0) return 0;

  std::vector<double> x;
  if (!rows->Column(0, &x)) {
    ErrorBox(0, "Cannot read data from scratch file");
    return 0;
  }
  int added = 0;
  DataVector* xVector =
      TableXVector(names[0], x, analysisKind, std::max(0, VariableQuantityKind(analysisKind, names[0])), &added);
  if (!xVector) return added;
  const int points = static_cast<int>(x.size());
  int column = 1;
  std::vector<double> values;
  for (std::size_t c = 1; c < names.size(); ++c) {
    const bool complex = layout.complex[c];
    const bool read = complex ? rows->Gather({column, column + 1}, &values) : rows->Column(column, &values);
    column += complex ? 2 : 1;
    if (!read) {
      ErrorBox(0, "Cannot read data from scratch file");
      break;
    }
    if (!AddDataVector(values.data(), points, names[c].c_str(), kListingDataClass, analysisKind,
                       std::max(0, VariableQuantityKind(analysisKind, names[c])), complex ? 1 : 0, xVector, -1, -1)) {
      break;
    }
    ++added;
  }
  return added;
}

}  // namespace

int ReadListingTables(std::FILE* f) {
  ShowStatusMessage("Searching .PRINT data...");
  ClearCurrentRunInfo(kListingDataClass);
  ForgetPreviousX();
  std::rewind(f);
  int total = 0;
  for (;;) {
    int kind = FindSection(f);
    if (kind == kNoMoreSections) break;
    std::string header, variable;
    if (!FindTableHeader(f, kind, &header, &variable)) continue;
    if (kind == kAnalysisAc) kind = AcTableKind(header);
    const char* name = kind == kFraTable ? "FRA" : AnalysisKindName(kind);
    UpdateStatusText("Loading .PRINT data...\n%s data vector %d", name, total);
    int n = kind == kAnalysisFourier ? ReadFourierTable(f, header, variable)
            : kind == kFraTable      ? ReadFraTable(f)
                                     : ReadPrintTable(f, header, kind);
    if (n < 0) break;
    total += n;
  }
  ClearCurrentRunInfo(kListingDataClass);
  ReleaseStatusMessage();
  return total;
}

int ReadXspiceTables(std::FILE* f) {
  ShowStatusMessage("Searching .PRINT data...");
  ForgetPreviousX();
  std::rewind(f);
  int total = 0;
  int section = kNoMoreSections;
  std::string line, pending;
  bool failed = false;
  while (!failed && (!pending.empty() || ReadListingLine(f, &line, kLineChars) >= 0)) {
    if (!pending.empty()) line.swap(pending), pending.clear();
    const std::string text = LeftTrimmed(line);
    if (text.empty() || text[0] == '*' || text[0] == ';') continue;
    const int kind = XspiceSectionKind(qv::Upper(text));
    if (kind != kNoMoreSections) {
      section = kind;
      continue;
    }
    if (section == kNoMoreSections || text.rfind("----------", 0) != 0) continue;
    const int tableKind = section;
    section = kNoMoreSections;
    if (ReadListingLine(f, &line, kLineChars) < 0) break;
    std::string header = LeftTrimmed(line), firstRow, next;
    if (!StartsWithNoCase(header, "Index ")) continue;
    // Tables that follow one another over page breaks are read one by one.
    for (;;) {
      UpdateStatusText("Loading .PRINT data...\n%s data vector %d", AnalysisKindName(tableKind), total);
      const int n = ReadXspiceTable(f, header, tableKind, firstRow, &next);
      if (n < 0) {
        failed = true;
        break;
      }
      total += n;
      if (next.empty()) break;
      const std::vector<std::string> fields = SplitFields(next, " \t");
      if (StartsWithNoCase(LeftTrimmed(next), "Index ")) {
        header = LeftTrimmed(next);
        firstRow.clear();
      } else if (!fields.empty() && RowIndex(fields[0]) == 0) {
        firstRow = next;
      } else {
        pending = next;  // another analysis: the scan goes on from its heading
        break;
      }
    }
  }
  ReleaseStatusMessage();
  return total;
}

}  // namespace qv::viewer
