/*
 * Reads a CSDF text file line by line: a line starting with # selects a section, and the content
 * up to the next tag goes to that section's handler. Header fields and node names describe the
 * block, a point's numbers are gathered into one row for a RowStager, and the end of the block
 * turns the staged columns into data vectors, X first because the others refer to it. Header,
 * names and stager start afresh after a block; the vector count and texts last for the whole file.
 * Malformed input throws to Read, which still keeps the block's complete points.
 */
#include "viewer/data/csdf_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "common/c_locale.h"
#include "common/message_log.h"
#include "common/regular_file.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_store.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/row_staging.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {
namespace {

constexpr int kLineSize = 512;
constexpr std::size_t kMaxNodeName = 63;
constexpr int kMaxNodes = 100000;
constexpr double kRoomTemperature = 27.0;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

// A failure that ends the file: its message has been shown.
struct CsdfError {};

// The message is shown before the throw, so the pointer may come from a temporary string that dies
// with the call expression.
[[noreturn]] void Fail(const char* message) {
  ErrorBox(0, "%s", message);
  throw CsdfError();
}

// Fields separated by blanks (in data lines also by "/"); single quotes
// group characters, blanks too, into one field and are removed.
std::vector<std::string> CsdfFields(const std::string& text, bool dataLine) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false, inField = false;
  for (char c : text) {
    if (c == '\'') {
      quoted = !quoted;
      // A quote alone opens a field, so '' gives an empty field instead of none, and TITLE='a b'
      // gives the single field TITLE=a b.
      inField = true;
    } else if (!quoted && (c == ' ' || c == '\t' || (dataLine && c == '/'))) {
      if (inField) fields.push_back(field);
      field.clear();
      inField = false;
    } else {
      field += c;
      inField = true;
    }
  }
  if (inField) fields.push_back(field);
  return fields;
}

// The number at the start of a field ("%le"); nothing when there is none.
std::optional<double> LeadingNumber(const std::string& field) {
  std::size_t used = 0;
  double v = StrToD(field, &used);
  if (used == 0) return std::nullopt;
  return v;
}

struct BlockHeader {
  std::string title, subtitle, format, source, version, serialNo, time, date;
  std::string sweepVar;
  double temperature = kRoomTemperature;
  int analysisKind = kAnalysisOther;
  double xBegin = 0, xEnd = 0;
  int nodes = 0;
  bool complex = false;
};

// Searches for the words anywhere in the text, ignoring case. Table order decides when several
// occur: "dc transient" gives the DC sweep kind.
int AnalysisKindOfText(const std::string& text) {
  const std::string upper = qv::Upper(text);
  static const struct {
    const char* word;
    int kind;
  } kWords[] = {{"DC", kAnalysisDcSweep},   {"TRANSIENT", kAnalysisTransient},   {"AC", kAnalysisAc},
                {"NOISE", kAnalysisNoise}, {"DISTORTION", kAnalysisDistortion}, {"POLE-ZERO", kAnalysisPoleZero}};
  for (const auto& w : kWords) {
    if (upper.find(w.word) != std::string::npos) return w.kind;
  }
  return kAnalysisOther;
}

class CsdfReader {
 public:
  CsdfReader(const std::string& path, bool takeTexts) : path_(path), takeTexts_(takeTexts) {}

  // The header texts of the first block, when they were asked for.
  const ListingHeaderTexts& Texts() const { return texts_; }

  int Read(std::FILE* file) {
    char line[kLineSize];
    try {
      while (ReadTextLine(file, line, kLineSize) >= 0) {
        std::string text = line;
        if (text.size() >= 2 && text[0] == '#') {
          OpenSection(text[1]);
          // A tag line holds content only after its tag.
          if (text.size() > 3) Content(text.substr(2));
        } else {
          Content(text);
        }
      }
      // A file cut short after its last point still gives that block.
      EndBlock();
    } catch (const CsdfError&) {
      ErrorBox(0, "Error: reading CSDF file");
      // The point being read is lost; the complete points of its block stay
      // usable.
      pointOpen_ = false;
      // With pointOpen_ cleared, FinishPoint returns at once; left set, it could throw again from
      // inside this handler and escape Read.
      EndBlock();
    }
    return added_;
  }

