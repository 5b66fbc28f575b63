/*
 * Edits trace labels and styles in pending records and writes them to the trace list only when
 * they are applied. The dialog lists trace indexes for one plot or for all; showing a row copies
 * its trace into a record on first need, and storing puts the controls back into that record.
 * Applying walks the records and returns a number that decides between a redraw and a new layout.
 * Resetting is the exception, as it changes the listed traces at once.
 */
#include "viewer/plot/trace_options.h"

#include <algorithm>

#include "viewer/data/data_store.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_dialogs_ui.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

// One less than kTraceLabelSize, which leaves room for the terminating zero in the trace's label.
constexpr int kMaxLabelChars = 63;

bool Ask(const char* caption, const char* text) {
  BoxRequest request;
  request.caption = caption;
  request.text = text;
  request.icon = BoxIcon::Question;
  request.buttons = BoxButtons::YesNo;
  const BoxAnswer answer = CurrentMessageUi().Show(request);
  return answer == BoxAnswer::Yes || answer == BoxAnswer::Ok;
}

// The label is left out because Store judges a label against the trace itself, not against the
// record.
bool SameStyle(const TraceOptionRecord& a, const TraceOptionRecord& b) {
  return a.state == b.state && a.plotChoice == b.plotChoice && a.lineType == b.lineType && a.widthCode == b.widthCode &&
         a.colour == b.colour && a.marker == b.marker;
}

void Redraw() {
  PlotScreen* screen = CurrentPlotScreen();
  if (!screen) return;
  if (Session().gRenderMode == 1 && Plots().gPlotScreen.plotScreenReady) screen->RecreatePlotBitmap();
  screen->InvalidatePlotWindow();
}

}  // namespace

// A position here is a palette colour, not a stored colour code: codes run up to 27, so Show and
// Apply convert between the two.
const std::vector<std::string>& TraceColourNames() {
  static const std::vector<std::string> names = {"Black", "Blue",      "Green",  "Cyan",   "Red",     "Magenta",
                                                 "Brown", "L Grey",    "Gray",   "L Blue", "L Green", "L Cyan",
                                                 "L Red", "L Magenta", "Yellow", "White"};
  return names;
}

const std::vector<std::string>& TraceSymbolNames() {
  static const std::vector<std::string> names = {
      "None",           "Circle", "Square", "Triangle",      "Solid circle", "Solid square",
      "Solid triangle", "Dot",    "Bar",    "Vertical line", "Bar nonzero",  "Vertical line nonzero"};
  return names;
}

const std::vector<std::string>& TraceLineTypeNames() {
  static const std::vector<std::string> names = {"Blank",     "Solid",      "Dashed",       "Dash-dot",
                                                 "Dotted",    "Short dash", "Dash-dot-dot", "Dotdot-dot",
                                                 "Long dash", "Dot-dot-dot"};
  return names;
}

const std::vector<std::string>& TracePenWidthNames() {
  static const std::vector<std::string> names = {"Thin", "Normal", "x2", "x3", "x5", "x7"};
  return names;
}

// Position 0 keeps the trace where it is, which shifts the plots by one: a plotIndex of 2 is shown
// as position 3, "Plot 3".
const std::vector<std::string>& TracePlotChoiceNames() {
  static const std::vector<std::string> names = {"No change", "Plot 1", "Plot 2", "Plot 3", "Plot 4",
                                                 "Plot 5",    "Plot 6", "Plot 7", "Plot 8"};
  return names;
}

int ColourCodeForColour(int colour) { return ColourCodeOfIndex(colour); }

bool TraceOptionsDialog::PlotEnabled(int plot) const { return plot >= 0 && plot < Plots().gGraphInfo.plotCount; }

void TraceOptionsDialog::List(int plot) {
  listPlot = plot;
  listed.clear();
  for (int i = 0; i < Plots().gTraceCount; ++i)
    if (plot == 0 || Plots().gTraces[i]->plotIndex == plot - 1) listed.push_back(i);
  if (listed.empty()) InfoBox("No traces in this plot");
}

std::vector<std::string> TraceOptionsDialog::ListTexts() const {
  std::vector<std::string> out;
  for (int i : listed) {
    auto r = records.find(i);
    out.push_back(r != records.end() && r->second.labelChanged ? r->second.label : Plots().gTraces[i]->label);
  }
  return out;
}

// The reference points into the map and stays good while further records are added, since std::map
// does not move its elements; clearing the records ends it. A row outside the list throws
// std::out_of_range.
TraceOptionRecord& TraceOptionsDialog::Show(int row) {
  const int index = listed.at(static_cast<std::size_t>(row));
  auto found = records.find(index);
  if (found != records.end()) return found->second;
  const TraceRecord& t = *Plots().gTraces[index];
  TraceOptionRecord r;
  r.label = t.label;
  // The dialog has no choice for kTraceDeleting (2), so it is shown as 1, highlighted.
  r.state = std::clamp(t.state, -1, 1);
  r.plotChoice = t.plotIndex + 1;
  r.lineType = t.lineType;
  r.widthCode = t.widthCode;
  r.colour = PaletteIndexOfColourCode(t.colourCode);
  r.marker = t.marker;
  return records[index] = r;
}

