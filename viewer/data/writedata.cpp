/*
 * Turns #WRITEDATA lines into stored statements and later writes the vectors they name to a text
 * or CSV file. ParseWritedataDirective fills the table in Data().gWritedata, and
 * RunWritedataStatements walks it once vectors are in the store. For each kind it sets
 * gCurrentAnalysis, from which WriteWritedataStatement picks the data class, the X vectors and the
 * traces of each variable and run. WritedataTarget is asked only after a trace exists, so a
 * statement without data neither touches a file nor complains about its name.
 */
#include "viewer/data/writedata.h"


#include <algorithm>
#include <filesystem>
#include <vector>

#include "viewer/data/complex_parts.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directive_words.h"
#include "viewer/data/directives.h"
#include "viewer/data/expr_evaluator.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/probe_file.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_table_writer.h"
#include "viewer/data/variable_names.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

constexpr std::size_t kFileNameChars = 511;


// The data files read as binary; their blocks go to <base>.txt.
bool BinaryDataFile() {
  // A text kind is not enough to pass as text: the extension is checked as well, in upper case so
  // that .raw and .RAW count alike.
  switch (Data().gDataFileKind) {
    case kKindListing:
    case kKindXspiceListing:
    case kKindText:
    case kKindCsdf:
    case kKindComplexText:
    case kKindTouchstone: break;
    default: return true;
  }
  std::string ext = std::filesystem::path(Data().gDataFileName).extension().string();
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".RAW" || ext == ".SAV" || ext == ".WAV" || ext == ".DAT";
}

std::string BaseWith(const char* extension) {
  return std::filesystem::path(Data().gDataFileName).replace_extension(extension).string();
}

// The class whose vectors of the kind are written: 0, else 1, else -1.
int ClassWithKind(int kind) {
  for (int c = kSimulationDataClass; c <= kListingDataClass && c < Data().gDataClassCount; ++c) {
    if (Data().gDataClasses[c].kindCounts[kind] > 0) return c;
  }
  return -1;
}

// A vector's values as the trace of a column pair; complex vectors give
// their magnitude (or the asked part).
bool AddTrace(DataVector* v, int part, const std::string& label, DataVector* xOverride,
              std::vector<ExportTrace>* traces) {
  if (!v) return false;
  if (v->complexFlag) {
    v = MakeComplexPartVector(v, v->name, part >= 0 ? part : kPartMagnitude, kChartDataClass, v->analysisKind,
                              label.c_str(), nullptr);
    if (!v) return false;
  }
  DataVector* xv = xOverride ? xOverride : v->xVector;
  if (!xv) return false;
  ExportTrace t;
  t.yName = label;
  t.xName = xv->name;
  t.xVector = xv;
  // With a real X only pointers and a point count are stored, so both vectors must stay in the
  // store until the file is written. A complex X has its values and those of Y read into the trace
  // at once.
  if (!xv->complexFlag) {
    // Read from the store as the file is written.
    for (DataVector* source : {v, xv})
      if (!source->Loaded() && (source->dataClass != kSimulationDataClass || ReadProbeVector(source, nullptr) != 1))
        return false;
    if (v->points <= 0 || xv->points <= 0) return false;
    t.xSource = xv;
    t.ySource = v;
    // The shorter vector sets the length: 100 Y values over 80 X values give 80 points.
    t.points = static_cast<std::size_t>(std::min(v->points, xv->points));
  } else if (ReadDataVector(v, &t.y) <= 0 || ReadDataVector(xv, &t.x) <= 0) {
    return false;
  }
  traces->push_back(std::move(t));
  return true;
}

// At least 1, so data without numbered runs still goes through the run loops once.
int RunCount(int dataClass, int kind) { return std::max(Data().gDataClasses[dataClass].highestRun[kind], 1); }