 private:
  void OpenSection(char tag) {
    switch (tag) {
      case 'H':
      case 'N':
      case 'U': section_ = tag; break;
      case 'C':
        // The previous point must be stored before StartPoint clears the row. The H, N and U tags
        // leave an open point alone; it is finished here, at "#;" or at the end of the file.
        FinishPoint();
        section_ = 'C';
        StartPoint();
        break;
      case ';':
        EndBlock();
        section_ = 0;
        break;
      default: section_ = 0; break;
    }
  }

  // Lines without a tag continue the current section, so names and the numbers of one point may
  // spread over several lines.
  void Content(const std::string& text) {
    switch (section_) {
      case 'H':
        for (const std::string& f : CsdfFields(text, false)) HeaderField(f);
        break;
      case 'N': Names(CsdfFields(text, false)); break;
      case 'C':
        for (const std::string& f : CsdfFields(text, true)) PointField(f);
        break;
      default: break;  // "#U" and lines outside any section
    }
  }

  // Splits at the first '=' only, so the value may contain more of them. Keys must match exactly,
  // in upper case; fields without '=' and unknown keys are ignored.
  void HeaderField(const std::string& field) {
    std::size_t eq = field.find('=');
    if (eq == std::string::npos) return;
    const std::string key = field.substr(0, eq);
    const std::string value = field.substr(eq + 1);
    BlockHeader& h = header_;
    if (key == "TITLE") {
      h.title = value;
    } else if (key == "SUBTITLE") {
      h.subtitle = value;
    } else if (key == "FORMAT") {
      h.format = value;
    } else if (key == "SOURCE") {
      h.source = value;
    } else if (key == "VERSION") {
      h.version = value;
    } else if (key == "SERIALNO") {
      h.serialNo = value;
    } else if (key == "TIME") {
      h.time = value;
    } else if (key == "DATE") {
      h.date = value;
    } else if (key == "TEMPERATURE") {
      double t = LeadingNumber(value).value_or(kRoomTemperature);
      // Compares with the value before, which is 27 at the start of a block: a lone 50 counts one
      // change, 50 and then 60 count two. TakeTexts gives an empty label above one.
      if (t != h.temperature) ++temperatureChanges_;
      h.temperature = t;
    } else if (key == "ANALYSIS") {
      h.analysisKind = AnalysisKindOfText(value);
    } else if (key == "SWEEPVAR") {
      h.sweepVar = value;
    } else if (key == "XBEGIN") {
      h.xBegin = LeadingNumber(value).value_or(0);
    } else if (key == "XEND") {
      h.xEnd = LeadingNumber(value).value_or(0);
    } else if (key == "NODES") {
      double n = LeadingNumber(value).value_or(0);
      // The range is tested before the cast, since casting an oversized double to int is
      // undefined. A count out of range becomes 0, which Names and StartPoint refuse.
      h.nodes = n >= 0 && n <= kMaxNodes ? static_cast<int>(n) : 0;
    } else if (key == "COMPLEXVALUES") {
      h.complex = qv::Upper(value) == "YES";
    }
  }

  // Called once for each content line of the section; only the first call in a block clears the
  // list. NODES must have been read by then.
  void Names(const std::vector<std::string>& fields) {
    if (!namesStarted_) {
      if (header_.nodes == 0) Fail("CSDF file data block contains no nodes");
      names_.clear();
      namesStarted_ = true;
    }
    bool skip = false;
    for (const std::string& f : fields) {
      if (skip) {
        skip = false;
        continue;
      }
      if (static_cast<int>(names_.size()) >= header_.nodes) Fail("CSDF file too many node names");
      // The name ends at the first semicolon. When the semicolon is also the field's last
      // character, the next field is dropped: "V(1); abc V(2)" gives V(1) and V(2), while
      // "V(1);abc" gives V(1) and drops nothing after it.
      std::string name = f.substr(0, f.find(';'));
      if (name.size() > kMaxNodeName) name.resize(kMaxNodeName);
      names_.push_back(name);
      skip = !f.empty() && f.back() == ';';
    }
  }

