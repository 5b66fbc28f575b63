#include "engine/qvxspice/probe_translation.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "common/ascii_text.h"
#include "engine/qvxspice/deck_words.h"

namespace qv {

namespace {

// ngspice's name of a terminal current of a semiconductor device: IC(Q1) is
// @q1[ic]. Empty when the device has no such terminal.
std::string TerminalCurrent(char device, char terminal) {
  std::string_view terminals;
  switch (device) {
    case 'Q': terminals = "CBES"; break;
    case 'M': terminals = "DGSB"; break;
    case 'J': terminals = "DGS"; break;
    case 'Z': terminals = "DGS"; break;
    default: return std::string();
  }
  // The terminal must come in upper case, as both callers pass it. IE(M1) finds no E among the
  // terminals and gives an empty string.
  if (terminals.find(terminal) == std::string_view::npos) return std::string();
  return std::string(1, static_cast<char>(std::tolower(terminal)));
}

// A part inside a subcircuit (X1.R1, X1.X2.L1), by the name ngspice gives it
// once the subcircuits are expanded: its letter, then the instance path
// ("r.x1.r1"). Resistors, capacitors and the parts with a branch current
// only: ngspice's vector of a diode's or transistor's current leaves out the
// charge currents of its capacitances, and a sense source cannot go into a
// subcircuit's statement for one of its instances.
std::string SubcircuitCurrentSaveName(std::string_view modifier, const std::string& device) {
  // The last dot parts the instance path from the part: X1.X2.L1 gives the path x1.x2 and the part
  // l1, and so i(l.x1.x2.l1).
  const std::size_t dot = device.rfind('.');
  if (dot == 0 || dot + 1 >= device.size()) return std::string();
  // Refuses terminal currents such as IC(X1.Q1). IG(X1.M1) passes, since G is an AC modifier too,
  // but ends in the default case below because of its M.
  if (!modifier.empty() && !IsAcModifier(modifier)) return std::string();
  const std::string path = Lower(device.substr(0, dot));
  const std::string part = Lower(device.substr(dot + 1));
  const std::string name = std::string(1, part[0]) + "." + path + "." + part;
  switch (AsciiUpper(part[0])) {
    case 'V':
    case 'E':
    case 'H':
    case 'L':
      return "i(" + name + ")";
    case 'R':
    case 'C':
      return "@" + name + "[i]";
    default:
      return std::string();
  }
}

std::string CurrentSaveName(std::string_view modifier, const std::string& device) {
  // Also refuses an empty device, so reading device[0] below is valid.
  if (!IsPlainName(device)) return std::string();
  if (device.find('.') != std::string::npos) return SubcircuitCurrentSaveName(modifier, device);
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(device[0])));
  const std::string name = Lower(device);
  // The terminal is tried before the AC modifier because G can be either: IG(M1) is the gate
  // current @m1[ig], while IG(R1) finds no terminal and becomes @r1[i].
  if (modifier.size() == 1) {
    std::string terminal = TerminalCurrent(letter, modifier[0]);
    if (!terminal.empty()) return "@" + name + "[i" + terminal + "]";
  }
  // What is neither a terminal of this device nor an AC modifier has no vector, such as IC(R1).
  if (!modifier.empty() && !IsAcModifier(modifier)) return std::string();
  switch (letter) {
    case 'V':
    case 'E':
    case 'H':
    case 'L':
      return "i(" + name + ")";  // elements with a branch current of their own
    case 'R':
    case 'C':
      return "@" + name + "[i]";
    case 'D':
      return "@" + name + "[id]";
    // Transistors end here when no terminal was named: I(Q1) does not say which current is meant.
    default:
      return std::string();
  }
}

}  // namespace

// Square brackets and @ are allowed, so that ngspice's own names such as @r1[i] pass; parentheses,
// quotes and the listed operators mark an expression.
bool IsPlainName(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    // The cast matters for bytes above 127: isspace is undefined for negative values.
    if (std::isspace(static_cast<unsigned char>(c))) return false;
    if (std::string_view("(){}\"'=*/,;").find(c) != std::string_view::npos) return false;
  }
  return true;
}

bool IsAcModifier(std::string_view upper) {
  static const char* const kModifiers[] = {"DB", "P", "M", "A", "R", "I", "G", "GV", "DBM", "DBMV", "T"};
  for (const char* m : kModifiers) {
    if (upper == m) return true;
  }
  return false;
}

