/*
 * Turns one logic part statement into XSPICE instances and models, or into the reason it is
 * refused. The type word is split into name and count, the name is looked up in a table, and the
 * count fixes how many pins must follow. The pins are then sorted into outputs and inputs, and the
 * gates are written between an input bridge and an output bridge. No state outlives a call.
 */
#include "engine/qvxspice/digital_translation.h"

#include <cctype>

#include "common/ascii_text.h"
#include "engine/qvxspice/deck_words.h"

namespace qv {

namespace {

// More inputs or gates than this is no symbol the editor draws.
constexpr int kMaxLogicCount = 256;

// The logic levels of the bridges and the gates' timing (see the header).
constexpr const char* kInputBridge = "adc_bridge(in_low=0.8 in_high=2.0)";
constexpr const char* kOutputBridge = "dac_bridge(out_low=0 out_high=5 out_undef=2.5 t_rise=1e-9 t_fall=1e-9)";
// Starts with its bracket because it is appended straight to the model's type, as in
// "d_nand(rise_delay=...".
constexpr const char* kGateTiming = "(rise_delay=1e-9 fall_delay=1e-9)";

struct LogicType {
  const char* name;
  const char* model;  // ngspice's digital model
  bool gate;          // n inputs, one output; else n single gates
  int defaultCount;
};

// The names are in upper case because the type word is converted to upper case before the lookup.
constexpr LogicType kLogicTypes[] = {
    {"AND", "d_and", true, 2},  {"NAND", "d_nand", true, 2}, {"OR", "d_or", true, 2},
    {"NOR", "d_nor", true, 2},  {"XOR", "d_xor", true, 2},   {"XNOR", "d_xnor", true, 2},
    {"BUF", "d_buffer", false, 1}, {"INV", "d_inverter", false, 1},
};

// The type word's name and count: "NAND(3)" gives NAND and 3, "INV" the
// name and -1. False for any other form ("AND2", "RAM(8,4)").
bool SplitTypeWord(const std::string& word, std::string& name, int& count) {
  std::size_t i = 0;
  while (i < word.size() && std::isalpha(static_cast<unsigned char>(word[i]))) ++i;
  name = word.substr(0, i);
  count = -1;
  if (name.empty()) return false;
  if (i == word.size()) return true;
  // The length test demands at least one character between the brackets: "NAND(3)" has i = 4 and 7
  // characters, which just passes, while "NAND()" has 6 and fails.
  if (word[i] != '(' || word.back() != ')' || word.size() < i + 3) return false;
  const std::string digits = word.substr(i + 1, word.size() - i - 2);
  // Three digits at most keep std::stoi within range; a count such as 999 passes here and is
  // refused by the caller's limit.
  if (digits.size() > 3) return false;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  count = std::stoi(digits);
  return true;
}

// Writes the nodes as an XSPICE vector, "[a b c]"; a single node is bracketed too, since the
// bridges' ports are vectors.
std::string List(const std::vector<std::string>& nodes) {
  std::string text = "[";
  for (std::size_t i = 0; i < nodes.size(); ++i) text += (i ? " " : "") + nodes[i];
  return text + "]";
}

}  // namespace

bool IsLogicStatement(std::string_view text) {
  const std::string_view t = TrimLeftBlanks(text);
  return !t.empty() && AsciiUpper(t[0]) == 'U';
}

// A refusal returns before any line is written, so a result with an error has no lines. A warning
// comes together with a full translation.
LogicTranslation TranslateLogicStatement(std::string_view text) {
  LogicTranslation out;
  const std::vector<std::string> f = SplitDeckFields(text);
  const std::string reference = f.empty() ? std::string("U") : f[0];
  const std::string typeWord = f.size() > 1 ? Upper(f[1]) : std::string();
  const std::string named = "the logic part " + reference + (typeWord.empty() ? "" : " (" + typeWord + ")");
  std::string name;
  int count = -1;
  const LogicType* type = nullptr;
  if (SplitTypeWord(typeWord, name, count)) {
    for (const LogicType& t : kLogicTypes)
      if (name == t.name) type = &t;
  }
  // A statement without a type word also ends here, because an empty name fails the split. Past
  // this point f holds at least two words, so f.size() - 2 below cannot wrap.
  if (!type) {
    out.error = named +
                " cannot be run by the XSPICE engine: of the logic parts it runs only the gates AND, NAND, OR, "
                "NOR, XOR, XNOR, BUF and INV";
    return out;
  }
  // Only a missing count (-1) takes the default; a written 0, as in "AND(0)", stays and is
  // refused.
  if (count < 0) count = type->defaultCount;
  if (count < 1 || count > kMaxLogicCount) {
    out.error = named + " cannot be run by the XSPICE engine: its count of " +
                (type->gate ? std::string("inputs") : std::string("gates")) + " must lie from 1 to " +
                std::to_string(kMaxLogicCount);
    return out;
  }
  // NAND(3) needs 3 + 1 = 4 pins, INV(2) needs 2 * 2 = 4.
  const std::size_t pins = type->gate ? static_cast<std::size_t>(count) + 1 : 2 * static_cast<std::size_t>(count);
  if (f.size() < 2 + pins) {
    out.error = named + " has " + std::to_string(f.size() - 2) + " of its " + std::to_string(pins) +
                " pins in the netlist";
    return out;
  }
  if (f.size() > 2 + pins) {
    out.warning = named + ": the XSPICE engine runs it with its own logic levels and timing; " +
                  f[2 + pins] + (f.size() > 3 + pins ? " and what follows it are" : " is") + " not used";
  }
  const std::vector<std::string> nodes(f.begin() + 2, f.begin() + 2 + static_cast<std::ptrdiff_t>(pins));
  // Digital nodes and models of the part's own, named after it; ngspice's
  // code models are instances of the letter A.
  const std::string tag = "qvlogic_" + Lower(reference);
  const std::string inputModel = tag + "_in";
  const std::string outputModel = tag + "_out";
  const std::string gateModel = tag + "_gate";
  std::vector<std::string> analogueIn, digitalIn, analogueOut, digitalOut;
  // Outputs come first in the pin order. For INV(2), pins 1 and 2 are outputs and 3 and 4 inputs,
  // so the first inverter runs from digital node _3 to _1 and the second from _4 to _2.
  const std::size_t outputs = type->gate ? 1 : static_cast<std::size_t>(count);
  for (std::size_t i = 0; i < pins; ++i) {
    const bool output = i < outputs;
    (output ? analogueOut : analogueIn).push_back(nodes[i]);
    (output ? digitalOut : digitalIn).push_back(tag + "_" + std::to_string(i + 1));
  }
  const std::string instance = "A" + reference;
  out.lines.push_back("* " + reference + " " + typeWord + ": ngspice's digital gates between bridges");
  // "U1 NAND(3) y a b c" gives "AU1_IN [a b c] [qvlogic_u1_2 qvlogic_u1_3 qvlogic_u1_4]
  // qvlogic_u1_in".
  out.lines.push_back(instance + "_IN " + List(analogueIn) + " " + List(digitalIn) + " " + inputModel);
  if (type->gate) {
    out.lines.push_back(instance + " " + List(digitalIn) + " " + digitalOut[0] + " " + gateModel);
  } else {
    // Buffers and inverters have one input and one output per instance, so each gate gets a
    // numbered instance; all of them share the part's gate model.
    for (std::size_t g = 0; g < outputs; ++g)
      out.lines.push_back(instance + "_" + std::to_string(g + 1) + " " + digitalIn[g] + " " + digitalOut[g] + " " +
                          gateModel);
  }
  // The bridge's input side is written first, so here the digital nodes precede the analogue ones.
  out.lines.push_back(instance + "_OUT " + List(digitalOut) + " " + List(analogueOut) + " " + outputModel);
  out.lines.push_back(".model " + inputModel + " " + kInputBridge);
  out.lines.push_back(".model " + outputModel + " " + kOutputBridge);
  out.lines.push_back(".model " + gateModel + " " + type->model + kGateTiming);
  return out;
}

}  // namespace qv