// The X vector the statement asks for, per run (index run - 1): a name is
// looked up in each run, an expression is evaluated on each run's vectors.
// Empty when it asks for none, or when its expression gives nothing in any
// run: the variables then keep their own X vectors.
std::vector<DataVector*> XVectorsOfRuns(const WritedataStatement& s, int dataClass, int kind) {
  std::vector<DataVector*> xs;
  if (s.x.expression.empty() && s.x.name.empty()) return xs;
  bool any = false;
  for (int run = 1; run <= RunCount(dataClass, kind); ++run) {
    DataVector* x = nullptr;
    if (!s.x.expression.empty()) {
      SetExpressionContext(dataClass, kind, run);
      x = EvaluateExpression(s.x.expression, nullptr);
    } else {
      x = FindDataVector(s.x.name.c_str(), dataClass, kind, -1, 0, run);
    }
    any = any || x;
    // A run without a match still gets its null entry, which keeps index run - 1 right for
    // LoadRequest.
    xs.push_back(x);
  }
  // Only a failed expression falls back to the variables' own X vectors. A name found in no run
  // leaves a list of nulls, and LoadRequest then skips each run.
  if (!any && !s.x.expression.empty()) xs.clear();
  return xs;
}

// Traces of one request over the runs of the kind in the class; a run
// without the X vector asked for gives none.
int LoadRequest(WritedataVariable& r, int dataClass, int kind, const std::vector<DataVector*>& xOfRun,
                std::vector<ExportTrace>* traces) {
  int loaded = 0;
  for (int run = 1; run <= RunCount(dataClass, kind); ++run) {
    if (r.run > 0 && run != r.run) continue;
    DataVector* x = xOfRun.empty() ? nullptr : xOfRun[static_cast<std::size_t>(run - 1)];
    if (!xOfRun.empty() && !x) continue;
    DataVector* v = nullptr;
    std::string label = r.name;
    if (!r.expression.empty()) {
      SetExpressionContext(dataClass, kind, run);
      v = EvaluateExpression(r.expression, nullptr);
      if (v && r.part < 0) label = v->name;
    } else {
      std::string base;
      v = FindDataVector(r.name.c_str(), dataClass, kind, -1, -1, run);
      // An AC name that is no vector itself may be a part name: it is split, the base vector is
      // looked up instead and the part is kept for AddTrace.
      if (!v && kind == kAnalysisAc) {
        const int part = SplitAcPartName(r.name, &base);
        v = part >= 0 ? FindDataVector(base.c_str(), dataClass, kind, -1, 1, run) : nullptr;
        if (v) r.part = part;
      }
    }
    if (v && AddTrace(v, r.part, label, x, traces)) ++loaded;
  }
  // Counts calls that gave a trace, not traces: three matching runs add 1. RunWritedataStatements
  // reads it to name the variables without data.
  if (loaded > 0) ++r.found;
  return loaded > 0 ? 1 : 0;
}

}  // namespace

bool ParseBraceExpression(const std::string& word, std::string* expression, std::string* name) {
  name->clear();
  if (!word.empty() && word[0] == '{') {
    // Without a closing brace the rest of the word is taken; with {a+b} close is 4 and the three
    // characters from 1 on are kept.
    const std::size_t close = word.find('}');
    *expression = word.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    return true;
  }
  const std::size_t eq = word.find('=');
  // The brace must follow the equals sign directly and a name must stand before it: P={V(1)*2}
  // gives the name P and the expression P=V(1)*2, while P=V(1) is left to the caller as a plain
  // word.
  if (eq != std::string::npos && eq > 0 && eq + 1 < word.size() && word[eq + 1] == '{') {
    *name = word.substr(0, eq);
    const std::size_t close = word.find('}', eq);
    *expression = *name + "=" + word.substr(eq + 2, close == std::string::npos ? std::string::npos : close - eq - 2);
    return true;
  }
  return false;
}

// Cuts the expression out from between the brackets: in M[{V(2)}] open is 1 and close is 7, so the
// four characters from 3 on, V(2), are kept. The name is then rebuilt from the expression and the
// part.
int ParseWritedataPart(WritedataVariable* v) {
  const std::string& text = v->expression.empty() ? v->name : v->expression;
  const std::size_t open = text.find("[{");
  const std::size_t close = text.rfind("}]");
  if (open == std::string::npos || close == std::string::npos || close < open + 2) return 0;
  const std::size_t eq = text.find('=');
  const std::string partWord = eq != std::string::npos && eq < open ? text.substr(eq + 1) : text;
  int part = AcPartOfBracketName(partWord);
  if (part < 0) part = kPartMagnitude;
  v->expression = text.substr(open + 2, close - open - 2);
  v->part = part;
  std::string base;
  MakeExpressionResultName(v->expression, &base);
  MakeAcPartName(base, part, &v->name);
  return 1;
}

