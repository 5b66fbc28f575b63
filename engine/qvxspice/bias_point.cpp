#include "engine/qvxspice/bias_point.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "common/ascii_text.h"
#include "common/c_locale.h"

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

std::string FirstWord(std::string_view text) {
  text = TrimLeftBlanks(text);
  std::size_t end = 0;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  return std::string(text.substr(0, end));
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

// The lines of text without their line ends ("\r\n" or "\n"), as views
// into it: a bias point of many devices is tens of thousands of lines.
std::vector<std::string_view> LineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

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

// One plot of an ASCII raw file from lines[i] on: its variables with their
// values, i left after its values. False with error set when it is no
// readable real plot of one point.
struct RawVariable {
  std::string name;
  bool voltage = false;
  double value = 0;
};
bool ReadOnePointPlot(const std::vector<std::string_view>& lines, std::size_t& i, std::vector<RawVariable>& variables,
                      std::string& error) {
  variables.clear();
  long long count = -1;
  for (; i < lines.size(); ++i) {
    const std::string_view t = TrimSpace(lines[i]);
    if (t.rfind("Flags:", 0) == 0 && Lower(t).find("complex") != std::string::npos) {
      error = "the operating point has complex values";
      return false;
    }
    if (t.rfind("No. Variables:", 0) == 0) count = StrToLL(TrimSpace(t.substr(14)));
    if (t == "Variables:") break;
  }
  if (count <= 0 || i == lines.size()) {
    error = "no variables";
    return false;
  }
  for (++i; i < lines.size() && static_cast<long long>(variables.size()) < count; ++i) {
    // index, name, type, and what ngspice adds after them
    std::string_view fields[3];
    std::size_t found = 0;
    for (std::size_t at = 0; found < 3;) {
      while (at < lines[i].size() && (lines[i][at] == ' ' || lines[i][at] == '\t')) ++at;
      if (at == lines[i].size()) break;
      const std::size_t start = at;
      while (at < lines[i].size() && lines[i][at] != ' ' && lines[i][at] != '\t') ++at;
      fields[found++] = lines[i].substr(start, at - start);
    }
    if (found < 3) {
      error = "bad variable line: " + std::string(lines[i]);
      return false;
    }
    variables.push_back({Lower(Unwrap(fields[1])), fields[2] == "voltage", 0.0});
  }
  if (i >= lines.size() || TrimSpace(lines[i]) != "Values:") {
    error = "no values";
    return false;
  }
  std::size_t values = 0;
  for (++i; i < lines.size() && values < variables.size(); ++i) {
    std::string_view words[2];
    std::size_t count = FirstWords(lines[i], words, 2);
    if (count == 0) continue;
    if (values == 0 && count == 2) {  // the point's index
      words[0] = words[1];
      count = 1;
    }
    double v = 0;
    if (count != 1 || !ParseDouble(words[0], v)) {
      error = "bad value line: " + std::string(lines[i]);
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

void BiasProbeScanner::Line(std::string_view line) {
  if (title_) {
    title_ = false;
    return;
  }
  if (ended_) return;
  const std::string_view t = TrimLeftBlanks(line);
  if (t.empty() || t[0] == '*' || t[0] == '+') return;
  const std::string word = FirstWord(t);
  const std::string keyword = Upper(word);
  if (inControl_) {
    if (keyword == ".ENDC") inControl_ = false;
    return;
  }
  if (keyword == ".CONTROL") inControl_ = true;
  if (keyword == ".SUBCKT") ++subcircuitDepth_;
  if (keyword == ".ENDS" && subcircuitDepth_ > 0) --subcircuitDepth_;
  if (keyword == ".END") {
    ended_ = true;
    return;
  }
  if (subcircuitDepth_ > 0 || word.size() < 2 || t[0] == '.') return;
  const std::string lower = Lower(word);
  auto add = [&](const char* parameter) { probes_.push_back({word, "@" + lower + "[" + parameter + "]", true}); };
  switch (keyword[0]) {
    case 'V':
    case 'E':
    case 'H': probes_.push_back({word, lower, false}); break;
    case 'R':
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

namespace {

// A line of the bias point's control block; speaks when what ngspice says
// running it (its errors above all) must not mix with a run's own output.
struct BiasControlLine {
  std::string text;
  bool speaks = false;
};

std::vector<BiasControlLine> BiasControlLines(const std::vector<BiasCurrentProbe>& probes, const std::string& rawPath) {
  const std::string raw = rawPath.find_first_of(" \t") != std::string::npos ? "\"" + rawPath + "\"" : rawPath;
  std::vector<BiasControlLine> control{
      {"set filetype=ascii"}, {"save all"}, {"op", true}, {"write " + raw + " all", true}};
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
    control.insert(
        control.end(),
        {{"destroy all"}, {"setplot new"}, {std::string("let ") + kBiasScaleName + " = 0"}, {"set appendwrite"}});
    control.insert(control.end(), asks.begin(), asks.end());
  }
  return control;
}

}  // namespace

std::vector<std::string> BiasPointControl(const std::vector<BiasCurrentProbe>& probes, const std::string& rawPath) {
  std::vector<std::string> control{".control"};
  for (BiasControlLine& line : BiasControlLines(probes, rawPath)) control.push_back(std::move(line.text));
  control.push_back(".endc");
  return control;
}

std::vector<std::string> RunWithBiasPointControl(const std::vector<BiasCurrentProbe>& probes,
                                                 const std::string& rawName, const std::string& biasRawName,
                                                 const std::string& logName, const std::string& runEnded,
                                                 const std::string& ended) {
  std::vector<std::string> control{".control", "run " + rawName, "echo " + runEnded};
  for (const BiasControlLine& line : BiasControlLines(probes, biasRawName))
    control.push_back(line.speaks ? line.text + " >& " + logName : line.text);
  control.insert(control.end(), {"echo " + ended, "quit", ".endc"});
  return control;
}

bool ReadOperatingPoint(const std::string& rawText, OperatingPoint& point, std::string& error) {
  point = OperatingPoint();
  const std::vector<std::string_view> lines = LineViews(rawText);
  std::size_t i = 0;
  std::vector<RawVariable> variables;
  if (!ReadOnePointPlot(lines, i, variables, error)) return false;
  for (const RawVariable& v : variables) (v.voltage ? point.voltages : point.currents).push_back({v.name, v.value});
  // The device currents' plots: what follows their scale is a current. A
  // plot ngspice left unfinished gives none, and none come after it.
  std::string ignored;
  while (i < lines.size()) {
    if (TrimSpace(lines[i]).empty()) {
      ++i;
      continue;
    }
    if (!ReadOnePointPlot(lines, i, variables, ignored)) break;
    for (std::size_t k = 1; k < variables.size(); ++k)
      point.currents.push_back({variables[k].name, variables[k].value});
  }
  return true;
}

BiasFileContent CollectBiasValues(const OperatingPoint& point, const std::vector<BiasCurrentProbe>& probes) {
  BiasFileContent content;
  content.nodes = point.voltages;
  // A name ngspice gave twice keeps its first value.
  std::unordered_map<std::string_view, double> currents;
  currents.reserve(point.currents.size());
  for (const BiasValue& c : point.currents) currents.emplace(c.name, c.value);
  content.devices.reserve(probes.size());
  for (const BiasCurrentProbe& p : probes) {
    if (const auto found = currents.find(p.vector); found != currents.end()) {
      content.devices.push_back({p.device, found->second});
    }
  }
  return content;
}

}  // namespace qv
