// qvdump: loads a data file through the viewer's own loader and prints what
// the viewer sees.
//
//   qvdump FILE                         every vector, one per line:
//                                       class, analysis, name, run, points, real|complex
//   qvdump --csv NAME [--csv NAME] FILE a CSV table of the named vectors (NAME@run
//                                       for a run): X first, 17 significant digits,
//                                       complex values as re and im columns; a NAME
//                                       that is no vector is evaluated as an
//                                       expression ("V(OUT)*I(V1)", "VDB(OUT)")
//   --plot N | --plot ANALYSIS          the analysis the names are taken from: the
//                                       Nth analysis in the order of the listing
//                                       (from 1) or one by name ("AC"); without it,
//                                       the first analysis that has the first name
//                                       (every name is then taken from that one)
//   --plot N@RUN | --plot ANALYSIS@RUN  the same, its RUNth plot: the second of two
//                                       analyses of one kind (two sensitivities of
//                                       .SENS) or a run of a stepped analysis
//   --help, -h                          this usage on standard output
//
// Exits 1 with the loader's message when the file does not load, 2 on a
// usage error.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "common/ascii_text.h"
#include "common/message_box.h"
#include "common/tool_usage.h"
#include "viewer/data/analysis_kind.h"
#include "viewer/data/data_file_loading.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/expr_evaluator.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/viewer_data_state.h"

namespace {

using namespace qv::viewer;

// Prints every box to stderr at once, as a batch tool must.
class StderrMessages : public qv::MessageUi {
 public:
  qv::BoxAnswer Show(const qv::BoxRequest& request) override {
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    return request.buttons == qv::BoxButtons::YesNo || request.buttons == qv::BoxButtons::YesNoCancel
               ? qv::BoxAnswer::No
               : qv::BoxAnswer::Ok;
  }
  void RequestQuit(int) override {}
};

constexpr char kUsage[] =
    "usage: qvdump FILE\n"
    "       qvdump [--plot N|ANALYSIS[@RUN]] --csv NAME [--csv NAME ...] FILE\n";

int Usage() { return qv::ToolUsageError(kUsage); }

std::string Number(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, 17);
  return std::string(buf, r.ptr);
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The analysis kinds of the loaded data in the order the listing shows them.
std::vector<int> ListedAnalysisKinds() {
  std::vector<int> kinds;
  for (int c = 0; c < Data().gDataClassCount; ++c) {
    for (const DataVector* v = Data().gDataClasses[c].first; v; v = v->next)
      if (std::find(kinds.begin(), kinds.end(), v->analysisKind) == kinds.end()) kinds.push_back(v->analysisKind);
  }
  return kinds;
}

// The analysis kind a --plot text chooses: a number counts the listed
// analyses from 1, else an analysis name in any case; -1 when it names none.
int ChosenAnalysisKind(const std::string& text) {
  const std::vector<int> kinds = ListedAnalysisKinds();
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec == std::errc() && end == text.data() + text.size()) {
    return n >= 1 && n <= static_cast<int>(kinds.size()) ? kinds[n - 1] : -1;
  }
  for (int kind : kinds)
    if (qv::EqualsNoCase(AnalysisKindName(kind), text)) return kind;
  return -1;
}

// An expression over the loaded data, evaluated as the viewer's expression
// traces are: in the given analysis kind, or (kind < 0) in the first kind of
// the data (in load order) whose vectors its names resolve against; else the
// evaluator's own message for the first kind goes to stderr.
DataVector* EvaluateAsExpression(const std::string& text, int analysisKind) {
  if (analysisKind >= 0) {
    SetExpressionContext(kSimulationDataClass, analysisKind, 0);
    return EvaluateExpression(text, nullptr);
  }
  std::vector<int> kinds;
  for (int c : {kSimulationDataClass, kListingDataClass}) {
    if (c >= Data().gDataClassCount) continue;
    for (const DataVector* v = Data().gDataClasses[c].first; v; v = v->next)
      if (std::find(kinds.begin(), kinds.end(), v->analysisKind) == kinds.end()) kinds.push_back(v->analysisKind);
  }
  for (int kind : kinds) {
    SetExpressionContext(kSimulationDataClass, kind, 0);
    if (CheckExpressionSyntax(text)) return EvaluateExpression(text, nullptr);
  }
  SetExpressionContext(kSimulationDataClass, kinds.empty() ? 0 : kinds[0], 0);
  return EvaluateExpression(text, nullptr);
}

// A vector (or expression) of the analysis kind; kind < 0: of any. A run
// above 0 is the plot the name is taken from unless it names its own.
DataVector* Find(const std::string& name, int analysisKind, int run) {
  std::string bare;
  const int ownRun = SplitRunSuffix(name.c_str(), &bare);
  const bool byRun = run > 0 && ownRun == 0;
  for (int c = 0; c < Data().gDataClassCount; ++c) {
    if (DataVector* v = FindDataVector(name.c_str(), c, analysisKind, -1, -1, byRun ? run : 0)) return v;
  }
  return byRun ? nullptr : EvaluateAsExpression(name, analysisKind);
}

