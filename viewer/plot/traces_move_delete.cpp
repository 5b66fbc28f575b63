/*
 * Lets the user rearrange traces between plots in a working table, then carries the result over to
 * the trace list. Cut, copy and paste only change the table's entries, where one trace may appear
 * several times. Applying gives the trace itself to its first remaining entry, makes a copied
 * trace for each further one and deletes traces left without an entry. The plots are then
 * compacted and, if asked, titled and set up anew.
 */
#include "viewer/plot/traces_move_delete.h"

#include <algorithm>

#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_layout.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_dialogs_ui.h"
#include "viewer/plot/trace_editing.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer {

namespace {

TraceDialogUi* gUi = nullptr;

}  // namespace

// Returns the UI set before, so a caller can put it back; the pointer is only held here, not
// owned.
TraceDialogUi* SetTraceDialogUi(TraceDialogUi* ui) {
  TraceDialogUi* old = gUi;
  gUi = ui;
  return old;
}

TraceDialogUi* CurrentTraceDialogUi() { return gUi; }

void TracesMoveDeleteDialog::Fill() {
  entries.clear();
  entries.reserve(static_cast<std::size_t>(Plots().gTraceCount) + 32);
  for (int i = 0; i < Plots().gTraceCount; ++i) entries.push_back({i, false, Plots().gTraces[i]->plotIndex, false});
  startPlotCount = Plots().gGraphInfo.plotCount;
}

bool TracesMoveDeleteDialog::PlotEnabled(int plot) const {
  // A plot one past the last is where traces start a new plot.
  return plot >= 0 && plot < kMaxPlots && plot <= startPlotCount;
}

std::string TracesMoveDeleteDialog::PlotTitle() const {
  if (shownPlot < 0 || shownPlot >= kMaxPlots) return std::string();
  return Plots().gPlots[shownPlot].leftAxis.caption.text;
}

std::vector<int> TracesMoveDeleteDialog::ListedEntries() const {
  std::vector<int> out;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].removed && entries[i].plot == shownPlot) out.push_back(static_cast<int>(i));
  return out;
}

std::vector<std::string> TracesMoveDeleteDialog::ListTexts() const {
  std::vector<std::string> out;
  for (int e : ListedEntries()) out.push_back(Plots().gTraces[entries[e].trace]->label);
  return out;
}

bool TracesMoveDeleteDialog::PasteEnabled() const {
  return std::any_of(entries.begin(), entries.end(), [](const MoveDeleteEntry& e) { return e.marked; });
}

void TracesMoveDeleteDialog::Copy(const std::vector<int>& rows) {
  const std::vector<int> listed = ListedEntries();
  for (MoveDeleteEntry& e : entries) e.marked = false;
  for (int row : rows)
    if (row >= 0 && row < static_cast<int>(listed.size())) entries[listed[row]].marked = true;
}

void TracesMoveDeleteDialog::Cut(const std::vector<int>& rows) {
  // Taken before the removed flags are set, because rows are positions in the list as the user saw
  // it.
  const std::vector<int> listed = ListedEntries();
  Copy(rows);
  for (int row : rows)
    if (row >= 0 && row < static_cast<int>(listed.size())) entries[listed[row]].removed = true;
  changed = true;
}

void TracesMoveDeleteDialog::ClearPlot() {
  std::vector<int> rows(ListedEntries().size());
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
  Cut(rows);
}

void TracesMoveDeleteDialog::Paste() {
  // The count is fixed first, so entries appended by this paste are not visited by it.
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!entries[i].marked) continue;
    // The entry stays marked after its move, so a second paste finds it in place and adds a copy
    // instead.
    if (entries[i].removed) {
      // A cut entry moves.
      entries[i].removed = false;
      entries[i].plot = shownPlot;
    } else {
      MoveDeleteEntry copy = entries[i];
      copy.plot = shownPlot;
      // Unmarked, so the next paste adds one more copy and not a copy of each copy.
      copy.marked = false;
      entries.push_back(copy);
    }
  }
  changed = true;
}

void TracesMoveDeleteDialog::Apply() {
  if (changed) {
    // A plotIndex of -1 means not placed yet. If trace 4 has entries in plots 0 and 2, the first
    // puts trace 4 itself into plot 0 and the second makes a copy for plot 2.
    for (int i = 0; i < Plots().gTraceCount; ++i) Plots().gTraces[i]->plotIndex = -1;
    for (const MoveDeleteEntry& e : entries) {
      if (e.removed || e.trace < 0 || e.trace >= Plots().gTraceCount) continue;
      TraceRecord* t = Plots().gTraces[e.trace];
      if (t->plotIndex < 0) {
        t->plotIndex = e.plot;
        continue;
      }
      // A second place of one trace is a copy of it.
      if (!GrowTraceList(Plots().gTraceCount + 1)) break;
      TraceRecord* copy = NewTraceRecord();
      if (!copy) break;
      CopyTraceRecord(copy, t);
      // Texts and arrays are cleared so that the two records do not hold the same allocations.
      copy->text1 = nullptr;
      copy->text2 = nullptr;
      for (double*& a : copy->arrays) a = nullptr;
      copy->plotIndex = e.plot;
      Plots().gTraces[Plots().gTraceCount++] = copy;
    }
    // Runs from the end, so a deletion does not shift the indexes still to be checked.
    for (int i = Plots().gTraceCount - 1; i >= 0; --i)
      if (Plots().gTraces[i]->plotIndex < 0) DeleteTrace(i);
    changed = false;
  }
  CompactPlots();
  const int count = Plots().gGraphInfo.plotCount;
  if (relayout) {
    for (int p = 0; p < std::min(startPlotCount, count); ++p) {
      AxisCaption& title = Plots().gPlots[p].leftAxis.caption;
      if (title.byUser) continue;
      title.text[0] = '\0';
      MakeGraphTitle(p, -1);
    }
    // Going from 2 to 4 plots resets and titles plots 2 and 3; with fewer plots only the cursor
    // marks are initialised.
    if (count != startPlotCount) {
      InitCursorMarks();
      for (int p = startPlotCount; p < count; ++p) {
        ResetPlotRecord(p);
        MakeGraphTitle(p, -1);
      }
    }
    PlotSetup();
  }
}

int TracesMoveDeleteDialog::AddNewTraces() {
  // Titles and setup wait for the final OK, so relayout is off for this one Apply.
  const bool keep = relayout;
  relayout = false;
  changed = true;
  Apply();
  relayout = keep;
  const int added = AddTracesCommand(shownPlot + 1);
  // Fill would take over the present plot count; the old one is kept so the final Apply still sees
  // which plots are new.
  const int start = startPlotCount;
  Fill();
  startPlotCount = start;
  return added;
}

int ShowTracesMoveDeleteDialog(const std::string& title, bool relayout) {
  TraceDialogUi* ui = CurrentTraceDialogUi();
  if (!ui) return 0;
  TracesMoveDeleteDialog d;
  d.title = title;
  d.relayout = relayout;
  d.Fill();
  if (!ui->RunTracesMoveDelete(d)) return 0;
  d.Apply();
  return 1;
}

}  // namespace qv::viewer
