#include "engine/qvxspice/bias_point.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/ascii_text.h"
#include "common/byte_codec.h"
#include "common/c_locale.h"
#include "engine/qvxspice/name_table.h"
#include "engine/qvxspice/raw_header.h"

namespace qv {

namespace {

// Words of a line at blanks, tabs, commas and '='.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == ',' || c == '=' || c == '(' || c == ')') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// "v(out)" -> "out"; a name without the wrapper stays.
std::string Unwrap(std::string_view name) {
  if (name.size() > 3 && name[1] == '(' && name.back() == ')') return std::string(name.substr(2, name.size() - 3));
  return std::string(name);
}

// The device currents one write of the control block asks for: a longer
// write costs ngspice time with the square of its words, and each write
// costs it a look at its memory.
constexpr std::size_t kBiasCurrentsPerWrite = 16;
// The scale of the device currents' plots.
constexpr const char* kBiasScaleName = "qvbias";

// The lines of a raw file's text one by one, without their line ends
// ("\r\n" or "\n"), as views into it; a binary plot's values are read at
// its place. A bias point of many devices is tens of thousands of lines.
struct RawCursor {
  std::string_view text;
  std::size_t at = 0;
  bool Line(std::string_view& line) {
    if (at >= text.size()) return false;
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    return true;
  }
  bool AtEnd() const { return at >= text.size(); }
};

// The first room words of text, split as Words splits them, into words; how
// many words text has.
std::size_t FirstWords(std::string_view text, std::string_view* words, std::size_t room) {
  std::size_t count = 0;
  std::size_t i = 0;
  auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '=' || c == '(' || c == ')'; };
  while (i < text.size()) {
    while (i < text.size() && separator(text[i])) ++i;
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && !separator(text[i])) ++i;
    if (count < room) words[count] = text.substr(start, i - start);
    ++count;
  }
  return count;
}

// A value as ngspice writes it in an ASCII raw file (16 significant
// digits), read back: the bias file's values are those of that text.
double AsWritten(double value) {
  char text[40];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 15);
  double read = value;
  if (written.ec == std::errc()) std::from_chars(text, written.ptr, read);
  return read;
}

// One plot of a raw file from the cursor on: its variables with their
// values (a binary plot's as ngspice holds them), the cursor left after its
// values. False with error set when it is no readable real plot of one
// point.
struct RawVariable {
  std::string name;
  bool voltage = false;
  double value = 0;
};
struct RawPlot {
  std::string plotName;
  long long points = -1;
  bool binary = false;
  std::vector<RawVariable> variables;
};
bool ReadOnePointPlot(RawCursor& in, RawPlot& plot, std::string& error) {
  plot = RawPlot();
  std::vector<RawVariable>& variables = plot.variables;
  long long count = -1;
  std::string_view line;
  bool listed = false;
  while (in.Line(line)) {
    const std::string_view t = TrimSpace(line);
    if (t.rfind("Flags:", 0) == 0 && Lower(t).find("complex") != std::string::npos) {
      error = "the operating point has complex values";
      return false;
    }
    if (t.rfind("Plotname:", 0) == 0) plot.plotName = std::string(TrimSpace(t.substr(9)));
    if (t.rfind("No. Points:", 0) == 0) plot.points = StrToLL(TrimSpace(t.substr(11)));
    if (t.rfind("No. Variables:", 0) == 0) count = StrToLL(TrimSpace(t.substr(14)));
    if (t == "Variables:") {
      listed = true;
      break;
    }
  }
  if (count <= 0 || !listed) {
    error = "no variables";
    return false;
  }
  while (static_cast<long long>(variables.size()) < count && in.Line(line)) {
    // index, name, type, and what ngspice adds after them
    std::string_view fields[3];
    if (SplitVariableLine(line, fields) < 3) {
      error = "bad variable line: " + std::string(line);
      return false;
    }
    variables.push_back({Lower(Unwrap(fields[1])), fields[2] == "voltage", 0.0});
  }
  std::string_view mark;
  if (static_cast<long long>(variables.size()) < count || !in.Line(line) ||
      ((mark = TrimSpace(line)) != "Values:" && mark != "Binary:")) {
    error = "no values";
    return false;
  }
  if (mark == "Binary:") {
    // Little-endian doubles, one per variable.
    constexpr std::size_t kValueSize = 8;
    if (plot.points != 1 || (in.text.size() - std::min(in.at, in.text.size())) / kValueSize < variables.size()) {
      error = "fewer values than variables";
      return false;
    }
    const ByteReader values(in.text.data(), in.text.size());
    for (RawVariable& v : variables) {
      v.value = values.F64At(in.at);
      in.at += kValueSize;
    }
    plot.binary = true;
    return true;
  }
  std::size_t values = 0;
  while (values < variables.size() && in.Line(line)) {
    std::string_view words[2];
    std::size_t count = FirstWords(line, words, 2);
    if (count == 0) continue;
    if (values == 0 && count == 2) {  // the point's index
      words[0] = words[1];
      count = 1;
    }
    double v = 0;
    if (count != 1 || !ParseDouble(words[0], v)) {
      error = "bad value line: " + std::string(line);
      return false;
    }
    variables[values++].value = v;
  }
  if (values != variables.size()) {
    error = "fewer values than variables";
    return false;
  }
  return true;
}

