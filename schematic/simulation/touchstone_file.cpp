/*
 * Reads two-port S-parameter files for the import and turns real and imaginary pairs into
 * magnitude and angle. One loop goes through the header up to the first data line, and a second
 * collects points from the same stream until a line does not fit. The format is checked between
 * the two, so the option line must come before the data. Points keep their numbers as written:
 * neither the frequency factor nor the angle conversion is applied to them here.
 */
#include "schematic/simulation/touchstone_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/ascii_text.h"
#include "common/regular_file.h"
#include "common/spice_number.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/text_utils.h"

namespace {

constexpr int kLineSize = 1024;
constexpr double kPi = 3.14159265358979323846;

// unique_ptr calls this only for a non-null stream, so fclose needs no test.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Separators in a row count as one, so "1,,2" gives two words, not an empty one between them.
// After the last word at becomes npos, and the next search ends the loop.
std::vector<std::string> Split(const std::string& text, const char* separators) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(separators, at)) != std::string::npos) {
    std::size_t end = text.find_first_of(separators, at);
    words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end;
  }
  return words;
}

// The text before a comment ("!" to the end of the line).
std::string WithoutComment(std::string text) {
  std::size_t bang = text.find('!');
  if (bang != std::string::npos) text.erase(bang);
  return text;
}

// "# <unit> <kind> <format> ...": positional words, the "#" being the first.
void ReadOptionLine(const std::string& text, TouchstoneData* data) {
  std::vector<std::string> words = Split(text, " \t");
  if (words.size() > 9) words.resize(9);
  // "# GHZ S MA R 50" gives the factor 1e9 and magnitude with angle. An unknown format word leaves
  // data->format as it was, while an unknown unit sets the factor to 1.
  if (words.size() < 4) return;
  const std::string format = qv::Upper(words[3]);
  if (format == "RI") data->format = kTouchstoneRealImag;
  if (format == "MA") data->format = kTouchstoneMagAngle;
  if (format == "DB") data->format = kTouchstoneDbAngle;
  const std::string unit = qv::Upper(words[1]);
  data->frequencyScale = unit == "KHZ" ? 1e3 : unit == "MHZ" ? 1e6 : unit == "GHZ" ? 1e9 : 1;
}

// A data line of nine numbers into a point; false for anything else.
bool ReadPoint(const std::vector<std::string>& fields, TouchstonePoint* point) {
  if (fields.size() != 9) return false;
  double numbers[9];
  for (int i = 0; i < 9; ++i) {
    std::string field = fields[i];
    if (ParseSpiceNumber(field.data(), &numbers[i], true) < 0) return false;
  }
  // Written only after all nine fields have parsed, so a refused line leaves the point unchanged.
  point->frequency = numbers[0];
  for (int i = 0; i < 8; ++i) point->values[i] = numbers[i + 1];
  return true;
}

}  // namespace

TouchstoneData ReadTouchstoneImportFile(const std::string& path) {
  TouchstoneData data;
  if (qv::Upper(path).find(".S2P") == std::string::npos) {
    InfoBox("Not supported s-parameter number of ports for Touchstone file:\n%s", path.c_str());
    return data;
  }
  std::unique_ptr<std::FILE, FileCloser> file(qv::OpenRegularStream(path, "r"));
  if (!file) {
    ErrorBox(0, "Cannot open Touchstone s-parameter file:\n%s", path.c_str());
    return data;
  }
  char line[kLineSize];
  std::string first;
  bool haveFirst = false;
  while (!haveFirst && ReadTextLine(file.get(), line, kLineSize) >= 0) {
    std::string text = line;
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    text.erase(0, start);
    // Lines starting with '[' are skipped only in this loop; among the data such a line fails
    // ReadPoint and ends the reading.
    if (text[0] == '!' || text[0] == '[') continue;
    text = WithoutComment(text);
    if (text[0] == '#') {
      ReadOptionLine(text, &data);
      continue;
    }
    first = text;
    haveFirst = true;
  }
  if (data.format == kTouchstoneNone) {
    InfoBox("Unknown s-parameters data format in Touchstone file:\n%s", path.c_str());
    return data;
  }
  // The first data line takes blanks and tabs only; the later ones commas too.
  TouchstonePoint point;
  if (haveFirst && ReadPoint(Split(first, " \t"), &point)) {
    data.points.push_back(point);
    while (static_cast<int>(data.points.size()) < kMaxTouchstoneImportPoints &&
           ReadTextLine(file.get(), line, kLineSize) >= 0) {
      std::string text = line;
      std::size_t start = text.find_first_not_of(" \t");
      if (start == std::string::npos || text[start] == '!') continue;
      std::vector<std::string> fields = Split(WithoutComment(text), " ,\t");
      if (fields.empty()) continue;
      if (!ReadPoint(fields, &point)) break;
      data.points.push_back(point);
    }
  }
  if (data.points.empty()) WarningBox("No s-parameter data found in Touchstone file:\n%s", path.c_str());
  return data;
}

void RealImagToMagPhase(double* first, double* second, int count) {
  for (int i = 0; i < count; ++i) {
    // Both parts are read before either is overwritten, as the results go back into the same
    // arrays: 3 and 4 become 5 and about 53.13 degrees.
    const double re = first[i];
    const double im = second[i];
    const double magnitude = std::sqrt(re * re + im * im);
    first[i] = magnitude;
    second[i] = magnitude < 1e-20 ? 0 : std::atan2(im, re) * 180.0 / kPi;
  }
}
