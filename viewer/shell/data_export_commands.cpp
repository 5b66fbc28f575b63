/*
 * Turns the plotted traces into a text table or a wave file. A save command makes sure there are
 * traces, then asks for the file name, and writes last, so a cancel at either step returns 0 with
 * nothing written. For the text formats ExportTraces gathers the data, either as pointers to
 * stored vectors or as copies taken from the shared trace cache. The wave command passes just the
 * path, and its writer finds the trace itself.
 */
#include "viewer/shell/data_export_commands.h"

#include <algorithm>

#include "viewer/data/data_store.h"
#include "viewer/data/probe_file.h"
#include "viewer/data/text_table_writer.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/analysis_source.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/trace_wave_file.h"
#include "viewer/plot/variable_selection.h"
#include "viewer/shell/export_dialogs.h"

namespace qv::viewer {
namespace {

// Traces to save: those on show, else the ones the user picks now.
bool TracesToSave() {
  if (Plots().gTraceCount > 0) return true;
  if (SelectAnalysisSource(1) != 1) return false;
  SelectPlotVariables("SELECT SAVE VARIABLES", 0);
  // The count is read again because the selection can end with no trace added.
  return Plots().gTraceCount > 0;
}

}  // namespace

std::vector<ExportTrace> ExportTraces() {
  std::vector<ExportTrace> out;
  for (int i = 0; i < Plots().gTraceCount; ++i) {
    const TraceRecord* t = Plots().gTraces[i];
    ExportTrace e;
    e.yName = t->label;
    DataVector* x = t->xVector;
    DataVector* y = t->yVector;
    // Complex data, or a trace lacking one of its vectors, takes the cache route below.
    if (x && y && !x->complexFlag && !y->complexFlag) {
      // Real values, as the plot's linear axes show them: read from the
      // store as they are written.
      if (!y->Loaded() && ReadProbeVector(y, nullptr) != 1) continue;
      if (!x->Loaded() && ReadProbeVector(x, nullptr) != 1) continue;
      // The shorter vector sets the length: 1000 x values and 800 y values give 800 points. A
      // negative count becomes 0 and the trace is left out.
      e.points = static_cast<std::size_t>(std::max(0, std::min(x->points, y->points)));
      if (e.points == 0) continue;
      e.xSource = x;
      e.ySource = y;
      e.xVector = x;
    } else {
      // All traces pass through one cache, so the values are copied out before the next turn loads
      // over them.
      if (!LoadTraceData(i, 0, 0, true)) continue;
      const TraceCache& cache = Plots().gTraceCache;
      e.xVector = cache.xVector;
      e.x.assign(cache.x.begin(), cache.x.begin() + cache.count);
      e.y.assign(cache.y.begin(), cache.y.begin() + cache.count);
    }
    e.xName = t->text1 ? t->text1 : (e.xVector ? e.xVector->name : "");
    out.push_back(std::move(e));
  }
  FreeTraceDataCache();
  return out;
}

namespace {

int SaveTraces(int mode, const SaveFileRequest& request) {
  if (!TracesToSave()) return 0;
  std::string path;
  if (!ChooseExportFile(request, &path)) return 0;
  // The traces are gathered after the name is chosen, so a cancelled dialog costs no reading.
  return SaveTracesAsText(path, mode, Data().gDataFileTexts, ExportTraces());
}

}  // namespace

int SaveAsTextFile(int mode) {
  SaveFileRequest request;
  request.title = "Save As Data File";
  request.filters = {{"Text (ASCII) data file (*.txt,*.asc,*.inc)", "*.txt;*.asc;*.inc"}};
  request.defaultExtension = "TXT";
  return SaveTraces(mode, request);
}

int SaveAsCsvFile() {
  SaveFileRequest request;
  request.title = "Save As CSV Text Data File";
  request.filters = {{"CSV text file (*.csv,*.txt)", "*.csv;*.txt"}};
  request.defaultExtension = "CSV";
  return SaveTraces(kTextCsv, request);
}

int SaveAsWaveFile() {
  if (!TracesToSave()) return 0;
  SaveFileRequest request;
  request.title = "Save As Audio Wave File";
  request.filters = {{"Audio wave files(*.wav)", "*.wav"}, {"Other files (*.*)", "*"}};
  request.defaultExtension = "WAV";
  std::string path;
  if (!ChooseExportFile(request, &path)) return 0;
  return WriteTraceWaveFile(path);
}

}  // namespace qv::viewer
