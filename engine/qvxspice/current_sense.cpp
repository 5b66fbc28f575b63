#include "engine/qvxspice/current_sense.h"

#include <algorithm>
#include <cctype>

#include "common/ascii_text.h"
#include "engine/qvxspice/probe_translation.h"

namespace qv {

namespace {

// The terminals of a device letter in statement order ("CBE" of Q: the
// collector is the first node). A bipolar transistor's substrate node is
// left out: the word after the emitter may as well be the model.
std::string_view Terminals(char letter) {
  switch (letter) {
    case 'Q': return "CBE";
    case 'M': return "DGSB";
    case 'J':
    case 'Z': return "DGS";
    default: return std::string_view();
  }
}

// A name of the top level's own: no part of a subcircuit (X1.R2) and none
// of ngspice's (@r1[i]).
bool IsSimpleName(std::string_view text) { return IsPlainName(text) && text.find_first_of("@[].") == std::string_view::npos; }

// "x1.x2.q1": the instance path "x1.x2" and the part "q1", lower case;
// false when a word of it is no plain name.
bool SplitPartPath(const std::string& text, std::string& path, std::string& device) {
  const std::size_t dot = text.rfind('.');
  device = dot == std::string::npos ? text : text.substr(dot + 1);
  path = dot == std::string::npos ? std::string() : Lower(text.substr(0, dot));
  if (!IsSimpleName(device)) return false;
  for (std::size_t from = 0; !path.empty();) {
    const std::size_t end = std::min(path.find('.', from), path.size());
    if (!IsSimpleName(std::string_view(path).substr(from, end - from))) return false;
    if (end == path.size()) break;
    from = end + 1;
  }
  return true;
}

// The data file's name of the current into a part's terminal: "ic" of a
// bipolar transistor's first terminal, "i" of a two-terminal part.
std::string CurrentHead(char letter, std::size_t field) {
  const std::string_view terminals = Terminals(AsciiUpper(letter));
  if (field >= 1 && field <= terminals.size()) return std::string("i") + AsciiLower(terminals[field - 1]);
  return "i";
}

}  // namespace

std::optional<SensedTerminal> SensedTerminalOf(const std::string& variable) {
  const std::size_t open = variable.find('(');
  if (open == std::string::npos || open == 0 || variable.back() != ')') return std::nullopt;
  const std::string head = Upper(variable.substr(0, open));
  if (head[0] != 'I') return std::nullopt;
  std::string path, device;
  if (!SplitPartPath(variable.substr(open + 1, variable.size() - open - 2), path, device)) return std::nullopt;
  const std::string_view modifier = std::string_view(head).substr(1);
  const char letter = AsciiUpper(device[0]);
  const std::string_view terminals = Terminals(letter);
  if (modifier.size() == 1 && !terminals.empty()) {
    const std::size_t at = terminals.find(modifier[0]);
    if (at != std::string_view::npos) return SensedTerminal{Lower(device), at + 1, path};
  }
  if (!modifier.empty() && !IsAcModifier(modifier)) return std::nullopt;
  // Two-terminal parts, controlled sources, switches and a transmission
  // line's first port: the current into the first node.
  if (std::string_view("RCDSWBGFIT").find(letter) != std::string_view::npos)
    return SensedTerminal{Lower(device), 1, path};
  return std::nullopt;
}

std::vector<SensedTerminal> EverythingSensedTerminals(std::string_view statement, bool withLinear) {
  std::size_t end = 0;
  while (end < statement.size() && statement[end] != ' ' && statement[end] != '\t') ++end;
  const std::string device = Lower(statement.substr(0, end));
  if (device.empty() || !IsSimpleName(device)) return {};
  const char letter = AsciiUpper(device[0]);
  std::size_t fields = Terminals(letter).size();
  if (std::string_view("DSWGFIT").find(letter) != std::string_view::npos) fields = 1;
  if ((letter == 'R' || letter == 'C') && withLinear) fields = 1;
  // A field-effect transistor's currents keep Kirchhoff's law exactly: the
  // data file has its last terminal's current from the others'
  // (DerivedTerminalOf). A bipolar transistor keeps all three, as the
  // substrate junction of its model takes a current of its own.
  if (DerivesLastTerminal(letter)) fields = Terminals(letter).size() - 1;
  // A behavioural source of a voltage has a branch current of its own.
  if (letter == 'B') {
    const std::string upper = Upper(statement.substr(end));
    std::size_t at = upper.find_first_not_of(" \t");
    for (int word = 0; word < 2 && at != std::string::npos; ++word)
      at = upper.find_first_not_of(" \t", upper.find_first_of(" \t", at));
    fields = at != std::string::npos && upper[at] == 'I' ? 1 : 0;
  }
  std::vector<SensedTerminal> terminals;
  for (std::size_t f = 1; f <= fields; ++f) terminals.push_back(SensedTerminal{device, f, std::string()});
  return terminals;
}

std::string SenseSourceName(const SensedTerminal& terminal) {
  return "v" + terminal.device + "_qvsense" + std::to_string(terminal.field);
}

std::string SenseCurrentName(const SensedTerminal& terminal) {
  // ngspice names a part of a subcircuit instance by its letter, the
  // instance path and its own name.
  if (!terminal.path.empty()) return "i(v." + terminal.path + "." + SenseSourceName(terminal) + ")";
  return "i(" + SenseSourceName(terminal) + ")";
}

std::optional<SensedTerminal> SenseCurrentTerminal(std::string_view vector) {
  static constexpr std::string_view kMark = "_qvsense";
  if (vector.size() < 4 || AsciiLower(vector[0]) != 'i' || vector[1] != '(' || vector.back() != ')')
    return std::nullopt;
  const std::string inner = Lower(vector.substr(2, vector.size() - 3));
  const std::size_t mark = inner.rfind(kMark);
  if (mark == std::string::npos) return std::nullopt;
  const std::string_view digits = std::string_view(inner).substr(mark + kMark.size());
  if (digits.empty() || digits.size() > 2 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::string path;
  std::string source = inner.substr(0, mark);
  if (StartsWithNoCase(source, "v.")) {
    const std::size_t dot = source.rfind('.');
    if (dot <= 2) return std::nullopt;
    path = source.substr(2, dot - 2);
    source = source.substr(dot + 1);
  }
  if (source.size() < 2 || source[0] != 'v') return std::nullopt;
  return SensedTerminal{source.substr(1), static_cast<std::size_t>(std::stoi(std::string(digits))), path};
}

std::string TerminalCurrentDataName(const SensedTerminal& terminal) {
  const std::string path = terminal.path.empty() ? std::string() : terminal.path + ".";
  return CurrentHead(terminal.device[0], terminal.field) + "(" + path + terminal.device + ")";
}

std::string SenseCurrentDataName(std::string_view vector) {
  const std::optional<SensedTerminal> terminal = SenseCurrentTerminal(vector);
  return terminal ? TerminalCurrentDataName(*terminal) : std::string();
}

bool DerivesLastTerminal(char letter) {
  const char upper = AsciiUpper(letter);
  return upper == 'M' || upper == 'J' || upper == 'Z';
}

std::size_t TerminalCount(char letter) { return Terminals(AsciiUpper(letter)).size(); }

bool IsSenseNodeName(std::string_view name) {
  std::string lower = Lower(name);
  if (lower.size() > 3 && lower[0] == 'v' && lower[1] == '(' && lower.back() == ')')
    lower = lower.substr(2, lower.size() - 3);
  const std::size_t dot = lower.rfind('.');
  const std::string_view node = std::string_view(lower).substr(dot == std::string::npos ? 0 : dot + 1);
  const std::size_t sense = node.rfind("_sense");
  if (node.substr(0, 3) != "qv_" || sense == std::string_view::npos || sense + 6 >= node.size()) return false;
  const std::string_view digits = node.substr(sense + 6);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string SenseNodeName(const SensedTerminal& terminal) {
  return "qv_" + terminal.device + "_sense" + std::to_string(terminal.field);
}

std::vector<std::string> WithSenseSources(std::string_view statement, const std::vector<SensedTerminal>& terminals) {
  // The nodes are plain words after the name; what follows the last of
  // them stays as written.
  std::vector<std::pair<std::size_t, std::size_t>> words;  // start, length
  std::size_t last = 0;
  for (const SensedTerminal& t : terminals) last = std::max(last, t.field);
  std::size_t at = 0;
  while (words.size() <= last) {
    while (at < statement.size() && (statement[at] == ' ' || statement[at] == '\t')) ++at;
    if (at >= statement.size()) return {};
    std::size_t end = at;
    while (end < statement.size() && statement[end] != ' ' && statement[end] != '\t') ++end;
    const std::string_view word = statement.substr(at, end - at);
    if (words.size() > 0 && word.find_first_of("(){}=") != std::string_view::npos) return {};
    words.emplace_back(at, end - at);
    at = end;
  }
  std::string element;
  std::vector<std::string> sources;
  std::size_t copied = 0;
  for (std::size_t w = 1; w < words.size(); ++w) {
    for (const SensedTerminal& t : terminals) {
      if (t.field != w) continue;
      const std::string node(statement.substr(words[w].first, words[w].second));
      element += std::string(statement.substr(copied, words[w].first - copied)) + SenseNodeName(t);
      copied = words[w].first + words[w].second;
      // From the node into the terminal: the source's branch current is
      // the current into the part.
      sources.push_back(SenseSourceName(t) + " " + node + " " + SenseNodeName(t) + " DC 0");
      break;
    }
  }
  element += std::string(statement.substr(copied));
  std::vector<std::string> lines{element};
  lines.insert(lines.end(), sources.begin(), sources.end());
  return lines;
}

NamedInVariable NamesOfVariable(const std::string& variable, bool bareNodes) {
  NamedInVariable names;
  const std::size_t open = variable.find('(');
  if (open == std::string::npos) {
    if (bareNodes && IsSimpleName(variable)) names.nodes.push_back(Lower(variable));
    return names;
  }
  if (open == 0 || variable.back() != ')') return names;
  const char head = AsciiUpper(variable[0]);
  const std::string inside = variable.substr(open + 1, variable.size() - open - 2);
  if (head == 'V') {
    std::size_t from = 0;
    for (;;) {
      const std::size_t comma = inside.find(',', from);
      const std::string node = inside.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      if (IsSimpleName(node)) names.nodes.push_back(Lower(node));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  } else if (head == 'I' && IsSimpleName(inside)) {
    names.devices.push_back(Lower(inside));
  }
  return names;
}

}  // namespace qv
