/*
 * Edits the document's autoplot set-ups through two forms: one for a graph with its X axis and
 * list of plots, and one for a single plot. The graph form works straight on the graph at
 * gAutoplotCurrent and stores its controls before moving to another, while a plot is edited in a
 * copy that replaces the original only on OK. Graphs own their trace arrays and traces their
 * variable lists, so a deletion moves later entries down and then renews the vacated last place.
 */
#include "schematic/shell/autoplot_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "schematic/model/memory.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/undo.h"
#include "schematic/shell/setup_form.h"

namespace {

constexpr int kOkButton = 1;
constexpr int kChartKinds = 4;
constexpr int kPlotNumbers = 8;
constexpr std::size_t kTraceLineChars = 255;

void TrimTrailingBlanks(char* text) {
  for (std::size_t n = std::strlen(text); n > 0 && text[n - 1] == ' '; --n) text[n - 1] = '\0';
}

// Discards a graph's traces and their room.
void FreeGraphTraces(AutoplotGraphSetup* g) {
  for (int i = 0; i < g->traceCount && i < g->traceCapacity && g->traces; ++i) ClearAutoplotTrace(&g->traces[i]);
  MemFree(g->traces);
  g->traces = nullptr;
  g->traceCapacity = 0;
  g->traceCount = 0;
}

// Keeps no copy of the set-ups: what New, Previous and Next have stored is already in the
// document, and the class has no means to take it back.
class AutoplotGraphDialog : public SetupDialogModel {
 public:
  const FormLayout& Layout() const override {
    static const FormLayout layout{"Autoplot Graph Setup",
                                   {FormCheck(101, "Enable autoplot graph setup #1"),
                                    FormGroup("Chart"),
                                    FormRadio(103, "Auto", true),
                                    FormRadio(104, "Smith chart", false, true),
                                    FormRadio(105, "Histogram", false, true),
                                    FormRadio(106, "FFT", false, true),
                                    FormEndGroup(),
                                    FormGroup("", 90),
                                    FormChoice(107, "Analysis:"),
                                    FormChoice(109, "Axis scale:"),
                                    FormText(110, "X variable:"),
                                    FormEndGroup(),
                                    FormGroup("X axis scaling", 90),
                                    FormCheck(120, "Auto"),
                                    FormText(108, "Min:", 35),
                                    FormText(121, "Max:", 35),
                                    FormText(122, "Tick:", 35),
                                    FormText(123, "Label:"),
                                    FormEndGroup(),
                                    FormList(116, "Plots:"),
                                    FormButton(117, "Add Plot"),
                                    FormButton(118, "Edit", true),
                                    FormButton(119, "Delete", true),
                                    FormGroup("Autoplot graph setups"),
                                    FormButton(111, "New"),
                                    FormButton(112, "Previous", true),
                                    FormButton(113, "Next", true),
                                    FormButton(114, "Delete", true),
                                    FormEndGroup()}};
    return layout;
  }
  void Open(SetupControls& c) override {
    // The place in each list is the value stored in analysis and axisScale, so "AC sweep" is 3 and
    // the order must not change.
    c.SetItems(107, {"Any", "DC sweep", "Transient", "AC sweep", "Noise", "Distortion", "Fourier", "Other"});
    c.SetItems(109, {"Auto", "X-log", "Y-log", "Log-log"});
    Show(c);
  }
  void Command(SetupControls& c, int id, FormEvent event) override {
    SchematicDocument& d = Doc();
    switch (id) {
      case 103:
      case 104:
      case 105:
      case 106: ChartRule(c); break;
      case 116:
        if (event == FormEvent::kSelect && c.Selection(116) >= 0) Graph().currentTrace = c.Selection(116);
        break;
      case 111: New(c); break;
      case 112:
        if (d.gAutoplotCurrent > 0) Step(c, -1);
        break;
      case 113:
        if (d.gAutoplotCurrent + 1 < d.gAutoplotCount) Step(c, 1);
        break;
      case 114: DeleteGraph(c); break;
      case 117: AddTrace(c); break;
      case 118:
        if (Graph().traceCount >= 1) {
          // The chart kind comes from the radio buttons, since the stored one is only updated by
          // Store.
          PlotSetupDialog(c.Window(), &Graph().traces[Graph().currentTrace], RadioIndex(c, 103, kChartKinds));
          TraceList(c);
          c.Focus(kOkButton);
        }
        break;
      case 119: DeleteTrace(c); break;
      default: break;
    }
  }
  bool Ok(SetupControls& c) override {
    Store(c);
    return true;
  }