// The operating point's plot into point: the probes' computed currents
// first (from the voltages as ngspice holds them), then its values as
// ngspice writes them.
bool TakeOperatingPointPlot(const RawPlot& plot, const std::vector<BiasCurrentProbe>& probes, OperatingPoint& point,
                            std::string& error) {
  const bool computes =
      std::any_of(probes.begin(), probes.end(), [](const BiasCurrentProbe& p) { return p.resistance > 0; });
  if (computes) {
    // Rounded voltages would give another current than ngspice's own.
    if (!plot.binary) {
      error = "the operating point's voltages are rounded";
      return false;
    }
    // The ground is past the plot's variables.
    NameTable voltages;
    const std::vector<RawVariable>& vs = plot.variables;
    voltages.Reserve(vs.size() + 1);
    voltages.Emplace("0", vs.size());
    for (std::size_t k = 0; k < vs.size(); ++k) {
      const std::size_t ahead = k + NameTable::kPrefetchAhead;
      if (ahead < vs.size() && vs[ahead].voltage) voltages.Prefetch(vs[ahead].name);
      if (vs[k].voltage) voltages.Emplace(vs[k].name, k);
    }
    auto voltageAt = [&plot](std::size_t k) { return k < plot.variables.size() ? plot.variables[k].value : 0.0; };
    for (const BiasCurrentProbe& p : probes) {
      if (p.resistance <= 0) continue;
      const std::size_t* plus = voltages.Find(p.plus);
      const std::size_t* minus = voltages.Find(p.minus);
      if (plus == nullptr || minus == nullptr) {
        error = "the operating point has no voltage of the nodes of " + p.device;
        return false;
      }
      point.currents.push_back({p.vector, AsWritten(PlainResistorCurrent(voltageAt(*plus), voltageAt(*minus), p.resistance))});
    }
  }
  for (const RawVariable& v : plot.variables) {
    (v.voltage ? point.voltages : point.currents).push_back({v.name, plot.binary ? AsWritten(v.value) : v.value});
  }
  return true;
}

