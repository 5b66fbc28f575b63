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

}  // namespace

std::optional<SensedTerminal> SensedTerminalOf(const std::string& variable) {
  const std::size_t open = variable.find('(');
  if (open == std::string::npos || open == 0 || variable.back() != ')') return std::nullopt;
  const std::string head = Upper(variable.substr(0, open));
  if (head[0] != 'I') return std::nullopt;
  const std::string device = variable.substr(open + 1, variable.size() - open - 2);
  if (!IsSimpleName(device)) return std::nullopt;
  const std::string_view modifier = std::string_view(head).substr(1);
  const char letter = AsciiUpper(device[0]);
  const std::string_view terminals = Terminals(letter);
  if (modifier.size() == 1 && !terminals.empty()) {
    const std::size_t at = terminals.find(modifier[0]);
    if (at != std::string_view::npos) return SensedTerminal{Lower(device), at + 1};
  }
  if (!modifier.empty() && !IsAcModifier(modifier)) return std::nullopt;
  // Two-terminal parts, controlled sources, switches and a transmission
  // line's first port: the current into the first node.
  if (std::string_view("RCDSWBGFIT").find(letter) != std::string_view::npos) return SensedTerminal{Lower(device), 1};
  return std::nullopt;
}

std::string SenseSourceName(const SensedTerminal& terminal) {
  return "v" + terminal.device + "_qvsense" + std::to_string(terminal.field);
}

std::string SenseCurrentName(const SensedTerminal& terminal) { return "i(" + SenseSourceName(terminal) + ")"; }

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
