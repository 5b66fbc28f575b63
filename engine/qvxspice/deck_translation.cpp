#include "engine/qvxspice/deck_translation.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "common/ascii_text.h"
#include "common/c_locale.h"
#include "common/text_lines.h"
#include "common/windows_path.h"
#include "engine/qvxspice/deck_words.h"
#include "engine/qvxspice/model_tolerances.h"
#include "engine/qvxspice/probe_translation.h"
#include "engine/qvxspice/source_translation.h"
#include "modeldb/database_model_text.h"
#include "modeldb/model_database_folder.h"
#include "modeldb/model_scramble.h"

namespace qv {

namespace {

// Deeper nesting than this is taken for a file that includes itself.
constexpr int kMaxIncludeDepth = 16;

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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

std::vector<std::string> UserPartModelLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool inModel = false;
  for (const std::string& line : lines) {
    const std::string_view t = TrimLeftBlanks(line);
    if (!inModel && StartsWith(t, "*$STARTNETLIST")) {
      inModel = true;
    } else if (inModel && StartsWith(t, "*$ENDNETLIST")) {
      inModel = false;
    } else if (inModel) {
      out.push_back(line);
      continue;
    }
    out.push_back(line.empty() ? line : "* " + line);
  }
  return out;
}

bool IsSweepWord(const std::string& word) {
  const std::string w = Upper(word);
  return w == "DEC" || w == "OCT" || w == "LIN";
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

// One statement: its first line and the "+" lines that continue it (with
// the comment and empty lines between them, which ngspice skips as well).
struct Statement {
  std::size_t first = 0;
  std::size_t last = 0;
  std::string text;     // first line and continuations joined, without the '+'
  std::string keyword;  // upper case, "" for element lines; ".INC/MDB" gives ".INC"
  std::string suffix;   // "MDB" of ".INC/MDB", "CSDF" of ".PROBE/CSDF"
  std::string rest;     // text after the keyword (and its suffix)
};

Statement ReadStatement(const std::vector<std::string>& lines, std::size_t first);

// The file an include or library statement names: as written, resolved
// against folder, and what follows it; false when it names no regular file.
bool NamedFile(const Statement& s, const std::string& folder, std::string& written, std::string& resolved,
               std::string& rest) {
  written = FileWord(s.rest, rest);
  if (written.empty() || written.find('"') != std::string::npos) return false;
  resolved = ResolveStoredPath(written, folder);
  return IsRegularFile(resolved);
}

Statement ReadStatement(const std::vector<std::string>& lines, std::size_t first) {
  Statement s;
  s.first = first;
  s.last = first;
  s.text = lines[first];
  for (std::size_t k = first + 1; k < lines.size(); ++k) {
    const std::string_view t = TrimLeftBlanks(lines[k]);
    if (t.empty() || t[0] == '*') continue;
    if (t[0] != '+') break;
    s.last = k;
    s.text += ' ';
    s.text += t.substr(1);
  }
  const std::string_view body = TrimLeftBlanks(s.text);
  if (body.empty() || body[0] != '.') return s;
  std::size_t end = 1;
  while (end < body.size() && (std::isalnum(static_cast<unsigned char>(body[end])) || body[end] == '_')) ++end;
  s.keyword = Upper(body.substr(0, end));
  if (end < body.size() && body[end] == '/') {
    std::size_t suffixEnd = end + 1;
    while (suffixEnd < body.size() && std::isalnum(static_cast<unsigned char>(body[suffixEnd]))) ++suffixEnd;
    s.suffix = Upper(body.substr(end + 1, suffixEnd - end - 1));
    end = suffixEnd;
  }
  s.rest = std::string(body.substr(end));
  return s;
}

struct DeckFacts {
  std::string acSweep;  // "DEC 10 1 1MEG" of the first .AC, for .NOISE
  bool noise = false;   // the netlist runs a noise analysis
  double tranStep = 0;  // of the first .TRAN, for the source functions
  double tranStop = 0;
};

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

// The section names of a library file: the first word of each ".LIB" line
// that names no file of the library's folder.
std::vector<std::string> LibrarySections(const std::vector<std::string>& lines, const std::string& folder) {
  std::vector<std::string> sections;
  for (const std::string& line : lines) {
    const std::string_view t = TrimLeftBlanks(line);
    if (!StartsWithNoCase(t, ".LIB") || t.size() < 5 || (t[4] != ' ' && t[4] != '\t')) continue;
    const std::vector<std::string> f = SplitDeckFields(t.substr(4));
    if (f.size() != 1 || IsRegularFile(ResolveStoredPath(f[0], folder))) continue;
    sections.push_back(f[0]);
  }
  return sections;
}

// The lines of one section of a library, from its ".LIB name" line to its
// ".ENDL"; false when the library has no such section.
bool LibrarySectionLines(const std::vector<std::string>& lines, const std::string& section,
                         std::vector<std::string>& out) {
  bool inside = false;
  for (const std::string& line : lines) {
    const std::string_view t = TrimLeftBlanks(line);
    if (!inside) {
      if (!StartsWithNoCase(t, ".LIB") || t.size() < 5 || (t[4] != ' ' && t[4] != '\t')) continue;
      const std::vector<std::string> f = SplitDeckFields(t.substr(4));
      inside = f.size() == 1 && EqualsNoCase(f[0], section);
      continue;
    }
    if (StartsWithNoCase(t, ".ENDL")) return true;
    out.push_back(line);
  }
  return inside;
}

class DeckTranslator {
 public:
  explicit DeckTranslator(std::string workFolder) : workFolder_(std::move(workFolder)) {}

  // Translates one file into engine and listing lines. where names the file
  // in messages ("" for the netlist). Returns true when ngspice cannot read
  // the file as it stands (it needs a rewritten copy).
  bool TranslateFile(const std::vector<std::string>& lines, const std::string& folder, const std::string& where,
                     int depth, std::vector<std::string>& engine, std::vector<std::string>& listing);

  TranslatedDeck& result() { return result_; }
  void set_facts(DeckFacts facts) { facts_ = std::move(facts); }

 private:
  void Message(EngineMessageKind kind, const std::string& where, std::size_t line, const std::string& text);
  std::string IncludeLine(const Statement& s, const std::string& folder, const std::string& where, int depth,
                          bool& needsCopy, std::vector<std::string>& listing);
  std::string LibraryLine(const Statement& s, const std::string& folder, const std::string& where, int depth,
                          bool& needsCopy, std::vector<std::string>& listing);
  // The include line of a file ngspice reads as translated here (resolved:
  // its path; written: the path as the statement gives it). A library or a
  // section of one is always included, as ngspice reads no section-less .lib.
  enum class IncludeKind { kInclude, kLibrary, kSection };
  std::string IncludedFileLine(std::vector<std::string> lines, const std::string& resolved, const std::string& written,
                               IncludeKind kind, const Statement& s, const std::string& where, int depth,
                               bool& needsCopy, std::vector<std::string>& listing);
  // The include line of lines written into a copy of their own.
  std::string CopyLine(std::vector<std::string> lines);
  std::string DatabaseModelLine(const Statement& s, const std::string& where);
  std::string SourceLine(const Statement& s, const std::string& folder, const std::string& where, bool& comment);
  std::string ModelLine(const Statement& s, const std::string& where, int subcircuitDepth, bool& comment);
  void NoteStatement(const Statement& s, int subcircuitDepth);

  std::string workFolder_;
  DeckFacts facts_;
  std::vector<std::string> includeStack_;
  TranslatedDeck result_;
};

void DeckTranslator::Message(EngineMessageKind kind, const std::string& where, std::size_t line,
                             const std::string& text) {
  result_.messages.push_back({kind, DeckLocation(where, line) + ": " + text});
}

std::string DeckTranslator::DatabaseModelLine(const Statement& s, const std::string& where) {
  // "library model [position]": the model's text goes to ngspice in a file
  // of the run's work folder, which no one is shown and which goes with the
  // run; the listing keeps the netlist's line.
  const std::vector<std::string> f = SplitDeckFields(s.rest);
  const std::string library = f.empty() ? std::string("?") : f[0];
  const std::string model = f.size() > 1 ? f[1] : std::string("?");
  int hint = -1;
  if (f.size() > 2) {
    const std::size_t digits = f[2].find_first_of("0123456789");
    if (digits != std::string::npos) hint = std::atoi(f[2].c_str() + digits);
  }
  static const bool settingLoaded = (LoadModelScrambleSetting(), true);
  (void)settingLoaded;
  std::string text;
  const int result = f.size() > 1 ? EngineDatabaseModelText(ModelDatabaseFolder(), "", model, library, hint, &text) : 0;
  if (result != 1) {
    Message(EngineMessageKind::Error, where, s.first,
            "model " + model + " of the model database library " + library +
                " cannot be included: " + DatabaseModelFailureText(result));
    return std::string();
  }
  IncludeCopy c;
  c.path = workFolder_ + "/include" + FormatInt(static_cast<long long>(result_.includeCopies.size() + 1)) + ".cir";
  c.lines = SplitLines(text);
  const std::string path = c.path;
  result_.includeCopies.push_back(std::move(c));
  return ".include \"" + path + "\"";
}

std::string DeckTranslator::CopyLine(std::vector<std::string> lines) {
  IncludeCopy c;
  c.path = workFolder_ + "/include" + FormatInt(static_cast<long long>(result_.includeCopies.size() + 1)) + ".cir";
  c.lines = std::move(lines);
  const std::string path = c.path;
  result_.includeCopies.push_back(std::move(c));
  return ".include \"" + path + "\"";
}

std::string DeckTranslator::IncludedFileLine(std::vector<std::string> lines, const std::string& resolved,
                                             const std::string& written, IncludeKind kind, const Statement& s,
                                             const std::string& where, int depth, bool& needsCopy,
                                             std::vector<std::string>& listing) {
  if (depth >= kMaxIncludeDepth ||
      std::find(includeStack_.begin(), includeStack_.end(), resolved) != includeStack_.end()) {
    Message(EngineMessageKind::Error, where, s.first, "included files include each other: " + resolved);
    needsCopy = true;
    return std::string();
  }
  const bool userPart = IsUserPartFile(resolved);
  if (userPart) lines = UserPartModelLines(lines);
  includeStack_.push_back(resolved);
  std::vector<std::string> engine;
  std::vector<std::string> included;
  const bool copy = TranslateFile(lines, FolderOfFile(resolved), resolved, depth + 1, engine, included) || userPart ||
                    kind == IncludeKind::kSection;
  includeStack_.pop_back();
  if (kind != IncludeKind::kInclude) needsCopy = true;
  if (!copy) {
    if (kind == IncludeKind::kInclude && resolved == written) return std::string();
    return ".include \"" + resolved + "\"";
  }
  needsCopy = true;
  listing.push_back("* Included file " + resolved + ":");
  listing.insert(listing.end(), included.begin(), included.end());
  listing.push_back("* End of included file " + resolved);
  return CopyLine(std::move(engine));
}

std::string DeckTranslator::IncludeLine(const Statement& s, const std::string& folder, const std::string& where,
                                        int depth, bool& needsCopy, std::vector<std::string>& listing) {
  std::string file, resolved, rest;
  std::vector<std::string> lines;
  if (!NamedFile(s, folder, file, resolved, rest) || !ReadTextLines(resolved, lines)) {
    return std::string();  // ngspice reports the missing file in its own words
  }
  return IncludedFileLine(std::move(lines), resolved, file, IncludeKind::kInclude, s, where, depth, needsCopy,
                          listing);
}

std::string DeckTranslator::LibraryLine(const Statement& s, const std::string& folder, const std::string& where,
                                        int depth, bool& needsCopy, std::vector<std::string>& listing) {
  // ".LIB file" and ".LIB file section" are read here: ngspice's .lib takes
  // no path with blanks and no library without a section. A ".LIB" that
  // names no existing file is a section heading inside a library and stays.
  std::string file, resolved, rest;
  if (!NamedFile(s, folder, file, resolved, rest)) return std::string();
  std::vector<std::string> lines;
  if (!ReadTextLines(resolved, lines)) {
    Message(EngineMessageKind::Error, where, s.first, "the library " + resolved + " cannot be read");
    needsCopy = true;
    return std::string();
  }
  const std::vector<std::string> words = SplitDeckFields(rest);
  if (words.empty()) {
    const std::vector<std::string> sections = LibrarySections(lines, FolderOfFile(resolved));
    if (!sections.empty()) {
      std::string names;
      for (const std::string& n : sections) names += (names.empty() ? "" : ", ") + n;
      Message(EngineMessageKind::Error, where, s.first,
              "the library " + resolved + " has sections (" + names + "): name the one to use after its file name");
      needsCopy = true;
      return std::string();
    }
    return IncludedFileLine(std::move(lines), resolved, file, IncludeKind::kLibrary, s, where, depth, needsCopy,
                            listing);
  }
  std::vector<std::string> section;
  if (!LibrarySectionLines(lines, words[0], section)) {
    Message(EngineMessageKind::Error, where, s.first, "the library " + resolved + " has no section " + words[0]);
    needsCopy = true;
    return std::string();
  }
  return IncludedFileLine(std::move(section), resolved, file, IncludeKind::kSection, s, where, depth, needsCopy,
                          listing);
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
  return CopyLine(std::move(t.lines));
}

std::string DeckTranslator::ModelLine(const Statement& s, const std::string& where, int subcircuitDepth,
                                      bool& comment) {
  ModelStatementTranslation t = StripModelTolerances(s.rest, DeckLocation(where, s.first));
  if (!t.error.empty()) {
    Message(EngineMessageKind::Error, where, s.first, t.error);
    comment = true;
    return std::string();
  }
  if (!t.tolerances.empty() && subcircuitDepth > 0) {
    Message(EngineMessageKind::Warning, where, s.first,
            "the tolerances of a model inside a subcircuit are not varied by the XSPICE engine");
  } else {
    result_.run.tolerances.insert(result_.run.tolerances.end(), t.tolerances.begin(), t.tolerances.end());
  }
  return t.changed ? t.statement : std::string();
}

void DeckTranslator::NoteStatement(const Statement& s, int subcircuitDepth) {
  DeckRunFacts& run = result_.run;
  const std::string& k = s.keyword;
  if (IsAnalysisKeyword(k)) {
    if (std::find(run.analyses.begin(), run.analyses.end(), k) == run.analyses.end()) run.analyses.push_back(k);
    if (k == ".DC" && run.dcSweepVariable.empty()) {
      const std::vector<std::string> f = SplitDeckFields(s.rest);
      if (!f.empty()) run.dcSweepVariable = f[0];
    }
  } else if (k == ".SAVE") {
    for (const std::string& f : SplitDeckFields(s.rest)) run.namesSaved = run.namesSaved || !EqualsNoCase(f, "all");
  } else if (k == ".PARAM" && subcircuitDepth == 0) {
    const std::vector<std::string> f = SplitDeckFields(s.rest);
    for (std::size_t i = 0; i + 1 < f.size(); i += 2) run.parameters.emplace_back(Lower(f[i]), f[i + 1]);
  } else if (k.empty() && subcircuitDepth == 0) {
    const std::string_view t = TrimLeftBlanks(s.text);
    const char letter = t.empty() ? '\0' : AsciiUpper(t[0]);
    if (letter == 'R' || letter == 'C' || letter == 'L') {
      const std::vector<std::string> f = SplitDeckFields(t);
      std::vector<std::string> words = ModelWords(f);
      if (!words.empty()) run.modelElements.push_back({Lower(f[0]), std::move(words)});
    } else if (letter == 'V') {
      const std::vector<std::string> f = SplitDeckFields(t);
      if (f.size() >= 3) run.voltageSources.push_back({Lower(f[0]), Lower(f[1]), Lower(f[2])});
    }
  }
}

bool DeckTranslator::TranslateFile(const std::vector<std::string>& lines, const std::string& folder,
                                   const std::string& where, int depth, std::vector<std::string>& engine,
                                   std::vector<std::string>& listing) {
  bool needsCopy = false;
  bool inControl = false;
  bool afterEnd = false;
  int subcircuitDepth = 0;
  std::size_t i = 0;
  while (i < lines.size()) {
    const std::string& line = lines[i];
    const std::string_view trimmed = TrimLeftBlanks(line);
    // The netlist's first line is its title, whatever it holds.
    const bool title = i == 0 && where.empty();
    if (title || trimmed.empty() || trimmed[0] == '*' || (afterEnd && where.empty())) {
      // What follows the netlist's .END is no part of the circuit; the run
      // ends ngspice's deck itself.
      engine.push_back(afterEnd && !trimmed.empty() && trimmed[0] != '*' ? "* " + line : line);
      listing.push_back(line);
      ++i;
      continue;
    }
    if (inControl) {
      // ngspice's own control language is not run: ngspice leaves it out in
      // raw-file mode, and the adapter's runs bring their own.
      if (Upper(TrimRightSpace(trimmed)) == ".ENDC") inControl = false;
      engine.push_back("* " + line);
      listing.push_back(line);
      ++i;
      continue;
    }
    if (trimmed[0] == '#') {
      // A post-processor directive: the viewer runs it from the listing.
      engine.push_back("* " + line);
      listing.push_back(line);
      needsCopy = true;
      ++i;
      continue;
    }
    const Statement s = ReadStatement(lines, i);
    // replacement: new text for the statement's first line; comment: the
    // statement leaves ngspice's deck; otherwise it goes as it stands.
    std::string replacement;
    bool comment = false;
    std::vector<std::string> extraListing;
    const std::string& k = s.keyword;
    NoteStatement(s, subcircuitDepth);
    if (k == ".CONTROL") {
      inControl = true;
      comment = true;
      needsCopy = true;
    } else if (k == ".END" && where.empty()) {
      afterEnd = true;
      comment = true;
    } else if (k == ".SUBCKT") {
      ++subcircuitDepth;
    } else if (k == ".ENDS") {
      if (subcircuitDepth > 0) --subcircuitDepth;
    } else if (k.empty() && !trimmed.empty() && (AsciiUpper(trimmed[0]) == 'V' || AsciiUpper(trimmed[0]) == 'I')) {
      replacement = SourceLine(s, folder, where, comment);
      needsCopy = needsCopy || comment || !replacement.empty();
    } else if (k == ".MODEL") {
      replacement = ModelLine(s, where, subcircuitDepth, comment);
      needsCopy = needsCopy || comment || !replacement.empty();
    } else if (k == ".PROBE") {
      const ProbeTranslation probe = TranslateProbeWords(SplitProbeWords(s.rest));
      for (const std::string& name : probe.leftOut) {
        Message(EngineMessageKind::Warning, where, s.first,
                ".PROBE variable " + name + " cannot be saved by the XSPICE engine and is left out");
      }
      if (probe.saveNames.empty()) {
        comment = true;
      } else {
        replacement = ".save";
        bool all = false;
        for (const std::string& name : probe.saveNames) {
          replacement += " " + name;
          all = all || name == "all";
        }
        result_.run.namesSaved = result_.run.namesSaved || !all;
        // Once anything is named, ngspice runs a noise analysis only when
        // its results are named too.
        if (facts_.noise && !all) replacement += " onoise_spectrum inoise_spectrum onoise_total inoise_total";
      }
      needsCopy = true;
    } else if ((k == ".INC" || k == ".INCLUDE") && s.suffix == "MDB") {
      replacement = DatabaseModelLine(s, where);
      comment = replacement.empty();
      needsCopy = true;
    } else if (k == ".INC" || k == ".INCLUDE") {
      replacement = IncludeLine(s, folder, where, depth, needsCopy, extraListing);
    } else if (k == ".LIB") {
      replacement = LibraryLine(s, folder, where, depth, needsCopy, extraListing);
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
      if (!f.empty()) result_.run.temperature = f[0];
    } else if (k == ".WATCH") {
      Message(EngineMessageKind::Warning, where, s.first, ".WATCH is ignored by the XSPICE engine");
      comment = true;
      needsCopy = true;
    } else if (k == ".NOISE") {
      // The netlist's form takes its sweep from .AC: .NOISE V(OUT) V1 [interval];
      // ngspice wants the sweep in the statement itself.
      const std::vector<std::string> f = SplitDeckFields(s.rest);
      if (f.size() >= 2 && !(f.size() >= 3 && IsSweepWord(f[2]))) {
        if (facts_.acSweep.empty()) {
          Message(EngineMessageKind::Error, where, s.first, ".NOISE needs an .AC sweep");
          comment = true;
        } else {
          replacement = ".noise " + f[0] + " " + f[1] + " " + facts_.acSweep;
          if (f.size() >= 3) replacement += " " + f[2];
        }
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
    for (std::size_t j = s.first; j <= s.last; ++j) {
      listing.push_back(lines[j]);
      const std::string_view t = TrimLeftBlanks(lines[j]);
      const bool continuation = j > s.first && !t.empty() && t[0] == '+';
      if (comment && (j == s.first || continuation)) {
        engine.push_back("* " + lines[j]);
      } else if (!replacement.empty() && j == s.first) {
        engine.push_back(replacement);
      } else if (!replacement.empty() && continuation) {
        engine.push_back("* " + lines[j]);
      } else {
        engine.push_back(lines[j]);
      }
    }
    listing.insert(listing.end(), extraListing.begin(), extraListing.end());
    i = s.last + 1;
  }
  return needsCopy;
}

// What statements of the netlist need to know of others.
DeckFacts ScanDeckFacts(const std::vector<std::string>& lines) {
  DeckFacts facts;
  bool acSeen = false;
  bool tranSeen = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view t = TrimLeftBlanks(lines[i]);
    if (t.empty() || t[0] != '.') continue;
    const Statement s = ReadStatement(lines, i);
    if (s.keyword == ".END") break;
    if (s.keyword == ".NOISE") facts.noise = true;
    if (s.keyword == ".TRAN" && !tranSeen) {
      tranSeen = true;
      const std::vector<std::string> f = SplitDeckFields(s.rest);
      if (f.size() >= 2 && ParseDeckNumber(f[0], facts.tranStep) && ParseDeckNumber(f[1], facts.tranStop)) continue;
      facts.tranStep = facts.tranStop = 0;
    }
    if (s.keyword != ".AC" || acSeen) continue;
    acSeen = true;
    const std::vector<std::string> f = SplitDeckFields(s.rest);
    if (f.size() >= 4) facts.acSweep = f[0] + " " + f[1] + " " + f[2] + " " + f[3];
  }
  return facts;
}

}  // namespace

TranslatedDeck TranslateDeck(const std::vector<std::string>& lines, const std::string& netlistFolder,
                             const std::string& workFolder) {
  DeckTranslator translator(workFolder);
  const DeckFacts facts = ScanDeckFacts(lines);
  translator.set_facts(facts);
  TranslatedDeck& result = translator.result();
  translator.TranslateFile(lines, netlistFolder, std::string(), 0, result.engineLines, result.listingLines);
  result.run.tranStep = facts.tranStep;
  result.run.tranStop = facts.tranStop;
  return std::move(result);
}

}  // namespace qv