 private:
  // Looked up afresh on each call, so it follows gAutoplotCurrent, while a reference taken earlier
  // stays with the old graph. AutoplotDialog brings the index into range before the form opens.
  static AutoplotGraphSetup& Graph() { return Doc().gAutoplotGraphs[Doc().gAutoplotCurrent]; }

  void Show(SetupControls& c) {
    AutoplotGraphSetup& g = Graph();
    char caption[64];
    std::snprintf(caption, sizeof caption, "Enable autoplot graph setup #%d", Doc().gAutoplotCurrent + 1);
    c.SetLabel(101, caption);
    ShowCheck(c, 101, g.enabled != 0);
    ShowRadio(c, 103, kChartKinds, g.chartKind);
    // ChartRule reads the radio buttons, so they must be set before it runs.
    ChartRule(c);
    ShowTextField(c, 123, g.xLabel);
    ShowCheck(c, 120, g.xRangeFixed == 0);
    ShowNumber(c, 108, g.xMin);
    ShowNumber(c, 121, g.xMax);
    ShowNumber(c, 122, g.xTick);
    TraceList(c);
    c.Focus(g.traceCount == 0 ? 117 : kOkButton);
  }

  // The X variable and both lists belong to plain graphs only.
  void ChartRule(SetupControls& c) {
    AutoplotGraphSetup& g = Graph();
    // Other chart kinds show these fields blank but leave the graph's values alone until Store, so
    // going back to Auto shows the stored values again, not text typed since.
    bool plain = RadioIndex(c, 103, kChartKinds) == 0;
    ShowTextField(c, 110, plain ? g.xVariable : "");
    c.Select(107, plain ? g.analysis : 0);
    c.Select(109, plain ? g.axisScale : 0);
    for (int id : {110, 107, 109}) c.Enable(id, plain);
    // While the dialog is open at least one set-up is in use.
    if (Doc().gAutoplotCount == 0) Doc().gAutoplotCount = 1;
  }

  void TraceList(SetupControls& c) {
    AutoplotGraphSetup& g = Graph();
    std::vector<std::string> lines;
    for (int i = 0; i < g.traceCount; ++i) {
      const AutoplotTraceSetup& t = g.traces[i];
      // An enabled trace on plot 2 described as V(1) is listed as "+#2: V(1)"; a disabled one
      // without a plot number as "-: V(1)".
      std::string number = t.plotNumber > 0 ? "#" + std::to_string(t.plotNumber) : "";
      lines.push_back((t.enabled ? "+" : "-") + number + ": " + t.description);
    }
    c.SetItems(116, lines);
    // The index can stand one past the end, as when Add Plot is cancelled: with 3 traces it was
    // set to 3 and comes back to 2 here.
    if (g.currentTrace >= g.traceCount) g.currentTrace = std::max(0, g.traceCount - 1);
    if (g.traceCount > 0) c.Select(116, g.currentTrace);
    Buttons(c);
  }

  void Buttons(SetupControls& c) {
    const SchematicDocument& d = Doc();
    c.Enable(118, Graph().traceCount >= 1);
    c.Enable(119, Graph().traceCount >= 1);
    c.Enable(112, d.gAutoplotCurrent > 0);
    c.Enable(113, d.gAutoplotCurrent + 1 < d.gAutoplotCount);
    c.Enable(114, d.gAutoplotCount > 0);
  }

