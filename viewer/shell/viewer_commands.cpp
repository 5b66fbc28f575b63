/*
 * Carries out the viewer's commands that open data, start a plot or switch a mode of the plot
 * window. OpenDataFile settles what becomes of the old plots and data, loads the file and hands
 * over to PlotLoadedData, which leads to the autoplot or to ProbeCommand. These steps work on
 * state shared through Session(), Data() and Plots(), so the order of clearing, naming, loading
 * and plotting matters. The mouse mode functions share one field, mouseMode, with savedMouseMode
 * holding the mode that a zoom interrupts.
 */
#include "viewer/shell/viewer_commands.h"

#include <unistd.h>

#include <algorithm>

#include "common/message_box.h"
#include "common/program_start.h"
#include "common/suite_documents.h"
#include "viewer/data/autoplot.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directives.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/run_list.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/analysis_source.h"
#include "viewer/plot/autoplot_plots.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/plot_zoom.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/variable_selection.h"
#include "viewer/shell/data_file_opening.h"
#include "viewer/shell/viewer_config.h"
#include "viewer/shell/viewer_startup.h"

namespace qv::viewer {

namespace {

// A question box with its own caption (the probe's).
int AskWithCaption(const char* caption, const char* text) {
  BoxRequest request;
  request.caption = caption;
  request.text = text;
  request.icon = BoxIcon::Question;
  request.buttons = BoxButtons::YesNo;
  // Gives 1 for yes, 0 for no and -1 for any other answer. The probe tests for 1, so a box that is
  // merely closed keeps its plots.
  switch (CurrentMessageUi().Show(request)) {
    case BoxAnswer::Yes:
    case BoxAnswer::Ok: return 1;
    case BoxAnswer::No: return 0;
    default: return -1;
  }
}

void RedrawPlotWindow() {
  PlotScreen* screen = CurrentPlotScreen();
  if (!screen) return;
  // The bitmap is made anew before the window is invalidated, so that the repaint shows the new
  // settings and not the old picture.
  if (Session().gRenderMode == 1 && Plots().gPlotScreen.plotScreenReady) screen->RecreatePlotBitmap();
  screen->InvalidatePlotWindow();
}

}  // namespace

bool AnyDataLoaded() {
  // The class count is tested before the class is looked at, so a table with fewer classes is not
  // read past its end.
  for (int c : {kSimulationDataClass, kListingDataClass})
    if (c < Data().gDataClassCount && Data().gDataClasses[c].vectorCount > 0) return true;
  return false;
}

bool PlotsShown() { return Plots().gPlotScreen.plotScreenReady && Plots().gGraphInfo.plotCount > 0; }

int MouseModeOfCommand(int id) {
  switch (id) {
    case kCmdAddLabel: return kMouseAddLabel;
    case kCmdDeleteLabel: return kMouseDeleteLabel;
    case kCmdMoveLabel: return kMouseMoveLabel;
    case kCmdEditLabel: return kMouseEditLabel;
    case kCmdZoomArea: return kMouseZoomArea;
    default: return kMouseIdle;
  }
}

void ToggleMouseMode(int mode) {
  int& current = Plots().gPlotScreen.mouseMode;
  // Choosing Add Label twice gives 3 and then 0; choosing Delete Label after the first gives 4 at
  // once.
  current = current == mode ? kMouseIdle : mode;
}

void StartZoomArea() {
  PlotScreenState& s = Plots().gPlotScreen;
  // A second start while zooming must not save mode 2 as the mode to return to, or FinishZoomArea
  // would leave the window in zoom mode.
  if (s.mouseMode == kMouseZoomArea) return;
  s.savedMouseMode = s.mouseMode;
  s.mouseMode = kMouseZoomArea;
}

void FinishZoomArea(int ax, int ay, int bx, int by) {
  PlotScreenState& s = Plots().gPlotScreen;
  s.mouseMode = s.savedMouseMode;
  ZoomPlotsToArea(ax, ay, bx, by);
}

bool LeaveMouseMode() {
  int& current = Plots().gPlotScreen.mouseMode;
  // Idle (0) and cursor (1) lie below the range and stay. A zoom begun in cursor mode and ended
  // here goes to 0, while a drawn rectangle brings back 1.
  if (current < kMouseZoomArea || current > kMouseEditLabel) return false;
  current = kMouseIdle;
  return true;
}

bool DataSourceTableFull() { return Data().gProbeSourceCount >= kMaxProbeSources; }

int OpenDataFile(const std::string& name, DataFileKind kind, bool changeFolder) {
  bool keepPlots = false;
  // True while the new file will be the only data: from the start when nothing is loaded, or once
  // the user has the old data cleared. Its opposite tells the loader to add to what is there.
  bool cleared = !AnyDataLoaded();
  if (PlotsShown() || Plots().gTraceCount > 0) {
    if (AskQuestionBox(0, "Do you want to clear plot?") == 1)
      ClearAllPlots();
    else
      keepPlots = true;
  }
  // Plots that stay on show still need the old data, so keeping them skips the question about
  // clearing it.
  if (!keepPlots) {
    if (AnyDataLoaded() && AskQuestionBox(0, "Clear old data?") == 1) {
      ClearAllPlots();
      ResetDataFileNames();
      ClearDirectiveState();
      ClearLoadedDataClasses();
      ClearUserParameters();
      ResetListingInfo();
      ResetRunList();
      Data().gCurrentRunIndex = -1;
      cleared = true;
    }
    FreeActiveAutoplot();
    Data().gCurrentAnalysis = -1;
  }
  // Vectors of each file loaded beside older data are read from it on
  // demand through its entry in the table of data source files; a file
  // beyond the table would have its vectors read from another file.
  if (!cleared && DataSourceTableFull()) {
    ErrorBox(0, "Cannot open %s:\nthe data of %d files is loaded already.\n\nClear the old data to open it.",
             name.c_str(), kMaxProbeSources);
    return 0;
  }
  // Taken after any clearing above and before NameDataFile replaces the names, so a failed load
  // can go back to exactly this state.
  const DataFileNames before = CurrentDataFileNames();
  NameDataFile(name, kind);
  if (changeFolder && !Data().gDataFolder.empty()) {
    [[maybe_unused]] const int changed = ::chdir(Data().gDataFolder.c_str());
  }
  if (LoadNamedDataFile(kind, !cleared) <= 0) {
    // Nothing of it was read: the caption and the names stay with the data
    // shown (none, when the old data was cleared).
    RestoreNamedDataFile(before);
    return 0;
  }
  // Without a single trace there is nothing to add to: the plots are cleared so that the test
  // below takes the path of a fresh plot.
  if (Plots().gTraceCount == 0) ClearAllPlots();
  if (PlotsShown()) return 1;
  PlotLoadedData();
  return 2;
}

void PlotLoadedData() {
  ResetPlotState();
  CommitAutoplotSetup();
  // Zero leads to the probe and a positive answer to the autoplot; a negative one leaves the data
  // loaded with nothing plotted.
  const int answer = SelectAnalysisSource(kSelectLoading);
  if (answer == 0)
    ProbeCommand();
  else if (answer > 0)
    LoadAutoplotOrSetup(0);
}

int OpenDataFileAndReport(const std::string& name, DataFileKind kind, bool changeFolder) {
  const int result = OpenDataFile(name, kind, changeFolder);
  if (result == 1) InfoBox("Finished reading file:\n%s", name.c_str());
  return result;
}

void ProbeCommand() {
  if (Plots().gTraceCount > 0 && AskWithCaption("PROBE", " Clear current plot data? ") == 1) {
    ClearAllPlots();
    ResetPlotState();
    FreeActiveAutoplot();
  }
  if (SelectAnalysisSource(kSelectInteractive) <= 0) return;
  SelectPlotVariables("SELECT PROBE PLOT VARIABLES", 0);
  if (Plots().gTraceCount == 0) return;
  // The traces picked by hand are laid out without the set-up's variables.
  AutoplotSetup& active = Data().gActiveAutoplot;
  // The variable list is set aside, not freed. Head, tail, the total and the counts by kind
  // describe one list, so they are emptied together and put back together after the layout.
  AutoplotVariable* head = active.head;
  AutoplotVariable* tail = active.tail;
  const int count = active.variableCount;
  int counts[kAnalysisKindSlots];
  std::copy(std::begin(active.kindVariableCounts), std::end(active.kindVariableCounts), counts);
  active.head = active.tail = nullptr;
  active.variableCount = 0;
  std::fill(std::begin(active.kindVariableCounts), std::end(active.kindVariableCounts), 0);
  LoadAutoplotOrSetup(0);
  active.head = head;
  active.tail = tail;
  active.variableCount = count;
  std::copy(std::begin(counts), std::end(counts), active.kindVariableCounts);
  Data().gActiveAutoplotUsedUp = true;
}

void RunScriptCommand(const std::string& path) {
  // RunScriptFile takes no argument; the path reaches it through this field, which must be set
  // first.
  Data().gPendingScriptName = path;
  RunScriptFile();
  // The plot state is reset only once the script has left a set-up and an analysis is chosen, so a
  // cancelled choice does not reach the reset.
  if (CommitAutoplotSetup() > 0 && SelectAnalysisSource(kSelectLoading) > 0) {
    ResetPlotState();
    LoadAutoplotOrSetup(0);
  }
}

void XVariableCommand() {
  DataVector* x = SelectOneVariable("Select X Variable");
  // Without a choice the X axis stays as it is. Otherwise the variable is applied first, as the
  // cursor marks and the plot layout depend on it.
  if (!x) return;
  Plots().gXVariable = x;
  ApplyXVariable(x);
  InitCursorMarks();
  PlotSetup();
}

void RedrawCommand() {
  RefreshPlotScreen();
}

void CalculatorCommand() {
  if (StartCommandText(Session().gCalculatorCommand, {})) return;
  const std::vector<std::string> argv = CommandTextArguments(Session().gCalculatorCommand);
  // The test for an empty list comes first, because a blank command has no argv[0] to look up.
  if (argv.empty() || FindProgram(argv[0]).empty()) {
    // Nothing of that name is installed: say where the command is set.
    ErrorBox(0,
             "Run %s failed; error code %d\n\nNo such program is installed. Set CalculatorCommand in the [%s] "
             "section of QUORVANE.INI to a calculator.",
             Session().gCalculatorCommand.c_str(), LastStartError(), kSuiteIniSection);
    return;
  }
  ErrorBox(0, "Run %s failed; error code %d", Session().gCalculatorCommand.c_str(), LastStartError());
}

void ShowHelpManual(int id) {
  if (id != kCmdHelp) return;
  const std::string manual = SuiteDocumentPath(Session().gProgramFolder, "HelpOrlenta.pdf");
  const std::string& pdf = Session().gViewerConfig.pdfViewCommand;
  if (!pdf.empty()) {
    if (StartCommandText(pdf, {manual})) return;
    WarningBox("PDF view command failed:\n%s %s", pdf.c_str(), manual.c_str());
  }
  // Whether some program opens it is known only once the desktop's handler
  // ends: a failure then says which command failed and why.
  if (!OpenWithDesktop(manual, [](const std::string& message) { ErrorBox(0, "%s", message.c_str()); }))
    ErrorBox(0, "Command: %s failed.\n\nPDF Adobe Reader must be installed to access help manuals", manual.c_str());
}

void SetDisplayMode(int mode) {
  // Both copies are set: the graph information serves the plots on show, the session setting is
  // what StorePlotSettingsInConfig takes back for saving.
  Session().gViewerSettings.displayMode = mode;
  Plots().gGraphInfo.displayMode = mode;
  RedrawPlotWindow();
}

void ToggleTraceLabels() {
  const int on = Plots().gGraphInfo.labelTraceMode ? 0 : 1;
  Session().gViewerSettings.labelTraceMode = on;
  Plots().gGraphInfo.labelTraceMode = on;
  RedrawPlotWindow();
}

// Both must hold: with wParam 1 and AutoCloseOption 0 the viewer stays open.
bool QuitOnSimulationMessage(long wParam) { return wParam == 1 && Session().gAutoCloseOption != 0; }

}  // namespace qv::viewer
