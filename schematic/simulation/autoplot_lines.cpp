/*
 * Turns the autoplot set-ups of a document into "#AUTOPLOT" text in the netlist.
 * WriteAutoplotLines walks the graphs in order, writes the options and X label of an enabled one,
 * then hands its enabled traces to WriteTraceLines. That builds a prefix of chart, analysis, plot
 * number and Y options and appends the variables, which AutoplotVariableLine splits and ViewerWord
 * puts in braces where they are expressions. Nothing is kept between calls, and the document is
 * only read.
 */
#include "schematic/simulation/autoplot_lines.h"

#include <cctype>
#include <string>

#include "schematic/model/autoplot_setup.h"
#include "schematic/model/schematic_state.h"
#include "schematic/simulation/netlist_output.h"

namespace {

// A trace line is written out once it passes this length and goes on in a
// new line with the same prefix.
constexpr std::size_t kAutoplotLineLength = 136;

bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

// Where the word's top level holds an operator or "=", outside brackets
// and quotes; npos for none.
std::size_t TopLevelAt(const std::string& word, bool equals) {
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c == '"' || c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(' || c == '[') ++depth;
    else if ((c == ')' || c == ']') && depth > 0) --depth;
    else if (depth == 0 && (equals ? c == '=' : IsOperator(c))) {
      // The sign of an exponent (1E-3) is no operator.
      if (!equals && (c == '+' || c == '-') && i >= 2 && (word[i - 1] == 'E' || word[i - 1] == 'e') &&
          std::isdigit(static_cast<unsigned char>(word[i - 2])))
        continue;
      // A leading sign counts as an operator too: -V(1) gives 0, so ViewerWord braces the word.
      return i;
    }
  }
  return std::string::npos;
}

std::string ViewerWord(const std::string& word) {
  // One brace or square bracket anywhere leaves the whole word alone, so DB[V(1)/V(2)] passes
  // unchanged.
  if (word.find_first_of("{}[]") != std::string::npos) return word;
  const std::size_t equals = TopLevelAt(word, true);
  // The right side is braced even without an operator: NAME=V(A) becomes NAME={V(A)}. A "=" in
  // first place has no name before it and falls through to the operator test.
  if (equals != std::string::npos && equals > 0) {
    const std::string expression = word.substr(equals + 1);
    if (expression.empty()) return word;
    return word.substr(0, equals) + "={" + expression + "}";
  }
  if (TopLevelAt(word, false) == std::string::npos) return word;
  return "{" + word + "}";
}

void WriteTraceLines(std::FILE* netlist, const AutoplotGraphSetup& graph, const AutoplotTraceSetup& trace) {
  std::string prefix = NetFormat("#AUTOPLOT %s", AutoplotChartWord(graph.chartKind));
  // Chart kind 1 (SMITHCHART) goes without the analysis word. Kind 3, analysis 2 and plot 1 give
  // "#AUTOPLOT FFT TRAN 1".
  if (graph.analysis > 0 && graph.chartKind != 1) prefix += NetFormat(" %s", AutoplotAnalysisWord(graph.analysis));
  if (trace.plotNumber > 0) prefix += NetFormat(" %d", trace.plotNumber);
  // Written before YLOG and YAXIS join the prefix, so the label line carries only chart, analysis
  // and plot number.
  if (trace.yLabel[0]) NetPrintf(netlist, "%s YLABEL=\"%s\" \n", prefix.c_str(), trace.yLabel);
  if (trace.yLog == 1) prefix += " YLOG";
  if (trace.yRangeFixed == 1) prefix += NetFormat(" YAXIS=(%G,%G,%G)", trace.yMin, trace.yMax, trace.yTick);
  std::string line = prefix;
  const VariableList& list = trace.variables;
  for (int i = 0; i < list.count && list.items; ++i) {
    if (!list.items[i]) continue;
    line += " " + AutoplotVariableLine(list.items[i]);
    // Tested after the variable is added, so a line may pass the limit by that variable's length,
    // but no variable is split over two lines.
    if (line.size() > kAutoplotLineLength) {
      NetPrintf(netlist, "%s\n", line.c_str());
      bool more = false;
      // Null entries may be all that is left; looking ahead keeps a line of the bare prefix from
      // following.
      for (int j = i + 1; j < list.count; ++j) more = more || list.items[j];
      if (!more) {
        line.clear();
        break;
      }
      line = prefix;
    }
  }
  if (trace.descriptionTyped == 1)
    NetPrintf(netlist, "%s  ;%s\n", line.c_str(), trace.description);
  else
    NetPrintf(netlist, "%s\n", line.c_str());
}

}  // namespace

std::string AutoplotVariableLine(const std::string& line) {
  std::string out;
  std::string word;
  int depth = 0;
  bool quoted = false;
  auto flush = [&] {
    // Empty words are dropped, so "V(1), V(2)" gives "V(1) V(2)" although a comma and a blank both
    // end the first word.
    if (word.empty()) return;
    if (!out.empty()) out += ' ';
    out += ViewerWord(word);
    word.clear();
  };
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (!quoted) {
      // Braces count as brackets here, unlike in TopLevelAt, so {V(1) - V(2)} stays one word, as
      // does V(1,2). A closing bracket without its opening one leaves the depth at 0.
      if (c == '(' || c == '[' || c == '{') ++depth;
      else if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    }
    if (!quoted && depth == 0 && (c == ' ' || c == ',' || c == '\t')) {
      flush();
      continue;
    }
    word += c;
  }
  flush();
  return out;
}

