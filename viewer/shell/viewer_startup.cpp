/*
 * Brings the viewer from an empty state to its first plots, and empties it again at the end.
 * ViewerStartup resets the data and plot state, has ParseCommandLine read the settings and name
 * the data file, opens the scratch storage, loads the file and then picks the last session's
 * format, the autoplot or the probe. The main window is reached only through one registered
 * ViewerWindow pointer, which may be null. Two functions copy the plot settings from the
 * configuration to the session and back.
 */
#include "viewer/shell/viewer_startup.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/atomic_file.h"
#include "common/command_line_token.h"
#include "common/find_file.h"
#include "common/program_start.h"
#include "viewer/data/autoplot.h"
#include "viewer/data/calc_directive.h"
#include "viewer/data/data_file_names.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directives.h"
#include "viewer/data/listing_info.h"
#include "viewer/data/measure_settings.h"
#include "viewer/data/measure_specs.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/data/writedata.h"
#include "viewer/plot/analysis_source.h"
#include "viewer/plot/autoplot_plots.h"
#include "viewer/plot/cursors.h"
#include "viewer/plot/message_pump.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_format_files.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"
#include "viewer/shell/data_file_opening.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/shell/viewer_config.h"

namespace qv::viewer {

namespace {

// Null while no window is registered, so each use tests it. Replacing it deletes nothing; the
// window belongs to whoever set it.
ViewerWindow* gWindowSide = nullptr;
constexpr const char* kVersionText = "8.78  Win32";
constexpr std::size_t kMaxProgramFolder = 256;

// Joins the two without a separator, as ParseCommandLine makes sure that the folder ends in '/'.
std::string DebugLogPath() { return Session().gProgramFolder + kDebugLogName; }

}  // namespace

ViewerWindow* SetViewerWindow(ViewerWindow* window) {
  ViewerWindow* old = gWindowSide;
  gWindowSide = window;
  // The previous window is handed back so that a caller can restore it later.
  return old;
}

ViewerWindow* CurrentViewerWindow() { return gWindowSide; }

int VersionText(std::string* text) {
  if (text) *text = kVersionText;
  // Takes the number from the first four characters: "8.78" gives 878. Rounding is needed because
  // 8.78 times 100 may fall just short of 878 and would be cut to 877. A number of another length
  // needs another count here.
  return static_cast<int>(std::lround(std::atof(std::string(kVersionText, 4).c_str()) * 100));
}

void NameDataFile(const std::string& name, DataFileKind kind) { SetDataFileNames(name, kind); }

void ShowDataFileCaption() {
  if (gWindowSide) gWindowSide->SetCaption(DataFileCaption(kProgramTitle));
}

void RestoreNamedDataFile(const DataFileNames& names) {
  RestoreDataFileNames(names);
  // Empty names mean that no data file is left, so the caption falls back to the bare program
  // title.
  if (gWindowSide) gWindowSide->SetCaption(names.dataFileName.empty() ? kProgramTitle : DataFileCaption(kProgramTitle));
}

void ParseCommandLine(std::string_view commandLine) { ParseCommandLine(CommandLineTokens(commandLine)); }

void ParseCommandLine(const std::vector<std::string>& args) {
  // The order is fixed: the folder is needed to find the INI file, the INI file to read the
  // settings, and the options come last so that they act on top of what was read.
  Session().gProgramFolder = SuiteProgramFolder();
  if (Session().gProgramFolder.size() > kMaxProgramFolder) Session().gProgramFolder.resize(kMaxProgramFolder);
  if (Session().gProgramFolder.empty() || Session().gProgramFolder.back() != '/') Session().gProgramFolder += '/';
  OpenSuiteIni();
  ReadViewerSettings();
  ApplyPlotSettingsFromConfig();

  bool named = false;
  int extra = 0;
  for (const std::string& token : args) {
    if (token.empty()) continue;
    // Options are compared without regard to case. An unknown one is passed over and does not
    // count towards the warning below.
    if (token[0] == '-') {
      if (EqualsNoCase(token, "-qvs")) Session().gStartedBySuite = true;
      else if (EqualsNoCase(token, "-showMax")) Session().gShowMaximized = true;
      else if (EqualsNoCase(token, "-batch")) Session().gBatchMode = true;
      continue;
    }
    // The first word that is not an option names the data file; later ones are only counted. "a b
    // c" opens a and gives one warning for the other two.
    if (!named) {
      NameDataFile(token, kKindFromExtension);
      named = true;
    } else {
      ++extra;
    }
  }
  if (extra > 0) WarningBox("Invalid command line option(s) ignored");
}

void WriteDebugLogHeader() {
  int& option = Session().gViewerConfig.debugLogOption;
  if (option == 0) return;
  std::string version;
  VersionText(&version);
  const std::string header = "Orlenta " + version + "\nDEBUG LOG OPTION=" + std::to_string(option) + "\n";
  qv::FileReplacement log(DebugLogPath(), qv::WriteSafety::Replaced);
  // A log that cannot be written switches the option off for this session.
  if (!log.Write(header) || !log.Commit()) option = 0;
}

void ApplyPlotSettingsFromConfig() {
  const ViewerConfig& c = Session().gViewerConfig;
  ViewerSettings& s = Session().gViewerSettings;
  s.displayMode = c.displayMode;
  s.gridMode = c.fmtGridMode;
  s.plotAreaMode = c.plotArea;
  s.labelTraceMode = c.labelTraceMode;
  s.plotMode = c.fmtPlotMode;
  s.plotDirection = c.fmtPlotDir;
  s.traceInfo = c.fmtTraceInfo;
  s.runInfo = c.fmtRunInfo;
  s.unitScaleLabelMode = c.unitScaleLabelMode;
  s.printerFontRatio = c.printerFontRatio;
  for (int i = 0; i < kPrintTraceColors; ++i) s.printTraceColours[i] = c.printTraceColors[static_cast<std::size_t>(i)];
  // The graph information has its own copy of the display mode, which SetDisplayMode also keeps in
  // step.
  Plots().gGraphInfo.displayMode = s.displayMode;
}

// The way back for the settings that WriteViewerSettings saves, so it must run before that. The
// unit scale mode, the printer font ratio and the print colours are not copied, as they are only
// read from the file.
void StorePlotSettingsInConfig() {
  ViewerConfig& c = Session().gViewerConfig;
  const ViewerSettings& s = Session().gViewerSettings;
  c.displayMode = s.displayMode;
  c.fmtGridMode = s.gridMode;
  c.plotArea = s.plotAreaMode;
  c.labelTraceMode = s.labelTraceMode;
  c.fmtPlotMode = s.plotMode;
  c.fmtPlotDir = s.plotDirection;
  c.fmtTraceInfo = s.traceInfo;
  c.fmtRunInfo = s.runInfo;
}

int ViewerStartup(std::string_view commandLine) { return ViewerStartup(CommandLineTokens(commandLine)); }

// Returns -1 when a set-up step fails or in batch mode, 0 when no file was read or the choice of
// analysis gave a negative answer, and 1 once the recall, autoplot or probe path was taken.
int ViewerStartup(const std::vector<std::string>& args) {
  // The names and tables are reset before ParseCommandLine, which already stores the name of the
  // data file.
  InitDataFileNames();
  if (!SetDataClassCount(kViewerDataClasses)) return -1;
  ResetPlotState();
  ResetListingInfo();
  FreeMeasureSpecs();
  ResetMeasureSpecs();
  ClearCalcStatements();
  ClearAutoplotSetup();
  ClearActiveAutoplot();
  ClearWritedataStatements();
  if (!InitPlotDefaults()) return -1;
  ParseCommandLine(args);
  // The settings are read: the cursors take their saved shapes.
  ResetCursorsWithStyles();
  // Done only when no file was named: a relative name from the command line still refers to the
  // folder the program was started in.
  if (Data().gDataFileName.empty() && !Session().gProgramFolder.empty()) {
    // Relative names typed later are taken from the program's folder, as
    // they always were; a folder that cannot be entered changes nothing.
    [[maybe_unused]] const int changed = ::chdir(Session().gProgramFolder.c_str());
  }
  WriteDebugLogHeader();
  // Comes after ParseCommandLine, so that the saved placement and -showMax are known.
  if (gWindowSide) gWindowSide->RestorePlacement();
  if (Session().gViewerConfig.font.present && !Session().gViewerConfig.font.isDefault) {
    const ViewerFontSettings& f = Session().gViewerConfig.font;
    ApplySavedFont(f.faceName, f.height, f.weight, f.italic != 0);
  }
  // The storage of the data classes must be open before LoadNamedDataFile fills them.
  for (int dataClass : {kListingDataClass, kSimulationDataClass, kChartDataClass, kHistoryDataClass})
    if (!OpenDataClassScratch(dataClass, 0)) return -1;

  // Batch mode ends with -1 whether or not the file loads; the next line covers the case where it
  // did.
  if (LoadNamedDataFile(kKindFromExtension, false) <= 0) return Session().gBatchMode ? -1 : 0;
  if (Session().gBatchMode) return -1;
  PumpMessages(0);
  // The file's autoplot set-up is committed first: the recall of the last
  // session loads the autoplot data of that set-up before it lays the saved
  // format over it.
  CommitAutoplotSetup();
  if (Session().gAutoRecallFormat) {
    ResetPlotState();
    if (RecallLastSessionFormat()) return 1;
  }
  const int answer = SelectAnalysisSource(kSelectLoading);
  // The data stays loaded, but nothing is plotted.
  if (answer < 0) return 0;
  ResetPlotState();
  if (answer > 0) {
    ApplyAutoplotAxisOptions();
    LoadAutoplotOrSetup(1);
  } else {
    ProbeCommand();
  }
  return 1;
}

void ViewerShutdown() {
  // The traces go before the data store, as they are drawn from its vectors.
  ClearTraceList();
  ResetDataStore();
  // From here on PlotsShown() answers false.
  Plots().gPlotScreen.plotScreenReady = 0;
  ResetDataFileNames();
  FreeActiveAutoplot();
  FreeAutoplotSetup();
}

}  // namespace qv::viewer