// Two vector names in the order ngspice's own plots give them: runs of
// digits compare as numbers, other characters as (signed) bytes, a name
// that ends before the other first. unsure is set where ngspice's order
// is not this one or not known: numbers of one value written apart ("a1",
// "a01"), or too long for its count.
int CompareAsNgspice(std::string_view s, std::string_view t, bool& unsure) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    while (i < s.size() && j < t.size() && s[i] == t[j] && !digit(s[i])) ++i, ++j;
    if (i == s.size() || j == t.size()) return (i == s.size() ? 0 : 1) - (j == t.size() ? 0 : 1);
    if (!digit(s[i]) || !digit(t[j])) {
      return static_cast<int>(static_cast<signed char>(s[i])) - static_cast<int>(static_cast<signed char>(t[j]));
    }
    const std::size_t si = i;
    const std::size_t tj = j;
    // A damaged file's run of digits may be longer than a number holds: its
    // digits past that are not counted (such a number is unsure anyway).
    constexpr std::size_t kMostDigits = 18;
    long long a = 0;
    long long b = 0;
    for (; i < s.size() && digit(s[i]); ++i)
      if (i - si < kMostDigits) a = a * 10 + (s[i] - '0');
    for (; j < t.size() && digit(t[j]); ++j)
      if (j - tj < kMostDigits) b = b * 10 + (t[j] - '0');
    constexpr std::size_t kLongestNumber = 9;
    if (i - si > kLongestNumber || j - tj > kLongestNumber) unsure = true;
    if (a != b) return a < b ? -1 : 1;
    if (s.substr(si, i - si) != t.substr(tj, j - tj)) unsure = true;
  }
}

// The run's data file holds the operating point in the circuit's order; a
// plot ngspice holds in memory, which the bias point had before, writes its
// first vector (its scale) first and the others by name (a branch current
// under its name there, "v1#branch"). False when that order is not sure.
bool PutInPlotOrder(std::vector<RawVariable>& variables) {
  if (variables.size() < 2) return true;
  std::vector<std::pair<std::string, RawVariable>> named;
  named.reserve(variables.size() - 1);
  for (std::size_t k = 1; k < variables.size(); ++k) {
    const RawVariable& v = variables[k];
    const bool branch = !v.voltage && (v.name.empty() || v.name[0] != '@');
    named.emplace_back(branch ? v.name + "#branch" : v.name, std::move(variables[k]));
  }
  bool unsure = false;
  std::stable_sort(named.begin(), named.end(), [&unsure](const auto& a, const auto& b) {
    return CompareAsNgspice(a.first, b.first, unsure) < 0;
  });
  for (std::size_t k = 0; k + 1 < named.size(); ++k) {
    if (CompareAsNgspice(named[k].first, named[k + 1].first, unsure) >= 0) unsure = true;
  }
  for (std::size_t k = 0; k < named.size(); ++k) variables[k + 1] = std::move(named[k].second);
  return !unsure;
}

// The device currents' plots after the operating point: what follows their
// scale is a current. A plot ngspice left unfinished gives none, and none
// come after it.
void TakeCurrentPlots(RawCursor& in, OperatingPoint& point) {
  std::string ignored;
  RawPlot plot;
  while (!in.AtEnd()) {
    const std::size_t at = in.at;
    std::string_view line;
    in.Line(line);
    if (TrimSpace(line).empty()) continue;
    in.at = at;
    if (!ReadOnePointPlot(in, plot, ignored)) break;
    for (std::size_t k = 1; k < plot.variables.size(); ++k) {
      const RawVariable& v = plot.variables[k];
      point.currents.push_back({v.name, plot.binary ? AsWritten(v.value) : v.value});
    }
  }
}

// A number as ngspice's reader takes it from a resistor's line: digits
// gathered into a double mantissa, its power of ten from the decimals, the
// exponent and the scale suffix.
bool NgspiceNumber(std::string_view text, double& value) {
  std::size_t i = 0;
  double sign = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1 : 1;
  double mantissa = 0;
  int power = 0;
  bool digits = false;
  auto digit = [&]() { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  for (; digit(); ++i, digits = true) mantissa = 10 * mantissa + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    for (++i; digit(); ++i, digits = true) {
      mantissa = 10 * mantissa + (text[i] - '0');
      --power;
    }
  }
  if (!digits) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    int exponentSign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponentSign = text[i++] == '-' ? -1 : 1;
    if (!digit()) return false;
    int exponent = 0;
    for (; digit() && exponent < 1000; ++i) exponent = 10 * exponent + (text[i] - '0');
    if (digit()) return false;
    power += exponentSign * exponent;
  }
  static const struct {
    const char* suffix;
    int power;
  } kSuffixes[] = {{"", 0},   {"T", 12}, {"G", 9},   {"MEG", 6}, {"K", 3},
                   {"M", -3}, {"U", -6}, {"N", -9}, {"P", -12}, {"F", -15}};
  const std::string_view suffix = text.substr(i);
  for (const auto& s : kSuffixes) {
    if (!EqualsNoCase(suffix, s.suffix)) continue;
    value = sign * mantissa * std::pow(10.0, static_cast<double>(power + s.power));
    return true;
  }
  return false;
}

}  // namespace

