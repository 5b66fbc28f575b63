/*
 * Recognises post-processor directives by their leading keyword and either applies them at once or
 * queues them. DispatchDirective takes single lines; calc, measure and data directives go onto a
 * linked list in the shared viewer state, which RunDeferredDirectives later walks in order of
 * arrival. A #RUNSCRIPT line only stores a file name, and RunScriptFile then reads that file and
 * evaluates its calc, measure and tabulate lines on the spot. ClearDirectiveState drops the queue
 * and the pending script name.
 */
#include "viewer/data/directives.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "viewer/data/analysis_kind.h"
#include "viewer/data/autoplot.h"
#include "viewer/data/calc_directive.h"
#include "viewer/data/data_directive.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/measure_specs.h"
#include "viewer/data/tabulate.h"
#include "viewer/data/text_utils.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_memory.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/data/writedata.h"
#include "common/regular_file.h"

namespace qv::viewer {

namespace {

constexpr std::size_t kQuotedTextChars = 127;
// Also the highest last column that a #SUBTITLE line can ask for.
constexpr int kDefaultLastColumn = 125;


// Tabs are replaced one for one, so columns do not shift; null gives an empty string.
std::string Blanked(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) {
    if (c == '\t') c = ' ';
  }
  return s;
}

// The text between the first and the last double quote; false without two
// quotes.
bool QuotedText(const std::string& line, std::string* text) {
  std::size_t first = line.find('"');
  std::size_t last = line.rfind('"');
  if (first == std::string::npos) return false;
  *text = last > first ? line.substr(first + 1, last - first - 1) : std::string();
  if (text->size() > kQuotedTextChars) text->resize(kQuotedTextChars);
  return true;
}

// Upper-cased but for quoted texts: file names keep their letter case.
std::string UpperOutsideQuotes(const std::string& line) {
  // For example, #writedata "My File.txt" v(out) becomes #WRITEDATA "My File.txt" V(OUT).
  std::string out = line;
  bool quoted = false;
  for (char& c : out) {
    if (c == '"') quoted = !quoted;
    if (!quoted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

void Defer(int kind, const std::string& text, bool dropDuplicates) {
  // Cut before the duplicate search, so that the search compares the text in the form in which it
  // is stored.
  std::string t = text.substr(0, kDirectiveTextSize - 1);
  if (dropDuplicates && FindDeferredDirective(t.c_str())) return;
  DeferredDirective* d = AppendDeferredDirective();
  if (!d) return;
  d->kind = kind;
  std::memcpy(d->text, t.c_str(), t.size() + 1);
}

}  // namespace

// Keywords are matched on upperLine, while line supplies the texts whose letter case matters. The
// result 1 means that the keyword was known, not that its parser accepted the rest; 0 leaves the
// line to the caller.
int DispatchDirective(const char* upperLine, const char* line, int length) {
  if (!upperLine || !line) return 0;
  if (qv::StartsWith(upperLine, "#AUTOPLOT ")) {
    ParseAutoplotStatement(Blanked(upperLine).c_str(), Blanked(line).c_str());
  } else if (qv::StartsWith(upperLine, "#CALC")) {
    Defer(kDeferredCalc, Blanked(upperLine), true);
  } else if (qv::StartsWith(upperLine, "#TABULATE")) {
    ParseTabulateDirective(Blanked(upperLine).c_str());
  } else if (qv::StartsWith(upperLine, "#MEASURE")) {
    Defer(kDeferredMeasure, Blanked(upperLine), true);
  } else if (qv::StartsWith(upperLine, "#SUBTITLE")) {
    ParseSubtitleDirective(upperLine, line, length);
  } else if (qv::StartsWith(upperLine, "#REVISION:")) {
    std::string own = line;
    // The keyword takes 10 characters and a separator one more, so "#Revision: 1.2" yields "1.2"
    // from position 11. A line with nothing there empties the revision.
    Data().gListingInfo.revision = own.size() > 11 ? own.substr(11, 32) : std::string();
    if (Data().gListingInfo.revision.size() > kListingRevisionChars) Data().gListingInfo.revision.resize(kListingRevisionChars);
  } else if (qv::StartsWith(upperLine, "#RUNSCRIPT")) {
    // The path keeps its letter case: file names are case-sensitive here.
    ParseRunscriptDirective(line);
  } else if (qv::StartsWith(upperLine, "#WRITEDATA")) {
    ParseWritedataDirective(UpperOutsideQuotes(Blanked(line)).c_str());
  } else if (qv::StartsWith(upperLine, "#DATA")) {
    // Repeated #DATA lines are all queued, unlike #CALC and #MEASURE, where a second identical
    // text is dropped.
    Defer(kDeferredData, Blanked(upperLine), false);
  } else if (qv::StartsWith(upperLine, "#PARAM")) {
    ParseParamDirective(upperLine);
  } else if (qv::StartsWith(upperLine, "#COMMENT")) {
    ParseCommentDirective(line);
  } else {
    return 0;
  }
  return 1;
}

// The queue is left in place, so a second call runs the same directives again until
// FreeDeferredDirectives empties it. The result counts the entries handed to a parser, whatever
// came of them.
int RunDeferredDirectives() {
  int ran = 0;
  for (DeferredDirective* d = Data().gDeferredHead; d; d = d->next) {
    switch (d->kind) {
      case kDeferredCalc:
        // The list is emptied before each entry, so that statements already evaluated are not
        // evaluated again with this one.
        ClearCalcStatements();
        ParseCalcStatement(d->text);
        EvaluateCalcStatements();
        break;
      case kDeferredMeasure:
        FreeMeasureSpecs();
        ParseMeasureCommand(d->text);
        RunMeasureSpecs();
        break;
      case kDeferredData:
        ParseDataCommand(d->text);
        RunDataCommands();
        break;
      default:
        InfoBox("Unknown postprocessor directive:\n%s", d->text);
        // Goes on to the next entry without counting this one.
        continue;
    }
    ++ran;
  }
  return ran;
}

void FreeDeferredDirectives() {
  for (DeferredDirective* d = Data().gDeferredHead; d;) {
    // The link must be read before the entry is freed.
    DeferredDirective* next = d->next;
    d->~DeferredDirective();
    MemFree(d);
    d = next;
  }
  Data().gDeferredHead = Data().gDeferredTail = nullptr;
  Data().gDeferredCount = 0;
}

// The kind is not compared, as the keyword is part of the text. The match is exact, which suits
// the queue because its texts are upper-cased before they get here.
DeferredDirective* FindDeferredDirective(const char* text) {
  for (DeferredDirective* d = Data().gDeferredHead; d; d = d->next) {
    if (std::strcmp(d->text, text) == 0) return d;
  }
  return nullptr;
}

DeferredDirective* AppendDeferredDirective() {
  void* memory = MemAllocPlain(sizeof(DeferredDirective), 0);
  if (!memory) return nullptr;
  // Built in place in memory from MemAllocPlain, so an entry must be released by a destructor call
  // and MemFree, as FreeDeferredDirectives does, never by delete.
  DeferredDirective* d = new (memory) DeferredDirective();
  if (Data().gDeferredTail) Data().gDeferredTail->next = d;
  else Data().gDeferredHead = d;
  Data().gDeferredTail = d;
  ++Data().gDeferredCount;
  return d;
}

void ClearDirectiveState() {
  FreeDeferredDirectives();
  ClearAutoplotSetup();
  FreeMeasureSpecs();
  ClearTabulateStatements();
  ClearWritedataStatements();
  Data().gPendingScriptName.clear();
}

// The word must already be in upper case. Null or an unknown word gives -1, with a message only
// when report is set.
int AnalysisKindFromWord(const char* word, int report) {
  std::string w = word ? word : "";
  static const std::pair<const char*, int> kWords[] = {
      {"DC", kAnalysisDcSweep}, {"TRAN", kAnalysisTransient},     {"AC", kAnalysisAc},     {"NOISE", kAnalysisNoise},
      {"DISTO", kAnalysisDistortion}, {"OTHER", kAnalysisOther}, {"ASCII", kAnalysisOther},
  };
  for (const auto& [name, kind] : kWords) {
    if (w == name) return kind;
  }
  // A prefix match, so FOUR and FOURIER both work.
  if (w.rfind("FOUR", 0) == 0) return kAnalysisFourier;
  if (report) InfoBox("Invalid analysis type %s specified", w.c_str());
  return -1;
}

void ParseSubtitleDirective(const char* upperLine, const char* line, int length) {
  std::string own = line ? line : "";
  std::string quoted;
  if (QuotedText(own, &quoted)) {
    // Empty quotes keep the present subtitle but still cancel a pending column request.
    if (!quoted.empty()) Data().gListingInfo.subtitle = quoted;
    Data().gSubtitleRequest.pending = false;
    return;
  }
  std::string upper = upperLine ? upperLine : "";
  // Both callers here match the keyword first; substr would throw on a text shorter than it.
  std::vector<std::string> fields = SplitFields(std::string_view(upper).substr(std::strlen("#SUBTITLE")), " ,=\t");
  int first = fields.size() > 0 ? std::atoi(fields[0].c_str()) : 0;
  int last = fields.size() > 1 ? std::atoi(fields[1].c_str()) : kDefaultLastColumn;
  // first is corrected before last is checked against it. With length 80, columns 90 and 100
  // become 0 and 100, while 5 and 200 become 5 and 125.
  if (first < 0 || first > length) first = 0;
  if (last < first || last > kDefaultLastColumn) last = kDefaultLastColumn;
  Data().gSubtitleRequest = {true, first, last};
}

void ParseCommentDirective(const char* line) {
  std::string own = line ? line : "";
  // A directive without text thus leaves a single blank, not the previous comment.
  Data().gListingInfo.comment.assign(1, ' ');
  std::string quoted;
  if (QuotedText(own, &quoted)) {
    if (!quoted.empty()) Data().gListingInfo.comment = quoted;
    return;
  }
  // The text starts at position 9, after the 8-character keyword and a separator, so at least 10
  // characters are needed.
  if (own.size() >= 10) {
    std::string rest = own.substr(9);
    std::size_t start = rest.find_first_not_of(' ');
    rest = start == std::string::npos ? std::string() : rest.substr(start);
    if (rest.size() > kQuotedTextChars) rest.resize(kQuotedTextChars);
    if (!rest.empty()) Data().gListingInfo.comment = rest;
  }
}

void ParseRunscriptDirective(const char* line) {
  std::string own = line ? line : "";
  std::size_t blank = own.find(' ');
  if (blank == std::string::npos) {
    InfoBox("Invalid #RUNSCRIPT statement:\n%s", own.c_str());
    return;
  }
  std::string rest = own.substr(blank + 1);
  std::size_t quote = rest.find('"');
  if (quote != std::string::npos) {
    // Without a closing quote the name runs to the end of the line.
    std::size_t end = rest.find('"', quote + 1);
    rest = rest.substr(quote + 1, end == std::string::npos ? std::string::npos : end - quote - 1);
  }
  std::size_t start = rest.find_first_not_of(' ');
  Data().gPendingScriptName = start == std::string::npos ? std::string() : rest.substr(start);
  if (Data().gPendingScriptName.size() > kDirectiveTextSize - 1) Data().gPendingScriptName.resize(kDirectiveTextSize - 1);
}

// Returns the number of recognised lines, 0 when no script is pending or it cannot be opened. The
// pending name is not cleared here.
int RunScriptFile() {
  if (Data().gPendingScriptName.empty()) return 0;
  std::FILE* f = qv::OpenRegularStream(Data().gPendingScriptName, "r");
  if (!f) {
    ErrorBox(0, "Cannot open script file %s", Data().gPendingScriptName.c_str());
    return 0;
  }
  int recognised = 0;
  bool autoplotSeen = false;
  bool writedataSeen = false;
  std::string line;
  while (ReadTextLine(f, &line, kDirectiveTextSize) >= 0) {
    std::size_t start = line.find_first_not_of(' ');
    line = start == std::string::npos ? std::string() : line.substr(start);
    std::string upper = qv::Upper(line);
    const char* u = upper.c_str();
    if (qv::StartsWith(u, "#AUTOPLOT ")) {
      // Only the first #AUTOPLOT line clears the setup made before the script; later ones add to
      // it. #WRITEDATA lines work the same way.
      if (!autoplotSeen) ClearAutoplotSetup();
      autoplotSeen = true;
      ParseAutoplotStatement(u, line.c_str());
    } else if (qv::StartsWith(u, "#CALC")) {
      ClearCalcStatements();
      ParseCalcStatement(u);
      EvaluateCalcStatements();
    } else if (qv::StartsWith(u, "#MEASURE")) {
      FreeMeasureSpecs();
      ParseMeasureCommand(u);
      RunMeasureSpecs();
    } else if (qv::StartsWith(u, "#SUBTITLE")) {
      ParseSubtitleDirective(u, line.c_str(), static_cast<int>(line.size()));
    } else if (qv::StartsWith(u, "#TABULATE")) {
      ClearTabulateStatements();
      ParseTabulateDirective(u);
      RunTabulateStatements();
    } else if (qv::StartsWith(u, "#WRITEDATA ")) {
      if (!writedataSeen) ClearWritedataStatements();
      writedataSeen = true;
      ParseWritedataDirective(UpperOutsideQuotes(Blanked(line.c_str())).c_str());
    } else {
      // Other lines, #DATA and #PARAM among them, are passed over and not counted.
      continue;
    }
    ++recognised;
  }
  std::fclose(f);
  // Writing waits until the file has been read to its end, so calc and measure lines below a
  // #WRITEDATA line have run by then.
  if (recognised > 0 && writedataSeen) {
    RunWritedataStatements();
    ClearWritedataStatements();
  }
  return recognised;
}

}  // namespace qv::viewer
