#include "schematic/simulation/netlist_templates.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "common/ascii_text.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/simulation/node_table.h"

namespace {

constexpr int kParameterTexts = 4;

using qv::StartsWith;

int PinCount(const PartRecord* part) { return part->symbol ? part->symbol->pinCount : 0; }

// Parameter text k (1 to 4) when the part has one.
const char* ParameterText(const PartRecord* part, int k) {
  const char* text = part->paramLines[k - 1];
  return text && *text ? text : nullptr;
}

void ReportOverflow(const PartRecord* part, std::size_t length) {
  ErrorBox(0, "SPICE netlist statement for part %s exceeds buffer size %d", part->reference,
           static_cast<int>(length));
}

// Builds one statement: the checked appends insert continuations, every
// append keeps the statement inside the buffer.
class StatementBuilder {
 public:
  StatementBuilder(const PartRecord* part, std::string* statement, int bufferSize)
      : part_(part), statement_(statement), bufferSize_(bufferSize) {}

  // A piece without continuation check (pins, literals, blanks).
  bool Put(const std::string& piece) {
    if (statement_->size() + piece.size() >= static_cast<std::size_t>(bufferSize_)) {
      ReportOverflow(part_, statement_->size() + piece.size());
      return false;
    }
    *statement_ += piece;
    return true;
  }
  // A piece that may start a continuation line.
  bool PutChecked(const std::string& piece) {
    if (!Check(piece)) return false;
    *statement_ += piece;
    return true;
  }
  // The continuation check alone, made with another text than the one
  // appended afterwards.
  bool Check(const std::string& piece) {
    return AppendWithContinuation(statement_, piece, bufferSize_, &lineLimit_, part_) >= 0;
  }

 private:
  const PartRecord* part_;
  std::string* statement_;
  int bufferSize_;
  int lineLimit_ = kFirstStatementLineLimit;
};

// The reference with the device letter in front when it does not start
// with it (a part numbered "5" with letter R is written R5).
std::string ReferenceWithLetter(const PartRecord* part) {
  char letter = qv::AsciiUpper(part->deviceLetter[0]);
  std::string reference = part->reference;
  if (letter != '\0' && qv::AsciiUpper(reference.empty() ? '\0' : reference[0]) != letter)
    reference.insert(0, 1, letter);
  return reference;
}

// Takes the thread's spare token list for its lifetime and gives it back,
// emptied, afterwards.
struct SpareTokens {
  SpareTokens() : tokens(std::move(Kept())) { Kept().clear(); }
  ~SpareTokens() {
    tokens.clear();
    Kept() = std::move(tokens);
  }
  SpareTokens(const SpareTokens&) = delete;
  SpareTokens& operator=(const SpareTokens&) = delete;
  static std::vector<NetlistToken>& Kept() {
    static thread_local std::vector<NetlistToken> kept;
    return kept;
  }
  std::vector<NetlistToken> tokens;
};

void PushAll(std::vector<NetlistToken>* tokens, std::initializer_list<std::string_view> texts) {
  for (std::string_view t : texts) tokens->push_back({std::string(t), true});
}

}  // namespace

std::string SymbolNameTail(const char* name) {
  if (!name || !*name) return std::string();
  return std::string(name + 1, strnlen(name + 1, 30));
}

std::string PartPinNodeName(SchematicDocument& doc, const PartRecord* part, int pin) {
  if (!part || !part->pinNodes || pin < 1 || pin > PinCount(part) || !doc.gNodeTable) return std::string();
  int node = part->pinNodes[pin - 1].node;
  if (node < 0 || node >= doc.gNodeCount) return std::string();
  return std::string(doc.gNodeTable[node].name, strnlen(doc.gNodeTable[node].name, sizeof doc.gNodeTable[node].name));
}

int SplitNetlistTemplate(const PartRecord* part, std::vector<NetlistToken>* tokens, int maxTokens) {
  tokens->clear();
  if (!part || !part->netlistTemplate) return 0;
  std::string current;
  auto emit = [&](bool blank) {
    // A "%" with nothing after it stands for nothing.
    if (current != "%") tokens->push_back({current, blank});
    current.clear();
  };
  for (const char* c = part->netlistTemplate; *c && static_cast<int>(tokens->size()) < maxTokens; ++c) {
    if (*c == ' ') {
      if (!current.empty()) emit(true);
    } else if (*c == '%') {
      if (current == "%") {
        current.clear();  // "%%": both dropped, nothing starts here
        continue;
      }
      if (!current.empty()) emit(false);
      current.assign(1, '%');
    } else {
      current += *c;
    }
  }
  if (!current.empty() && static_cast<int>(tokens->size()) < maxTokens) emit(false);
  return static_cast<int>(tokens->size());
}

