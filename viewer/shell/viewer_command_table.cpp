/*
 * Holds the viewer's commands in one table, with their captions, keys, pictures, rules and
 * handlers, and lays out the menu bar and the tool bar by command id. The table is built once and
 * sorted by id, which the binary search in FindViewerCommand relies on. Menu state, availability
 * and execution all go through that search, so a command behaves alike from any place that names
 * its id. The rules take no arguments and read the shared plot, data and session state at the
 * moment they are asked. Handlers get the id and the main window as a CommandHost.
 */
#include "viewer/shell/viewer_command_table.h"

#include <algorithm>

#include "viewer/data/analysis_kind.h"
#include "viewer/data/status_message.h"
#include "viewer/data/text_table_writer.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/autoplot_plots.h"
#include "viewer/plot/axis_dialogs.h"
#include "viewer/plot/eye_view.h"
#include "viewer/plot/fft_view.h"
#include "viewer/plot/format_dialogs.h"
#include "viewer/plot/histogram_fit.h"
#include "viewer/plot/histogram_view.h"
#include "viewer/plot/label_editing.h"
#include "viewer/plot/monte_carlo_format.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_format_files.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/plot_zoom.h"
#include "viewer/plot/special_charts.h"
#include "viewer/plot/trace_editing.h"
#include "viewer/plot/trace_history.h"
#include "viewer/plot/trace_options.h"
#include "viewer/plot/traces_move_delete.h"
#include "viewer/shell/audio_playback.h"
#include "viewer/shell/data_export_commands.h"
#include "viewer/shell/measure_cursor_commands.h"
#include "viewer/shell/output_file_browser.h"
#include "viewer/shell/plot_pictures.h"
#include "viewer/shell/plot_printing.h"
#include "viewer/shell/recent_files.h"
#include "viewer/shell/run_navigation.h"
#include "viewer/shell/viewer_commands.h"