bool LineAsksForBiasFile(std::string_view line) {
  if (line.empty() || line[0] != '.') return false;
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return false;
  const std::string keyword = Upper(words[0]);
  if (keyword != ".OPTION" && keyword != ".OPTIONS" && keyword != ".OPT") return false;
  for (const std::string& w : words)
    if (Upper(w) == "SAVEOPB") return true;
  return false;
}

bool ReadPlainResistance(std::string_view text, double& value) { return NgspiceNumber(text, value); }

namespace {

// The probe's current asked of ngspice, not computed.
void AskCurrent(BiasCurrentProbe& p) {
  if (p.resistance <= 0) return;
  p.ask = true;
  p.resistance = 0;
  p.plus.clear();
  p.minus.clear();
}

}  // namespace

void AskEveryCurrent(std::vector<BiasCurrentProbe>& probes) {
  for (BiasCurrentProbe& p : probes) AskCurrent(p);
}

void BiasProbeScanner::Line(std::string_view line) {
  if (title_) {
    title_ = false;
    return;
  }
  if (ended_) return;
  const std::string_view t = TrimLeftBlanks(line);
  if (t.empty() || t[0] == '*') return;
  if (t[0] == '+') {
    // Whatever a resistor's line goes on with may change its conductance.
    if (mayContinue_) AskCurrent(probes_[continued_]);
    mayContinue_ = false;
    return;
  }
  mayContinue_ = false;
  std::size_t wordEnd = 0;
  while (wordEnd < t.size() && t[wordEnd] != ' ' && t[wordEnd] != '\t') ++wordEnd;
  const std::string_view word = t.substr(0, wordEnd);
  if (inControl_) {
    if (EqualsNoCase(word, ".ENDC")) inControl_ = false;
    return;
  }
  if (t[0] == '.') {
    // Every keyword starts with its dot: a part's line is none of these.
    const std::string keyword = Upper(word);
    if (keyword == ".CONTROL") inControl_ = true;
    if (keyword == ".SUBCKT") ++subcircuitDepth_;
    if (keyword == ".ENDS" && subcircuitDepth_ > 0) --subcircuitDepth_;
    if (keyword == ".END") {
      ended_ = true;
      return;
    }
    // A control block of the deck's own or an .ALTER may change a resistor
    // before the operating point; a temperature other than the nominal one is
    // left to ngspice as well.
    if (keyword == ".CONTROL" || keyword == ".ALTER" || keyword == ".TEMP") computes_ = false;
    if (keyword == ".OPTION" || keyword == ".OPTIONS" || keyword == ".OPT") {
      for (const std::string& w : Words(t)) {
        const std::string option = Upper(w);
        if (option == "TEMP" || option == "TNOM") computes_ = false;
      }
    }
    return;
  }
  if (subcircuitDepth_ > 0 || word.size() < 2) return;
  std::string lower = Lower(word);
  // A probe is built in place: a deck of 100,000 parts makes as many.
  auto add = [&](std::string_view parameter) {
    BiasCurrentProbe& p = probes_.emplace_back();
    p.device = word;
    p.vector.reserve(lower.size() + parameter.size() + 3);
    p.vector += '@';
    p.vector += lower;
    p.vector += '[';
    p.vector += parameter;
    p.vector += ']';
  };
  switch (AsciiUpper(word[0])) {
    case 'V':
    case 'E':
    case 'H': {
      BiasCurrentProbe& p = probes_.emplace_back();
      p.device = word;
      p.vector = std::move(lower);
      p.ask = false;
      break;
    }
    case 'R': {
      add("i");
      // Only nodes and a plain value: no model, temperature coefficient,
      // multiplier, scale or expression. A resistance below a milliohm is
      // ngspice's to clamp; "gnd" may be its ground.
      std::string_view words[5];
      double value = 0;
      if (FirstWords(t, words, 5) == 4 && ReadPlainResistance(words[3], value) && std::isfinite(value) && value >= 1e-3 &&
          !EqualsNoCase(words[1], "gnd") && !EqualsNoCase(words[2], "gnd")) {
        BiasCurrentProbe& p = probes_.back();
        p.ask = false;
        p.resistance = value;
        p.plus = Lower(words[1]);
        p.minus = Lower(words[2]);
        continued_ = probes_.size() - 1;
        mayContinue_ = true;
      }
      break;
    }
    case 'F':
    case 'G':
    case 'S': add("i"); break;
    case 'D': add("id"); break;
    case 'Q':
      add("ic");
      add("ib");
      add("ie");
      break;
    case 'J':
      add("id");
      add("ig");
      add("is");
      break;
    case 'M':
      // Not every MOS model has terminal currents besides the drain's.
      add("id");
      break;
    default: break;
  }
}