const char* AutoplotAnalysisWord(int analysis) {
  static const char* const kWords[] = {"", "DC", "TRAN", "AC", "NOISE", "DISTO", "FOUR", "OTHER"};
  return analysis >= 0 && analysis <= 7 ? kWords[analysis] : "";
}

const char* AutoplotChartWord(int chartKind) {
  static const char* const kWords[] = {"", "SMITHCHART", "HISTOGRAM", "FFT"};
  return chartKind >= 0 && chartKind <= 3 ? kWords[chartKind] : "";
}

void WriteAutoplotLines(SchematicDocument& doc, std::FILE* netlist) {
  for (int g = 0; g < doc.gAutoplotCount && g < kMaxAutoplotGraphs; ++g) {
    const AutoplotGraphSetup& graph = doc.gAutoplotGraphs[g];
    if (!graph.enabled) continue;
    // The number is the graph's place in the table, so with graph 2 disabled the third is still
    // "#3".
    if (doc.gAutoplotCount > 1) NetPrintf(netlist, "\n* Autoplot graph #%d\n", g + 1);
    const char* analysis = AutoplotAnalysisWord(graph.analysis);
    std::string options;
    // Axis scale 1 is a logarithmic X axis, 2 a logarithmic Y axis and 3 both. These and the X
    // variable apply to chart kind 0 alone, while the fixed X range below applies to every kind.
    if (graph.chartKind == 0) {
      if (graph.axisScale == 1 || graph.axisScale == 3) options += " XLOG";
      if (graph.axisScale == 2 || graph.axisScale == 3) options += " YLOG";
      if (graph.xVariable[0]) options += NetFormat(" X=%s", graph.xVariable);
    }
    if (graph.xRangeFixed == 1) options += NetFormat(" XAXIS=(%G,%G,%G)", graph.xMin, graph.xMax, graph.xTick);
    if (!options.empty()) {
      if (graph.analysis > 0)
        NetPrintf(netlist, "#AUTOPLOT %s %s\n", analysis, options.c_str());
      else
        NetPrintf(netlist, "#AUTOPLOT %s\n", options.c_str());
    }
    if (graph.xLabel[0]) {
      if (graph.analysis > 0)
        NetPrintf(netlist, "#AUTOPLOT %s XLABEL=\"%s\"\n", analysis, graph.xLabel);
      else
        NetPrintf(netlist, "#AUTOPLOT XLABEL=\"%s\"\n", graph.xLabel);
    }
    for (int t = 0; t < graph.traceCount && t < graph.traceCapacity && graph.traces; ++t)
      if (graph.traces[t].enabled) WriteTraceLines(netlist, graph, graph.traces[t]);
  }
}
void WriteAutoplotLines(std::FILE* netlist) { WriteAutoplotLines(Doc(), netlist); }