  // Column 0 is X, then come the real parts, then for complex data one column left at zero and the
  // imaginary parts. Two complex nodes need 6 columns: X in 0, real parts in 1 and 2, imaginary
  // parts in 4 and 5.
  int RowWidth() const { return 1 + header_.nodes + (header_.complex ? header_.nodes + 1 : 0); }

  void StartPoint() {
    if (header_.nodes <= 0) Fail("CSDF file data block contains no nodes");
    // Made at the block's first point with the width known then, so NODES and COMPLEXVALUES have
    // to come before the first "#C".
    if (!stager_) stager_ = std::make_unique<RowStager>(RowWidth());
    row_.assign(static_cast<std::size_t>(RowWidth()), 0.0);
    pointOpen_ = true;
    pointStage_ = 0;
    valueCount_ = 0;
    valuesRead_ = 0;
    imaginaryNext_ = false;
  }

  // Takes a point's fields in order: X, the number of values, the values. With two complex nodes,
  // "1e3 2 0.5/0.1 0.7/0.2" fills the row with 1000, 0.5, 0.7, 0, 0.1, 0.2.
  void PointField(const std::string& field) {
    if (!pointOpen_) return;
    const std::size_t nodes = static_cast<std::size_t>(header_.nodes);
    if (pointStage_ == 0) {  // X value
      row_[0] = Number(field);
      pointStage_ = 1;
      return;
    }
    if (pointStage_ == 1) {  // the number of values
      double n = Number(field);
      // Compared as a double, so a count such as 2.5 is refused and not cut to 2.
      if (n != header_.nodes) Fail("CSDF file number of values and nodes mismatch");
      valueCount_ = header_.nodes;
      pointStage_ = 2;
      return;
    }
    if (valuesRead_ >= valueCount_) Fail("CSDF file too many values");
    const std::size_t i = static_cast<std::size_t>(valuesRead_);
    if (header_.complex && imaginaryNext_) {
      row_[1 + nodes + 1 + i] = Number(field);
      imaginaryNext_ = false;
      // A complex value counts only once its imaginary part has arrived, so a point ending after a
      // real part fails the count in FinishPoint.
      ++valuesRead_;
    } else if (header_.complex) {
      row_[1 + i] = Number(field);
      imaginaryNext_ = true;
    } else {
      row_[1 + i] = Number(field);
      ++valuesRead_;
    }
  }

  double Number(const std::string& field) {
    std::optional<double> v = LeadingNumber(field);
    if (!v) Fail("CSDF file invalid real number field");
    return *v;
  }

  // Does nothing when no point is open, so the first "#C" and EndBlock can call it freely.
  void FinishPoint() {
    if (!pointOpen_) return;
    pointOpen_ = false;
    // The stage is tested too, because before the number of values is read both counters are 0 and
    // would agree.
    if (pointStage_ < 2 || valuesRead_ != valueCount_) Fail("CSDF file number of values and nodes mismatch");
    if (!stager_->Append(row_.data())) Fail(stager_->FailureMessage("Cannot create temporary CSDF data file").c_str());
  }

  void EndBlock() {
    // The last point has no "#C" after it, so it must be staged here before the columns are read.
    FinishPoint();
    if (stager_ && stager_->Rows() > 0) MakeVectors();
    stager_.reset();
    header_ = BlockHeader();
    names_.clear();
    namesStarted_ = false;
  }

