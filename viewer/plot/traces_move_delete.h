// The move/delete dialog of the traces (Plot > Add/Delete Plots, Traces >
// Move/Delete): a working table of the traces' places in the plots that the
// dialog cuts, copies and pastes between plots, applied to the trace list
// on OK.
#pragma once

#include <string>
#include <vector>

namespace qv::viewer {

struct MoveDeleteEntry {
  int trace = 0;
  bool removed = false;  // cut or deleted from its plot
  int plot = 0;
  bool marked = false;  // on the dialog's clipboard
};

class TracesMoveDeleteDialog {
 public:
  std::string title;
  bool relayout = false;
  std::vector<MoveDeleteEntry> entries;
  int shownPlot = 0;
  bool changed = false;
  int startPlotCount = 0;

  // The table from the trace list; the plot count is remembered.
  void Fill();
  // Plot radios 111..118: whether plot k (0-based) may be shown.
  bool PlotEnabled(int plot) const;
  // Text 106: the shown plot's title.
  std::string PlotTitle() const;
  // List 102: the entries of the shown plot that are not removed, and their
  // labels.
  std::vector<int> ListedEntries() const;
  std::vector<std::string> ListTexts() const;
  bool PasteEnabled() const;
  // The rows are positions in the list.
  void Copy(const std::vector<int>& rows);
  void Cut(const std::vector<int>& rows);
  // "Clear/Delete Plot": every entry of the shown plot.
  void ClearPlot();
  void Paste();
  // "Add New Traces": the table is applied, Traces > Add runs into the
  // shown plot, and the table is made anew with the new traces.
  int AddNewTraces();
  // OK: the table onto the trace list (when it changed), then the plots
  // counted and, with relayout, titled and set up anew.
  void Apply();
};

// Runs the dialog with its title; the dialog result (1 OK, 0 cancel).
int ShowTracesMoveDeleteDialog(const std::string& title, bool relayout);

}  // namespace qv::viewer