std::vector<BiasCurrentProbe>& BiasProbeScanner::probes() {
  if (finished_) return probes_;
  finished_ = true;
  if (!computes_) {
    AskEveryCurrent(probes_);
    return probes_;
  }
  // Of two devices of one name ngspice knows one (and refuses the deck).
  // (Asking leaves the probes' vectors as they are.)
  NameTable named;
  named.EmplaceEach(
      probes_.size(), [this](std::size_t k) { return std::string_view(probes_[k].vector); },
      [this](std::size_t k, std::size_t first, bool added) {
        if (added) return;
        AskCurrent(probes_[first]);
        AskCurrent(probes_[k]);
      });
  return probes_;
}

namespace {

// A line of the bias point's control block; speaks when what ngspice says
// running it (its errors above all) must not mix with a run's own output.
struct BiasControlLine {
  std::string text;
  bool speaks = false;
};

// The lines after the deck's analyses; with runIsBiasPoint only those that
// ask for the currents.
std::vector<BiasControlLine> BiasControlLines(const std::vector<BiasCurrentProbe>& probes, const std::string& rawPath,
                                              bool runIsBiasPoint) {
  const std::string raw = rawPath.find_first_of(" \t") != std::string::npos ? "\"" + rawPath + "\"" : rawPath;
  // The operating point's plot is binary: the computed currents need its
  // voltages as ngspice holds them, not rounded to 16 digits.
  std::vector<BiasControlLine> control;
  if (!runIsBiasPoint)
    control = {{"set filetype=binary"}, {"save all"}, {"op", true}, {"write " + raw + " all", true}};
  // The device currents are asked once the operating point is there, not
  // saved: ngspice's save list costs it time with the square of its length
  // (a generated schematic of 100,000 parts took 40 s instead of 2). Every
  // command it runs costs time with the number of vectors its plots hold,
  // so the plots go first (the operating point is in its file then) and the
  // currents are written by short commands into plots of their own,
  // appended to the same file, each with a scale of its own.
  std::vector<BiasControlLine> asks;
  std::string write;
  std::size_t inWrite = 0;
  char kind = 0;
  auto flush = [&]() {
    // A MOS model without a drain current makes its write fail, which
    // ngspice says; the others' writes fail only for a device it does not
    // know, and their output (a line per write) is not sent to a file:
    // sending it costs ngspice a file's opening per write.
    if (inWrite > 0) asks.push_back({write, kind == 'm'});
    inWrite = 0;
  };
  for (const BiasCurrentProbe& p : probes) {
    if (!p.ask) continue;
    // A write with a current ngspice cannot give writes none of them; MOS
    // models do not all have a drain current to give, so each of those goes
    // alone, and a write holds the devices of one kind.
    const char letter = p.vector.size() > 1 ? p.vector[1] : 0;
    if (inWrite == kBiasCurrentsPerWrite || letter != kind || letter == 'm') flush();
    kind = letter;
    if (inWrite == 0) write = "write " + raw + " " + kBiasScaleName;
    write += " " + p.vector;
    ++inWrite;
  }
  flush();
  if (!asks.empty()) {
    control.insert(control.end(), {{"set filetype=ascii"},
                                   {"destroy all"},
                                   {"setplot new"},
                                   {std::string("let ") + kBiasScaleName + " = 0"},
                                   {"set appendwrite"}});
    control.insert(control.end(), asks.begin(), asks.end());
  }
  return control;
}

}  // namespace

