/*
 * Reads an n-port's frequency sweep from text into the data store as one FREQ vector plus a
 * complex vector for each parameter. The port count comes from the file name alone and fixes how
 * many numbers each line must hold. ReadPoints gathers whole points into one flat array, then
 * walks it once per parameter, converting to real and imaginary parts. Options found on the way
 * are applied only after reading ends, so the numbers stay as written until then.
 * ReadTouchstoneFile wraps this with message collection.
 */
#include "viewer/data/touchstone_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "common/message_log.h"
#include "common/regular_file.h"
#include "common/spice_number.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_file_texts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {
namespace {

constexpr int kLineSize = 1024;
constexpr double kPi = 3.14159265358979323846;

// Lets the unique_ptr in ReadPoints close the stream on every return path, the early error returns
// included.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

enum class DataFormat { RealImaginary, MagnitudeAngle, DbAngle };

// Fields of the first line of a point and of its further lines.
struct PointLayout {
  // The numbers expected on a point's first line, with the frequency among them.
  int firstLine;
  int otherLines;
  int values;  // frequency and the real pairs of every parameter
};

// values is 1 + 2 * ports * ports, and the lines of a point must add up to exactly that, or
// ReadPoints would not recognise a finished point. For 3 ports: 7 + 6 + 6 = 19 = 1 + 2 * 9; for 4
// ports: 9 + 3 * 8 = 33 = 1 + 2 * 16.
PointLayout LayoutOf(int ports) {
  switch (ports) {
    case 1: return {3, 0, 3};
    case 2: return {9, 0, 9};
    case 3: return {7, 6, 19};
    default: return {9, 8, 33};
  }
}

struct Options {
  double frequencyUnit = 1e9;  // the file format's defaults: GHz and
  DataFormat format = DataFormat::MagnitudeAngle;  // magnitude/angle
};

// The option line "# <unit> <parameter> <format> R <ohms>". The words may
// come in any order and each may be left out (its default stays). False for
// a word that is none of these.
bool ParseOptionLine(const std::string& line, Options* options) {
  // The caller has checked that the line begins with "#", which is dropped here so that "#GHZ" and
  // "# GHZ" both work.
  std::vector<std::string> words = SplitFields(line.substr(1), " \t");
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string w = qv::Upper(words[i]);
    if (w == "HZ") {
      options->frequencyUnit = 1;
    } else if (w == "KHZ") {
      options->frequencyUnit = 1e3;
    } else if (w == "MHZ") {
      options->frequencyUnit = 1e6;
    } else if (w == "GHZ") {
      options->frequencyUnit = 1e9;
    } else if (w == "RI") {
      options->format = DataFormat::RealImaginary;
    } else if (w == "MA") {
      options->format = DataFormat::MagnitudeAngle;
    } else if (w == "DB") {
      options->format = DataFormat::DbAngle;
    } else if (w == "S" || w == "Y" || w == "Z" || w == "H" || w == "G") {
      // The parameter kind: every kind is shown under the S names.
    } else if (w == "R") {
      // Steps over the value after R, as in "R 50"; otherwise "50" would be taken for an unknown
      // word and the whole file refused. The value is not kept.
      ++i;  // the reference resistance
    } else {
      return false;
    }
  }
  return true;
}

// The text of a line that carries data or options: comments after "!" cut,
// leading blanks removed. Empty for comment and keyword lines.
std::string Content(const char* line) {
  std::string text = line;
  std::size_t bang = text.find('!');
  // The comment is cut before the trailing blanks are trimmed, so the blanks in front of "!" go
  // too.
  if (bang != std::string::npos) text.erase(bang);
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  text.erase(0, first);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
  if (!text.empty() && text[0] == '[') return std::string();
  return text;
}

// The numbers of a data line; false when a field is no number.
bool ParseNumbers(const std::string& text, std::vector<double>* numbers) {
  // Cleared first because ReadPoints passes the same vector for every line.
  numbers->clear();
  for (std::string field : SplitFields(text, " ,\t")) {
    double v = 0;
    if (ParseSpiceNumber(field.data(), &v, true) < 0) return false;
    numbers->push_back(v);
  }
  return true;
}

}  // namespace

int TouchstonePorts(const std::string& path) {
  std::string upper = qv::Upper(path);
  // Keeps the subtraction below from wrapping round for a name shorter than an extension.
  if (upper.size() < 4) return 0;
  std::string ext = upper.substr(upper.size() - 4);
  if (ext == ".S1P") return 1;
  if (ext == ".S2P") return 2;
  if (ext == ".S3P") return 3;
  if (ext == ".S4P") return 4;
  return 0;
}

std::vector<std::string> TouchstoneParameterNames(int ports) {
  std::vector<std::string> names;
  // A 2-port is stored column by column, unlike the loop below, so S21 comes before S12.
  if (ports == 2) return {"S11", "S21", "S12", "S22"};
  for (int row = 1; row <= ports; ++row) {
    for (int column = 1; column <= ports; ++column) {
      names.push_back("S" + std::to_string(row) + std::to_string(column));
    }
  }
  return names;
}