void ParseWritedataDirective(const char* line) {
  WritedataState& w = Data().gWritedata;
  if (w.count >= kMaxWritedataStatements) {
    // Counting the refused lines makes the warning appear once, not for each line over the limit.
    if (w.refused++ == 0) WarningBox("Number of #WRITEDATA statements exceed limit");
    return;
  }
  WritedataStatement& s = w.statements[w.count++];
  s = WritedataStatement{};
  std::vector<std::string> words = DirectiveWords(line ? line : "", true);
  bool kindSeen = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A kind word counts only as the first or second word after the directive, and only once;
    // later on the same word is taken as a variable name.
    if (i <= 2 && !kindSeen) {
      const int kind = AnalysisKindFromWord(word.c_str(), 0);
      if (kind >= 0 && kind < kAnalysisKindSlots) {
        s.analysisKind = kind;
        kindSeen = true;
        continue;
      }
    }
    if (word == "NEW" || word == "NEWFILE") {
      s.newFile = true;
    } else if (word == "DATAONLY") {
      s.dataOnly = true;
    } else if (word == "CSV") {
      // Tested before the brace expressions, so X={expr} sets the X vector and never makes a
      // variable called X.
      s.csv = true;
    } else if (word.rfind("X=", 0) == 0) {
      if (word.size() > 2 && word[2] == '{') {
        const std::size_t close = word.find('}');
        s.x.expression = word.substr(3, close == std::string::npos ? std::string::npos : close - 3);
      } else {
        s.x.name = word.substr(2, kMaxVectorName);
      }
    } else if (word.rfind("FILE=", 0) == 0) {
      // The name must stand in double quotes; without a closing quote the earlier FILE= stays in
      // force.
      const std::size_t q1 = word.find('"');
      const std::size_t q2 = q1 == std::string::npos ? q1 : word.find('"', q1 + 1);
      if (q2 != std::string::npos) w.currentFile = word.substr(q1 + 1, std::min(q2 - q1 - 1, kFileNameChars));
    } else {
      // The file is fixed as a variable is met, so a FILE= behind the last variable acts only on
      // later statements.
      s.fileName = w.currentFile;
      if (s.variableCount >= kMaxWritedataVariables) {
        WarningBox("Number of #WRITEDATA statement variables exceed limit");
        break;
      }
      WritedataVariable& v = s.variables[s.variableCount++];
      std::string name;
      if (ParseBraceExpression(word, &v.expression, &name)) {
        v.name = name;
        if (s.analysisKind == kAnalysisAc) ParseWritedataPart(&v);
      } else {
        v.run = SplitRunSuffix(word.c_str(), &v.name);
        if (v.run == 0) v.name = word;
      }
    }
  }
  if (s.analysisKind == kAnalysisAc) {
    for (int i = 0; i < s.variableCount; ++i) {
      if (s.variables[i].expression.empty()) ParseWritedataPart(&s.variables[i]);
    }
  }
}