  // On a failure it returns early; the vectors added up to then stay and are counted in added_.
  void MakeVectors() {
    const int points = static_cast<int>(stager_->Rows());
    const int kind = header_.analysisKind;
    const std::string xName = header_.sweepVar.empty() ? std::string("X") : header_.sweepVar;
    std::vector<double> values;
    if (!stager_->Column(0, &values)) {
      ErrorBox(0, "Cannot read data from scratch file");
      return;
    }
    DataVector* x = AddDataVector(values.data(), points, xName.c_str(), kSimulationDataClass, kind,
                                  std::max(0, VariableQuantityKind(kind, xName)), 0, nullptr, -1, -1);
    if (!x) return;
    ++added_;
    const int nodes = header_.nodes;
    for (int j = 0; j < nodes; ++j) {
      // Nodes beyond the names given are numbered from 1: the third becomes NODE3.
      std::string name = j < static_cast<int>(names_.size()) ? names_[static_cast<std::size_t>(j)]
                                                               : "NODE" + std::to_string(j + 1);
      // Column numbers follow RowWidth: for the second of two complex nodes they are 2 and 5.
      bool ok = header_.complex ? stager_->Gather({1 + j, 1 + nodes + 1 + j}, &values) : stager_->Column(1 + j, &values);
      if (!ok) {
        ErrorBox(0, "Cannot read data from scratch file");
        return;
      }
      if (!AddDataVector(values.data(), points, name.c_str(), kSimulationDataClass, kind,
                         std::max(0, VariableQuantityKind(kind, name)), header_.complex ? 1 : 0, x, -1, -1)) {
        return;
      }
      ++added_;
    }
    // Taken now because EndBlock clears the header next. A block without points does not count as
    // the first.
    if (firstBlock_ && takeTexts_) TakeTexts();
    firstBlock_ = false;
  }

  void TakeTexts() {
    ListingHeaderTexts& info = texts_;
    info.versionText = header_.source.substr(0, kListingVersionChars);
    info.title = header_.title.substr(0, kListingLineChars);
    info.subtitle = header_.subtitle.substr(0, kListingLineChars);
    info.dateText = header_.date.substr(0, kListingDateChars);
    info.timeText = header_.time.substr(0, kListingDateChars);
    if (temperatureChanges_ > 1) {
      info.temperatureLabel = std::string();
    } else if (header_.temperature != kRoomTemperature) {
      info.temperatureLabel = FormatC("Temp=%g", header_.temperature).substr(0, kListingDateChars);
    }
  }

  std::string path_;
  bool takeTexts_;
  // Letter of the section being read; 0 means content is ignored.
  char section_ = 0;
  BlockHeader header_;
  int temperatureChanges_ = 0;
  std::vector<std::string> names_;
  bool namesStarted_ = false;
  std::unique_ptr<RowStager> stager_;
  std::vector<double> row_;
  bool pointOpen_ = false;
  // What PointField expects next: 0 the X value, 1 the number of values, 2 the values.
  int pointStage_ = 0;
  int valueCount_ = 0;
  int valuesRead_ = 0;
  bool imaginaryNext_ = false;
  bool firstBlock_ = true;
  int added_ = 0;
  ListingHeaderTexts texts_;
};

}  // namespace

DataRead ReadCsdfFile(const std::string& path, bool takeTexts) {
  // Set up before the file is opened, so that a failure to open is reported in read.messages too.
  qv::ScopedMessageLog log;
  DataRead read;
  std::unique_ptr<std::FILE, FileCloser> file(qv::OpenRegularStream(path, "r"));
  if (!file) {
    ErrorBox(0, "Cannot open CSDF data file:\n%s", path.c_str());
  } else {
    ShowStatusMessage("Reading CSDF data file...");
    CsdfReader reader(path, takeTexts);
    read.code = reader.Read(file.get());
    read.header = reader.Texts();
    ReleaseStatusMessage();
  }
  read.messages = log.Texts();
  return read;
}

}  // namespace qv::viewer