namespace {

// Returns the number of parameter vectors added, FREQ not counted: a complete 2-port file gives 4.
int ReadPoints(const std::string& path) {
  const int ports = TouchstonePorts(path);
  if (ports == 0) {
    ErrorBox(0, "Not supported s-parameter number of ports for Touchstone file:\n%s", path.c_str());
    return 0;
  }
  std::unique_ptr<std::FILE, FileCloser> file(qv::OpenRegularStream(path, "r"));
  if (!file) {
    ErrorBox(0, "Cannot open Touchstone s-parameter file:\n%s", path.c_str());
    return 0;
  }

  const PointLayout layout = LayoutOf(ports);
  Options options;
  bool optionSeen = false;
  // Receives only complete points, so its size is always a multiple of layout.values.
  std::vector<double> values;  // point after point, layout.values each
  std::vector<double> point;
  std::vector<double> numbers;
  char line[kLineSize];
  while (ReadTextLine(file.get(), line, kLineSize) >= 0) {
    std::string text = Content(line);
    if (text.empty()) continue;
    if (text[0] == '#') {
      // Only the first option line counts, as the file format says.
      if (!optionSeen && !ParseOptionLine(text, &options)) {
        ErrorBox(0, "Unknown data format in Touchstone file:\n%s", path.c_str());
        return 0;
      }
      optionSeen = true;
      continue;
    }
    // A line that is no data, or that has the wrong count of numbers, ends the reading without an
    // error. The points completed before it are kept and a half-gathered one is dropped.
    if (!ParseNumbers(text, &numbers)) break;
    // An empty point means that this line starts a new one and must carry the frequency.
    const int wanted = point.empty() ? layout.firstLine : layout.otherLines;
    if (static_cast<int>(numbers.size()) != wanted) break;
    point.insert(point.end(), numbers.begin(), numbers.end());
    if (static_cast<int>(point.size()) == layout.values) {
      values.insert(values.end(), point.begin(), point.end());
      point.clear();
      if (values.size() / static_cast<std::size_t>(layout.values) >= kMaxTouchstonePoints) break;
    }
  }

  const std::size_t points = values.size() / static_cast<std::size_t>(layout.values);
  int added = 0;
  if (points > 0) {
    const std::size_t stride = static_cast<std::size_t>(layout.values);
    std::vector<double> frequency(points);
    // With the default unit, a 2.4 in the file becomes 2.4e9.
    for (std::size_t p = 0; p < points; ++p) frequency[p] = values[p * stride] * options.frequencyUnit;
    // FREQ is added first because each parameter vector is given x as its partner. If it cannot be
    // added, the loop below does not run and the warning at the end appears.
    DataVector* x = AddDataVector(frequency.data(), static_cast<int>(points), "FREQ", kSimulationDataClass,
                                  kAnalysisAc, std::max(0, VariableQuantityKind(kAnalysisAc, "FREQ")), 0, nullptr,
                                  -1, -1);
    const std::vector<std::string> names = TouchstoneParameterNames(ports);
    std::vector<double> pairs(points * 2);
    for (std::size_t k = 0; x && k < names.size(); ++k) {
      for (std::size_t p = 0; p < points; ++p) {
        // Skips the frequency and the k earlier pairs: for k = 1 the pair lies at offsets 3 and 4
        // of the point.
        const double a = values[p * stride + 1 + 2 * k];
        const double b = values[p * stride + 2 + 2 * k];
        double re = a, im = b;
        if (options.format != DataFormat::RealImaginary) {
          // A pair of -20 dB and 90 degrees gives magnitude 0.1, hence a real part of about 0 and
          // an imaginary part of 0.1.
          const double magnitude = options.format == DataFormat::DbAngle ? std::pow(10.0, a / 20.0) : a;
          const double angle = b * kPi / 180.0;
          re = magnitude * std::cos(angle);
          im = magnitude * std::sin(angle);
        }
        pairs[2 * p] = re;
        pairs[2 * p + 1] = im;
      }
      // A failure ends the loop, but the vectors added before it stay and are counted.
      if (!AddDataVector(pairs.data(), static_cast<int>(points), names[k].c_str(), kSimulationDataClass,
                         kAnalysisAc, std::max(0, VariableQuantityKind(kAnalysisAc, names[k])), 1, x, -1, -1)) {
        break;
      }
      ++added;
    }
  }
  if (added == 0) WarningBox("No s-parameter data found in Touchstone file:\n%s", path.c_str());
  return added;
}

}  // namespace

DataRead ReadTouchstoneFile(const std::string& path, bool takeTexts) {
  // Set up before ReadPoints runs, since its texts are fetched right afterwards as the messages of
  // this read.
  qv::ScopedMessageLog log;
  DataRead read;
  read.code = ReadPoints(path);
  if (takeTexts && read.code > 0) read.texts = DataFileTexts{"Touchstone s-parameter data", "FREQUENCY", "Sn", ""};
  read.messages = log.Texts();
  return read;
}

}  // namespace qv::viewer