  void Store(SetupControls& c) {
    SchematicDocument& d = Doc();
    AutoplotGraphSetup& g = Graph();
    g.enabled = c.Checked(101);
    g.chartKind = RadioIndex(c, 103, kChartKinds);
    if (g.chartKind != 0) {
      g.analysis = g.axisScale = 0;
      std::memset(g.xVariable, 0, sizeof g.xVariable);
    } else {
      TakeTextField(c, 110, g.xVariable);
      g.analysis = std::max(0, c.Selection(107));
      g.axisScale = std::max(0, c.Selection(109));
    }
    g.xRangeFixed = c.Checked(120) ? 0 : 1;
    TakeNumber(c, 108, &g.xMin);
    TakeNumber(c, 121, &g.xMax);
    TakeNumber(c, 122, &g.xTick);
    TakeTextField(c, 123, g.xLabel);
    // A graph in view just past the last one is counted in once stored: index 0 with a count of 0
    // makes the count 1.
    if (d.gAutoplotCurrent == d.gAutoplotCount) ++d.gAutoplotCount;
    ++d.gModifiedCount;
    UndoDropForUnrecordedEdit();
  }

  void New(SetupControls& c) {
    SchematicDocument& d = Doc();
    // Stored first, so the values in view are kept even when the limit refuses a new graph.
    Store(c);
    if (d.gAutoplotCount + 1 > kMaxAutoplotGraphs) {
      InfoBox("Number of autoplot setups exceed maximum allowed");
      return;
    }
    d.gAutoplotCurrent = d.gAutoplotCount++;
    ClearAutoplotGraph(&Graph());
    Graph().enabled = 1;
    Show(c);
  }

  void Step(SetupControls& c, int by) {
    // Store writes to the graph at gAutoplotCurrent, so it must run before the index moves. The
    // callers check that the step stays in range.
    Store(c);
    Doc().gAutoplotCurrent += by;
    Show(c);
  }

  void DeleteGraph(SetupControls& c) {
    SchematicDocument& d = Doc();
    if (d.gAutoplotCount < 1) return;
    if (AskQuestionBox(1, "Are you sure you want to delete autoplot setup?") != 1) return;
    if (d.gAutoplotCount == 1) {
      // The only set-up goes back to its defaults rather than showing again
      // as it was.
      ClearAutoplotGraph(&d.gAutoplotGraphs[0]);
    } else {
      AutoplotGraphSetup* graphs = d.gAutoplotGraphs;
      FreeGraphTraces(&graphs[d.gAutoplotCurrent]);
      // Entries are copied whole, trace pointers included. Deleting graph 1 of 0 to 2 puts graph 2
      // in place 1, and place 2 still points to the same traces until it is reset below.
      for (int i = d.gAutoplotCurrent; i + 1 < d.gAutoplotCount; ++i) graphs[i] = graphs[i + 1];
      AutoplotGraphSetup& last = graphs[d.gAutoplotCount - 1];
      last.traces = nullptr;  // its array moved down a place
      last.traceCapacity = 0;
      if (!InitAutoplotGraph(&last)) ErrorBox(0, "%s", kAutoplotInitFailedText);
    }
    // With a single set-up the count drops to 0 here and ChartRule, called from Show, brings it
    // back to 1.
    --d.gAutoplotCount;
    if (d.gAutoplotCurrent >= d.gAutoplotCount) d.gAutoplotCurrent = std::max(0, d.gAutoplotCount - 1);
    Show(c);
  }