std::vector<std::string> BiasPointControl(const std::vector<BiasCurrentProbe>& probes, const std::string& rawPath) {
  std::vector<std::string> control{".control"};
  for (BiasControlLine& line : BiasControlLines(probes, rawPath, false)) control.push_back(std::move(line.text));
  control.push_back(".endc");
  return control;
}

std::vector<std::string> RunWithBiasPointControl(const std::vector<BiasCurrentProbe>& probes,
                                                 const std::string& rawName, const std::string& biasRawName,
                                                 const std::string& logName, const std::string& runEnded,
                                                 const std::string& ended, bool runIsBiasPoint) {
  std::vector<std::string> control{".control", "run " + rawName, "echo " + runEnded};
  for (const BiasControlLine& line : BiasControlLines(probes, biasRawName, runIsBiasPoint))
    control.push_back(line.speaks ? line.text + " >& " + logName : line.text);
  control.insert(control.end(), {"echo " + ended, "quit", ".endc"});
  return control;
}

bool RunGivesTheBiasPoint(const DeckRunFacts& facts) {
  // The run series, the .ALTER blocks, the analyses run apart and a .DC of
  // a parameter all make more than one operating point or change the
  // circuit; a save list leaves vectors out.
  return facts.analyses.size() == 1 && facts.analyses[0] == ".OP" && facts.statements.empty() &&
         facts.alters.empty() && facts.apartAnalyses.empty() && !facts.dcSweepsParameter && !facts.namesSaved;
}

bool ReadOperatingPoint(std::string_view rawText, const std::vector<BiasCurrentProbe>& probes, OperatingPoint& point,
                        std::string& error) {
  point = OperatingPoint();
  RawCursor in{rawText};
  RawPlot plot;
  if (!ReadOnePointPlot(in, plot, error) || !TakeOperatingPointPlot(plot, probes, point, error)) return false;
  TakeCurrentPlots(in, point);
  return true;
}

bool ReadRunOperatingPoint(std::string_view dataText, std::string_view currentsText,
                           const std::vector<BiasCurrentProbe>& probes, OperatingPoint& point, std::string& error) {
  point = OperatingPoint();
  RawCursor data{dataText};
  RawPlot plot;
  if (!ReadOnePointPlot(data, plot, error)) return false;
  if (plot.plotName != "Operating Point" || plot.points != 1 ||
      !TrimSpace(dataText.substr(std::min(data.at, dataText.size()))).empty()) {
    error = "the run gave more than its operating point";
    return false;
  }
  if (!PutInPlotOrder(plot.variables)) {
    error = "the operating point's vectors have no sure order";
    return false;
  }
  if (!TakeOperatingPointPlot(plot, probes, point, error)) return false;
  RawCursor currents{currentsText};
  TakeCurrentPlots(currents, point);
  return true;
}

BiasFileContent CollectBiasValues(const OperatingPoint& point, const std::vector<BiasCurrentProbe>& probes) {
  BiasFileContent content;
  content.nodes = point.voltages;
  // A name ngspice gave twice keeps its first value.
  NameTable currents;
  currents.EmplaceEach(
      point.currents.size(), [&point](std::size_t k) { return std::string_view(point.currents[k].name); },
      [](std::size_t, std::size_t, bool) {});
  content.devices.reserve(probes.size());
  for (const BiasCurrentProbe& p : probes) {
    if (const std::size_t* found = currents.Find(p.vector)) {
      content.devices.push_back({p.device, point.currents[*found].value});
    }
  }
  return content;
}

}  // namespace qv
