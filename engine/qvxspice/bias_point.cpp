#include "engine/qvxspice/bias_point.h"

#include <cstddef>
#include <sstream>
#include <string_view>

#include "common/ascii_text.h"
#include "common/c_locale.h"
#include "common/text_lines.h"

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

std::vector<std::string> BiasPointControl(const std::vector<BiasCurrentProbe>& probes, const std::string& rawPath) {
  std::vector<std::string> control{".control", "set filetype=ascii"};
  // "save" lines stay short: ngspice reads long lines, but a listing of
  // the deck stays readable.
  std::string save = "save all";
  for (const BiasCurrentProbe& p : probes) {
    if (!p.save) continue;
    if (save.size() > 200) {
      control.push_back(save);
      save = "save";
    }
    save += " " + p.vector;
  }
  control.push_back(save);
  control.push_back("op");
  const bool quote = rawPath.find_first_of(" \t") != std::string::npos;
  control.push_back("write " + (quote ? "\"" + rawPath + "\"" : rawPath) + " all");
  control.push_back(".endc");
  return control;
}

std::vector<std::string> RunWithBiasPointControl(const std::vector<BiasCurrentProbe>& probes,
                                                 const std::string& rawName, const std::string& biasRawName,
                                                 const std::string& logName, const std::string& runEnded,
                                                 const std::string& ended) {
  std::vector<std::string> control{".control", "run " + rawName, "echo " + runEnded};
  const std::vector<std::string> bias = BiasPointControl(probes, biasRawName);
  // Without its own ".control" and ".endc".
  for (std::size_t i = 1; i + 1 < bias.size(); ++i) {
    const bool speaks = bias[i] == "op" || bias[i].rfind("write ", 0) == 0;
    control.push_back(speaks ? bias[i] + " >& " + logName : bias[i]);
  }
  control.insert(control.end(), {"echo " + ended, "quit", ".endc"});
  return control;
}

bool ReadOperatingPoint(const std::string& rawText, OperatingPoint& point, std::string& error) {
  point = OperatingPoint();
  const std::vector<std::string> lines = SplitLines(rawText);
  long long count = -1;
  std::size_t i = 0;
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
  struct Variable {
    std::string name;
    bool voltage = false;
  };
  std::vector<Variable> variables;
  for (++i; i < lines.size() && static_cast<long long>(variables.size()) < count; ++i) {
    std::istringstream in(lines[i]);
    std::string index, name, type;
    if (!(in >> index >> name >> type)) {
      error = "bad variable line: " + lines[i];
      return false;
    }
    variables.push_back({Lower(Unwrap(name)), type == "voltage"});
  }
  if (i >= lines.size() || TrimSpace(lines[i]) != "Values:") {
    error = "no values";
    return false;
  }
  std::vector<double> values;
  for (++i; i < lines.size() && values.size() < variables.size(); ++i) {
    std::vector<std::string> words = Words(lines[i]);
    if (words.empty()) continue;
    if (values.empty() && words.size() == 2) words.erase(words.begin());  // the point's index
    double v = 0;
    if (words.size() != 1 || !ParseDouble(words[0], v)) {
      error = "bad value line: " + lines[i];
      return false;
    }
    values.push_back(v);
  }
  if (values.size() != variables.size()) {
    error = "fewer values than variables";
    return false;
  }
  for (std::size_t k = 0; k < variables.size(); ++k)
    (variables[k].voltage ? point.voltages : point.currents).push_back({variables[k].name, values[k]});
  return true;
}

BiasFileContent CollectBiasValues(const OperatingPoint& point, const std::vector<BiasCurrentProbe>& probes) {
  BiasFileContent content;
  content.nodes = point.voltages;
  for (const BiasCurrentProbe& p : probes) {
    for (const BiasValue& c : point.currents) {
      if (c.name != p.vector) continue;
      content.devices.push_back({p.device, c.value});
      break;
    }
  }
  return content;
}

}  // namespace qv