  void AddTrace(SetupControls& c) {
    SchematicDocument& d = Doc();
    if (d.gAutoplotCount == 0) d.gAutoplotCount = 1;
    AutoplotGraphSetup& g = Graph();
    if (!ReserveAutoplotTraces(&g, g.traceCount + 1)) return;
    // The trace is filled in just past the last one and counted only after OK; otherwise the place
    // stays uncounted and is set up again by the next Add Plot.
    InitAutoplotTrace(&g.traces[g.traceCount]);
    g.currentTrace = g.traceCount;
    if (PlotSetupDialog(c.Window(), &g.traces[g.traceCount], RadioIndex(c, 103, kChartKinds)) == 1) ++g.traceCount;
    TraceList(c);
  }

  void DeleteTrace(SetupControls& c) {
    AutoplotGraphSetup& g = Graph();
    if (g.traceCount < 1) return;
    if (AskQuestionBox(1, "Are you sure you want to delete plot?") != 1) return;
    ClearAutoplotTrace(&g.traces[g.currentTrace]);
    for (int i = g.currentTrace; i + 1 < g.traceCount; ++i) g.traces[i] = g.traces[i + 1];
    InitAutoplotTrace(&g.traces[g.traceCount - 1]);  // its variables moved down a place
    --g.traceCount;
    g.currentTrace = std::max(0, g.currentTrace - 1);
    TraceList(c);
  }
};

// Writes to the trace it was given, which must outlive the form; PlotSetupDialog passes a copy so
// that Cancel changes nothing. The chart kind only decides whether a plot number can be chosen.
class PlotTraceDialog : public SetupDialogModel {
 public:
  PlotTraceDialog(AutoplotTraceSetup* trace, int chartKind) : t_(*trace), chartKind_(chartKind) {}
  const FormLayout& Layout() const override {
    static const FormLayout layout{
        "Plot Traces and Options Setup",
        {FormCheck(101, "Enable plot"), FormGroup("", 150), FormText(104, "Description (optional):"), FormEndGroup(),
         FormLines(102, "Enter variables/expressions (one or more per line):"), FormGroup("", 150),
         FormChoice(103, "Plot number:"), FormEndGroup(), FormGroup("Y axis", 90), FormCheck(109, "Log"),
         FormCheck(110, "Auto", true), FormText(106, "Min:", 35), FormText(107, "Max:", 35), FormText(108, "Tick:", 35),
         FormText(105, "Label:"), FormEndGroup()}};
    return layout;
  }
  void Open(SetupControls& c) override {
    ShowCheck(c, 101, t_.enabled != 0);
    // A description built by an earlier OK is dropped, so the field shows only typed text and OK
    // can build a new one from the current variables.
    if (!t_.descriptionTyped) std::memset(t_.description, 0, sizeof t_.description);
    ShowTextField(c, 104, t_.description);
    std::string lines;
    for (int i = 0; i < t_.variables.count; ++i)
      if (t_.variables.items[i]) lines += std::string(t_.variables.items[i]) + "\n";
    ShowTextField(c, 102, lines.c_str());
    std::vector<std::string> numbers{"Auto sort"};
    for (int i = 1; i <= kPlotNumbers; ++i) numbers.push_back(std::to_string(i));
    c.SetItems(103, numbers);
    // 0 is "Auto sort" and 1 to 8 are plot numbers; a stored 9 is shown as "Auto sort" and becomes
    // 0 on OK.
    c.Select(103, t_.plotNumber >= 0 && t_.plotNumber <= kPlotNumbers ? t_.plotNumber : 0);
    c.Enable(103, chartKind_ == 0);
    ShowCheck(c, 109, t_.yLog > 0);
    ShowTextField(c, 105, t_.yLabel);
    ShowCheck(c, 110, t_.yRangeFixed == 0);
    ShowNumber(c, 106, t_.yMin);
    ShowNumber(c, 107, t_.yMax);
    ShowNumber(c, 108, t_.yTick);
    c.Focus(102);
  }
  bool Ok(SetupControls& c) override {
    t_.enabled = c.Checked(101);
    if (TakeTextField(c, 104, t_.description)) {
      TrimTrailingBlanks(t_.description);
      t_.descriptionTyped = t_.description[0] ? 1 : 0;
    }
    if (TakeTextField(c, 105, t_.yLabel)) TrimTrailingBlanks(t_.yLabel);
    if (c.IsModified(102)) {
      c.SetModified(102, false);
      std::string text = c.Text(102);
      // Looks at the first 255 characters of the whole text. Blanks alone there switch the plot
      // off below, although a line of blanks is still added to the list.
      bool blank = text.substr(0, kTraceLineChars).find_first_not_of(" \r\n") == std::string::npos;
      FreeVariableList(&t_.variables);
      std::size_t at = 0;
      // Splits at line feeds, drops a carriage return before one and skips empty lines: V(1), an
      // empty line and V(2) give two variables.
      while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) AppendVariable(&t_.variables, line.substr(0, kTraceLineChars).c_str());
      }
      if (blank || t_.variables.count == 0) t_.enabled = 0;
    } else if (t_.variables.count == 0) {
      t_.enabled = 0;
    }
    if (t_.enabled && !t_.descriptionTyped) BuildDescription();
    t_.plotNumber = std::max(0, c.Selection(103));
    t_.yLog = c.Checked(109);
    t_.yRangeFixed = c.Checked(110) ? 0 : 1;
    TakeNumber(c, 106, &t_.yMin);
    TakeNumber(c, 107, &t_.yMax);
    TakeNumber(c, 108, &t_.yTick);
    return true;
  }

 private:
  // The Y label, else the variables between blanks, at most 63 characters.
  void BuildDescription() {
    std::string text = t_.yLabel;
    if (text.empty()) {
      text = " ";
      // V(1) and V(2) give " V(1) V(2) ". The loop stops once the text fills the field, and the
      // cut below leaves room for the terminator.
      for (int i = 0; i < t_.variables.count && text.size() < sizeof t_.description; ++i)
        if (t_.variables.items[i]) text += std::string(t_.variables.items[i]) + " ";
    }
    text = text.substr(0, sizeof t_.description - 1);
    std::memset(t_.description, 0, sizeof t_.description);
    std::memcpy(t_.description, text.data(), text.size());
  }
  AutoplotTraceSetup& t_;
  int chartKind_;
};

}  // namespace