int DefaultNetlistTemplate(const PartRecord* part, std::vector<NetlistToken>* tokens) {
  tokens->clear();
  if (!part || !part->symbol) return 0;
  std::string name = qv::Upper(part->symbol->name);
  std::size_t backslash = name.find('\\');
  if (backslash != std::string::npos) name.resize(backslash);
  if (name.empty()) return 0;
  char letter = part->deviceLetter[0] ? qv::AsciiUpper(part->deviceLetter[0]) : name[0];
  const std::string ref = part->reference;

  if (StartsWith(name, "M3") && letter == 'M') {
    // Three-pin MOS symbols: the bulk is joined to pin 3.
    PushAll(tokens, {ref, "%n", "%3", "%v", "%pn"});
  } else if (StartsWith(name, "FLINEAR") || StartsWith(name, "HLINEAR")) {
    // Current-controlled sources sense their current through a zero-volt
    // source of their own.
    const std::string sense = "VI@" + ref;
    PushAll(tokens, {ref, "%1", "%2", sense, "%v", "%pn", "\n", sense, "%3", "%4"});
  } else if (StartsWith(name, "EPOWER") || StartsWith(name, "GPOWER")) {
    const std::string sense = "VI@" + ref;
    PushAll(tokens, {ref, "%1", "%2", "POWER", "%3", "%4", sense, "%v", "%pn", "\n", sense, "%5", "%6"});
  } else if (name == "VAMM" || name == "VAMMH") {
    PushAll(tokens, {qv::AsciiUpper(ref.empty() ? '\0' : ref[0]) == 'V' ? ref : "VA_" + ref, "%n", "%v", "%pn"});
  } else if (letter == 'K') {
    PushAll(tokens, {ref, "%p1", "%v", "%pn"});
  } else if (letter == 'O' && (name == "OATOD" || name == "ODTOA")) {
    PushAll(tokens, {ref, SymbolNameTail(name.c_str()), "%n", "%v", "%pn"});
  } else if (letter == 'O') {
    PushAll(tokens, {ref, "%n", "%v", "%pn"});
  } else if (letter == 'U') {
    // Digital elements name their type after the reference (UNAND2: NAND2).
    PushAll(tokens, {ref, SymbolNameTail(name.c_str()), "%n", "%v", "%pn"});
  } else if (letter == 'W') {
    PushAll(tokens, {ref, "%n", "%p1", "%v", "%pn"});
  } else if (letter == 'X') {
    PushAll(tokens, {ref, "%n", "%v"});
    if (ParameterText(part, 1)) PushAll(tokens, {"PARAMS:"});
    PushAll(tokens, {"%pn"});
  } else if (letter == 'N' || letter == 'P' || letter == 'Y' || letter < 'A' || letter > 'Z') {
    ErrorBox(0, "%s no matching SPICE element %c available", part->reference, letter);
    return 0;
  } else {
    PushAll(tokens, {ref, "%n", "%v", "%pn"});
  }
  std::string& first = tokens->front().text;
  if (qv::AsciiUpper(first.empty() ? '\0' : first[0]) != letter) first.insert(0, 1, letter);
  return static_cast<int>(tokens->size());
}

int AppendWithContinuation(std::string* statement, const std::string& piece, int bufferSize, int* lineLimit,
                           const PartRecord* part) {
  std::size_t length = statement->size() + piece.size();
  if (length >= static_cast<std::size_t>(bufferSize)) {
    ReportOverflow(part, length);
    return -1;
  }
  if (length > static_cast<std::size_t>(*lineLimit)) {
    if (length + 3 >= static_cast<std::size_t>(bufferSize)) {
      ReportOverflow(part, length + 3);
      return -1;
    }
    *statement += "\n+ ";
    *lineLimit += kStatementLineGrowth;
    length += 3;
  }
  return static_cast<int>(length);
}

int ExpandNetlistTemplate(SchematicDocument& doc, const PartRecord* part, std::string* statement, int bufferSize) {
  statement->clear();
  if (!part) return 0;
  // One list's room serves every part of the run instead of being had and
  // given back for each; a call made while a message of this one is shown
  // gets a list of its own.
  SpareTokens spare;
  std::vector<NetlistToken>& tokens = spare.tokens;
  if (SplitNetlistTemplate(part, &tokens) == 0) {
    if (DefaultNetlistTemplate(part, &tokens) == 0) return 0;
  }
  StatementBuilder out(part, statement, bufferSize);
  int pins = PinCount(part);
  int lastUsedParameter = 0;
  for (const NetlistToken& token : tokens) {
    // Seen as a view, a token is told from the field names by its length
    // first: the string's own comparison measures the name and compares
    // bytes for each of them, for every token of every part.
    const std::string_view t = token.text;
    bool ok = true;
    if (t.size() == 2 && t[0] == '%' && t[1] >= '1' && t[1] <= '9') {
      int pin = t[1] - '0';
      if (pin > pins)
        WarningBox("Part %s netlist template contains invalid pin %d", part->reference, pin);
      else
        ok = out.Put(PartPinNodeName(doc, part, pin));
    } else if (t == "%n") {
      for (int pin = 1; ok && pin <= pins; ++pin) {
        std::string piece = PartPinNodeName(doc, part, pin) + " ";
        ok = pin == 1 ? out.Put(piece) : out.PutChecked(piece);
      }
    } else if (t == "%r") {
      ok = out.Put(ReferenceWithLetter(part));
    } else if (t == "%v") {
      ok = out.PutChecked(std::string(part->value, strnlen(part->value, sizeof part->value)));
    } else if (t == "%p1" || t == "%p2" || t == "%p3") {
      int k = t[2] - '0';
      if (const char* text = ParameterText(part, k)) ok = out.PutChecked(text);
      if (k > lastUsedParameter) lastUsedParameter = k;
    } else if (t == "%pn") {
      for (int k = lastUsedParameter + 1; ok && k <= kParameterTexts; ++k)
        if (const char* text = ParameterText(part, k)) ok = out.PutChecked(std::string(text) + " ");
    } else if (t == "%params:") {
      for (int k = lastUsedParameter + 1; k <= kParameterTexts; ++k) {
        if (const char* text = ParameterText(part, k)) {
          ok = out.Check(text) && out.Put("PARAMS: ");
          break;
        }
      }
    } else {
      ok = out.Put(token.text);
    }
    if (ok && token.blankFollows) ok = out.Put(" ");
    if (!ok) {
      statement->clear();
      return -1;
    }
  }
  return 1;
}
int ExpandNetlistTemplate(const PartRecord* part, std::string* statement, int bufferSize) {
  return ExpandNetlistTemplate(Doc(), part, statement, bufferSize);
}
