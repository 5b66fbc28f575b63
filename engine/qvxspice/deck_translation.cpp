#include "engine/qvxspice/deck_translation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "common/ascii_text.h"
#include "common/c_locale.h"
#include "common/text_lines.h"
#include "common/windows_path.h"
#include "common/write_failure.h"
#include "engine/qvxspice/bias_point.h"
#include "engine/qvxspice/deck_check.h"
#include "engine/qvxspice/deck_files.h"
#include "engine/qvxspice/deck_words.h"
#include "engine/qvxspice/digital_translation.h"
#include "engine/qvxspice/model_tolerances.h"
#include "engine/qvxspice/name_table.h"
#include "engine/qvxspice/parameter_sweep.h"
#include "engine/qvxspice/probe_translation.h"
#include "engine/qvxspice/source_translation.h"
#include "modeldb/database_model_text.h"
#include "modeldb/model_database_folder.h"
#include "modeldb/model_scramble.h"

namespace qv {

namespace {

// Deeper nesting than this is taken for a file that includes itself.
constexpr int kMaxIncludeDepth = 16;
// A statement's lines (with the comment lines between and after them) are
// kept while they take no more than this; beyond it they are read again
// from the file when they are written out.
constexpr std::size_t kMaxHeldBytes = 1 << 20;

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file as the system knows it: one file named in several ways ("a.lib",
// "./a.lib", a link to it) is one file.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

FileId IdOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {st.st_dev, st.st_ino};
}

std::string FolderOfFile(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A user part file (.qvp) carries the part's symbol between "/*" and "*/",
// which ngspice does not take for a comment: only its model text, between
// "*$STARTNETLIST" and "*$ENDNETLIST", reaches the engine, and every other
// line becomes a comment (so line numbers still fit).
bool IsUserPartFile(const std::string& path) {
  return path.size() > 4 && EqualsNoCase(std::string_view(path).substr(path.size() - 4), ".qvp");
}

bool IsSweepWord(const std::string& word) {
  const std::string w = Upper(word);
  return w == "DEC" || w == "OCT" || w == "LIN";
}

// A ".LIB name" line of a library; the words after ".LIB" in words.
bool IsLibraryLine(std::string_view trimmed, std::vector<std::string>& words) {
  if (!StartsWithNoCase(trimmed, ".LIB") || trimmed.size() < 5 || (trimmed[4] != ' ' && trimmed[4] != '\t')) {
    return false;
  }
  words = SplitDeckFields(trimmed.substr(4));
  return true;
}

// The file word of an include or library statement: quoted, or up to the
// next blank. rest receives what follows it.
std::string FileWord(std::string_view text, std::string& rest) {
  text = TrimLeftBlanks(text);
  rest.clear();
  if (text.empty()) return std::string();
  if (text[0] == '"' || text[0] == '\'') {
    const std::size_t close = text.find(text[0], 1);
    if (close == std::string_view::npos) return std::string(text.substr(1));
    rest = std::string(text.substr(close + 1));
    return std::string(text.substr(1, close - 1));
  }
  std::size_t end = 0;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  rest = std::string(text.substr(end));
  return std::string(text.substr(0, end));
}

// The lines of one file as the translation reads them, by their index in
// the file. A user part file's lines outside its model text read as
// comments; a section of a library ends at its ".ENDL". Mark and Return go
// back to a line read before, as a statement's lines are written out once
// the statement is complete.
class FileLines {
 public:
  bool Open(const std::string& path, bool userPart) {
    userPart_ = userPart;
    return reader_.Open(path);
  }

  // Moves past the heading line of the section; false when the file has none.
  bool EnterSection(const std::string& section) {
    std::string line;
    std::vector<std::string> words;
    while (reader_.Next(line)) {
      ++next_;
      if (IsLibraryLine(TrimLeftBlanks(line), words) && words.size() == 1 && EqualsNoCase(words[0], section)) {
        inSection_ = true;
        return true;
      }
    }
    return false;
  }

  bool Next(std::string& line) {
    if (ended_ || !reader_.Next(line)) return false;
    const std::string_view t = TrimLeftBlanks(line);
    if (inSection_ && StartsWithNoCase(t, ".ENDL")) {
      ended_ = true;
      return false;
    }
    ++next_;
    if (!userPart_) return true;
    if (!inModel_ && StartsWith(t, "*$STARTNETLIST")) {
      inModel_ = true;
    } else if (inModel_ && StartsWith(t, "*$ENDNETLIST")) {
      inModel_ = false;
    } else if (inModel_) {
      return true;
    }
    if (!line.empty()) line.insert(0, "* ");
    return true;
  }

  // The index of the line Next gave last.
  std::size_t index() const { return next_ - 1; }

  struct Mark {
    std::uint64_t offset = 0;
    std::size_t next = 0;
    bool inModel = false;
  };
  Mark Here() const { return Mark{reader_.offset(), next_, inModel_}; }
  // The file began with the UTF-8 mark, which ngspice would read as text.
  bool skippedMark() const { return reader_.skippedMark(); }
  bool Return(const Mark& m) {
    next_ = m.next;
    inModel_ = m.inModel;
    ended_ = false;
    return reader_.Seek(m.offset);
  }
  bool failed() const { return reader_.failed(); }

 private:
  DeckLineReader reader_;
  bool userPart_ = false;
  bool inModel_ = false;
  bool inSection_ = false;
  bool ended_ = false;
  std::size_t next_ = 0;
};

// One statement: its first line and the "+" lines that continue it (with
// the comment and empty lines between them, which ngspice skips as well).
struct Statement {
  std::size_t first = 0;
  std::size_t last = 0;
  std::string text;     // first line and continuations joined, without the '+'
  std::string keyword;  // upper case, "" for element lines; ".INC/MDB" gives ".INC"
  std::string suffix;   // "MDB" of ".INC/MDB", "CSDF" of ".PROBE/CSDF"
  std::string rest;     // text after the keyword (and its suffix)

  void AddContinuation(std::string_view trimmed) {
    text += ' ';
    text += trimmed.substr(1);
  }

  // The keyword, its suffix and the rest, once the text is complete.
  void Parse() {
    const std::string_view body = TrimLeftBlanks(text);
    if (body.empty() || body[0] != '.') return;
    std::size_t end = 1;
    while (end < body.size() && (std::isalnum(static_cast<unsigned char>(body[end])) || body[end] == '_')) ++end;
    keyword = Upper(body.substr(0, end));
    if (end < body.size() && body[end] == '/') {
      std::size_t suffixEnd = end + 1;
      while (suffixEnd < body.size() && std::isalnum(static_cast<unsigned char>(body[suffixEnd]))) ++suffixEnd;
      suffix = Upper(body.substr(end + 1, suffixEnd - end - 1));
      end = suffixEnd;
    }
    rest = std::string(body.substr(end));
  }
};

bool IsCommentOrEmpty(std::string_view trimmed) { return trimmed.empty() || trimmed[0] == '*'; }

// The analyses whose results ngspice writes (a .PRINT or .FOUR names one).
bool IsAnalysisKeyword(const std::string& k) {
  static const char* const kAnalyses[] = {".AC", ".DC", ".TRAN", ".NOISE", ".DISTO", ".OP", ".TF", ".SENS", ".PZ"};
  return std::any_of(std::begin(kAnalyses), std::end(kAnalyses), [&k](const char* a) { return k == a; });
}

// The statements the adapter carries out itself rather than ngspice.
bool IsRunStatementKeyword(const std::string& k) {
  static const char* const kRun[] = {".PRINT", ".FOUR", ".STEP", ".MC", ".WC", ".FRA"};
  return std::any_of(std::begin(kRun), std::end(kRun), [&k](const char* a) { return k == a; });
}

// The facts of the circuit that grow with it, kept only for the statements
// that need them: the devices of models for .MC and .WC, the voltage
// sources for .FRA's test signal, the parameters for .STEP.
struct WantedFacts {
  bool modelElements = false;
  bool voltageSources = false;
  bool parameters = false;

  void Note(const std::string& keyword) {
    modelElements = modelElements || keyword == ".MC" || keyword == ".WC";
    voltageSources = voltageSources || keyword == ".FRA";
    parameters = parameters || keyword == ".STEP";
  }
  bool Covers(const WantedFacts& other) const {
    return (modelElements || !other.modelElements) && (voltageSources || !other.voltageSources) &&
           (parameters || !other.parameters);
  }
};

// A resistor, capacitor or inductor statement's words that may name a model.
std::vector<std::string> ModelWords(const std::vector<std::string>& fields) {
  std::vector<std::string> words;
  for (std::size_t i = 3; i < fields.size(); ++i) {
    double value = 0;
    const std::string& w = fields[i];
    if (ParseDeckNumber(w, value) || w.find_first_of("{}()'\"") != std::string::npos) continue;
    words.push_back(Lower(w));
  }
  return words;
}

// A coupling of more than two inductors ("K1 L1 L2 L3 0.9") as the pairs
// ngspice takes, each with the one factor; empty for a pair or another form.
// The first pair keeps the statement's name.
std::vector<std::string> CouplingPairs(std::string_view statement) {
  const std::vector<std::string> f = SplitDeckFields(statement);
  if (f.size() < 5 || statement.find('=') != std::string_view::npos) return {};
  for (std::size_t i = 1; i + 1 < f.size(); ++i) {
    if (AsciiUpper(f[i][0]) != 'L') return {};
  }
  std::vector<std::string> pairs;
  for (std::size_t a = 1; a + 1 < f.size(); ++a) {
    for (std::size_t b = a + 1; b + 1 < f.size(); ++b) {
      const std::string name = pairs.empty() ? f[0] : f[0] + "_qv" + std::to_string(pairs.size() + 1);
      pairs.push_back(name + " " + f[a] + " " + f[b] + " " + f.back());
    }
  }
  return pairs;
}

// What an .ALTER block may hold: parts, models, parameters, options, the
// temperature and the files that hold them.
bool AlterStatementRuns(const std::string& k) {
  static const char* const kChanges[] = {"", ".MODEL", ".PARAM", ".TEMP", ".OPTION", ".OPTIONS", ".OPT",
                                         ".INC", ".INCLUDE", ".LIB", ".FUNC", ".ENDL"};
  return std::any_of(std::begin(kChanges), std::end(kChanges), [&k](const char* c) { return k == c; });
}

// The name by which an .ALTER block's statement replaces one of the
// circuit: a part's name, or "model " and the model's; "" for others.
std::string AlterKey(const Statement& s) {
  const std::vector<std::string> f = SplitDeckFields(s.keyword.empty() ? s.text : s.rest);
  if (f.empty()) return std::string();
  if (s.keyword.empty()) return Lower(f[0]);
  if (s.keyword == ".MODEL") return "model " + Lower(f[0]);
  return std::string();
}

// The section names of a library: the first word of each ".LIB" line that
// names no file of the library's folder.
std::vector<std::string> LibrarySections(const std::string& path, const std::atomic<bool>* cancel) {
  std::vector<std::string> sections;
  DeckLineReader reader;
  if (!reader.Open(path)) return sections;
  const std::string folder = FolderOfFile(path);
  std::string line;
  std::vector<std::string> words;
  while (!CancelAsked(cancel) && reader.Next(line)) {
    if (!IsLibraryLine(TrimLeftBlanks(line), words) || words.size() != 1) continue;
    if (IsRegularFile(ResolveStoredPath(words[0], folder))) continue;
    sections.push_back(words[0]);
  }
  return sections;
}

// What statements of the netlist need to know of others, read before the
// translation.
struct DeckFacts {
  std::string acSweep;  // "DEC 10 1 1MEG" of the first .AC, for .NOISE
  bool noise = false;   // the netlist runs a noise analysis
  bool ac = false;      // the netlist runs an AC analysis: currents of parts are sensed
  std::string noiseInput;  // the input source of the first .NOISE, lower case
  // What the .PROBE and .SENS statements ask for (TranslatedDeck has the same).
  std::vector<SensedTerminal> sensed;
  std::vector<std::string> askedDevices;
  std::vector<std::string> askedNodes;
  bool namesSaved = false;  // a .PROBE or .SAVE names what ngspice saves (DeckRunFacts::namesSaved)
  bool askedPaths = false;  // a statement names a node inside a subcircuit (NodePathsOf)
  // A .PROBE saves everything: every part's current is saved besides the
  // node voltages (ElementLine, SubcircuitElementLine).
  bool everything = false;
  double tranStep = 0;  // of the first .TRAN, for the source functions
  double tranStop = 0;
  double tranStart = 0;
  bool biasFile = false;
  WantedFacts wanted;
  // The RES, CAP and IND models' value multipliers, which their devices'
  // statements take over; known from an earlier pass over the netlist, as a
  // model may stand after its devices or in an included file.
  std::vector<std::pair<std::string, std::string>> multipliers;
  // What each .ALTER block replaces (AlterBlock::replaces), from an earlier pass.
  std::vector<std::vector<std::string>> alterReplaces;
  // The netlist's own part statements, and the currents of theirs the bias
  // point may take (three of a bipolar or junction transistor): the tables
  // of a big netlist's parts are made that big at once.
  std::size_t parts = 0;
  std::size_t partCurrents = 0;
};

template <typename T>
void AddOnce(std::vector<T>& list, const T& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
bool ListCovers(const std::vector<T>& list, const std::vector<T>& other) {
  for (const T& item : other) {
    if (std::find(list.begin(), list.end(), item) == list.end()) return false;
  }
  return true;
}

// The output variables of a .PROBE (all its words) or a .SENS (the words
// that name a voltage or a current).
std::vector<std::string> AskedVariables(const Statement& s) {
  std::vector<std::string> variables;
  if (s.keyword != ".PROBE" && s.keyword != ".SENS") return variables;
  for (const std::string& word : SplitProbeWords(s.rest)) {
    if (s.keyword == ".SENS" && word.find('(') == std::string::npos) continue;
    // The options, and ngspice's own words for everything, name nothing of the circuit.
    static const char* const kWords[] = {"VONLY", "NOSUBCKT", "REAL4DATA", "ALL", "ALLV", "ALLI"};
    if (std::any_of(std::begin(kWords), std::end(kWords), [&word](const char* w) { return EqualsNoCase(word, w); })) {
      continue;
    }
    variables.push_back(word);
  }
  return variables;
}

// A name a statement asks for, as written, and the parts and nodes it names.
struct AskedName {
  std::string written;
  NamedInVariable names;
  std::vector<std::string> paths;  // NodePathsOf
};

// The node paths into subcircuits that a variable names (V(X1.N3): "x1.n3"),
// lower case; ngspice's own names (@, [) are none.
std::vector<std::string> NodePathsOf(const std::string& variable) {
  std::vector<std::string> paths;
  const std::size_t open = variable.find('(');
  if (open == std::string::npos || AsciiUpper(variable[0]) != 'V' || variable.back() != ')') return paths;
  for (const std::string& node : SplitDeckFields(std::string_view(variable).substr(open + 1, variable.size() - open - 2))) {
    if (node.find('.') == std::string::npos || node.front() == '.' || node.back() == '.' ||
        node.find_first_of("@[]{}()'\"") != std::string::npos) {
      continue;
    }
    paths.push_back(Lower(node));
  }
  return paths;
}

// What the analyses and output statements other than .PROBE and .SENS ask
// for: the output and input of .TF, the output of .NOISE (its input is
// checked with its AC value), the measurement of .FRA, the variables of
// .PRINT and .FOUR, and the part a .STEP steps. ngspice gives zeros for a
// node it does not know, or stops without naming the statement.
std::vector<AskedName> NamesAskedByAnalysis(const Statement& s) {
  std::vector<AskedName> asked;
  const std::string& k = s.keyword;
  auto variable = [&asked](const std::string& word) {
    if (word.find('(') == std::string::npos || word.find('=') != std::string::npos) return;
    asked.push_back({word, NamesOfVariable(word, false), {}});
  };
  auto part = [&asked](const std::string& word) {
    if (!IsPlainName(word) || word.find_first_of(".@[]") != std::string::npos) return;
    asked.push_back({word, NamedInVariable{{Lower(word)}, {}}, {}});
  };
  if (k == ".TF") {
    const std::vector<std::string> f = SplitProbeWords(s.rest);
    if (f.size() >= 1) variable(f[0]);
    if (f.size() >= 2) part(f[1]);
  } else if (k == ".NOISE") {
    const std::vector<std::string> f = SplitProbeWords(s.rest);
    if (!f.empty()) variable(f[0]);
  } else if (k == ".FRA" || k == ".PRINT" || k == ".FOUR") {
    const std::vector<std::string> f = SplitProbeWords(s.rest);
    for (std::size_t i = 1; i < f.size(); ++i) variable(f[i]);
  } else if (k == ".STEP") {
    // [mode] name [mode] values; a parameter or the temperature is no part.
    for (const std::string& w : SplitDeckFields(s.rest)) {
      std::string mode = Upper(w);
      if (!mode.empty() && mode.back() == '%') mode.pop_back();
      if (IsSweepWord(mode) || mode == "LIST") continue;
      if (!EqualsNoCase(w, "PARAM") && !EqualsNoCase(w, "TEMP")) part(w);
      break;
    }
  }
  for (AskedName& a : asked) a.paths = NodePathsOf(a.written);
  return asked;
}

// Every name a statement asks for: .PROBE's and .SENS's variables and
// those of NamesAskedByAnalysis.
std::vector<AskedName> AskedNamesOf(const Statement& s) {
  std::vector<AskedName> asked;
  for (const std::string& word : AskedVariables(s)) {
    asked.push_back({word, NamesOfVariable(word, s.keyword == ".PROBE"), NodePathsOf(word)});
  }
  for (AskedName& a : NamesAskedByAnalysis(s)) asked.push_back(std::move(a));
  return asked;
}

bool AsksForPaths(const Statement& s) {
  const std::vector<AskedName> asked = AskedNamesOf(s);
  return std::any_of(asked.begin(), asked.end(), [](const AskedName& a) { return !a.paths.empty(); });
}

// The part and node names that variables of a statement ask for, and the
// terminals whose currents they sense.
void NoteAskedNames(const Statement& s, std::vector<std::string>& devices, std::vector<std::string>& nodes,
                    std::vector<SensedTerminal>* sensed) {
  for (const std::string& word : AskedVariables(s)) {
    const NamedInVariable names = NamesOfVariable(word, s.keyword == ".PROBE");
    for (const std::string& d : names.devices) AddOnce(devices, d);
    for (const std::string& n : names.nodes) AddOnce(nodes, n);
    if (!sensed || s.keyword != ".PROBE") continue;
    if (const std::optional<SensedTerminal> t = SensedTerminalOf(word)) AddOnce(*sensed, *t);
  }
  for (const AskedName& a : NamesAskedByAnalysis(s)) {
    for (const std::string& d : a.names.devices) AddOnce(devices, d);
    for (const std::string& n : a.names.nodes) AddOnce(nodes, n);
  }
  // A node inside a subcircuit needs its call on the top level; a node of
  // the top level may have a '.' in its name too.
  for (const AskedName& a : AskedNamesOf(s)) {
    for (const std::string& path : a.paths) {
      AddOnce(devices, path.substr(0, path.find('.')));
      AddOnce(nodes, path);
    }
  }
}

// Whether a .PROBE or .SAVE names what ngspice saves, rather than
// everything: its options and ngspice's "all" do not.
bool NamesWhatIsSaved(const Statement& s) {
  for (const std::string& word : SplitProbeWords(s.rest)) {
    static const char* const kWords[] = {"NOSUBCKT", "REAL4DATA", "ALL"};
    const bool option =
        std::any_of(std::begin(kWords), std::end(kWords), [&word](const char* w) { return EqualsNoCase(word, w); });
    if (!option && !StartsWithNoCase(word, "TSAVEMIN")) return true;
  }
  return false;
}

class FactScanner {
 public:
  void Add(const Statement& s) {
    const std::string& k = s.keyword;
    if (k == ".NOISE") facts_.noise = true;
    if (k == ".AC") facts_.ac = true;
    if (k == ".NOISE" && facts_.noiseInput.empty()) {
      const std::vector<std::string> f = SplitDeckFields(s.rest);
      if (f.size() >= 2) facts_.noiseInput = Lower(f[1]);
    }
    NoteAskedNames(s, facts_.askedDevices, facts_.askedNodes, &facts_.sensed);
    if (k == ".PROBE" || k == ".SAVE") facts_.namesSaved = facts_.namesSaved || NamesWhatIsSaved(s);
    if (k == ".PROBE") facts_.everything = facts_.everything || ProbeSavesEverything(SplitProbeWords(s.rest));
    facts_.askedPaths = facts_.askedPaths || AsksForPaths(s);
    if (IsRunStatementKeyword(k)) facts_.wanted.Note(k);
    if (k == ".TRAN" && !tranSeen_) {
      tranSeen_ = true;
      const std::vector<std::string> f = SplitDeckFields(s.rest);
      if (f.size() < 2 || !ParseDeckNumber(f[0], facts_.tranStep) || !ParseDeckNumber(f[1], facts_.tranStop)) {
        facts_.tranStep = facts_.tranStop = 0;
      }
      if (f.size() >= 3 && !ParseDeckNumber(f[2], facts_.tranStart)) facts_.tranStart = 0;
    }
    if (k == ".AC" && !acSeen_) {
      acSeen_ = true;
      const std::vector<std::string> f = SplitDeckFields(s.rest);
      if (f.size() >= 4) facts_.acSweep = f[0] + " " + f[1] + " " + f[2] + " " + f[3];
    }
  }
  DeckFacts& facts() { return facts_; }

 private:
  DeckFacts facts_;
  bool acSeen_ = false;
  bool tranSeen_ = false;
};

// The facts of the netlist's dot statements up to its .END (the netlist's
// own, not those of included files).
DeckFacts ScanDeckFacts(const std::string& netlistPath, const std::atomic<bool>* cancel) {
  FactScanner scanner;
  DeckLineReader reader;
  if (!reader.Open(netlistPath)) return scanner.facts();
  std::string line;
  Statement current;
  bool open = false;  // current holds a dot statement still open for continuations
  auto finish = [&]() {
    if (!open) return false;
    open = false;
    current.Parse();
    if (current.keyword == ".END") return true;
    scanner.Add(current);
    return false;
  };
  for (bool title = true; !CancelAsked(cancel) && reader.Next(line); title = false) {
    if (title) continue;
    const std::string_view t = TrimLeftBlanks(line);
    if (IsCommentOrEmpty(t)) continue;
    if (t[0] == '+') {
      if (open) current.AddContinuation(t);
      continue;
    }
    if (finish()) return scanner.facts();
    if (t[0] != '.') {
      const char letter = AsciiUpper(t[0]);
      ++scanner.facts().parts;
      scanner.facts().partCurrents += letter == 'Q' || letter == 'J' ? 3 : 1;
      continue;
    }
    if (LineAsksForBiasFile(t)) scanner.facts().biasFile = true;
    current = Statement();
    current.text = std::string(t);
    open = true;
  }
  finish();
  return scanner.facts();
}

// Where a file's listing lines go: an included file's into a file of its
// own (which its includer takes over once it knows it was rewritten), the
// netlist's nowhere, as the listing shows the netlist as it stands and
// only needs to know where the included files' text goes.
struct ListingOut {
  DeckLineWriter* file = nullptr;
  std::vector<ListingInsert>* inserts = nullptr;

  void Line(std::string_view line) {
    if (file) file->Line(line);
  }
  // The text of a rewritten included file after line afterLine.
  bool Insert(std::size_t afterLine, const std::string& part) {
    if (inserts) {
      inserts->push_back({afterLine, part});
      return true;
    }
    const bool ok = file->AppendFile(part);
    ::unlink(part.c_str());
    return ok;
  }
};

class DeckTranslator {
 public:
  DeckTranslator(std::string workFolder, DeckFacts facts, const std::atomic<bool>* cancel)
      : workFolder_(std::move(workFolder)), facts_(std::move(facts)), cancel_(cancel) {
    if (facts_.everything) everythingVectors_.reserve(facts_.parts);
  }

  // Translates one file into engine and listing lines. where names the file
  // in messages ("" for the netlist). Returns true when ngspice cannot read
  // the file as it stands (it needs a rewritten copy).
  bool TranslateFile(FileLines& in, const std::string& folder, const std::string& where, int depth,
                     DeckLineWriter& engine, ListingOut& listing);

  TranslatedDeck& result() { return result_; }
  // The parameters used and defined nowhere, once every statement was read.
  void CheckParameterUses() {
    for (const EngineMessage& m : parameterUses_.Faults(result_.run.statements)) result_.messages.push_back(m);
  }
  // Ends the messages with a count of those left out.
  void FinishMessages();
  bool writeFailed() const { return !writeReason_.empty(); }
  // Why the first of the work files failed to be written.
  const std::string& writeReason() const { return writeReason_; }

 private:
  // A statement read with the lines it spans: its own, and the comment
  // lines between and after them up to the next statement.
  struct Span {
    Statement s;
    FileLines::Mark start;           // before its first line
    std::size_t end = 0;             // the index after its last line
    std::vector<std::string> lines;  // its lines, while they fit kMaxHeldBytes
    std::size_t bytes = 0;
    bool held = true;  // false: the lines are read again from start

    void Hold(const std::string& line) {
      if (!held) return;
      bytes += line.size();
      if (bytes > kMaxHeldBytes) {
        held = false;
        lines.clear();
        lines.shrink_to_fit();
        return;
      }
      lines.push_back(line);
    }
  };

  bool Cancelled() {
    if (!result_.cancelled && CancelAsked(cancel_)) result_.cancelled = true;
    return result_.cancelled;
  }
  void Message(EngineMessageKind kind, const std::string& where, std::size_t line, const std::string& text,
               bool onErrorOutput = false);
  // Reads the rest of a statement whose first line was just read; next then
  // holds the line after it when pending, and nextMark where it starts.
  void ReadSpan(FileLines& in, Span& span, std::string& next, FileLines::Mark& nextMark, bool& pending);
  // Writes the span's lines: the statement as translated (replacement: the
  // first line's new text; comment: the statement leaves ngspice's deck),
  // and the text of a rewritten include after its last line.
  void WriteSpan(FileLines& in, const Span& span, const std::string& replacement, bool comment,
                 const std::string& insert, DeckLineWriter& engine, ListingOut& listing);
  std::string IncludeLine(const Statement& s, const std::string& folder, const std::string& where, int depth,
                          bool& needsCopy, std::string& insert);
  std::string LibraryLine(const Statement& s, const std::string& folder, const std::string& where, int depth,
                          bool& needsCopy, std::string& insert);
  // The include line of a file ngspice reads as translated here (resolved:
  // its path; written: the path as the statement gives it; section: the
  // library section to read, or ""). A library or a section of one is
  // always included, as ngspice reads no section-less .lib.
  enum class IncludeKind { kInclude, kLibrary, kSection };
  std::string IncludedFileLine(const std::string& resolved, const std::string& written, IncludeKind kind,
                               const std::string& section, const Statement& s, const std::string& where, int depth,
                               bool& needsCopy, std::string& insert);
  // A new file of the work folder for a copy or a listing part.
  std::string WorkFile(const char* kind);
  // The include line of a copy: kept is renamed to the next include<n>.cir.
  std::string KeepCopy(const std::string& kept);
  // The include line of lines written into a copy of their own.
  std::string CopyLine(const std::vector<std::string>& lines);
  std::string DatabaseModelLine(const Statement& s, const std::string& where);
  std::string SourceLine(const Statement& s, const std::string& folder, const std::string& where, bool& comment);
  std::string ModelLine(const Statement& s, const std::string& where, int subcircuitDepth, bool& comment);
  std::string LogicLine(const Statement& s, const std::string& where, bool& comment);
  void NoteStatement(const Statement& s, int subcircuitDepth);
  // The facts a top-level part gives (NoteStatement).
  void NoteElement(const Statement& s);
  // The analysis statement s, run after the deck's others as commands
  // (DeckRunFacts::apartAnalyses): it leaves ngspice's deck.
  void RunApart(const Statement& s, const std::string& where, const std::vector<std::string>& commands);
  void HideEngineParts(std::string_view statement);
  // The .PROBE currents of parts without a branch current of their own,
  // moved onto sense sources (current_sense.h).
  void SenseCurrents(ProbeTranslation& probe, const std::vector<std::string>& words, const std::string& where,
                     std::size_t line);
  // An element statement of the top level: its name and nodes where a
  // .PROBE or .SENS asks for them, and its text with sense sources where a
  // current of it is sensed ("" when none is).
  std::string ElementLine(const Statement& s, const std::string& replacement);
  // The same for an element statement inside a subcircuit definition: its
  // text with sense nodes, the sense sources going into senses, which
  // stand before the definition's end.
  std::string SubcircuitElementLine(const Statement& s, const std::string& replacement, const std::string& where,
                                    std::vector<std::string>& senses);
  // The adapter's own names among lines it adds for a statement: the
  // elements after the first (the statement's own) and their "qv_" nodes.
  void HideAddedNames(const std::vector<std::string>& lines, std::size_t from);
  // The .PROBE and .SENS statement's variables, to be checked against the
  // circuit at the end.
  void NoteAsks(const Statement& s, const std::string& where);

 public:
  // Refuses the variables that name a part or node the circuit does not have.
  void CheckAsks();

 private:
  struct Ask {
    std::string at;        // where the statement stands
    std::string keyword;   // ".PROBE", ".SENS"
    std::string variable;  // as written
    NamedInVariable names;
    std::vector<std::string> paths;  // nodes inside subcircuits (NodePathsOf)
  };
  std::vector<Ask> asks_;
  // The subcircuits' calls and names, gathered when a statement asks for a
  // node inside one: for each definition its name, the words of its
  // statements (a node is surely not there when no statement names it) and
  // its calls; the calls of the top level under the name "".
  struct SubcircuitNames {
    std::string name;                                        // lower case
    std::vector<std::string> words;                          // lower case, sorted once read
    std::vector<std::pair<std::string, std::string>> calls;  // call, subcircuit; lower case
  };
  std::vector<SubcircuitNames> subcircuits_{SubcircuitNames{}};
  std::vector<std::size_t> openSubcircuits_;  // indexes into subcircuits_ of the definitions being read
  void NoteSubcircuitNames(const Statement& s);
  // Resistors, capacitors and inductors whose value is a word: a model's
  // name or nothing ngspice can read. Checked against every .MODEL of the
  // run at the end, as a model may stand after its parts or in a library.
  struct ValueWord {
    std::string at;
    std::string part;
    std::string word;
    std::string statement;
  };
  std::vector<ValueWord> valueWords_;
  std::vector<std::string> modelNames_;  // lower case
  void NoteValueWord(const Statement& s, const std::string& where);
  void NoteModelNames(const std::vector<std::string>& lines);
 public:
  // Refuses the parts whose value word is no model's name.
  void CheckValueWords();
 private:
  // "" when the path names a node, else why not.
  std::string PathFault(const std::string& path) const;
  std::vector<std::string> seenDevices_;
  std::vector<std::string> seenNodes_;
  std::vector<SensedTerminal> placedSenses_;
  std::unordered_map<std::string, std::vector<SensedTerminal>> sensedByDevice_;  // facts_.sensed by device
  // facts_.sensed of parts inside subcircuits, by the part's own name, with
  // the instance path left out: the sense goes into every definition that
  // holds a part of that name. Once placed, a terminal is in placedInside_.
  std::unordered_map<std::string, std::vector<SensedTerminal>> sensedInsideByDevice_;
  std::vector<SensedTerminal> placedInside_;
  // The words of the element ElementLine looks at, kept for the next one.
  std::vector<std::string_view> elementFields_;
  // The top level's resistors and capacitors (lower case) whose own
  // vectors (@r1[i]) a .PROBE of everything saves, in deck order, a part
  // stated again among them.
  std::vector<std::string> everythingVectors_;
  // An option may have ngspice write its data file as text, whose values
  // are rounded: no current is computed from them.
  bool asciiData_ = false;
  // The .SUBCKT definitions open in the files being translated: a file
  // included inside one holds no part of the top level (an .ALTER block's
  // part of the same name replaces none of it), and its parts get no sense
  // source (their definition's end is in another file).
  int subcircuitsOpen_ = 0;
  // The sense sources a .PROBE of everything placed, so that a part an
  // .ALTER block states again does not get them twice.
  NameTable everythingSources_;
  void IndexSensed();
  bool sensedIndexed_ = false;

 public:
  // The .save lines of everythingVectors_, which go at the deck's end,
  // once the engine deck at enginePath is written: the plain resistors'
  // currents among them are computed by the data file instead.
  void FinishEverything(const std::string& enginePath);

 private:
  // The first .NOISE (where it stands, as written) and what the circuit
  // says of its input source.
  std::string noiseAt_;
  std::string noiseStatement_;
  bool noiseInputSeen_ = false;
  bool noiseInputHasAc_ = false;
  // A statement of an .ALTER block (replacement: its translation, if any)
  // goes into the block; comment is set, as it leaves the circuit.
  void AlterStatement(const Statement& s, const std::string& replacement, bool& comment);
  // The replacement of a top-level statement that .ALTER blocks replace:
  // it stands in the circuit of every run but theirs. "" when none does.
  std::string AlterableStatement(const Statement& s, const std::string& replacement);

  std::string workFolder_;
  DeckFacts facts_;
  const std::atomic<bool>* cancel_;
  std::vector<FileId> includeStack_;  // the files being translated, outermost first
  TranslatedDeck result_;
  std::size_t messagesLeftOut_ = 0;
  bool errorsLeftOut_ = false;
  std::string writeReason_;  // empty until a work file fails to be written
  // Keeps the reason of the first failed write.
  void WriteFailed(int error) {
    if (writeReason_.empty()) writeReason_ = WriteFailureReason(error);
  }
  long long workFiles_ = 0;
  bool alterParameterWritten_ = false;
  ParameterUseCheck parameterUses_;
};

void DeckTranslator::Message(EngineMessageKind kind, const std::string& where, std::size_t line,
                             const std::string& text, bool onErrorOutput) {
  if (result_.messages.size() >= kMaxDeckMessages) {
    ++messagesLeftOut_;
    errorsLeftOut_ = errorsLeftOut_ || kind == EngineMessageKind::Error;
    return;
  }
  result_.messages.push_back({kind, DeckLocation(where, line) + ": " + text, onErrorOutput});
}

void DeckTranslator::FinishMessages() {
  if (messagesLeftOut_ == 0) return;
  result_.messages.push_back({errorsLeftOut_ ? EngineMessageKind::Error : EngineMessageKind::Warning,
                              FormatInt(static_cast<long long>(messagesLeftOut_)) +
                                  " further warnings and errors of the netlist are not listed"});
}

std::string DeckTranslator::WorkFile(const char* kind) {
  return workFolder_ + "/" + kind + FormatInt(++workFiles_) + ".tmp";
}

std::string DeckTranslator::KeepCopy(const std::string& kept) {
  const std::string path = workFolder_ + "/include" + FormatInt(++result_.includeCopies) + ".cir";
  if (std::rename(kept.c_str(), path.c_str()) != 0) WriteFailed(errno);
  return ".include \"" + path + "\"";
}

std::string DeckTranslator::CopyLine(const std::vector<std::string>& lines) {
  const std::string part = WorkFile("copy");
  std::string reason;
  if (!WriteDeckLines(part, lines, &reason) && writeReason_.empty()) writeReason_ = reason;
  return KeepCopy(part);
}

std::string DeckTranslator::DatabaseModelLine(const Statement& s, const std::string& where) {
  // "library model [position]": the model's text goes to ngspice in a file
  // of the run's work folder, which no one is shown and which goes with the
  // run; the listing keeps the netlist's line.
  const std::vector<std::string> f = SplitDeckFields(s.rest);
  if (f.size() < 2) {
    // Said in the user's words: which link lacks what, and how it is written.
    Message(EngineMessageKind::Error, where, s.first,
            f.empty() ? std::string("the model database link names neither a library nor a model: it is written "
                                    ".INC/MDB library model")
                      : "the model database link names the library " + f[0] +
                            " but no model of it: it is written .INC/MDB " + f[0] + " model");
    return std::string();
  }
  const std::string& library = f[0];
  const std::string& model = f[1];
  int hint = -1;
  if (f.size() > 2) {
    const std::size_t digits = f[2].find_first_of("0123456789");
    if (digits != std::string::npos) hint = std::atoi(f[2].c_str() + digits);
  }
  static const bool settingLoaded = (LoadModelScrambleSetting(), true);
  (void)settingLoaded;
  std::string text;
  const int result = EngineDatabaseModelText(ModelDatabaseFolder(), "", model, library, hint, &text);
  if (result != 1) {
    Message(EngineMessageKind::Error, where, s.first,
            "model " + model + " of the model database library " + library +
                " cannot be included: " + DatabaseModelFailureText(result));
    return std::string();
  }
  const std::vector<std::string> lines = SplitLines(text);
  NoteModelNames(lines);
  return CopyLine(lines);
}

std::string DeckTranslator::IncludedFileLine(const std::string& resolved, const std::string& written,
                                             IncludeKind kind, const std::string& section, const Statement& s,
                                             const std::string& where, int depth, bool& needsCopy,
                                             std::string& insert) {
  // Known by its identity, not its name: a file that includes itself under
  // other names would otherwise be read again at every level, and each
  // level again for every include line.
  const FileId id = IdOf(resolved);
  if (depth >= kMaxIncludeDepth || std::find(includeStack_.begin(), includeStack_.end(), id) != includeStack_.end()) {
    Message(EngineMessageKind::Error, where, s.first, "included files include each other: " + resolved);
    needsCopy = true;
    return std::string();
  }
  const bool userPart = IsUserPartFile(resolved);
  FileLines in;
  if (!in.Open(resolved, userPart)) return std::string();  // ngspice reports the missing file in its own words
  if (kind == IncludeKind::kSection && !in.EnterSection(section)) {
    Message(EngineMessageKind::Error, where, s.first, "the library " + resolved + " has no section " + section);
    needsCopy = true;
    return std::string();
  }
  const std::string enginePart = WorkFile("copy");
  const std::string listingPart = WorkFile("listing");
  DeckLineWriter engine;
  DeckLineWriter listingFile;
  if (!engine.Open(enginePart) || !listingFile.Open(listingPart)) {
    WriteFailed(engine.ok() ? listingFile.error() : engine.error());
    return std::string();
  }
  listingFile.Line("* Included file " + resolved + ":");
  ListingOut listing{&listingFile, nullptr};
  includeStack_.push_back(id);
  const bool copy = TranslateFile(in, FolderOfFile(resolved), resolved, depth + 1, engine, listing) || userPart ||
                    kind == IncludeKind::kSection;
  includeStack_.pop_back();
  listingFile.Line("* End of included file " + resolved);
  const bool ok = engine.Close() && listingFile.Close() && !in.failed();
  if (!ok) WriteFailed(engine.error() ? engine.error() : listingFile.error() ? listingFile.error() : errno);
  if (kind != IncludeKind::kInclude) needsCopy = true;
  if (!copy) {
    ::unlink(enginePart.c_str());
    ::unlink(listingPart.c_str());
    if (kind == IncludeKind::kInclude && resolved == written) return std::string();
    return ".include \"" + resolved + "\"";
  }
  needsCopy = true;
  insert = listingPart;
  return KeepCopy(enginePart);
}

std::string DeckTranslator::IncludeLine(const Statement& s, const std::string& folder, const std::string& where,
                                        int depth, bool& needsCopy, std::string& insert) {
  std::string file, rest;
  file = FileWord(s.rest, rest);
  if (file.empty() || file.find('"') != std::string::npos) return std::string();
  const std::string resolved = ResolveStoredPath(file, folder);
  if (!IsRegularFile(resolved)) {
    // ngspice names a missing file itself, but only up to its first blank.
    if (file.find_first_of(" \t") == std::string::npos) return std::string();
    Message(EngineMessageKind::Error, where, s.first, "the included file " + resolved + " is not found");
    needsCopy = true;
    return std::string();
  }
  return IncludedFileLine(resolved, file, IncludeKind::kInclude, std::string(), s, where, depth, needsCopy, insert);
}

std::string DeckTranslator::LibraryLine(const Statement& s, const std::string& folder, const std::string& where,
                                        int depth, bool& needsCopy, std::string& insert) {
  // ".LIB file" and ".LIB file section" are read here: ngspice's .lib takes
  // no path with blanks and no library without a section. A ".LIB" that
  // names no existing file is a section heading inside a library and stays.
  std::string file, rest;
  file = FileWord(s.rest, rest);
  if (file.empty() || file.find('"') != std::string::npos) return std::string();
  const std::string resolved = ResolveStoredPath(file, folder);
  if (!IsRegularFile(resolved)) {
    // A quoted name or a section after it names a library file, not a section.
    const std::string_view written = TrimLeftBlanks(s.rest);
    if (SplitDeckFields(rest).empty() && written[0] != '"' && written[0] != '\'') return std::string();
    Message(EngineMessageKind::Error, where, s.first, "the library file " + resolved + " is not found");
    needsCopy = true;
    return std::string();
  }
  if (::access(resolved.c_str(), R_OK) != 0) {
    Message(EngineMessageKind::Error, where, s.first, "the library " + resolved + " cannot be read");
    needsCopy = true;
    return std::string();
  }
  const std::vector<std::string> words = SplitDeckFields(rest);
  if (words.empty()) {
    const std::vector<std::string> sections = LibrarySections(resolved, cancel_);
    if (!sections.empty()) {
      std::string names;
      for (const std::string& n : sections) names += (names.empty() ? "" : ", ") + n;
      Message(EngineMessageKind::Error, where, s.first,
              "the library " + resolved + " has sections (" + names + "): name the one to use after its file name");
      needsCopy = true;
      return std::string();
    }
    return IncludedFileLine(resolved, file, IncludeKind::kLibrary, std::string(), s, where, depth, needsCopy, insert);
  }
  return IncludedFileLine(resolved, file, IncludeKind::kSection, words[0], s, where, depth, needsCopy, insert);
}

std::string DeckTranslator::SourceLine(const Statement& s, const std::string& folder, const std::string& where,
                                       bool& comment) {
  SourceContext context;
  context.tranStep = facts_.tranStep;
  context.tranStop = facts_.tranStop;
  context.folder = folder;
  SourceTranslation t = TranslateSourceStatement(s.text, context);
  if (!t.error.empty()) {
    Message(EngineMessageKind::Error, where, s.first, t.error);
    comment = true;
    return std::string();
  }
  if (!t.seed.empty() && result_.run.randomSeed.empty()) result_.run.randomSeed = t.seed;
  if (!t.changed || t.lines.empty()) return std::string();
  if (t.lines.size() == 1) return t.lines[0];
  HideAddedNames(t.lines, 1);
  return CopyLine(t.lines);
}

std::string DeckTranslator::ModelLine(const Statement& s, const std::string& where, int subcircuitDepth,
                                      bool& comment) {
  ModelStatementTranslation t = StripModelTolerances(s.rest, DeckLocation(where, s.first));
  if (!t.error.empty()) {
    Message(EngineMessageKind::Error, where, s.first, t.error);
    comment = true;
    return std::string();
  }
  std::vector<std::string_view> words;
  SplitDeckFieldViews(s.rest, words);
  // A .MODEL whose name a comment hides gives no part a multiplier: ngspice
  // says what is wrong with it.
  if (!t.multiplier.empty() && !words.empty()) {
    auto& known = result_.valueMultipliers;
    const std::string model = Lower(words[0]);
    const auto same = std::find_if(known.begin(), known.end(), [&model](const auto& m) { return m.first == model; });
    if (same == known.end()) {
      known.emplace_back(model, t.multiplier);
    } else if (same->second != t.multiplier) {
      Message(EngineMessageKind::Error, where, s.first,
              "the model " + model + " is defined again with another value multiplier (" + same->second + " and " +
                  t.multiplier + "): the XSPICE engine needs one per model name");
      comment = true;
      return std::string();
    }
  }
  if (!t.tolerances.empty() && subcircuitDepth > 0) {
    Message(EngineMessageKind::Warning, where, s.first,
            "the tolerances of a model inside a subcircuit are not varied by the XSPICE engine");
  } else {
    result_.run.tolerances.insert(result_.run.tolerances.end(), t.tolerances.begin(), t.tolerances.end());
  }
  return t.changed ? t.statement : std::string();
}

std::string DeckTranslator::LogicLine(const Statement& s, const std::string& where, bool& comment) {
  const LogicTranslation t = TranslateLogicStatement(s.text);
  if (!t.error.empty()) {
    Message(EngineMessageKind::Error, where, s.first, t.error);
    comment = true;
    return std::string();
  }
  if (!t.warning.empty()) Message(EngineMessageKind::Warning, where, s.first, t.warning);
  HideAddedNames(t.lines, 0);
  return CopyLine(t.lines);
}

void DeckTranslator::HideEngineParts(std::string_view statement) {
  // ngspice runs a controlled source of an expression, a table or a
  // polynomial as parts of its own: a behavioural source "b<name>" with
  // nodes "<name>_int1", "<name>_int2", or a code model "a<name>" or
  // "a$poly$<name>". Their vectors are no part of the netlist's circuit.
  const std::vector<std::string> f = SplitDeckFields(statement);
  if (f.size() < 4) return;
  static const char* const kForms[] = {"VALUE", "TABLE", "POLY", "LAPLACE", "FREQ", "CHEBYSHEV"};
  bool engineParts = false;
  for (std::size_t i = 3; i < f.size() && !engineParts; ++i) {
    for (const char* form : kForms) engineParts = engineParts || StartsWithNoCase(f[i], form);
  }
  if (!engineParts) return;
  const std::string name = Lower(f[0]);
  for (const std::string& hidden : {name + "_int1", name + "_int2", "b" + name, "a" + name, "a$poly$" + name}) {
    AddOnce(result_.run.hiddenNames, hidden);
  }
}

void DeckTranslator::NoteStatement(const Statement& s, int subcircuitDepth) {
  DeckRunFacts& run = result_.run;
  const std::string& k = s.keyword;
  if (k.empty()) {
    // A part: the keywords' branches below are not looked at.
    if (subcircuitDepth == 0) NoteElement(s);
  } else if (IsAnalysisKeyword(k)) {
    // A DC sweep of a parameter is the adapter's (parameter_sweep.h), not ngspice's.
    const bool parameterSweep = k == ".DC" && DcSweepsParameter(s.rest);
    run.dcSweepsParameter = run.dcSweepsParameter || parameterSweep;
    if (!parameterSweep && std::find(run.analyses.begin(), run.analyses.end(), k) == run.analyses.end()) {
      run.analyses.push_back(k);
    }
    if (k == ".DC" && !parameterSweep && run.dcSweepVariable.empty()) {
      const std::vector<std::string> f = DcFieldsWithoutLin(s.rest);
      if (!f.empty()) run.dcSweepVariable = f[0];
    }
  } else if (k == ".SAVE") {
    for (const std::string& f : SplitDeckFields(s.rest)) run.namesSaved = run.namesSaved || !EqualsNoCase(f, "all");
  } else if (k == ".PARAM" && subcircuitDepth == 0 && facts_.wanted.parameters) {
    const std::vector<std::string> f = SplitDeckFields(s.rest);
    for (std::size_t i = 0; i + 1 < f.size(); i += 2) run.parameters.emplace_back(Lower(f[i]), f[i + 1]);
  }
}

void DeckTranslator::NoteElement(const Statement& s) {
  DeckRunFacts& run = result_.run;
  const std::string_view t = TrimLeftBlanks(s.text);
  const char letter = t.empty() ? '\0' : AsciiUpper(t[0]);
  if (std::string_view("EFGH").find(letter) != std::string_view::npos) HideEngineParts(t);
  if ((letter == 'R' || letter == 'C' || letter == 'L') && facts_.wanted.modelElements) {
    const std::vector<std::string> f = SplitDeckFields(t);
    std::vector<std::string> words = ModelWords(f);
    if (!words.empty()) run.modelElements.push_back({Lower(f[0]), std::move(words)});
  } else if (letter == 'V' && facts_.wanted.voltageSources) {
    const std::vector<std::string> f = SplitDeckFields(t);
    bool sine = false;
    for (std::size_t i = 3; i < f.size(); ++i) sine = sine || StartsWithNoCase(f[i], "SIN");
    if (f.size() >= 3) run.voltageSources.push_back({Lower(f[0]), Lower(f[1]), Lower(f[2]), sine});
  }
}

void DeckTranslator::RunApart(const Statement& s, const std::string& where, const std::vector<std::string>& commands) {
  DeckRunFacts& run = result_.run;
  for (const std::string& command : commands) run.apartAnalyses.push_back({DeckLocation(where, s.first), s.keyword, command});
  run.analyses.erase(std::remove(run.analyses.begin(), run.analyses.end(), s.keyword), run.analyses.end());
}

void DeckTranslator::SenseCurrents(ProbeTranslation& probe, const std::vector<std::string>& words,
                                   const std::string& where, std::size_t line) {
  auto& names = probe.saveNames;
  auto& pairs = probe.savedAs;
  for (const std::string& word : words) {
    const std::string saved = NgspiceSaveName(word);
    const std::optional<SensedTerminal> terminal = SensedTerminalOf(word);
    if (!terminal) {
      // A voltage, a branch current, or one of ngspice's own vectors, which
      // holds its value in every analysis but an AC one.
      if (saved.empty() || saved[0] != '@' || !facts_.ac) continue;
      Message(EngineMessageKind::Warning, where, line,
              ".PROBE variable " + word +
                  " has no small-signal value in the XSPICE engine and is left out (the deck runs an AC analysis)",
              true);
      const auto savedAt = std::find(names.begin(), names.end(), saved);
      if (savedAt != names.end()) names.erase(savedAt);
      const auto pairAt = std::find(pairs.begin(), pairs.end(), std::make_pair(saved, ProbeDataName(word)));
      if (pairAt != pairs.end()) pairs.erase(pairAt);
      continue;
    }
    const std::string current = SenseCurrentName(*terminal);
    const std::string written = ProbeDataName(word);
    // Where the statement saved ngspice's vector, the sense source's
    // current takes its place; a part ngspice has no vector of was left out.
    const auto savedAt = saved.empty() ? names.end() : std::find(names.begin(), names.end(), saved);
    const bool have = std::find(names.begin(), names.end(), current) != names.end();
    if (savedAt != names.end()) {
      if (!have) {
        *savedAt = current;
      } else {
        names.erase(savedAt);
      }
    } else if (!have) {
      names.push_back(current);
    }
    if (saved.empty()) probe.leftOut.erase(std::remove(probe.leftOut.begin(), probe.leftOut.end(), word), probe.leftOut.end());
    pairs.erase(std::remove(pairs.begin(), pairs.end(), std::make_pair(saved, written)), pairs.end());
    if (std::find(pairs.begin(), pairs.end(), std::make_pair(current, written)) == pairs.end()) {
      pairs.emplace_back(current, written);
    }
    AddOnce(result_.sensedTerminals, *terminal);
  }
}

void DeckTranslator::IndexSensed() {
  if (sensedIndexed_) return;
  sensedIndexed_ = true;
  // Looked up for every element: a long .PROBE list is not gone through each time.
  for (const SensedTerminal& t : facts_.sensed) {
    if (t.path.empty()) {
      sensedByDevice_[t.device].push_back(t);
    } else {
      SensedTerminal inside = t;
      inside.path.clear();
      std::vector<SensedTerminal>& list = sensedInsideByDevice_[t.device];
      if (std::find(list.begin(), list.end(), inside) == list.end()) list.push_back(inside);
    }
  }
}

std::string DeckTranslator::ElementLine(const Statement& s, const std::string& replacement) {
  // Most netlists ask for none of it: their statements are not looked at again.
  const bool sensing = !facts_.sensed.empty() || facts_.everything;
  if (!sensing && facts_.askedDevices.empty() && facts_.askedNodes.empty() && facts_.noiseInput.empty()) {
    return std::string();
  }
  std::vector<std::string_view>& f = elementFields_;
  SplitDeckFieldViews(s.text, f);
  if (f.empty()) return std::string();
  const std::string name = Lower(f[0]);
  if (!facts_.noiseInput.empty() && name == facts_.noiseInput) {
    noiseInputSeen_ = true;
    for (std::size_t i = 3; i < f.size(); ++i) {
      noiseInputHasAc_ = noiseInputHasAc_ || EqualsNoCase(f[i], "AC") || StartsWithNoCase(f[i], "AC=");
    }
  }
  if (std::find(facts_.askedDevices.begin(), facts_.askedDevices.end(), name) != facts_.askedDevices.end()) {
    AddOnce(seenDevices_, name);
  }
  if (!facts_.askedNodes.empty()) {
    for (std::size_t i = 1; i < f.size(); ++i) {
      const std::string word = Lower(f[i]);
      if (std::find(facts_.askedNodes.begin(), facts_.askedNodes.end(), word) != facts_.askedNodes.end()) {
        AddOnce(seenNodes_, word);
      }
    }
  }
  // A statement that became an included copy of several is a source or a
  // logic part, whose currents are none of those sensed.
  if (!replacement.empty() && replacement[0] == '.') return std::string();
  const std::string text = replacement.empty() ? std::string(TrimLeftBlanks(s.text)) : replacement;
  IndexSensed();
  std::vector<SensedTerminal> terminals;
  if (!sensedByDevice_.empty()) {
    const auto sensedAt = sensedByDevice_.find(name);
    if (sensedAt != sensedByDevice_.end()) terminals = sensedAt->second;
  }
  const std::size_t named = terminals.size();
  if (facts_.everything) {
    // Without an AC analysis, in which ngspice has none, a resistor's and
    // a capacitor's own vectors hold their exact current at no cost.
    const char letter = AsciiUpper(name[0]);
    // (A part stated again, by an .ALTER block, is left out once all are
    // there: FinishEverything.)
    if ((letter == 'R' || letter == 'C') && !facts_.ac && named == 0 && IsPlainName(name) &&
        name.find_first_of("@[].") == std::string::npos) {
      everythingVectors_.push_back(name);
    }
    // Those have no other terminal to sense there.
    const bool ownVector = (letter == 'R' || letter == 'C') && !facts_.ac;
    for (const SensedTerminal& t : ownVector ? std::vector<SensedTerminal>() : EverythingSensedTerminals(text, facts_.ac)) {
      if (std::find(terminals.begin(), terminals.end(), t) == terminals.end()) terminals.push_back(t);
    }
  }
  if (terminals.empty()) return std::string();
  const std::vector<std::string> lines = WithSenseSources(text, terminals);
  if (lines.empty()) {
    if (terminals.size() > named) {
      Message(EngineMessageKind::Warning, std::string(), s.first,
              "the currents of " + Upper(name) + " are not saved: its nodes are not plain words", true);
    }
    return std::string();
  }
  result_.run.senses = true;
  result_.everythingSensed = result_.everythingSensed || terminals.size() > named;
  result_.run.derivesLastTerminals = result_.run.derivesLastTerminals || terminals.size() > named;
  for (std::size_t i = 0; i < named; ++i) {
    const SensedTerminal& t = terminals[i];
    AddOnce(placedSenses_, t);
    AddOnce(result_.run.hiddenNames, Lower(SenseSourceName(t)));
    AddOnce(result_.run.hiddenNames, SenseNodeName(t));
  }
  // The statement keeps its line; the sources go at the deck's end, in
  // every run (a part of an .ALTER block reaches them too). Those of a
  // .PROBE of everything are one per terminal of the circuit: they are
  // neither looked for among the others nor hidden by name (the data file
  // knows them by their form, IsSenseNodeName).
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (i <= named) {
      AddOnce(result_.run.addedStatements, lines[i]);
    } else if (everythingSources_.EmplaceCopy(lines[i], 0).second) {
      result_.run.addedStatements.push_back(lines[i]);
    }
  }
  return lines[0];
}

std::string DeckTranslator::SubcircuitElementLine(const Statement& s, const std::string& replacement,
                                                  const std::string& where, std::vector<std::string>& senses) {
  if (!facts_.everything && facts_.sensed.empty()) return std::string();
  if (!replacement.empty() && replacement[0] == '.') return std::string();
  IndexSensed();
  if (!facts_.everything && sensedInsideByDevice_.empty()) return std::string();
  const std::string text = replacement.empty() ? std::string(TrimLeftBlanks(s.text)) : replacement;
  const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
  const std::string name = Lower(text.substr(0, end));
  std::vector<SensedTerminal> terminals;
  const auto sensedAt = sensedInsideByDevice_.find(name);
  if (sensedAt != sensedInsideByDevice_.end()) terminals = sensedAt->second;
  const std::size_t named = terminals.size();
  // Inside a subcircuit every part's current is sensed: ngspice's own
  // vectors would have to be named instance by instance.
  if (facts_.everything) {
    for (const SensedTerminal& t : EverythingSensedTerminals(text, true)) {
      if (std::find(terminals.begin(), terminals.end(), t) == terminals.end()) terminals.push_back(t);
    }
  }
  if (terminals.empty()) return std::string();
  const std::vector<std::string> lines = WithSenseSources(text, terminals);
  if (lines.empty()) {
    if (terminals.size() > named) {
      Message(EngineMessageKind::Warning, where, s.first,
              "the currents of " + Upper(name) + " are not saved: its nodes are not plain words", true);
    }
    return std::string();
  }
  result_.run.senses = true;
  result_.everythingSensed = result_.everythingSensed || terminals.size() > named;
  result_.run.derivesLastTerminals = result_.run.derivesLastTerminals || terminals.size() > named;
  for (std::size_t i = 0; i < named; ++i) AddOnce(placedInside_, terminals[i]);
  senses.insert(senses.end(), lines.begin() + 1, lines.end());
  return lines[0];
}

void DeckTranslator::FinishEverything(const std::string& enginePath) {
  if (everythingVectors_.empty()) return;
  DeckRunFacts& run = result_.run;
  // A computed current needs the nodes' voltages in every plot that has
  // the vector, the resistance the deck gives and ngspice's binary values:
  // an analysis whose plot holds no node voltages (.TF, .SENS, .NOISE, an
  // analysis run apart), a run series or sweep that changes the resistor,
  // or a save list of the deck's own leaves the current to ngspice.
  bool computes = run.apartAnalyses.empty() && !run.namesSaved && !asciiData_;
  for (const std::string& a : run.analyses) computes = computes && (a == ".OP" || a == ".DC" || a == ".TRAN");
  std::unordered_set<std::string> changed;
  if (!run.dcSweepVariable.empty()) changed.insert(Lower(run.dcSweepVariable));
  for (const DeckStatement& st : run.statements) {
    for (const std::string& w : SplitDeckFields(st.rest)) changed.insert(Lower(w));
  }
  for (const AlterBlock& b : run.alters) changed.insert(b.replaces.begin(), b.replaces.end());
  // The plain resistors as the bias point finds them (BiasProbeScanner):
  // one rule for the currents of both files. The probes are kept for it.
  if (computes) {
    BiasProbeScanner scanner;
    scanner.Reserve(facts_.partCurrents);
    DeckLineReader deck;
    if (deck.Open(enginePath)) {
      std::string line;
      while (deck.Next(line)) scanner.Line(line);
      result_.biasProbes = std::move(scanner.probes());
      result_.biasProbesScanned = true;
    }
  }
  const std::vector<BiasCurrentProbe>& probes = result_.biasProbes;
  // The plain resistor's probe of a vector: the probes are in deck order,
  // as the vectors are, so it is mostly the next plain one; else the
  // table of them all says (a name that two devices have is plain in
  // neither).
  NameTable plain;  // index into probes
  bool plainIndexed = false;
  std::size_t nextPlain = 0;
  auto plainProbe = [&](const std::string& vector) -> const BiasCurrentProbe* {
    if (!computes) return nullptr;
    while (nextPlain < probes.size() && probes[nextPlain].resistance <= 0) ++nextPlain;
    if (nextPlain < probes.size() && probes[nextPlain].vector == vector) return &probes[nextPlain++];
    if (!plainIndexed) {
      plainIndexed = true;
      plain.Reserve(probes.size());
      for (std::size_t k = 0; k < probes.size(); ++k) {
        const std::size_t ahead = k + NameTable::kPrefetchAhead;
        if (ahead < probes.size() && probes[ahead].resistance > 0) plain.Prefetch(probes[ahead].vector);
        if (probes[k].resistance > 0) plain.Emplace(probes[k].vector, k);
      }
    }
    const std::size_t* k = plain.Find(vector);
    if (k == nullptr) return nullptr;
    nextPlain = *k + 1;
    return &probes[*k];
  };
  // A part an .ALTER block states again has its vector once, where it
  // came first. (A table built at once from the whole list: its slots'
  // misses overlap.)
  std::vector<bool> first(everythingVectors_.size());
  NameTable parts;
  parts.EmplaceEach(
      everythingVectors_.size(), [this](std::size_t k) { return std::string_view(everythingVectors_[k]); },
      [&first](std::size_t k, std::size_t, bool added) { first[k] = added; });
  std::vector<std::string> saved;
  run.everythingVectors.reserve(parts.size());
  for (std::size_t k = 0; k < everythingVectors_.size(); ++k) {
    if (!first[k]) continue;
    const std::string& name = everythingVectors_[k];
    EverythingVector v;
    v.vector.reserve(name.size() + 4);
    v.vector.append("@").append(name).append("[i]");
    v.name.reserve(name.size() + 3);
    v.name.append("i(").append(name).append(")");
    const BiasCurrentProbe* found = plainProbe(v.vector);
    if (found != nullptr && (changed.empty() || !changed.contains(name))) {
      const BiasCurrentProbe& p = *found;
      v.resistance = p.resistance;
      v.plus = p.plus;
      v.minus = p.minus;
    } else {
      saved.push_back(v.vector);
      run.dataNames.emplace_back(v.vector, v.name);
    }
    run.everythingVectors.push_back(std::move(v));
  }
  // ngspice reads long lines, but a line of a few dozen names is what its
  // messages can show.
  constexpr std::size_t kNamesPerLine = 40;
  for (std::size_t i = 0; i < saved.size(); i += kNamesPerLine) {
    // Once a .save names anything, ngspice saves only what is named: a
    // .PROBE of options only left the saving to its default, everything.
    std::string line = i == 0 ? ".save all" : ".save";
    for (std::size_t j = i; j < std::min(i + kNamesPerLine, saved.size()); ++j) line += " " + saved[j];
    run.addedStatements.push_back(line);
  }
  everythingVectors_.clear();
}

void DeckTranslator::HideAddedNames(const std::vector<std::string>& lines, std::size_t from) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::vector<std::string> f = SplitDeckFields(lines[i]);
    if (f.empty() || f[0][0] == '.' || f[0][0] == '*') continue;
    AddOnce(result_.run.hiddenNames, Lower(f[0]));
    for (std::size_t w = 1; w < f.size(); ++w) {
      if (StartsWithNoCase(f[w], "qv_") || StartsWithNoCase(f[w], "qvlogic_")) {
        AddOnce(result_.run.hiddenNames, Lower(f[w]));
      }
    }
  }
}

void DeckTranslator::NoteAsks(const Statement& s, const std::string& where) {
  NoteAskedNames(s, result_.askedDevices, result_.askedNodes, s.keyword == ".PROBE" ? &result_.sensedTerminals : nullptr);
  for (AskedName& a : AskedNamesOf(s)) {
    asks_.push_back({DeckLocation(where, s.first), s.keyword, a.written, std::move(a.names), std::move(a.paths)});
  }
  result_.askedPaths = result_.askedPaths || AsksForPaths(s);
}

void DeckTranslator::NoteValueWord(const Statement& s, const std::string& where) {
  const std::string_view body = TrimLeftBlanks(s.text);
  const char letter = body.empty() ? '\0' : AsciiUpper(body[0]);
  if (letter != 'R' && letter != 'C' && letter != 'L') return;
  // The words at blanks: "R=1k" stays one word, and a word before "=" is a parameter's.
  std::string_view words[5];
  std::size_t count = 0;
  for (std::size_t at = 0; at < body.size() && count < 5;) {
    while (at < body.size() && (body[at] == ' ' || body[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < body.size() && body[end] != ' ' && body[end] != '\t') ++end;
    if (end > at) words[count++] = body.substr(at, end - at);
    at = end;
  }
  if (count < 4) return;
  const std::string_view w = words[3];
  // Most values are numbers: their first character tells.
  if (std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '.' || w[0] == '+' || w[0] == '-') return;
  if (w.find_first_of("{}()'\"=;$") != std::string_view::npos) return;
  if (count > 4 && words[4][0] == '=') return;
  valueWords_.push_back({DeckLocation(where, s.first), std::string(words[0]), std::string(w),
                         std::string(TrimRightSpace(body))});
}

void DeckTranslator::NoteModelNames(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::string_view t = TrimLeftBlanks(line);
    if (!StartsWithNoCase(t, ".MODEL")) continue;
    const std::vector<std::string> f = SplitDeckFields(t.substr(6));
    if (!f.empty()) modelNames_.push_back(Lower(f[0]));
  }
}

void DeckTranslator::CheckValueWords() {
  std::sort(modelNames_.begin(), modelNames_.end());
  for (const ValueWord& v : valueWords_) {
    if (std::binary_search(modelNames_.begin(), modelNames_.end(), Lower(v.word))) continue;
    // ngspice takes a parameter's name without braces too.
    if (parameterUses_.Defines(v.word)) continue;
    const char letter = AsciiUpper(v.part[0]);
    const char* kind = letter == 'R' ? "resistor" : letter == 'C' ? "capacitor" : "inductor";
    result_.messages.push_back({EngineMessageKind::Error, v.at + ": the value " + v.word + " of the " + kind + " " +
                                                              v.part + " is no number, no expression and no model's name: " +
                                                              v.statement});
  }
}

void DeckTranslator::NoteSubcircuitNames(const Statement& s) {
  const std::vector<std::string> f = SplitDeckFields(s.keyword.empty() ? s.text : s.rest);
  if (s.keyword == ".SUBCKT") {
    if (f.empty()) return;
    SubcircuitNames definition;
    definition.name = Lower(f[0]);
    for (std::size_t i = 1; i < f.size(); ++i) definition.words.push_back(Lower(f[i]));
    openSubcircuits_.push_back(subcircuits_.size());
    subcircuits_.push_back(std::move(definition));
    return;
  }
  if (s.keyword == ".ENDS") {
    if (!openSubcircuits_.empty()) {
      std::vector<std::string>& words = subcircuits_[openSubcircuits_.back()].words;
      std::sort(words.begin(), words.end());
      words.erase(std::unique(words.begin(), words.end()), words.end());
      openSubcircuits_.pop_back();
    }
    return;
  }
  SubcircuitNames& scope = subcircuits_[openSubcircuits_.empty() ? 0 : openSubcircuits_.back()];
  if (!openSubcircuits_.empty()) {
    for (const std::string& w : f) scope.words.push_back(Lower(w));
  }
  if (!s.keyword.empty() || f.size() < 2 || AsciiUpper(f[0][0]) != 'X') return;
  // The subcircuit's name is the last word before its parameters.
  const std::vector<std::string> words = SplitDeckFields(TrimLeftBlanks(s.text));
  std::size_t end = 1;
  const std::string text(TrimLeftBlanks(s.text));
  while (end < words.size() && !EqualsNoCase(words[end], "PARAMS:") && !EqualsNoCase(words[end], "PARAMS")) ++end;
  // "name=value" splits into two words: a word followed by '=' in the text is a parameter's.
  std::size_t at = 0;
  for (std::size_t i = 0; i < end; ++i) {
    at = text.find(words[i], at);
    if (at == std::string::npos) break;
    std::size_t after = at + words[i].size();
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    if (i > 0 && after < text.size() && text[after] == '=') {
      end = i;
      break;
    }
    at += words[i].size();
  }
  if (end >= 2) scope.calls.emplace_back(Lower(words[0]), Lower(words[end - 1]));
}

std::string DeckTranslator::PathFault(const std::string& path) const {
  const SubcircuitNames* scope = &subcircuits_[0];
  std::size_t from = 0;
  for (;;) {
    const std::size_t dot = path.find('.', from);
    const std::string segment = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
    if (dot == std::string::npos) {
      if (std::binary_search(scope->words.begin(), scope->words.end(), segment)) return std::string();
      return "the subcircuit " + Upper(scope->name) + " has no node " + Upper(segment);
    }
    const auto call = std::find_if(scope->calls.begin(), scope->calls.end(),
                                   [&segment](const auto& c) { return c.first == segment; });
    // A part other than a call, or a call of a definition not read here
    // (ngspice's own libraries), is left to ngspice.
    if (call == scope->calls.end() && scope != &subcircuits_[0]) {
      return "the subcircuit " + Upper(scope->name) + " has no part " + Upper(segment);
    }
    if (call == scope->calls.end()) {
      if (std::find(seenNodes_.begin(), seenNodes_.end(), path) != seenNodes_.end()) return std::string();
      return "the circuit has no " + std::string(AsciiUpper(segment[0]) == 'X' ? "part " + Upper(segment) : "node " + Upper(path));
    }
    const auto definition = std::find_if(subcircuits_.begin() + 1, subcircuits_.end(),
                                         [&call](const SubcircuitNames& d) { return d.name == call->second; });
    if (definition == subcircuits_.end()) return std::string();
    scope = &*definition;
    from = dot + 1;
  }
}

void DeckTranslator::CheckAsks() {
  // ngspice's noise analysis takes its gain from the input source's AC
  // value and stops without one ("ac input not found"). Giving the source
  // one would change the AC analysis the same run gives.
  if (!noiseAt_.empty() && noiseInputSeen_ && !noiseInputHasAc_) {
    result_.messages.push_back(
        {EngineMessageKind::Error, noiseAt_ + ": " + noiseStatement_ + ": the input source " +
                                       Upper(facts_.noiseInput) +
                                       " has no AC value, which the noise analysis needs: give it an AC magnitude "
                                       "(AC 1) in its source set-up"});
  } else if (!noiseAt_.empty() && !noiseInputSeen_) {
    result_.messages.push_back({EngineMessageKind::Error, noiseAt_ + ": " + noiseStatement_ +
                                                              ": the circuit has no input source " +
                                                              Upper(facts_.noiseInput)});
  }
  for (const Ask& a : asks_) {
    for (const std::string& d : a.names.devices) {
      if (std::find(seenDevices_.begin(), seenDevices_.end(), d) != seenDevices_.end()) continue;
      result_.messages.push_back({EngineMessageKind::Error, a.at + ": " + a.keyword + " " + a.variable +
                                                                ": the circuit has no part " + Upper(d)});
    }
    for (const std::string& n : a.names.nodes) {
      if (n == "0" || std::find(seenNodes_.begin(), seenNodes_.end(), n) != seenNodes_.end()) continue;
      result_.messages.push_back({EngineMessageKind::Error, a.at + ": " + a.keyword + " " + a.variable +
                                                                ": the circuit has no node " + Upper(n)});
    }
    for (const std::string& path : a.paths) {
      const std::string fault = PathFault(path);
      if (fault.empty()) continue;
      result_.messages.push_back({EngineMessageKind::Error, a.at + ": " + a.keyword + " " + a.variable + ": " +
                                                                fault + " (" + Upper(path) + ")"});
    }
  }
  for (const Ask& a : asks_) {
    if (a.keyword != ".PROBE") continue;
    const std::optional<SensedTerminal> t = SensedTerminalOf(a.variable);
    if (t && !t->path.empty()) {
      // A part inside a subcircuit: some definition held a part of its name.
      const SensedTerminal inside{t->device, t->field, std::string()};
      if (std::find(placedInside_.begin(), placedInside_.end(), inside) != placedInside_.end()) continue;
      result_.messages.push_back({EngineMessageKind::Error, a.at + ": .PROBE " + a.variable +
                                                                ": no subcircuit holds a part " + Upper(t->device) +
                                                                " whose current the XSPICE engine can measure"});
      continue;
    }
    if (!t || std::find(seenDevices_.begin(), seenDevices_.end(), t->device) == seenDevices_.end()) continue;
    if (std::find(placedSenses_.begin(), placedSenses_.end(), *t) != placedSenses_.end()) continue;
    result_.messages.push_back({EngineMessageKind::Error, a.at + ": .PROBE " + a.variable +
                                                              ": the XSPICE engine cannot measure this current of " +
                                                              Upper(t->device) +
                                                              (facts_.ac ? " in an AC analysis" : "")});
  }
}

void DeckTranslator::AlterStatement(const Statement& s, const std::string& replacement, bool& comment) {
  AlterBlock& block = result_.run.alters.back();
  if (!comment) {
    block.lines.push_back(replacement.empty() ? std::string(TrimLeftBlanks(s.text)) : replacement);
    const std::string key = AlterKey(s);
    if (!key.empty()) block.replaces.push_back(key);
  }
  comment = true;
}

std::string DeckTranslator::AlterableStatement(const Statement& s, const std::string& replacement) {
  const std::string key = AlterKey(s);
  if (key.empty()) return std::string();
  std::string condition;
  for (std::size_t b = 0; b < facts_.alterReplaces.size(); ++b) {
    const std::vector<std::string>& keys = facts_.alterReplaces[b];
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
    condition += (condition.empty() ? "" : " || ") + std::string("qvalter == ") + FormatInt(static_cast<long long>(b + 1));
  }
  if (condition.empty()) return std::string();
  // The runs tell themselves apart by qvalter: 0 for the circuit as it
  // stands, n for the n-th block, which sets it after this.
  std::vector<std::string> lines;
  if (!alterParameterWritten_) lines.push_back(".param qvalter=0");
  alterParameterWritten_ = true;
  lines.push_back(".if (" + condition + ")");
  lines.push_back(".else");
  lines.push_back(replacement.empty() ? std::string(TrimLeftBlanks(s.text)) : replacement);
  lines.push_back(".endif");
  return CopyLine(lines);
}

void DeckTranslator::ReadSpan(FileLines& in, Span& span, std::string& next, FileLines::Mark& nextMark,
                              bool& pending) {
  pending = false;
  for (;;) {
    const FileLines::Mark before = in.Here();
    if (!in.Next(next)) break;
    const std::string_view t = TrimLeftBlanks(next);
    if (!IsCommentOrEmpty(t) && t[0] != '+') {
      pending = true;
      nextMark = before;
      break;
    }
    if (!t.empty() && t[0] == '+') {
      span.s.last = in.index();
      span.s.AddContinuation(t);
    }
    span.Hold(next);
  }
  span.end = pending ? in.index() : in.index() + 1;
  span.s.Parse();
}

void DeckTranslator::WriteSpan(FileLines& in, const Span& span, const std::string& replacement, bool comment,
                               const std::string& insert, DeckLineWriter& engine, ListingOut& listing) {
  const Statement& s = span.s;
  auto write = [&](std::size_t j, const std::string& line) {
    listing.Line(line);
    const std::string_view t = TrimLeftBlanks(line);
    const bool continuation = j > s.first && j <= s.last && !t.empty() && t[0] == '+';
    if (comment && (j == s.first || continuation)) {
      engine.Line("* " + line);
    } else if (!replacement.empty() && j == s.first) {
      engine.Line(replacement);
    } else if (!replacement.empty() && continuation) {
      engine.Line("* " + line);
    } else {
      engine.Line(line);
    }
    if (j == s.last && !insert.empty() && !listing.Insert(j, insert)) WriteFailed(listing.file ? listing.file->error() : 0);
  };
  if (span.held) {
    for (std::size_t j = s.first; j < span.end; ++j) write(j, span.lines[j - s.first]);
    return;
  }
  // Read again what did not fit; the file then stands after the span.
  std::string line;
  if (!in.Return(span.start)) return;
  for (std::size_t j = s.first; j < span.end && in.Next(line); ++j) write(j, line);
}

bool DeckTranslator::TranslateFile(FileLines& in, const std::string& folder, const std::string& where, int depth,
                                   DeckLineWriter& engine, ListingOut& listing) {
  bool needsCopy = false;
  bool inControl = false;
  bool afterEnd = false;
  int subcircuitDepth = 0;
  // The sense sources of the parts of each subcircuit definition being
  // read, which go in before its .ENDS.
  std::vector<std::vector<std::string>> subcircuitSenses;
  std::string line;
  FileLines::Mark mark;
  bool pending = false;  // line holds the next line already, read after a statement
  for (;;) {
    if (Cancelled()) break;
    if (!pending) {
      mark = in.Here();
      if (!in.Next(line)) break;
    }
    pending = false;
    const std::size_t i = in.index();
    const std::string_view trimmed = TrimLeftBlanks(line);
    // The netlist's first line is its title, whatever it holds.
    const bool title = i == 0 && where.empty();
    if (title) result_.title = line;
    if (title || IsCommentOrEmpty(trimmed) || (afterEnd && where.empty())) {
      // What follows the netlist's .END is no part of the circuit; the run
      // ends ngspice's deck itself.
      engine.Line(afterEnd && !IsCommentOrEmpty(trimmed) ? "* " + line : line);
      listing.Line(line);
      continue;
    }
    if (inControl) {
      // ngspice's own control language is not run: ngspice leaves it out in
      // raw-file mode, and the adapter's runs bring their own.
      if (Upper(TrimRightSpace(trimmed)) == ".ENDC") inControl = false;
      engine.Line("* " + line);
      listing.Line(line);
      continue;
    }
    if (trimmed[0] == '#') {
      // A post-processor directive: the viewer runs it from the listing.
      engine.Line("* " + line);
      listing.Line(line);
      needsCopy = true;
      continue;
    }
    Span span;
    span.start = mark;
    span.s.first = span.s.last = i;
    span.s.text = line;
    span.Hold(line);
    std::string next;
    FileLines::Mark nextMark;
    ReadSpan(in, span, next, nextMark, pending);
    const Statement& s = span.s;
    // replacement: new text for the statement's first line; comment: the
    // statement leaves ngspice's deck; otherwise it goes as it stands.
    std::string replacement;
    bool comment = false;
    std::string insert;
    const std::string& k = s.keyword;
    const std::string_view body = TrimLeftBlanks(s.text);
    // Once an .ALTER is met, every statement up to the netlist's end
    // belongs to the last block: it leaves the circuit and goes into the
    // block's runs (AlterStatement).
    const bool inAlter = !result_.run.alters.empty() && !(k == ".END" && where.empty());
    if (!inAlter) NoteStatement(s, subcircuitDepth);
    parameterUses_.Statement(where, s.first, k, s.text, subcircuitDepth == 0);
    if (facts_.askedPaths) NoteSubcircuitNames(s);
    if (k == ".MODEL") NoteModelNames({s.text});
    if (k.empty()) NoteValueWord(s, where);
    // A statement ngspice would run otherwise than written stays out of the run.
    const std::string fault = StatementFault(k, s.text, s.rest);
    if (fault.empty() && !inAlter && !k.empty() &&
        (k == ".TF" || k == ".NOISE" || k == ".FRA" || k == ".PRINT" || k == ".FOUR" || k == ".STEP")) {
      NoteAsks(s, where);
    }
    if (!fault.empty()) {
      Message(EngineMessageKind::Error, where, s.first, fault);
      comment = true;
      needsCopy = true;
    } else if (k.empty()) {
      // A part: none of the statements' keywords below are looked at.
      const char letter = AsciiUpper(body[0]);
      if (letter == 'V' || letter == 'I') {
        replacement = SourceLine(s, folder, where, comment);
        needsCopy = needsCopy || comment || !replacement.empty();
      } else if (letter == 'K') {
        const std::vector<std::string> pairs = CouplingPairs(body);
        if (!pairs.empty()) {
          replacement = CopyLine(pairs);
          needsCopy = true;
        }
      } else if (IsLogicStatement(body)) {
        replacement = LogicLine(s, where, comment);
        needsCopy = true;
      } else if (!facts_.multipliers.empty() && (letter == 'R' || letter == 'C' || letter == 'L')) {
        std::string multiplier;
        replacement = ApplyValueMultiplier(body, facts_.multipliers, &multiplier);
        needsCopy = needsCopy || !replacement.empty();
        if (!replacement.empty() && subcircuitDepth == 0 && !inAlter) {
          result_.run.elementMultipliers.emplace_back(Lower(SplitDeckFields(body).at(0)), multiplier);
        }
      }
    } else if (k == ".ALTER") {
      result_.run.alters.push_back({DeckLocation(where, s.first), std::string(TrimSpace(s.rest)), {}, {}});
      comment = true;
      needsCopy = true;
    } else if (inAlter && (!AlterStatementRuns(k) || (k == ".TEMP" && SplitDeckFields(s.rest).size() > 1))) {
      Message(EngineMessageKind::Error, where, s.first,
              (k.empty() ? std::string("this statement") : k) +
                  " in an .ALTER block cannot be run by the XSPICE engine: a block changes parts, models, "
                  "parameters, options and the temperature");
      comment = true;
      needsCopy = true;
    } else if (k == ".CONTROL") {
      inControl = true;
      comment = true;
      needsCopy = true;
    } else if (k == ".END" && where.empty()) {
      afterEnd = true;
      comment = true;
    } else if (k == ".SUBCKT") {
      ++subcircuitDepth;
      ++subcircuitsOpen_;
      subcircuitSenses.emplace_back();
    } else if (k == ".ENDS") {
      if (subcircuitDepth > 0) {
        --subcircuitDepth;
        --subcircuitsOpen_;
      }
      if (!subcircuitSenses.empty()) {
        std::vector<std::string> lines = std::move(subcircuitSenses.back());
        subcircuitSenses.pop_back();
        if (!lines.empty()) {
          lines.emplace_back(TrimSpace(body));
          replacement = CopyLine(lines);
          needsCopy = true;
        }
      }
    } else if (k == ".MODEL") {
      replacement = ModelLine(s, where, subcircuitDepth, comment);
      needsCopy = needsCopy || comment || !replacement.empty();
    } else if (k == ".PROBE") {
      const std::vector<std::string> words = SplitProbeWords(s.rest);
      ProbeTranslation probe = TranslateProbeWords(words);
      result_.probesEverything = result_.probesEverything || ProbeSavesEverything(words);
      SenseCurrents(probe, words, where, s.first);
      NoteAsks(s, where);
      for (const std::string& name : probe.leftOut) {
        Message(EngineMessageKind::Warning, where, s.first,
                ".PROBE variable " + name + " cannot be saved by the XSPICE engine and is left out", true);
      }
      for (const std::string& option : probe.optionsNotFollowed) {
        Message(EngineMessageKind::Warning, where, s.first, ".PROBE " + option);
      }
      std::vector<std::string> lines;
      if (!probe.saveNames.empty()) {
        std::string save = ".save";
        bool all = false;
        for (const std::string& name : probe.saveNames) {
          save += " " + name;
          all = all || name == "all";
        }
        result_.run.namesSaved = result_.run.namesSaved || !all;
        // Once anything is named, ngspice runs a noise analysis only when
        // its results are named too.
        if (facts_.noise && !all) save += " onoise_spectrum inoise_spectrum onoise_total inoise_total";
        lines.push_back(save);
      }
      if (probe.saveInterval > 0) result_.run.saveInterval = probe.saveInterval;
      result_.run.voltagesOnly = result_.run.voltagesOnly || probe.voltagesOnly;
      for (const auto& [saved, written] : probe.savedAs) {
        auto& names = result_.run.dataNames;
        if (std::find(names.begin(), names.end(), std::make_pair(saved, written)) == names.end()) {
          names.emplace_back(saved, written);
        }
      }
      if (lines.empty()) {
        comment = true;
      } else if (lines.size() == 1) {
        replacement = lines[0];
      } else {
        replacement = CopyLine(lines);
      }
      needsCopy = true;
    } else if ((k == ".INC" || k == ".INCLUDE") && s.suffix == "MDB") {
      replacement = DatabaseModelLine(s, where);
      comment = replacement.empty();
      needsCopy = true;
    } else if (k == ".INC" || k == ".INCLUDE") {
      replacement = IncludeLine(s, folder, where, depth, needsCopy, insert);
    } else if (k == ".LIB") {
      replacement = LibraryLine(s, folder, where, depth, needsCopy, insert);
    } else if (IsRunStatementKeyword(k) || (k == ".TEMP" && SplitDeckFields(s.rest).size() > 1)) {
      // Output tables and run series: the adapter runs them (engine_job.h).
      result_.run.statements.push_back({DeckLocation(where, s.first), k, s.rest});
      comment = true;
      needsCopy = true;
    } else if (k == ".ENCRYPTED") {
      Message(EngineMessageKind::Error, where, s.first, "an encrypted model cannot be run by the XSPICE engine");
      comment = true;
      needsCopy = true;
    } else if (k == ".TEMP") {
      const std::vector<std::string> f = SplitDeckFields(s.rest);
      if (!f.empty() && !inAlter) result_.run.temperature = f[0];
    } else if (k == ".WATCH") {
      Message(EngineMessageKind::Warning, where, s.first, ".WATCH is ignored by the XSPICE engine");
      comment = true;
      needsCopy = true;
    } else if (k == ".NOISE") {
      if (noiseAt_.empty() && where.empty()) {
        noiseAt_ = DeckLocation(where, s.first);
        noiseStatement_ = std::string(TrimSpace(body));
      }
      // The netlist's form takes its sweep from .AC: .NOISE V(OUT) V1 [interval];
      // ngspice wants the sweep in the statement itself.
      const std::vector<std::string> f = SplitDeckFields(s.rest);
      if (f.size() >= 2 && !(f.size() >= 3 && IsSweepWord(f[2]))) {
        if (facts_.acSweep.empty()) {
          Message(EngineMessageKind::Error, where, s.first, ".NOISE needs an .AC sweep");
          comment = true;
        } else {
          // The third word is the listing's summary interval (the noise
          // contributions of each part every so many frequencies). In
          // ngspice's place it would keep only every so many frequencies of
          // the sweep, so it stays out.
          replacement = ".noise " + f[0] + " " + f[1] + " " + facts_.acSweep;
          if (f.size() >= 3) {
            Message(EngineMessageKind::Warning, where, s.first,
                    "the noise contributions every " + f[2] +
                        " frequencies (the summary interval) are not listed by the XSPICE engine");
          }
        }
        needsCopy = true;
      }
    } else if (k == ".AC" && !TwoPointAcStatement(s.rest).empty()) {
      replacement = TwoPointAcStatement(s.rest);
      result_.run.twoPointAc = true;
      needsCopy = true;
    } else if (k == ".DC" && !DcSweepsParameter(s.rest) && DcFieldsWithoutLin(s.rest) != SplitDeckFields(s.rest)) {
      replacement = ".dc";
      for (const std::string& w : DcFieldsWithoutLin(s.rest)) replacement += " " + w;
      needsCopy = true;
    } else if (k == ".DC" && DcSweepsParameter(s.rest)) {
      result_.run.statements.push_back({DeckLocation(where, s.first), k, s.rest});
      comment = true;
      needsCopy = true;
    } else if ((k == ".TF" || k == ".PZ") && facts_.namesSaved) {
      RunApart(s, where, {Lower(k.substr(1)) + " " + std::string(TrimSpace(s.rest))});
      comment = true;
      needsCopy = true;
    } else if (k == ".SENS") {
      NoteAsks(s, where);
      // The set-up writes every output on one line; ngspice's sens takes
      // one: each is a sensitivity analysis of its own.
      const std::vector<std::string> f = SplitProbeWords(s.rest);
      std::vector<std::string> commands;
      if (f.size() >= 2 && (EqualsNoCase(f[1], "AC") || EqualsNoCase(f[1], "DC"))) {
        commands.push_back("sens " + Lower(std::string(TrimSpace(s.rest))));
      } else {
        for (const std::string& output : f) commands.push_back("sens " + Lower(output));
      }
      if (!commands.empty()) {
        RunApart(s, where, commands);
        comment = true;
        needsCopy = true;
      }
    } else if (k == ".DISTO") {
      const std::vector<std::string> f = SplitDeckFields(s.rest);
      if (f.empty() || !IsSweepWord(f[0])) {
        Message(EngineMessageKind::Error, where, s.first,
                ".DISTO with a load resistor cannot be run by the XSPICE engine: give a sweep (.DISTO DEC 10 1K 100K)");
        comment = true;
        needsCopy = true;
      }
    }
    if (!k.empty() && (k == ".OPTION" || k == ".OPTIONS" || k == ".OPT")) {
      asciiData_ = asciiData_ || Upper(s.rest).find("FILETYPE") != std::string::npos;
    }
    if (k.empty() && subcircuitDepth == 0 && subcircuitsOpen_ == 0 && !comment) {
      const std::string sensed = ElementLine(s, replacement);
      if (!sensed.empty()) {
        replacement = sensed;
        needsCopy = true;
      }
    } else if (k.empty() && subcircuitDepth > 0 && !comment && !inAlter && !subcircuitSenses.empty()) {
      const std::string sensed = SubcircuitElementLine(s, replacement, where, subcircuitSenses.back());
      if (!sensed.empty()) {
        replacement = sensed;
        needsCopy = true;
      }
    }
    if (inAlter && k != ".ALTER") {
      AlterStatement(s, replacement, comment);
      needsCopy = true;
    } else if (subcircuitDepth == 0 && subcircuitsOpen_ == 0 && !comment && !facts_.alterReplaces.empty()) {
      const std::string replaced = AlterableStatement(s, replacement);
      if (!replaced.empty()) {
        replacement = replaced;
        needsCopy = true;
      }
    }
    WriteSpan(in, span, replacement, comment, insert, engine, listing);
    if (!span.held) {
      pending = false;  // the file stands after the span again: the next line is read anew
    } else if (pending) {
      line = std::move(next);
      mark = nextMark;
    }
  }
  subcircuitsOpen_ -= subcircuitDepth;
  return needsCopy || in.skippedMark();
}

// One pass over the netlist with the facts given.
TranslatedDeck TranslateOnce(const std::string& netlistPath, const std::string& workFolder, const DeckFacts& facts,
                             const std::atomic<bool>* cancel) {
  DeckTranslator translator(workFolder, facts, cancel);
  TranslatedDeck& result = translator.result();
  FileLines in;
  result.read = in.Open(netlistPath, false);
  if (!result.read) {
    result.messages.push_back({EngineMessageKind::Error, "cannot read the netlist file " + netlistPath});
    return std::move(result);
  }
  result.enginePath = workFolder + "/deck.cir";
  DeckLineWriter engine;
  bool written = engine.Open(result.enginePath);
  ListingOut listing{nullptr, &result.listingInserts};
  if (written) {
    translator.TranslateFile(in, FolderOfFile(netlistPath), std::string(), 0, engine, listing);
    if (!result.cancelled) {
      translator.CheckAsks();
      translator.CheckValueWords();
      translator.CheckParameterUses();
    }
    written = engine.Close() && !translator.writeFailed();
    if (written && !result.cancelled) translator.FinishEverything(result.enginePath);
  }
  std::string writeReason = !engine.ok() ? WriteFailureReason(engine.error()) : translator.writeReason();
  if (in.failed()) result.messages.push_back({EngineMessageKind::Error, "cannot read the netlist file " + netlistPath});
  translator.FinishMessages();
  if (!written && !result.cancelled) {
    result.messages.push_back(
        {EngineMessageKind::Error, "cannot write the simulator's input in " + workFolder + ": " + writeReason});
  }
  result.run.tranStep = facts.tranStep;
  result.run.tranStop = facts.tranStop;
  result.run.tranStart = facts.tranStart;
  result.asksForBiasFile = facts.biasFile;
  return std::move(result);
}

}  // namespace

TranslatedDeck TranslateDeck(const std::string& netlistPath, const std::string& workFolder,
                             const std::atomic<bool>* cancel, bool partCurrents) {
  DeckFacts facts = ScanDeckFacts(netlistPath, cancel);
  facts.everything = facts.everything && partCurrents;
  TranslatedDeck deck = TranslateOnce(netlistPath, workFolder, facts, cancel);
  // A run statement of an included file may want facts the netlist's own
  // statements did not: the translation runs again to gather them.
  WantedFacts wanted = facts.wanted;
  for (const DeckStatement& s : deck.run.statements) wanted.Note(s.keyword);
  // So do devices whose models multiply their values, and statements that
  // .ALTER blocks (at the netlist's end) replace.
  std::vector<std::vector<std::string>> replaces;
  for (const AlterBlock& b : deck.run.alters) replaces.push_back(b.replaces);
  // And the names of a .PROBE or .SENS in an included file.
  const bool askedMore =
      (deck.run.namesSaved && !facts.namesSaved) || !ListCovers(facts.sensed, deck.sensedTerminals) ||
      !ListCovers(facts.askedDevices, deck.askedDevices) || !ListCovers(facts.askedNodes, deck.askedNodes) ||
      (deck.askedPaths && !facts.askedPaths) || (partCurrents && deck.probesEverything && !facts.everything);
  if (!deck.cancelled && (!facts.wanted.Covers(wanted) || deck.valueMultipliers != facts.multipliers ||
                          replaces != facts.alterReplaces || askedMore)) {
    facts.namesSaved = facts.namesSaved || deck.run.namesSaved;
    for (const SensedTerminal& t : deck.sensedTerminals) AddOnce(facts.sensed, t);
    for (const std::string& d : deck.askedDevices) AddOnce(facts.askedDevices, d);
    for (const std::string& n : deck.askedNodes) AddOnce(facts.askedNodes, n);
    facts.askedPaths = facts.askedPaths || deck.askedPaths;
    facts.everything = facts.everything || (partCurrents && deck.probesEverything);
    facts.wanted = wanted;
    facts.multipliers = deck.valueMultipliers;
    facts.alterReplaces = std::move(replaces);
    deck = TranslateOnce(netlistPath, workFolder, facts, cancel);
  }
  if (CancelAsked(cancel)) deck.cancelled = true;
  return deck;
}

}  // namespace qv