int AutoplotDialog(void* owner) {
  SchematicDocument& d = Doc();
  // The first graph's trace array stands for the whole allocation: without it the form is not
  // opened and the state becomes -1.
  if (!d.gAutoplotGraphs[0].traces) {
    ErrorBox(0, "Cannot setup autoplot - memory not allocated");
    d.gAutoplotState = -1;
    return 0;
  }
  if (d.gAutoplotCurrent < 0 || d.gAutoplotCurrent >= kMaxAutoplotGraphs) d.gAutoplotCurrent = 0;
  AutoplotGraphDialog dialog;
  return RunOptionDialog(owner, dialog, &d.gAutoplotState);
}

int PlotSetupDialog(void* owner, AutoplotTraceSetup* trace, int chartKind) {
  if (!trace) return -1;
  AutoplotTraceSetup copy = *trace;
  // The plain copy shares its variable list with the trace. The copy's list is therefore emptied
  // and filled with its own entries; otherwise the form would free the trace's variables while
  // editing.
  ClearVariableList(&copy.variables);
  CopyVariableList(&copy.variables, trace->variables);
  PlotTraceDialog dialog(&copy, chartKind);
  int result = RunSetupDialog(owner, dialog);
  if (result == 1) {
    // Exactly one of the two lists is freed. After OK the old one goes and the trace takes over
    // the copy's; on any other result the copy's goes and the trace stays as it was.
    FreeVariableList(&trace->variables);
    *trace = copy;
  } else {
    FreeVariableList(&copy.variables);
  }
  return result;
}