void List() {
  for (int c = 0; c < Data().gDataClassCount; ++c) {
    for (const DataVector* v = Data().gDataClasses[c].first; v; v = v->next) {
      std::printf("%d\t%s\t%s\t%d\t%d\t%s\n", c, AnalysisKindName(v->analysisKind), v->name, v->run, v->points,
                  v->complexFlag ? "complex" : "real");
    }
  }
}

// analysisKind < 0: the analysis of the first name's vector, so that
// "--csv TIME --csv V(OUT)" pairs the transient's V(OUT) with its TIME even
// when an earlier analysis also has a V(OUT).
int Csv(const std::vector<std::string>& names, int analysisKind, int run) {
  std::vector<DataVector*> vectors;
  for (const std::string& n : names) {
    DataVector* v = Find(n, analysisKind, run);
    if (!v) {
      std::fprintf(stderr, "qvdump: no vector %s\n", n.c_str());
      return 1;
    }
    if (analysisKind < 0 && v->analysisKind != 0) analysisKind = v->analysisKind;
    vectors.push_back(v);
  }
  DataVector* x = vectors[0]->xVector ? vectors[0]->xVector : vectors[0];
  for (std::size_t i = 1; i < vectors.size(); ++i) {
    DataVector* xi = vectors[i]->xVector ? vectors[i]->xVector : vectors[i];
    // Values are only ever paired with their own X values.
    if (xi != x) {
      std::fprintf(stderr, "qvdump: %s and %s have different X values\n", names[0].c_str(), names[i].c_str());
      return 1;
    }
  }
  std::vector<double> xValues;
  if (ReadDataVector(x, &xValues) == 0 && x->points > 0) return 1;
  std::vector<std::vector<double>> values(vectors.size());
  std::string header = CsvField(x->name);
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    if (ReadDataVector(vectors[i], &values[i]) == 0 && vectors[i]->points > 0) return 1;
    if (vectors[i]->complexFlag) header += "," + CsvField(names[i] + " re") + "," + CsvField(names[i] + " im");
    else header += "," + CsvField(names[i]);
  }
  std::printf("%s\n", header.c_str());
  for (std::size_t p = 0; p < xValues.size(); ++p) {
    std::string row = Number(xValues[p]);
    for (std::size_t i = 0; i < vectors.size(); ++i) {
      const std::vector<double>& v = values[i];
      if (vectors[i]->complexFlag) {
        bool have = 2 * p + 1 < v.size();
        row += "," + (have ? Number(v[2 * p]) : std::string()) + "," + (have ? Number(v[2 * p + 1]) : std::string());
      } else {
        row += "," + (p < v.size() ? Number(v[p]) : std::string());
      }
    }
    std::printf("%s\n", row.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qv::AsksForHelp(argc, argv)) return qv::ShowToolHelp(kUsage);
  std::vector<std::string> csv;
  std::string file, plot;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--csv") {
      if (++i >= argc) return Usage();
      csv.push_back(argv[i]);
    } else if (a == "--plot") {
      if (++i >= argc || !plot.empty()) return Usage();
      plot = argv[i];
      if (plot.empty()) return Usage();
    } else if (file.empty() && !a.empty() && a[0] != '-') {
      file = a;
    } else {
      return Usage();
    }
  }
  if (file.empty()) return Usage();

  StderrMessages messages;
  qv::SetMessageUi(&messages);
  InitDataFileNames();
  SetDataClassCount(kViewerDataClasses);
  SetDataFileNames(file, kKindFromExtension);
  for (int c : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass}) {
    if (!OpenDataClassScratch(c, 0)) return 1;
  }
  // A listing's directives run as in the viewer; nothing is browsed.
  StoreReadActions actions;
  const DataFileLoad load = LoadDataFile(Data().gDataFileName, kKindFromExtension, true, actions);
  StoreDataFileLoad(load);
  int exitCode = 0;
  if (load.result <= 0) {
    if (load.read.messages.empty()) std::fprintf(stderr, "qvdump: no data loaded from %s\n", file.c_str());
    exitCode = 1;
  } else if (csv.empty()) {
    List();
  } else {
    std::string analysis;
    const int run = SplitRunSuffix(plot.c_str(), &analysis);
    const int kind = plot.empty() ? -1 : ChosenAnalysisKind(analysis);
    if (!plot.empty() && (kind < 0 || (analysis.size() < plot.size() && run < 1))) {
      std::fprintf(stderr, "qvdump: no analysis %s\n", plot.c_str());
      exitCode = 1;
    } else {
      exitCode = Csv(csv, kind, run);
    }
  }
  ResetDataStore();
  ResetDataFileNames();
  qv::SetMessageUi(nullptr);
  return exitCode;
}