std::vector<std::string> SplitProbeWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  int depth = 0;
  for (char c : text) {
    if (c == ';' && depth == 0) break;
    if (c == '(' || c == '[' || c == '{') ++depth;
    // A closing bracket without an opening one is ignored; a negative depth would stop all later
    // splitting. The three kinds of bracket share one count and are not matched against each
    // other.
    if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    const bool separator = depth == 0 && (c == ' ' || c == '\t' || c == ',');
    if (separator) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word has no separator behind it and is added here.
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string NgspiceSaveName(const std::string& variable) {
  const std::size_t open = variable.find('(');
  if (open == std::string::npos) {
    // A bare node name, or one of ngspice's own names (all, @r1[i]).
    return IsPlainName(variable) ? Lower(variable) : std::string();
  }
  // The first '(' must follow at least one letter, which makes head[0] and the modifier below
  // valid, and the ')' must be the last character.
  if (open == 0 || variable.back() != ')') return std::string();
  const std::string head = Upper(variable.substr(0, open));
  const std::string inside = variable.substr(open + 1, variable.size() - open - 2);
  // Catches expressions that merely begin and end like a variable: V(A)+V(B) leaves "A)+V(B"
  // inside.
  if (inside.find_first_of("()") != std::string::npos) return std::string();
  const std::string_view modifier = std::string_view(head).substr(1);
  if (head[0] == 'V') {
    // The modifier is checked but not passed on: VDB(OUT) saves the complex v(out).
    if (!modifier.empty() && !IsAcModifier(modifier)) return std::string();
    const std::size_t comma = inside.find(',');
    if (comma == std::string::npos) return IsPlainName(inside) ? "v(" + Lower(inside) + ")" : std::string();
    const std::string a = inside.substr(0, comma);
    const std::string b = inside.substr(comma + 1);
    if (!IsPlainName(a) || !IsPlainName(b)) return std::string();
    // A second comma stays in b, where IsPlainName refuses it, so at most two nodes get this far.
    return "v(" + Lower(a) + "," + Lower(b) + ")";
  }
  if (head[0] == 'I') return CurrentSaveName(modifier, inside);
  return std::string();
}

// An open below 2 means there is no modifier, as in I(R1), and the variable is only put in lower
// case.
std::string ProbeDataName(const std::string& variable) {
  const std::size_t open = variable.find('(');
  if (open == std::string::npos || open < 2 || open + 1 >= variable.size() || AsciiUpper(variable[0]) != 'I') {
    return Lower(variable);
  }
  // IC(Q1) is a terminal current, IP(R1) the phase of I(R1); IG(X1.M1) is
  // the gate current of M1 inside X1.
  const std::string modifier = Upper(variable.substr(1, open - 1));
  if (!IsAcModifier(modifier)) return Lower(variable);
  const std::size_t dot = variable.rfind('.');
  // Finds the device's letter: after the last dot when that lies inside the parentheses, else
  // right after the '('. For IG(X1.M1) it is the M.
  const std::size_t part = dot == std::string::npos || dot < open ? open + 1 : dot + 1;
  if (modifier.size() == 1 && part < variable.size() &&
      !TerminalCurrent(AsciiUpper(variable[part]), modifier[0]).empty()) {
    return Lower(variable);
  }
  // Drops the modifier and keeps the rest from the '(' on: IDB(X1.L1) becomes i(x1.l1).
  return "i" + Lower(variable.substr(open));
}

// One word that is no such option is enough for false, VONLY included; an empty list gives true.
bool ProbeSavesEverything(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    const bool option = EqualsNoCase(word, "REAL4DATA") || EqualsNoCase(word, "NOSUBCKT") ||
                        EqualsNoCase(word, "ALL") || StartsWithNoCase(word, "TSAVEMIN");
    if (!option) return false;
  }
  return true;
}

ProbeTranslation TranslateProbeWords(const std::vector<std::string>& words) {
  ProbeTranslation result;
  bool savesEverything = words.empty();
  bool namedVariable = false;
  // Keeps each name once, whatever its case: V(OUT) and VDB(OUT) both become v(out).
  auto add = [&result](const std::string& name) {
    for (const std::string& have : result.saveNames) {
      if (Lower(have) == Lower(name)) return;
    }
    result.saveNames.push_back(name);
  };
  for (const std::string& word : words) {
    const std::string upper = Upper(word);
    if (upper == "REAL4DATA") {
      result.optionsNotFollowed.push_back("REAL4DATA: the XSPICE engine saves its data in double precision");
      continue;
    }
    if (upper.rfind("TSAVEMIN", 0) == 0) {
      const std::vector<std::string> f = SplitDeckFields(word);
      double interval = 0;
      // Needs exactly a keyword and a value above 0; otherwise the option is reported and
      // saveInterval keeps its earlier value.
      if (f.size() != 2 || !ParseDeckNumber(f[1], interval) || interval <= 0) {
        result.optionsNotFollowed.push_back(word + ": no time above 0; every point computed is saved");
      } else {
        result.saveInterval = interval;
      }
      continue;
    }
    if (upper == "NOSUBCKT") {
      result.optionsNotFollowed.push_back("NOSUBCKT: ngspice cannot leave the nodes inside subcircuits out; they are saved too");
      savesEverything = true;
      continue;
    }
    if (upper == "VONLY") {
      result.voltagesOnly = true;
      add("allv");
      // Counts as a named variable, so that "all" is not added below and does not widen the choice
      // again.
      namedVariable = true;
      continue;
    }
    // Set before the name is known to exist: a statement whose variables all end in leftOut does
    // not turn into one that saves everything.
    namedVariable = true;
    const std::string name = NgspiceSaveName(word);
    if (name.empty()) {
      result.leftOut.push_back(word);
    } else {
      add(name);
      // ngspice names these otherwise than the netlist: @r1[i], i(l.x1.l1).
      if (name[0] == '@' || (upper[0] == 'I' && name != ProbeDataName(word))) {
        // Recorded only where the names differ or ngspice's begins with @: I(R1) gives @r1[i] with
        // i(r1), while I(V1) is i(v1) in both and needs no entry.
        result.savedAs.emplace_back(name, ProbeDataName(word));
      }
    }
  }
  // Decided after the loop, because a variable may follow NOSUBCKT: "NOSUBCKT V(OUT)" saves v(out)
  // alone.
  if (savesEverything && !namedVariable) add("all");
  return result;
}

}  // namespace qv