std::string WritedataTarget(const WritedataStatement& s) {
  if (s.fileName.empty()) {
    if (Data().gDataFileName.empty()) return {};
    // The data file itself is only ever appended to, and only when it is a
    // text listing.
    if (s.csv) return BaseWith(".csv");
    if (BinaryDataFile() || s.newFile) return BaseWith(".txt");
    return Data().gDataFileName;
  }
  const std::filesystem::path name(s.fileName);
  const std::filesystem::path folder = Data().gDataFileName.empty()
                                           ? std::filesystem::path(Data().gDataFolder)
                                           : std::filesystem::path(Data().gDataFileName).parent_path();
  bool escapes = name.has_root_name();
  for (const auto& part : name) escapes = escapes || part == "..";
  if (!escapes && name.is_absolute()) {
    // A full path is taken when it names a file of the data file's folder
    // (or below it), however the folder is spelt (links, "." parts).
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
    const std::filesystem::path target = std::filesystem::weakly_canonical(name, ec);
    // The paths are compared part by part, so /data/run2 does not pass as lying below /data/run.
    // With base /data/run and target /data/run/o.txt the base is used up and o.txt is left;
    // nothing left would mean the folder itself, which is refused.
    const auto [baseEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    escapes = ec || base.empty() || baseEnd != base.end() || targetAt == target.end();
    if (!escapes) return target.string();
  }
  if (escapes || name.is_absolute()) {
    InfoBox("#WRITEDATA: file %s must lie in the data file's folder", s.fileName.c_str());
    return {};
  }
  return (folder / name).string();
}

// Works on gCurrentAnalysis, not on the statement's own analysisKind, so the caller must set it
// first. Gives 0 when no variable has data of that kind, and -1 when the path is refused or
// nothing gets written.
int WriteWritedataStatement(WritedataStatement& s, int report) {
  const int kind = Data().gCurrentAnalysis;
  const int dataClass = kind >= 0 && kind < kAnalysisKindSlots ? ClassWithKind(kind) : -1;
  if (dataClass < 0) return 0;
  std::vector<ExportTrace> traces;
  const std::vector<DataVector*> xOfRun = XVectorsOfRuns(s, dataClass, kind);
  for (int i = 0; i < s.variableCount; ++i) LoadRequest(s.variables[i], dataClass, kind, xOfRun, &traces);
  if (traces.empty()) return 0;
  const std::string path = WritedataTarget(s);
  if (path.empty()) return -1;
  // A CSV file is written whole, so it replaces what was there; a text file
  // is replaced only when the statement says NEW or NEWFILE and is appended
  // to otherwise.
  int written = 0;
  if (s.csv) {
    written = SaveCsvDataFile(path, traces);
  } else {
    DataFileTexts texts;
    // A block that goes into the listing itself gets a marker title after a line break; a separate
    // file is titled with the run label or, without one, with the name of its data source.
    if (s.fileName.empty() && path == Data().gDataFileName) {
      texts.title = "\nORLENTA #WRITEDATA:";
    } else if (!Data().gCurrentRunLabel.empty()) {
      texts.title = Data().gCurrentRunLabel;
    } else {
      texts.title = "ORLENTA #WRITEDATA data source file: " + Data().gDataFileName;
    }
    written = SaveTextDataFile(path, texts, s.dataOnly ? kTextDataOnly : kTextWithHeaders, s.newFile ? 1 : 0, traces);
  }
  if (written <= 0) return -1;
  if (report) InfoBox("#WRITEDATA %d variables written to file:\n%s", written, path.c_str());
  return written;
}

void RunWritedataStatements() {
  WritedataState& w = Data().gWritedata;
  if (w.count == 0) return;
  UpdateStatusText("Writing data variables to file...");
  const int savedKind = Data().gCurrentAnalysis;
  int total = 0;
  for (int n = 0; n < w.count; ++n) {
    WritedataStatement& s = w.statements[n];
    if (s.variableCount == 0) continue;
    // Cleared so that the misses reported below belong to this pass and not to an earlier one.
    for (int i = 0; i < s.variableCount; ++i) s.variables[i].found = 0;
    total = 0;
    bool failed = false;
    auto writeKind = [&](int kind) {
      Data().gCurrentAnalysis = kind;
      const int r = WriteWritedataStatement(s, 0);
      if (r < 0)
        failed = true;
      else
        total += r;
      // Later kinds append to the text the first one wrote; a CSV table
      // cannot be appended to, so it is written anew.
      if (r > 0) s.newFile = s.csv;
    };
    // writeKind changes newFile between kinds; the saved value is put back so that the statement
    // can be run again unchanged.
    const bool replace = s.newFile;
    if (s.analysisKind >= 0) {
      writeKind(s.analysisKind);
    } else {
      // Without a kind of its own the statement is tried on one kind after another until one
      // fails; kinds without data add 0.
      for (int kind = 0; kind <= 9 && !failed; ++kind) writeKind(kind);
    }
    s.newFile = replace;
    if (failed) {
      InfoBox("Error processing #WRITEDATA statement %d", n + 1);
    } else if (total == 0) {
      InfoBox("No matching data found for #WRITEDATA statement %d", n + 1);
    } else {
      for (int i = 0; i < s.variableCount; ++i) {
        const WritedataVariable& v = s.variables[i];
        if (v.found > 0) continue;
        if (!v.expression.empty())
          InfoBox("#WRITEDATA: expression %s cannot be evaluated", v.expression.c_str());
        else
          InfoBox("#WRITEDATA: variable %s not found", v.name.c_str());
      }
    }
  }
  Data().gCurrentAnalysis = savedKind;
  UpdateStatusText("#WRITEDATA %d variables written", total);
}

// A fresh state also drops the FILE= name and the refused count, so the limit warning can appear
// again.
void ClearWritedataStatements() { Data().gWritedata = WritedataState{}; }

}  // namespace qv::viewer