std::string TraceOptionsDialog::PointsText(int row) const {
  const TraceRecord& t = *Plots().gTraces[listed.at(static_cast<std::size_t>(row))];
  return std::to_string(t.yVector ? static_cast<unsigned long>(t.yVector->points) : 0UL);
}

void TraceOptionsDialog::Store(int row, const TraceOptionRecord& controls) {
  TraceOptionRecord& r = Show(row);
  // The comparison has to come before the fields are overwritten below, or no change would ever be
  // seen.
  if (!SameStyle(r, controls)) {
    if (controls.plotChoice != r.plotChoice) plotChanged = true;
    anyChange = true;
  }
  // Cut before comparing, so that a text differing only beyond character 63 does not count as a
  // new label.
  const std::string label = controls.label.substr(0, kMaxLabelChars);
  if (controls.labelChanged && label != Plots().gTraces[listed[row]]->label) {
    r.label = label;
    r.labelChanged = true;
    anyChange = true;
  }
  r.state = controls.state;
  r.plotChoice = controls.plotChoice;
  r.lineType = controls.lineType;
  r.widthCode = controls.widthCode;
  r.colour = controls.colour;
  r.marker = controls.marker;
}

void TraceOptionsDialog::ChangeListPlot(int plot) {
  if (anyChange && Ask("New Trace List", "Save changes to traces?")) earlierResult = Apply();
  records.clear();
  anyChange = false;
  List(plot);
}

void TraceOptionsDialog::ApplyAll(const TraceOptionRecord& controls) {
  if (!Ask("Apply All Traces", "Are you sure you want to apply\n these options to all traces?")) return;
  for (std::size_t row = 0; row < listed.size(); ++row) {
    // A copy, not a reference: Store compares against the record, and a record altered here would
    // already equal the new style and leave anyChange unset.
    TraceOptionRecord style = Show(static_cast<int>(row));
    const std::string label = style.label;
    const bool labelChanged = style.labelChanged;
    style = controls;
    style.label = label;
    style.labelChanged = labelChanged;
    Store(static_cast<int>(row), style);
  }
}

void TraceOptionsDialog::ResetAll() {
  if (!Ask("Reset All Traces", "Are you sure you want to reset\n options for all traces?")) return;
  // The style counters go back to their start before the styles are assigned; with listPlot 3 only
  // gPlots[2] is rewound, with 0 every plot.
  for (int p = 0; p < kMaxPlots; ++p) {
    if (listPlot != 0 && p != listPlot - 1) continue;
    Plots().gPlots[p].nextLineStyle = 0;
    Plots().gPlots[p].nextColourCode = 16;
  }
  for (int i : listed) AssignTraceStyle(i, false);
  // Pending records still hold the old styles, and Apply would write them over the fresh ones.
  records.clear();
  // With no records left, this flag alone makes Apply return at least 1, so the new styles get
  // drawn.
  anyChange = true;
}

int TraceOptionsDialog::Apply() {
  if (!anyChange) return earlierResult;
  bool moved = false;
  for (const auto& [index, r] : records) {
    if (index < 0 || index >= Plots().gTraceCount) continue;
    TraceRecord& t = *Plots().gTraces[index];
    if (r.labelChanged) CopyField(t.label, r.label);
    if (r.plotChoice > 0 && r.plotChoice - 1 != t.plotIndex) {
      t.plotIndex = r.plotChoice - 1;
      moved = true;
    }
    t.state = r.state;
    t.lineType = r.lineType;
    t.colourCode = ColourCodeForColour(r.colour);
    t.marker = r.marker;
    t.widthCode = r.widthCode;
  }
  FreeTraceDataCache();
  // The larger answer wins, so a move applied on an earlier list choice (2) is not hidden by a
  // later change of style (1).
  return std::max(earlierResult, moved ? 2 : 1);
}

int ShowTraceOptionsDialog(int) {
  TraceDialogUi* ui = CurrentTraceDialogUi();
  if (!ui) return 0;
  TraceOptionsDialog d;
  d.List(0);
  if (d.listed.empty() || !ui->RunTraceOptions(d)) return 0;
  return d.Apply();
}

void TraceOptionsCommand() {
  const int answer = ShowTraceOptionsDialog(0);
  if (answer == 2) {
    Plots().gPlotScreen.plotScreenReady = 0;
    NewPlotLayout();
  } else if (answer != 0) {
    Redraw();
  }
}

}  // namespace qv::viewer