namespace qv::viewer {

namespace {

using Check = MenuItemKind;

// --- enable rules ----------------------------------------------------------

bool DataLoaded() { return AnyDataLoaded(); }
// The base rule for commands that act on the plot screen. It doesn't ask for a plot: the screen
// may be ready while plotCount is 0, which is why PlotOnShow tests both.
bool PlotScreenReady() { return Plots().gPlotScreen.plotScreenReady != 0; }
bool PlotOnShow() { return Plots().gGraphInfo.plotCount > 0 && PlotScreenReady(); }
// The axes of plots (a Smith chart has none of its own).
bool PlotAxesShown() { return PlotOnShow() && !Plots().gPlotScreen.smithShown; }
// Axes with an X variable and a range to zoom (a polar chart has neither).
bool CartesianAxesShown() { return PlotAxesShown() && !Plots().gPlotScreen.polarShown; }
// A limit of 0 means that no history is kept, and the commands that save or add history traces are
// then greyed.
bool HistoryKept() { return Session().gViewerConfig.historyMaxKeep != 0; }
bool HistogramShown() { return Plots().gPlotScreen.histogramShown != 0; }
bool DataFileNamed() { return !Data().gDataFileName.empty(); }
// The runs of a run list are stepped through from an open data file.
bool DataFileOpen() { return Data().gCurrentRunIndex >= 0 && DataLoaded(); }
// Format files and history files sit beside the data file.
bool FormatSavable() { return PlotScreenReady() && DataFileNamed(); }
// Recalling needs loaded data but no plot screen, while saving a format needs the plot screen.
// Both need the data file's name.
bool FormatRecallable() { return DataLoaded() && DataFileNamed(); }
// Three things must hold together: history is being kept, there is a plot to take traces from, and
// a data file is named.
bool HistorySavable() { return HistoryKept() && PlotOnShow() && DataFileNamed(); }
bool HistoryTracesAddable() { return HistorySavable(); }

// Runs of the analysis shown, outside a histogram.
bool MonteCarloRunsShown() {
  // The analysis and the data class serve as indexes below, so both are checked against their
  // ranges first; a negative value, or a class at or past the count, makes the rule false instead
  // of reading outside the arrays.
  const int kind = Data().gCurrentAnalysis;
  const int dataClass = Data().gCurrentDataClass;
  // One run is not enough: the highest run number of this analysis must be 2 or more. With a
  // highest run of 1 the Monte Carlo item stays grey.
  const bool runs = kind >= 0 && kind < kAnalysisKindSlots && dataClass >= 0 && dataClass < Data().gDataClassCount &&
                    Data().gDataClasses[dataClass].highestRun[kind] >= 2;
  return PlotOnShow() && runs && !HistogramShown();
}

// --- check marks -----------------------------------------------------------

template <int kMode>
bool InMouseMode() {
  // A rule takes no arguments, so the mode it compares with is a template parameter, and each
  // label item names its own instance. The mode is a single value, so at most one of the label
  // items is checked.
  return Plots().gPlotScreen.mouseMode == kMode;
}

// The five display items compare the same setting with 0 to 4, so they act as a radio group
// although each is a plain check item. A new display mode needs both this rule and
// DisplayModeCommand with the same number.
template <int kMode>
bool DisplayModeIs() {
  return Session().gViewerSettings.displayMode == kMode;
}

// Pairs with the two render handlers: 0 is set by RenderDirectCommand and 1 by
// RenderBitmapCommand.
template <int kMode>
bool RenderModeIs() {
  return Session().gRenderMode == kMode;
}

// The session stores the opposite, so the mark is on when the opaque flag is off.
bool TransparentLabels() { return !Session().gOpaqueLabels; }
bool TraceLabelsShown() { return Plots().gGraphInfo.labelTraceMode != 0; }
bool MonteCarloFormatOn() { return Plots().gPlotScreen.monteCarloFormat != 0; }
// The flag alone is not enough: the mark also needs a histogram on show, so a flag that is still
// set doesn't check the item over other plots. YieldShown works the same way.
bool GaussianShown() { return HistogramShown() && Plots().gPlotScreen.gaussianShown; }
bool YieldShown() { return HistogramShown() && Plots().gPlotScreen.yieldShown; }
bool FftShown() { return Plots().gPlotScreen.fftShown != 0; }
bool EyeShown() { return Plots().gPlotScreen.eyeShown != 0; }
bool AutoRecallOn() { return Session().gAutoRecallFormat != 0; }
bool DefaultFontInUse() { return !CustomFontInUse(); }
bool AutoCloseOn() { return Session().gAutoCloseOption != 0; }

// --- texts that change -----------------------------------------------------

std::string AllRunsText() {
  // With 12 runs the item reads "All Runs (12)". With none the text is empty, and an empty text
  // makes the menu update leave the label as it is.
  return Data().gRunCount > 0 ? "All Runs (" + std::to_string(Data().gRunCount) + ")" : std::string();
}

// --- handlers --------------------------------------------------------------

void OpenCommand(int, CommandHost& host) {
  // Cancelling the file choice returns before anything changes, the recent list included.
  std::string path;
  DataFileKind kind = kKindFromExtension;
  if (!host.ChooseDataFile(&path, &kind)) return;
  // The file open until now goes into the recent list, so this must come before the opening, which
  // may put a new name in gDataFileName.
  AddRecentFile(Data().gDataFileName);
  OpenDataFileAndReport(path, kind, false);
}

void OpenRecentCommand(int id, CommandHost&) {
  // The id tells which recent entry is meant, and the current file's name goes along with it. An
  // empty path means that there is nothing to open. The kind is left to the file's extension, as
  // no dialog asked for it.
  const std::string path = TakeRecentFileForOpen(id, Data().gDataFileName);
  if (path.empty()) return;
  OpenDataFileAndReport(path, kKindFromExtension, true);
}

void SaveAndExitCommand(int, CommandHost& host) {
  // The history file is written only when the configuration asks for it, the session's format each
  // time. Both are written before the window is told to close, while the state they are taken from
  // is still there.
  if (Session().gViewerConfig.saveTraceHistory) SaveTraceHistoryFile();
  SaveLastSessionFormat();
  host.CloseWindow();
}

void TabulateMenuCommand(int, CommandHost& host) { host.Tabulate(); }

void RunScriptFileCommand(int, CommandHost& host) {
  std::string path;
  // Nothing is run when the choice is cancelled.
  if (host.ChooseScriptFile(&path)) RunScriptCommand(path);
}

// Makes one handler for each display mode, so the number in the table entry is the only link
// between an item and its mode. The id is not looked at.
template <int kMode>
void DisplayModeCommand(int, CommandHost&) {
  SetDisplayMode(kMode);
}

// A label mode item: the mode on, or off when it is the mode.
void LabelModeCommand(int id, CommandHost&) { ToggleMouseMode(MouseModeOfCommand(id)); }

void RenderDirectCommand(int, CommandHost&) {
  // The setting is stored even when there is no plot screen, so a screen made later finds it. With
  // a screen, the invalidation makes the plots be painted again in the new way.
  Session().gRenderMode = 0;
  if (PlotScreen* screen = CurrentPlotScreen()) screen->InvalidatePlotWindow();
}

void RenderBitmapCommand(int, CommandHost&) {
  // As with direct rendering, the setting stands even without a screen to show it on.
  Session().gRenderMode = 1;
  PlotScreen* screen = CurrentPlotScreen();
  if (!screen) return;
  // The bitmap is made anew before the window is invalidated, so that the repaint finds a current
  // picture. When the plot screen is not ready this step is left out and only the repaint is asked
  // for.
  if (PlotScreenReady()) screen->RecreatePlotBitmap();
  screen->InvalidatePlotWindow();
}

// The picture items of the Save As and Save to Picture File menus.
void PictureCommand(int id, CommandHost&) {
  // One handler serves both families of picture items. The second argument is false for a picture
  // of the plots and true for one of the screen, so kCmdPng and kCmdScreenPng share a format and
  // differ only there. The screen family has four formats, the plot family eight. A new picture
  // item needs a case here as well as a table entry, since an id without a case does nothing.
  switch (id) {
    case kCmdJpeg: SavePlotPictureCommand(PlotPicture::kJpeg, false); break;
    case kCmdPng: SavePlotPictureCommand(PlotPicture::kPng, false); break;
    case kCmdBmp: SavePlotPictureCommand(PlotPicture::kBmp, false); break;
    case kCmdGif: SavePlotPictureCommand(PlotPicture::kGif, false); break;
    case kCmdTiff: SavePlotPictureCommand(PlotPicture::kTiff, false); break;
    case kCmdPdf: SavePlotPictureCommand(PlotPicture::kPdf, false); break;
    case kCmdWmf: SavePlotPictureCommand(PlotPicture::kWmf, false); break;
    case kCmdEmf: SavePlotPictureCommand(PlotPicture::kEmf, false); break;
    case kCmdScreenJpeg: SavePlotPictureCommand(PlotPicture::kJpeg, true); break;
    case kCmdScreenPng: SavePlotPictureCommand(PlotPicture::kPng, true); break;
    case kCmdScreenBmp: SavePlotPictureCommand(PlotPicture::kBmp, true); break;
    case kCmdScreenPdf: SavePlotPictureCommand(PlotPicture::kPdf, true); break;
    default: break;
  }
}

// The scroll items share this handler; ScrollCodeOfMenu turns the id into the scroll code, so
// their ids, 211 to 218, must stay in step with it.
void ScrollMenuCommand(int id, CommandHost&) { ScrollCommand(ScrollCodeOfMenu(id)); }

// A handler of the table: the command's id and the main window.
using ViewerHandler = void (*)(int id, CommandHost& host);
// Wraps a plain function for the shared command type, which knows nothing of CommandHost. The
// pointer is captured by value, so the wrapper depends on nothing that could go away. The lambdas
// in the table must capture nothing, or they would not convert to ViewerHandler.
std::function<void(const qv::CommandCall&)> Handler(ViewerHandler run) {
  return [run](const qv::CommandCall& call) {
    // A call that brings no CommandHost is dropped without a message, so handlers can use their
    // host reference without testing it.
    if (CommandHost* host = qv::HostOf<CommandHost>(call)) run(call.id, *host);
  };
}

using qv::AltKey;
using qv::CharKey;
using qv::CtrlKey;
using qv::PlainKey;
using qv::ShiftKey;
using enum qv::AcceleratorKey;

// Entries stand in menu order for reading, but their place here has no effect: the sort at the end
// decides the order. An entry without an enabled rule is not greyed by the table, and one without
// a checked rule has no mark to report. Designated initializers must follow the member order of
// qv::Command: id, kind, caption, keys, shownKey, picture, tip, enabled, checked, run.
std::vector<qv::Command> MakeTable() {
  std::vector<qv::Command> t = {
      // File
      {.id = kCmdOpen,
       .caption = "&Open",
       .keys = {CtrlKey('O')},
       .picture = kIconOpen,
       .tip = "Open file",
       .run = Handler(OpenCommand)},
      {.id = kCmdQuit, .caption = "&Quit", .keys = {CtrlKey('W')}, .run = Handler([](int, CommandHost& h) {
                                                                     // Closes without writing the trace history or the
                                                                     // session's format; that is what sets this command
                                                                     // apart from Save and Exit.
                                                                     h.CloseWindow();
                                                                   })},
      {.id = kCmdTextWithHeaders,
       .caption = "&With Info Headers",
       .enabled = PlotScreenReady,
       .run = Handler([](int, CommandHost&) { SaveAsTextFile(kTextWithHeaders); })},
      {.id = kCmdWmf,
       .caption = "&Windows Metafile (.wmf)",
       .enabled = PlotScreenReady,
       .run = Handler(PictureCommand)},
      {.id = kCmdPrint,
       .caption = "&Print",
       .keys = {CtrlKey('P')},
       .picture = kIconPrint,
       .tip = "Print",
       .enabled = PlotScreenReady,
       .run = Handler([](int, CommandHost& h) { PrintPlots(h.OwnerWindow()); })},
      {.id = kCmdPrinterSetup, .caption = "P&rinter Setup...", .run = Handler([](int, CommandHost& h) {
                                                                 // The main window is handed over as the owner, as
                                                                 // for printing. Page setup below takes no window
                                                                 // from the host.
                                                                 ShowPrinterSetup(h.OwnerWindow());
                                                               })},
      {.id = kCmdSaveAndExit,
       .caption = "Save and E&xit",
       .keys = {AltKey('X'), AltKey('Z')},
       .run = Handler(SaveAndExitCommand)},
      {.id = kCmdPageSetup, .caption = "Page Set&up/Print Options...", .run = Handler([](int, CommandHost&) {
                                                                         ShowPageSetupDialog();
                                                                       })},
      {.id = kCmdEmf,
       .caption = "&Enhanced Metafile (.emf)",
       .enabled = PlotScreenReady,
       .run = Handler(PictureCommand)},
      {.id = kCmdBmp, .caption = "&Bitmap File (.bmp)", .enabled = PlotScreenReady, .run = Handler(PictureCommand)},
      {.id = kCmdPng, .caption = "&PNG File (.png)", .enabled = PlotScreenReady, .run = Handler(PictureCommand)},
      {.id = kCmdSpiceInc,
       .caption = "&SPICE .INC Format",
       .enabled = PlotScreenReady,
       .run = Handler([](int, CommandHost&) { SaveAsTextFile(kTextSpiceInclude); })},
      {.id = kCmdWave,
       .caption = "&Audio Wave File (.wav)",
       .enabled = PlotScreenReady,
       .run = Handler([](int, CommandHost&) { SaveAsWaveFile(); })},
      {.id = kCmdDataOnly, .caption = "&Data Only", .enabled = PlotScreenReady, .run = Handler([](int, CommandHost&) {
                                                                                  // The three text items call the same function and
                                                                                  // differ only in the layout constant they pass.
                                                                                  SaveAsTextFile(kTextDataOnly);
                                                                                })},
      {.id = kCmdJpeg, .caption = "&JPEG File (.jpg)", .run = Handler(PictureCommand)},
      {.id = kCmdPdf, .caption = "&PDF File (.pdf)", .run = Handler(PictureCommand)},
      {.id = kCmdGif, .caption = "&GIF File (.gif)", .run = Handler(PictureCommand)},
      {.id = kCmdTiff, .caption = "&TIFF File (.tiff)", .run = Handler(PictureCommand)},
      {.id = kCmdAllRuns, .caption = "&All Runs", .enabled = DataLoaded, .run = Handler([](int, CommandHost&) {
                                                                           // Needs loaded data only, while the four commands
                                                                           // that step through the runs also need a current run
                                                                           // index of 0 or more. With data loaded and an index
                                                                           // of -1, this item is enabled and the others are
                                                                           // grey.
                                                                           LoadAllRuns();
                                                                         })},
      {.id = kCmdNextRun, .caption = "&Next Run", .enabled = DataFileOpen, .run = Handler([](int, CommandHost&) {
                                                                             LoadNextRun();
                                                                           })},
      {.id = kCmdPreviousRun,
       .caption = "&Previous Run",
       .enabled = DataFileOpen,
       .run = Handler([](int, CommandHost&) { LoadPreviousRun(); })},
      {.id = kCmdFirstRun, .caption = "&First Run", .enabled = DataFileOpen, .run = Handler([](int, CommandHost&) {
                                                                               LoadFirstRun();
                                                                             })},
      {.id = kCmdLastRun, .caption = "&Last Run", .enabled = DataFileOpen, .run = Handler([](int, CommandHost&) {
                                                                             LoadLastRun();
                                                                           })},
      {.id = kCmdCsv, .caption = "&CSV Text File", .enabled = PlotScreenReady, .run = Handler([](int, CommandHost&) {
                                                                                 SaveAsCsvFile();
                                                                               })},
      // Labels
      {.id = kCmdTitles,
       .caption = "&Titles and Captions",
       .keys = {CtrlKey('L')},
       .enabled = PlotScreenReady,
       .run = Handler([](int, CommandHost&) { ShowLabelsEditDialog(); })},
      {.id = kCmdMoveLabel,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Move User Label",
       .enabled = PlotScreenReady,
       .checked = InMouseMode<kMouseMoveLabel>,
       .run = Handler(LabelModeCommand)},
      {.id = kCmdDeleteLabel,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Delete User Label",
       .keys = {CtrlKey(kKeyDelete)},
       .enabled = PlotScreenReady,
       .checked = InMouseMode<kMouseDeleteLabel>,
       .run = Handler(LabelModeCommand)},
      {.id = kCmdAddLabel,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Add User Label",
       .keys = {CtrlKey(kKeyInsert)},
       .picture = kIconAddLabel,
       .tip = "Add user label",
       .enabled = PlotScreenReady,
       .checked = InMouseMode<kMouseAddLabel>,
       .run = Handler(LabelModeCommand)},
      {.id = kCmdEditLabel,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Edit User Label",
       .enabled = PlotScreenReady,
       .checked = InMouseMode<kMouseEditLabel>,
       .run = Handler(LabelModeCommand)},
      // Tools > Copy to Clipboard
      {.id = kCmdCopyGraph, .caption = "&Graph", .enabled = PlotScreenReady, .run = Handler([](int id, CommandHost&) {
                                                                               // The id is passed on because the graph and the
                                                                               // screen item share one function, which has nothing
                                                                               // else to tell them apart.
                                                                               CopyPlotToClipboard(id);
                                                                             })},
      {.id = kCmdCopyScreen, .caption = "&Screen Bitmap", .run = Handler([](int id, CommandHost&) {
                                                            // No enable rule, unlike the graph item: a picture
                                                            // of the screen doesn't depend on the plot screen
                                                            // being ready.
                                                            CopyPlotToClipboard(id);
                                                          })},
      // Plot
      {.id = kCmdAutoPlot,
       .caption = "&Auto plot",
       .keys = {PlainKey(kKeyF2), CtrlKey('A')},
       .picture = kIconAutoPlot,
       .tip = "New auto plot",
       .enabled = DataLoaded,
       .run = Handler([](int, CommandHost&) { AutoplotCommand(); })},
      {.id = kCmdProbe,
       .caption = "&Probe...",
       .keys = {PlainKey(kKeyF3)},
       .picture = kIconProbe,
       .tip = "Probe",
       .enabled = DataLoaded,
       .run = Handler([](int, CommandHost&) { ProbeCommand(); })},
      {.id = kCmdRedraw,
       .caption = "&Redraw",
       .keys = {PlainKey(kKeyF5)},
       .enabled = PlotScreenReady,
       .run = Handler([](int, CommandHost&) {
         RedrawCommand();
         // Comes after the redraw, so the status window is closed once RedrawCommand has returned.
         CloseStatusWindow();
       })},
      {.id = kCmdYield,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Yield...",
       .enabled = HistogramShown,
       .checked = YieldShown,
       .run = Handler([](int, CommandHost&) { HistogramYieldCommand(); })},
      {.id = kCmdGaussian,
       .kind = qv::MenuItemKind::Check,
       .caption = "Fit &Gaussian",
       .enabled = HistogramShown,
       .checked = GaussianShown,
       .run = Handler([](int, CommandHost&) { ToggleGaussianFit(); })},
      {.id = kCmdNewHistogram, .caption = "&New Plot...", .enabled = DataLoaded, .run = Handler([](int, CommandHost&) {
                                                                                   // A new histogram needs only loaded data. Yield, the
                                                                                   // Gaussian fit and the histogram options work on a
                                                                                   // histogram already on show and are grey without
                                                                                   // one.
                                                                                   NewHistogramCommand();
                                                                                 })},
      {.id = kCmdSmith, .caption = "&Smith Chart...", .enabled = DataLoaded, .run = Handler([](int, CommandHost&) {
                                                                               // Like the polar chart and the new histogram, this
                                                                               // makes a plot of its own from the data, so it
                                                                               // doesn't ask for a plot that is already there.
                                                                               SmithChartCommand();
                                                                             })},
      {.id = kCmdAddDeletePlots,
       .caption = "&Add/Delete Plots...",
       .keys = {PlainKey(kKeyF4)},
       .enabled = PlotScreenReady,
       .run = Handler([](int, CommandHost&) { ShowTracesMoveDeleteDialog("Add/Delete Plots", true); })},
      {.id = kCmdPolar, .caption = "&Polar Chart...", .enabled = DataLoaded, .run = Handler([](int, CommandHost&) {
                                                                               PolarChartCommand();
                                                                             })},
      {.id = kCmdHistogramOptions,
       .caption = "&Options...",
       .enabled = HistogramShown,
       .run = Handler([](int, CommandHost&) { HistogramOptionsCommand(); })},
      // Traces
      {.id = kCmdAddTraces,
       .caption = "&Add...",
       .keys = {PlainKey(kKeyInsert)},
       .picture = kIconAddTrace,
       .tip = "Add trace",
       .enabled = PlotScreenReady,
       .run = Handler([](int, CommandHost&) { AddTracesCommand(0); })},
      {.id = kCmdMoveDeleteTraces,
       .caption = "&Move/Delete...",
       .keys = {PlainKey(kKeyDelete)},
       .picture = kIconDeleteTrace,
       .tip = "Delete/move trace",
       .enabled = PlotScreenReady,
       .run = Handler([](int, CommandHost&) { ShowTracesMoveDeleteDialog("Move/Delete Plot Traces", true); })},
      {.id = kCmdTraceOptions,
       .caption = "&Options...",
       .keys = {CtrlKey('T')},
       .enabled = PlotScreenReady,
       .run = Handler([](int, CommandHost&) { TraceOptionsCommand(); })},
      {.id = kCmdTraceLabel,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Label",
       .enabled = PlotScreenReady,
       .checked = TraceLabelsShown,
       .run = Handler([](int, CommandHost&) { ToggleTraceLabels(); })},
      {.id = kCmdAddHistory,
       .caption = "&Add history traces...",
       .keys = {CtrlKey('H')},
       .enabled = HistoryTracesAddable,
       .run = Handler([](int, CommandHost&) { AddHistoryTracesCommand(); })},
      {.id = kCmdSaveHistory, .caption = "&Save...", .enabled = HistorySavable, .run = Handler([](int, CommandHost&) {
                                                                                  // Saving needs history to be kept, a plot and a data
                                                                                  // file. The options below ask only for the data
                                                                                  // file, so they can still be reached while the
                                                                                  // number of histories to keep is 0.
                                                                                  SaveHistoryCommand();
                                                                                })},
      {.id = kCmdHistoryOptions,
       .caption = "&Options...",
       .enabled = DataFileNamed,
       .run = Handler([](int, CommandHost&) { ShowHistoryOptionsDialog(false); })},
      // Axis
      {.id = kCmdAxisOptions,
       .caption = "&Options...",
       .enabled = CartesianAxesShown,
       .run = Handler([](int, CommandHost&) { AxisOptionsCommand(); })},
      {.id = kCmdAxisLimits, .caption = "&Limits...", .enabled = PlotAxesShown, .run = Handler([](int, CommandHost&) {
                                                                                  // The limits stay available for a polar chart and
                                                                                  // are grey only for a Smith chart. Axis options and
                                                                                  // the X variable ask for Cartesian axes, so both
                                                                                  // kinds of chart grey them.
                                                                                  AxisLimitsCommand();
                                                                                })},
      {.id = kCmdXVariable,
       .caption = "&X Variable...",
       .enabled = CartesianAxesShown,
       .run = Handler([](int, CommandHost&) { XVariableCommand(); })},
      // Format
      {.id = kCmdFormatOptions,
       .caption = "&Options...",
       .keys = {AltKey('O')},
       .enabled = PlotScreenReady,
       .run = Handler([](int, CommandHost&) { FormatOptionsCommand(); })},
      {.id = kCmdMonteCarlo,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Monte Carlo Format",
       .enabled = MonteCarloRunsShown,
       .checked = MonteCarloFormatOn,
       .run = Handler([](int, CommandHost&) { ToggleMonteCarloFormat(); })},
      {.id = kCmdSaveFormat,
       .caption = "&Save/Delete...",
       .keys = {CtrlKey('S')},
       .enabled = FormatSavable,
       .run = Handler([](int, CommandHost&) { SaveFormatCommand(); })},
      {.id = kCmdRecallFormat,
       .caption = "&Recall...",
       .keys = {CtrlKey('R')},
       .enabled = FormatRecallable,
       .run = Handler([](int, CommandHost&) { RecallFormatCommand(); })},
      {.id = kCmdAutoRecall,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Auto Recall Last",
       .checked = AutoRecallOn,
       .run = Handler([](int, CommandHost&) { Session().gAutoRecallFormat = Session().gAutoRecallFormat ? 0 : 1; })},
      // View
      // The keys of the plot, which their items do not show.
      {.id = kCmdZoomArea,
       .caption = "&Zoom Area",
       .keys = {CharKey('+')},
       .shownKey = "-",
       .picture = kIconZoomArea,
       .tip = "Zoom are",
       .enabled = CartesianAxesShown,
       .run = Handler([](int, CommandHost&) { StartZoomArea(); })},
      {.id = kCmdZoomAll,
       .caption = "Zoom &All",
       .keys = {CharKey('-')},
       .shownKey = "-",
       .picture = kIconZoomAll,
       .tip = "Zoom all",
       .enabled = CartesianAxesShown,
       .run = Handler([](int, CommandHost&) { ZoomAllPlots(); })},
      {.id = kCmdStatus, .caption = "&Status", .run = Handler([](int, CommandHost& h) { h.ShowStatusDialog(); })},
      {.id = kCmdChooseFont, .caption = "Choose &Font", .run = Handler([](int, CommandHost& h) {
                                                          // Fonts go through the host, as choosing one needs
                                                          // the main window. The item after this one is
                                                          // checked while no custom font is in use.
                                                          h.ChoosePlotFont();
                                                        })},
      {.id = kCmdDefaultFont,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Default Font",
       .checked = DefaultFontInUse,
       .run = Handler([](int, CommandHost& h) { h.UseDefaultPlotFont(); })},
      {.id = kCmdBlackBackground,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Black background (default)",
       .checked = DisplayModeIs<0>,
       .run = Handler(DisplayModeCommand<0>)},
      {.id = kCmdWhiteBackground,
       .kind = qv::MenuItemKind::Check,
       .caption = "&White background",
       .checked = DisplayModeIs<1>,
       .run = Handler(DisplayModeCommand<1>)},
      {.id = kCmdMonochrome,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Monochrome",
       .checked = DisplayModeIs<2>,
       .run = Handler(DisplayModeCommand<2>)},
      {.id = kCmdTransparentLabels,
       .kind = qv::MenuItemKind::Check,
       .caption = "Transparent &Labeling",
       .checked = TransparentLabels,
       .run = Handler([](int, CommandHost&) { ToggleOpaqueLabels(); })},
      {.id = kCmdBrowseOutput,
       .caption = "Browse &Output File",
       .enabled = DataFileNamed,
       .run = Handler([](int, CommandHost&) { BrowseOutputFile(); })},
      {.id = 211, .caption = "&Left", .run = Handler(ScrollMenuCommand)},
      {.id = 212, .caption = "&Right", .run = Handler(ScrollMenuCommand)},
      {.id = 213, .caption = "&Start X Data", .run = Handler(ScrollMenuCommand)},
      {.id = 214, .caption = "&End X Data", .run = Handler(ScrollMenuCommand)},
      {.id = 215, .caption = "&Up", .run = Handler(ScrollMenuCommand)},
      {.id = 216, .caption = "&Down", .run = Handler(ScrollMenuCommand)},
      {.id = 217, .caption = "&Previous Plot", .run = Handler(ScrollMenuCommand)},
      {.id = 218, .caption = "&Next Plot", .run = Handler(ScrollMenuCommand)},
      {.id = kCmdFileColour,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Graph file color format",
       .checked = DisplayModeIs<3>,
       .run = Handler(DisplayModeCommand<3>)},
      {.id = kCmdFileMono,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Graph file mono format",
       .checked = DisplayModeIs<4>,
       .run = Handler(DisplayModeCommand<4>)},
      {.id = kCmdRenderDirect,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Direct",
       .checked = RenderModeIs<0>,
       .run = Handler(RenderDirectCommand)},
      {.id = kCmdRenderBitmap,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Bitmap mapping",
       .checked = RenderModeIs<1>,
       .run = Handler(RenderBitmapCommand)},
      // Transform
      {.id = kCmdUndoTransform,
       .caption = "&Undo Transform",
       .keys = {AltKey('U')},
       .enabled = UndoTransformEnabled,
       .run = Handler([](int, CommandHost&) { UndoTransform(); })},
      {.id = kCmdFft,
       .kind = qv::MenuItemKind::Check,
       .caption = "&FFT",
       .enabled = FftCommandEnabled,
       .checked = FftShown,
       .run = Handler([](int, CommandHost&) { FftCommand(); })},
      {.id = kCmdEye,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Eye Display...",
       .enabled = EyeCommandEnabled,
       .checked = EyeShown,
       .run = Handler([](int, CommandHost&) { EyeDisplayCommand(); })},
      // Cursor
      {.id = kCmdCursor1,
       .kind = qv::MenuItemKind::Check,
       .caption = "Cursor &1 Show/select",
       .keys = {AltKey('1')},
       .enabled = PlotScreenReady,
       .checked = CursorOneActive,
       .run = Handler(CursorMenuCommand)},
      {.id = kCmdCursor2,
       .kind = qv::MenuItemKind::Check,
       .caption = "Cursor &2 Show/select",
       .keys = {AltKey('2')},
       .enabled = PlotScreenReady,
       .checked = CursorTwoActive,
       .run = Handler(CursorMenuCommand)},
      {.id = kCmdNextTrace, .caption = "&Next Trace", .enabled = CursorShownOnPlots, .run = Handler(CursorMenuCommand)},
      {.id = kCmdPreviousTrace,
       .caption = "&Previous Trace",
       .enabled = CursorShownOnPlots,
       .run = Handler(CursorMenuCommand)},
      {.id = kCmdClearCursors, .caption = "&Clear", .enabled = CursorShownOnPlots, .run = Handler(CursorMenuCommand)},
      {.id = kCmdCursorShape, .caption = "&Shape...", .run = Handler(CursorMenuCommand)},
      {.id = kCmdCursorPosition,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Position...",
       .enabled = CursorShownOnPlots,
       .checked = CursorPositionChecked,
       .run = Handler(CursorMenuCommand)},
      {.id = kCmdDeltaX,
       .kind = qv::MenuItemKind::Check,
       .caption = "&X2 - X1 Delta",
       .keys = {PlainKey(kKeyF6)},
       .enabled = PlotScreenReady,
       .checked = ReadoutSwitchChecked<kCmdDeltaX>,
       .run = Handler(CursorMenuCommand)},
      {.id = kCmdDeltaY,
       .kind = qv::MenuItemKind::Check,
       .caption = "&Y2 - Y1 Delta",
       .keys = {PlainKey(kKeyF7)},
       .enabled = PlotScreenReady,
       .checked = ReadoutSwitchChecked<kCmdDeltaY>,
       .run = Handler(CursorMenuCommand)},
      {.id = kCmdSlope,
       .kind = qv::MenuItemKind::Check,
       .caption = "S&lope",
       .enabled = PlotScreenReady,
       .checked = ReadoutSwitchChecked<kCmdSlope>,
       .run = Handler(CursorMenuCommand)},
      {.id = kCmdNextCursor,
       .caption = "Select/show Next &Cursor",
       .keys = {PlainKey(' ')},
       .shownKey = "-",
       .picture = kIconCursor,
       .tip = "Cursor",
       .enabled = PlotScreenReady,
       .run = Handler(CursorMenuCommand)},
      {.id = kCmdRatioX,
       .kind = qv::MenuItemKind::Check,
       .caption = "X2 / X1 Ratio",
       .keys = {ShiftKey(kKeyF6)},
       .enabled = PlotScreenReady,
       .checked = ReadoutSwitchChecked<kCmdRatioX>,
       .run = Handler(CursorMenuCommand)},
      {.id = kCmdRatioY,
       .kind = qv::MenuItemKind::Check,
       .caption = "Y2 / Y1 Ratio",
       .keys = {ShiftKey(kKeyF7)},
       .enabled = PlotScreenReady,
       .checked = ReadoutSwitchChecked<kCmdRatioY>,
       .run = Handler(CursorMenuCommand)},
      {.id = kCmdFrequency,
       .kind = qv::MenuItemKind::Check,
       .caption = "&1/Delta X (frequency)",
       .enabled = PlotScreenReady,
       .checked = ReadoutSwitchChecked<kCmdFrequency>,
       .run = Handler(CursorMenuCommand)},
      // Measure
      {.id = kCmdTabulate, .caption = "&Tabulate...", .enabled = DataLoaded, .run = Handler(TabulateMenuCommand)},
      {.id = 261, .caption = "M&inimum...", .enabled = DataLoaded, .run = Handler(MeasureMenuCommand)},
      {.id = 262, .caption = "&Maximum...", .enabled = DataLoaded, .run = Handler(MeasureMenuCommand)},
      {.id = 263, .caption = "D&elta...", .enabled = DataLoaded, .run = Handler(MeasureMenuCommand)},
      {.id = 264, .caption = "&Delay...", .enabled = DataLoaded, .run = Handler(MeasureMenuCommand)},
      {.id = 265, .caption = "&Value...", .enabled = DataLoaded, .run = Handler(MeasureMenuCommand)},
      {.id = 266, .caption = "&Width...", .enabled = DataLoaded, .run = Handler(MeasureMenuCommand)},
      {.id = 267, .caption = "&Frequency...", .enabled = DataLoaded, .run = Handler(MeasureMenuCommand)},
      {.id = 269, .caption = "&RMS...", .enabled = DataLoaded, .run = Handler(MeasureMenuCommand)},
      {.id = 270, .caption = "&Area (integral)...", .enabled = DataLoaded, .run = Handler(MeasureMenuCommand)},
      {.id = 271, .caption = "Mean (average)...", .enabled = DataLoaded, .run = Handler(MeasureMenuCommand)},
      {.id = 272, .caption = "X at Mi&nimum...", .enabled = DataLoaded, .run = Handler(MeasureMenuCommand)},
      {.id = 273, .caption = "&X at Maximum...", .enabled = DataLoaded, .run = Handler(MeasureMenuCommand)},
      // Tools
      {.id = kCmdScreenBmp, .caption = "&Bitmap File (.bmp)", .run = Handler(PictureCommand)},
      {.id = kCmdScreenPng, .caption = "&PNG Compressed File (.png)", .run = Handler(PictureCommand)},
      {.id = kCmdPlayWave, .caption = "&Wavefile...", .enabled = PlotScreenReady, .run = Handler([](int, CommandHost&) {
                                                                                    // Playing needs the plot screen for a wave file as
                                                                                    // well as for a trace. Stop and Repeat have no rule,
                                                                                    // so they can be chosen at any time, also when the
                                                                                    // plots have gone while a sound plays.
                                                                                    PlayAudio(kPlayWaveFile);
                                                                                  })},
      {.id = kCmdPlayTrace, .caption = "&Plot Trace", .enabled = PlotScreenReady, .run = Handler([](int, CommandHost&) {
                                                                                    PlayAudio(kPlayTrace);
                                                                                  })},
      {.id = kCmdStopPlaying, .caption = "&Stop", .run = Handler([](int, CommandHost&) { StopAudio(); })},
      {.id = kCmdRepeatPlaying, .caption = "&Repeat", .run = Handler([](int, CommandHost&) { RepeatAudio(); })},
      {.id = kCmdRunScript, .caption = "&Run Script File...", .run = Handler(RunScriptFileCommand)},
      {.id = kCmdScreenJpeg, .caption = "&JPEG File (.jpg)", .run = Handler(PictureCommand)},
      {.id = kCmdScreenPdf, .caption = "&PDF File (.pdf)", .run = Handler(PictureCommand)},
      {.id = kCmdCalculator, .caption = "C&alculator...", .run = Handler([](int, CommandHost&) {
                                                            CalculatorCommand();
                                                          })},
      {.id = kCmdAutoClose,
       .kind = qv::MenuItemKind::Check,
       .caption = "Auto Close &Option",
       .checked = AutoCloseOn,
       .run = Handler([](int, CommandHost&) { Session().gAutoCloseOption = Session().gAutoCloseOption ? 0 : 1; })},
      // Help
      {.id = kCmdHelp,
       .caption = "&Orlenta...",
       .keys = {PlainKey(kKeyF1)},
       .picture = kIconHelp,
       .tip = "Display help",
       .run = Handler([](int id, CommandHost&) { ShowHelpManual(id); })},
  };
  // The recent files at the end of the File menu.
  for (int id = kCmdRecentFirst; id <= kCmdRecentLast; ++id) t.push_back({.id = id, .run = Handler(OpenRecentCommand)});
  // FindViewerCommand searches by halves and needs ascending ids. Ids must also be unique: the
  // sort doesn't keep the order of equal ones, so it would be open which of two entries is found.
  // The recent-file entries are here only to be run; they have no caption, and their menu items
  // are added from the recent list.
  std::sort(t.begin(), t.end(), [](const qv::Command& a, const qv::Command& b) { return a.id < b.id; });
  return t;
}

// --- the menu bar and the tool bar -----------------------------------------

using qv::MenuNode;

// Only the id is given, so the caption and the key have to come from the command table; an id used
// in the layout needs an entry there.
MenuNode Item(int id) { return qv::MenuItem(id); }
// A command's second place, with a text of its own and without the key.
MenuNode Item(int id, const char* ownText) { return qv::MenuItem(id, ownText, false); }
MenuNode Separator() { return qv::MenuSeparator(); }
// The children are taken by value and moved on, so nested menus can be written as one expression.
MenuNode Sub(const char* title, std::vector<MenuNode> children) { return qv::Submenu(title, std::move(children)); }

// Used twice in the menu bar, under File > Save As and under Tools > Save to Picture File. The
// same eight ids then stand in both places, so a format added here appears in both, and the state
// of each item is set wherever it occurs.
std::vector<MenuNode> PictureItems() {
  return {Item(kCmdJpeg), Item(kCmdPng), Item(kCmdBmp), Item(kCmdGif),
          Item(kCmdTiff), Item(kCmdPdf), Item(kCmdWmf), Item(kCmdEmf)};
}

// File must stay the first menu and must end with its separator: the recent files are appended to
// menu 0 and so come right after it. A command may stand in more than one menu, as kCmdRedraw
// does: Redraw with its key under Plot, and Refresh without it under View. The order here is only
// for the eye; greying, marks and handlers follow the id.
qv::MenuLayout MakeMenuBar() {
  return {
      Sub("&File",
          {Item(kCmdOpen),
           Sub("&Runs",
               {Item(kCmdAllRuns), Item(kCmdNextRun), Item(kCmdPreviousRun), Item(kCmdFirstRun), Item(kCmdLastRun)}),
           Sub("Save &As", {Sub("&Picture File", PictureItems()),
                            Sub("&Text Data File", {Item(kCmdTextWithHeaders), Item(kCmdDataOnly), Item(kCmdSpiceInc)}),
                            Item(kCmdCsv), Item(kCmdWave)}),
           Separator(), Item(kCmdPageSetup), Item(kCmdPrint), Item(kCmdPrinterSetup), Separator(),
           Item(kCmdSaveAndExit), Item(kCmdQuit), Separator()}),
      Sub("&Plot",
          {Item(kCmdAutoPlot), Item(kCmdProbe), Item(kCmdAddDeletePlots), Item(kCmdRedraw), Separator(),
           Sub("&Histogram", {Item(kCmdNewHistogram), Item(kCmdGaussian), Item(kCmdYield), Item(kCmdHistogramOptions)}),
           Item(kCmdSmith), Item(kCmdPolar)}),
      Sub("&Traces",
          {Item(kCmdAddTraces), Item(kCmdMoveDeleteTraces), Item(kCmdTraceOptions), Item(kCmdTraceLabel), Separator(),
           Sub("&History", {Item(kCmdAddHistory), Item(kCmdSaveHistory), Item(kCmdHistoryOptions)})}),
      Sub("&Axis", {Item(kCmdAxisLimits), Item(kCmdAxisOptions), Item(kCmdXVariable)}),
      Sub("For&mat", {Item(kCmdFormatOptions), Item(kCmdMonteCarlo), Separator(), Item(kCmdRecallFormat),
                      Item(kCmdSaveFormat), Item(kCmdAutoRecall)}),
      Sub("&View",
          {Item(kCmdZoomArea), Item(kCmdZoomAll),
           Sub("&Scroll", {Item(211), Item(212), Item(213), Item(214), Item(215), Item(216), Item(217), Item(218)}),
           Item(kCmdRedraw, "&Refresh"), Separator(), Item(kCmdChooseFont), Item(kCmdDefaultFont),
           Item(kCmdTransparentLabels),
           Sub("Dis&play", {Item(kCmdBlackBackground), Item(kCmdWhiteBackground), Item(kCmdMonochrome),
                            Item(kCmdFileColour), Item(kCmdFileMono)}),
           Sub("Re&ndering", {Item(kCmdRenderDirect), Item(kCmdRenderBitmap)}), Separator(), Item(kCmdStatus)}),
      Sub("&Labels",
          {Item(kCmdTitles), Item(kCmdAddLabel), Item(kCmdDeleteLabel), Item(kCmdEditLabel), Item(kCmdMoveLabel)}),
      Sub("T&ransform", {Item(kCmdUndoTransform), Item(kCmdFft), Item(kCmdEye)}),
      Sub("&Cursor", {Item(kCmdNextCursor), Item(kCmdCursor1), Item(kCmdCursor2), Item(kCmdClearCursors),
                      Item(kCmdCursorShape), Item(kCmdCursorPosition), Separator(), Item(kCmdDeltaX), Item(kCmdDeltaY),
                      Item(kCmdRatioX), Item(kCmdRatioY), Item(kCmdSlope), Item(kCmdFrequency), Separator(),
                      Item(kCmdNextTrace), Item(kCmdPreviousTrace)}),
      Sub("Tool&s",
          {Item(kCmdRunScript),
           Sub("&Measure spec", {Item(265), Item(270), Item(264), Item(263), Item(267), Item(262), Item(271), Item(261),
                                 Item(269), Item(266), Item(273), Item(272)}),
           Item(kCmdTabulate), Sub("&Copy to Clipboard", {Item(kCmdCopyGraph), Item(kCmdCopyScreen)}),
           Sub("Save to &Picture File",
               {Sub("&Graph", PictureItems()), Sub("Screen &Capture", {Item(kCmdScreenJpeg), Item(kCmdScreenPng),
                                                                       Item(kCmdScreenPdf), Item(kCmdScreenBmp)})}),
           Sub("&Audio", {Item(kCmdPlayWave), Item(kCmdPlayTrace), Item(kCmdStopPlaying), Item(kCmdRepeatPlaying)}),
           Separator(), Item(kCmdAutoClose), Item(kCmdBrowseOutput), Item(kCmdCalculator)}),
      Sub("&Help", {Item(kCmdHelp)}),
  };
}

// The commands that load or replace data: the plots are not drawn while
// they run (the recent files too).
constexpr int kLoadingCommands[] = {
    kCmdOpen,
    kCmdAllRuns,
    kCmdNextRun,
    kCmdPreviousRun,
    kCmdFirstRun,
    kCmdLastRun,
    kCmdAutoPlot,
    kCmdProbe,
    kCmdNewHistogram,
    kCmdSmith,
    kCmdAddDeletePlots,
    kCmdPolar,
    kCmdAddTraces,
    kCmdMoveDeleteTraces,
    kCmdXVariable,
    kCmdRecallFormat,
    kCmdUndoTransform,
    kCmdFft,
    kCmdEye,
    kCmdRunScript,
};

}  // namespace

// Built at the first call and kept until the program ends; the language makes sure that this
// happens once, even with several threads. The rules are stored as functions and not asked while
// the table is built, so it may be made before any data is loaded.
const qv::CommandTable& ViewerCommands() {
  static const qv::CommandTable table(MakeTable());
  return table;
}

// Returns the entry itself, not a copy. The table is constant once made, so the pointer stays good
// while the program runs. An unknown id gives null, and each caller in this file tests for that.
const qv::Command* FindViewerCommand(int id) {
  const std::vector<qv::Command>& table = ViewerCommands().commands();
  auto at =
      std::lower_bound(table.begin(), table.end(), id, [](const qv::Command& e, int wanted) { return e.id < wanted; });
  // The search stops at the first id that is not smaller, which may be another one: with entries
  // 211 and 213, looking for 212 ends at 213. Hence the comparison, and the test for the end when
  // the wanted id is larger than all.
  return at != table.end() && at->id == id ? &*at : nullptr;
}

// Made once, like the command table. It holds ids and texts only, so the state of the items has to
// be asked for separately through ViewerMenuItemState.
const qv::MenuLayout& ViewerMenuBar() {
  static const qv::MenuLayout bar = MakeMenuBar();
  return bar;
}

// The entries are command ids, so a button takes its picture, tip and handler from the table. A
// command placed here should therefore have a picture and a tip in its entry, as those listed now
// do.
const qv::ToolbarOrder& ViewerToolBar() {
  // Separators (0) part files, plots and traces, zooming, the cursor, labels
  // and help.
  static const qv::ToolbarOrder bar = {kCmdOpen,
                                       kCmdPrint,
                                       0,
                                       kCmdAutoPlot,
                                       kCmdProbe,
                                       kCmdAddTraces,
                                       kCmdMoveDeleteTraces,
                                       0,
                                       kCmdZoomArea,
                                       kCmdZoomAll,
                                       0,
                                       kCmdNextCursor,
                                       0,
                                       kCmdAddLabel,
                                       0,
                                       kCmdHelp};
  return bar;
}

// Asks the rules anew at each call and stores nothing, so the answer holds only until the shared
// state changes. The rules should stay cheap and free of side effects, as the menu update calls
// this for nearly every item. An unknown id gets the default state.
MenuItemState ViewerMenuItemState(int id) {
  MenuItemState state;
  const qv::Command* command = FindViewerCommand(id);
  if (!command) return state;
  // Without a rule the default of MenuItemState stands; calling an empty std::function would
  // throw. The same goes for the check mark on the next line.
  if (command->enabled) state.enabled = command->enabled();
  if (command->checked) state.checked = command->checked();
  // The one command whose text changes while the program runs. For all others the text stays
  // empty, which leaves the label alone.
  if (id == kCmdAllRuns) state.text = AllRunsText();
  return state;
}

// Tells whether the command can run now: it must be known, have a handler, and either have no
// enable rule or one that says yes. Unlike ViewerMenuItemState, this answers false for an unknown
// id whatever the default state is.
bool ViewerCommandAvailable(int id) {
  const qv::Command* command = FindViewerCommand(id);
  return command && command->run && (!command->enabled || command->enabled());
}

bool IsLoadingCommand(int id) {
  // The recent files are a range of ids, both ends included, and are tested as one; they are not
  // in the list, so a change in their number needs no change there.
  if (id >= kCmdRecentFirst && id <= kCmdRecentLast) return true;
  // The list is in no order of ids, so it is walked from end to end. A new command that loads or
  // replaces data must be added to it by hand, as the table entry has no field for this.
  for (int loading : kLoadingCommands)
    if (loading == id) return true;
  return false;
}

// True means that the handler was called, not that it succeeded; false means an unknown id or one
// without a handler. The enable rule is not asked here, so a caller that must respect it, for
// example for a key press, has to ask ViewerCommandAvailable first.
bool RunViewerCommand(int id, CommandHost& host) {
  const qv::Command* command = FindViewerCommand(id);
  if (!command || !command->run) return false;
  // The check mark is read before the handler starts, so the call carries the state from before
  // the change: switching off a checked item passes true. Without a checked rule it is false. The
  // host goes in as a plain pointer and must stay alive until the handler returns.
  command->run(qv::CommandCall{&host, id, command->checked && command->checked()});
  return true;
}

}  // namespace qv::viewer
