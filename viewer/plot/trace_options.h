// Traces > Options (TRACEOPTIONS_DLG): the label, state, plot and style of
// each trace, edited in a record per trace and applied on OK.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qv::viewer {

// What the dialog's controls hold for one trace.
struct TraceOptionRecord {
  std::string label;
  bool labelChanged = false;
  int state = 0;       // -1 hide, 0 normal, 1 highlight
  int plotChoice = 0;  // 0 "No change", k plot k
  int lineType = 0;
  int widthCode = 1;
  int colour = 0;  // a position of the Color list (a palette colour)
  int marker = 0;
};

// The texts of the combo boxes, in the order of their codes.
const std::vector<std::string>& TraceColourNames();
const std::vector<std::string>& TraceSymbolNames();
const std::vector<std::string>& TraceLineTypeNames();
const std::vector<std::string>& TracePenWidthNames();
const std::vector<std::string>& TracePlotChoiceNames();

// The colour code stored for a chosen colour: the highest code whose
// display-mode colour it is (a trace colour slot before a fixed colour),
// 16 when none is.
int ColourCodeForColour(int colour);

class TraceOptionsDialog {
 public:
  // "List traces for plot": 0 all, k plot k.
  int listPlot = 0;
  std::vector<int> listed;                   // trace indexes
  std::map<int, TraceOptionRecord> records;  // by trace index
  bool anyChange = false;
  bool plotChanged = false;
  // What changes applied on an earlier list choice asked of the caller.
  int earlierResult = 0;

  // Radios 117..124: only shown plots.
  bool PlotEnabled(int plot) const;
  // Fills the list for the plot choice; "No traces in this plot" when empty.
  void List(int plot);
  std::vector<std::string> ListTexts() const;
  // The controls for a listed trace (its record, made on first showing).
  TraceOptionRecord& Show(int row);
  // "#points:" of a listed trace.
  std::string PointsText(int row) const;
  // Stores the controls into the row's record.
  void Store(int row, const TraceOptionRecord& controls);
  // Another "List traces for plot" choice: stored changes are applied when
  // the user says so; the records are dropped and the list made anew.
  void ChangeListPlot(int plot);
  // "Apply all": after the question, the style controls go into the record
  // of every listed trace (labels stay).
  void ApplyAll(const TraceOptionRecord& controls);
  // "Reset all": after the question, every listed trace gets a fresh default
  // style at once and pending records are dropped.
  void ResetAll();
  // OK: 0 nothing changed, 1 styles changed, 2 a trace moved to another plot.
  int Apply();
};

// Traces > Options: 0 cancelled, 1 redraw, 2 lay the plots out anew.
int ShowTraceOptionsDialog(int firstIndex);
// Menu 162: runs the dialog and redraws or lays out as it answers.
void TraceOptionsCommand();

}  // namespace qv::viewer
