#include "viewer/shell/viewer_command_table.h"

#include <algorithm>

#include "viewer/data/analysis_kind.h"
#include "viewer/data/text_table_writer.h"
#include "viewer/data/status_message.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/plot/autoplot_plots.h"
#include "viewer/plot/axis_dialogs.h"
#include "viewer/plot/eye_view.h"
#include "viewer/plot/fft_view.h"
#include "viewer/plot/histogram_fit.h"
#include "viewer/plot/histogram_view.h"
#include "viewer/plot/label_editing.h"
#include "viewer/plot/monte_carlo_format.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/format_dialogs.h"
#include "viewer/plot/plot_format_files.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/plot_zoom.h"
#include "viewer/plot/special_charts.h"
#include "viewer/plot/trace_editing.h"
#include "viewer/plot/trace_options.h"
#include "viewer/plot/traces_move_delete.h"
#include "viewer/plot/trace_history.h"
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
bool PlotScreenReady() { return Plots().gPlotScreen.plotScreenReady != 0; }
bool PlotOnShow() { return Plots().gGraphInfo.plotCount > 0 && PlotScreenReady(); }
// The axes of plots (a Smith chart has none of its own).
bool PlotAxesShown() { return PlotOnShow() && !Plots().gPlotScreen.smithShown; }
// Axes with an X variable and a range to zoom (a polar chart has neither).
bool CartesianAxesShown() { return PlotAxesShown() && !Plots().gPlotScreen.polarShown; }
bool HistoryKept() { return Session().gViewerConfig.historyMaxKeep != 0; }
bool HistogramShown() { return Plots().gPlotScreen.histogramShown != 0; }
bool DataFileNamed() { return !Data().gDataFileName.empty(); }
// The runs of a run list are stepped through from an open data file.
bool DataFileOpen() { return Data().gCurrentRunIndex >= 0 && DataLoaded(); }
// Format files and history files sit beside the data file.
bool FormatSavable() { return PlotScreenReady() && DataFileNamed(); }
bool FormatRecallable() { return DataLoaded() && DataFileNamed(); }
bool HistorySavable() { return HistoryKept() && PlotOnShow() && DataFileNamed(); }
bool HistoryTracesAddable() { return HistorySavable(); }

// Runs of the analysis shown, outside a histogram.
bool MonteCarloRunsShown() {
  const int kind = Data().gCurrentAnalysis;
  const int dataClass = Data().gCurrentDataClass;
  const bool runs = kind >= 0 && kind < kAnalysisKindSlots && dataClass >= 0 && dataClass < Data().gDataClassCount &&
                    Data().gDataClasses[dataClass].highestRun[kind] >= 2;
  return PlotOnShow() && runs && !HistogramShown();
}

// --- check marks -----------------------------------------------------------

template <int kMode>
bool InMouseMode() {
  return Plots().gPlotScreen.mouseMode == kMode;
}

template <int kMode>
bool DisplayModeIs() {
  return Session().gViewerSettings.displayMode == kMode;
}

template <int kMode>
bool RenderModeIs() {
  return Session().gRenderMode == kMode;
}

bool TransparentLabels() { return !Session().gOpaqueLabels; }
bool TraceLabelsShown() { return Plots().gGraphInfo.labelTraceMode != 0; }
bool MonteCarloFormatOn() { return Plots().gPlotScreen.monteCarloFormat != 0; }
bool GaussianShown() { return HistogramShown() && Plots().gPlotScreen.gaussianShown; }
bool YieldShown() { return HistogramShown() && Plots().gPlotScreen.yieldShown; }
bool FftShown() { return Plots().gPlotScreen.fftShown != 0; }
bool EyeShown() { return Plots().gPlotScreen.eyeShown != 0; }
bool AutoRecallOn() { return Session().gAutoRecallFormat != 0; }
bool DefaultFontInUse() { return !CustomFontInUse(); }
bool AutoCloseOn() { return Session().gAutoCloseOption != 0; }

// --- texts that change -----------------------------------------------------

std::string AllRunsText() {
  return Data().gRunCount > 0 ? "All Runs (" + std::to_string(Data().gRunCount) + ")" : std::string();
}

// --- handlers --------------------------------------------------------------

void OpenCommand(int, CommandHost& host) {
  std::string path;
  DataFileKind kind = kKindFromExtension;
  if (!host.ChooseDataFile(&path, &kind)) return;
  AddRecentFile(Data().gDataFileName);
  OpenDataFileAndReport(path, kind, false);
}

void OpenRecentCommand(int id, CommandHost&) {
  const std::string path = TakeRecentFileForOpen(id, Data().gDataFileName);
  if (path.empty()) return;
  OpenDataFileAndReport(path, kKindFromExtension, true);
}

void SaveAndExitCommand(int, CommandHost& host) {
  if (Session().gViewerConfig.saveTraceHistory) SaveTraceHistoryFile();
  SaveLastSessionFormat();
  host.CloseWindow();
}

void TabulateMenuCommand(int, CommandHost& host) { host.Tabulate(); }

void RunScriptFileCommand(int, CommandHost& host) {
  std::string path;
  if (host.ChooseScriptFile(&path)) RunScriptCommand(path);
}

template <int kMode>
void DisplayModeCommand(int, CommandHost&) {
  SetDisplayMode(kMode);
}

// A label mode item: the mode on, or off when it is the mode.
void LabelModeCommand(int id, CommandHost&) { ToggleMouseMode(MouseModeOfCommand(id)); }

void RenderDirectCommand(int, CommandHost&) {
  Session().gRenderMode = 0;
  if (PlotScreen* screen = CurrentPlotScreen()) screen->InvalidatePlotWindow();
}

void RenderBitmapCommand(int, CommandHost&) {
  Session().gRenderMode = 1;
  PlotScreen* screen = CurrentPlotScreen();
  if (!screen) return;
  if (PlotScreenReady()) screen->RecreatePlotBitmap();
  screen->InvalidatePlotWindow();
}

// The picture items of the Save As and Save to Picture File menus.
void PictureCommand(int id, CommandHost&) {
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

void ScrollMenuCommand(int id, CommandHost&) { ScrollCommand(ScrollCodeOfMenu(id)); }

std::vector<ViewerCommandEntry> MakeTable() {
  std::vector<ViewerCommandEntry> t = {
      // File
      {.id = kCmdOpen,
       .text = "&Open",
       .key = "Ctrl+O",
       .picture = kIconOpen,
       .tip = "Open file",
       .handler = OpenCommand,
       .loading = true},
      {.id = kCmdQuit, .text = "&Quit", .key = "Ctrl+W", .handler = [](int, CommandHost& h) { h.CloseWindow(); }},
      {.id = kCmdTextWithHeaders,
       .text = "&With Info Headers",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { SaveAsTextFile(kTextWithHeaders); }},
      {.id = kCmdWmf, .text = "&Windows Metafile (.wmf)", .enabled = PlotScreenReady, .handler = PictureCommand},
      {.id = kCmdPrint,
       .text = "&Print",
       .key = "Ctrl+P",
       .picture = kIconPrint,
       .tip = "Print",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost& h) { PrintPlots(h.OwnerWindow()); }},
      {.id = kCmdPrinterSetup,
       .text = "P&rinter Setup...",
       .handler = [](int, CommandHost& h) { ShowPrinterSetup(h.OwnerWindow()); }},
      {.id = kCmdSaveAndExit,
       .text = "Save and E&xit",
       .key = "Alt+X",
       .secondKey = "Alt+Z",
       .handler = SaveAndExitCommand},
      {.id = kCmdPageSetup,
       .text = "Page Set&up/Print Options...",
       .handler = [](int, CommandHost&) { ShowPageSetupDialog(); }},
      {.id = kCmdEmf, .text = "&Enhanced Metafile (.emf)", .enabled = PlotScreenReady, .handler = PictureCommand},
      {.id = kCmdBmp, .text = "&Bitmap File (.bmp)", .enabled = PlotScreenReady, .handler = PictureCommand},
      {.id = kCmdPng, .text = "&PNG File (.png)", .enabled = PlotScreenReady, .handler = PictureCommand},
      {.id = kCmdSpiceInc,
       .text = "&SPICE .INC Format",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { SaveAsTextFile(kTextSpiceInclude); }},
      {.id = kCmdWave,
       .text = "&Audio Wave File (.wav)",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { SaveAsWaveFile(); }},
      {.id = kCmdDataOnly,
       .text = "&Data Only",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { SaveAsTextFile(kTextDataOnly); }},
      {.id = kCmdJpeg, .text = "&JPEG File (.jpg)", .handler = PictureCommand},
      {.id = kCmdPdf, .text = "&PDF File (.pdf)", .handler = PictureCommand},
      {.id = kCmdGif, .text = "&GIF File (.gif)", .handler = PictureCommand},
      {.id = kCmdTiff, .text = "&TIFF File (.tiff)", .handler = PictureCommand},
      {.id = kCmdAllRuns,
       .text = "&All Runs",
       .enabled = DataLoaded,
       .changingText = AllRunsText,
       .handler = [](int, CommandHost&) { LoadAllRuns(); },
       .loading = true},
      {.id = kCmdNextRun,
       .text = "&Next Run",
       .enabled = DataFileOpen,
       .handler = [](int, CommandHost&) { LoadNextRun(); },
       .loading = true},
      {.id = kCmdPreviousRun,
       .text = "&Previous Run",
       .enabled = DataFileOpen,
       .handler = [](int, CommandHost&) { LoadPreviousRun(); },
       .loading = true},
      {.id = kCmdFirstRun,
       .text = "&First Run",
       .enabled = DataFileOpen,
       .handler = [](int, CommandHost&) { LoadFirstRun(); },
       .loading = true},
      {.id = kCmdLastRun,
       .text = "&Last Run",
       .enabled = DataFileOpen,
       .handler = [](int, CommandHost&) { LoadLastRun(); },
       .loading = true},
      {.id = kCmdCsv,
       .text = "&CSV Text File",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { SaveAsCsvFile(); }},
      // Labels
      {.id = kCmdTitles,
       .text = "&Titles and Captions",
       .key = "Ctrl+L",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { ShowLabelsEditDialog(); }},
      {.id = kCmdMoveLabel,
       .text = "&Move User Label",
       .kind = Check::kCheck,
       .enabled = PlotScreenReady,
       .checked = InMouseMode<kMouseMoveLabel>,
       .handler = LabelModeCommand},
      {.id = kCmdDeleteLabel,
       .text = "&Delete User Label",
       .key = "Ctrl+Del",
       .kind = Check::kCheck,
       .enabled = PlotScreenReady,
       .checked = InMouseMode<kMouseDeleteLabel>,
       .handler = LabelModeCommand},
      {.id = kCmdAddLabel,
       .text = "&Add User Label",
       .key = "Ctrl+Ins",
       .kind = Check::kCheck,
       .picture = kIconAddLabel,
       .tip = "Add user label",
       .enabled = PlotScreenReady,
       .checked = InMouseMode<kMouseAddLabel>,
       .handler = LabelModeCommand},
      {.id = kCmdEditLabel,
       .text = "&Edit User Label",
       .kind = Check::kCheck,
       .enabled = PlotScreenReady,
       .checked = InMouseMode<kMouseEditLabel>,
       .handler = LabelModeCommand},
      // Tools > Copy to Clipboard
      {.id = kCmdCopyGraph,
       .text = "&Graph",
       .enabled = PlotScreenReady,
       .handler = [](int id, CommandHost&) { CopyPlotToClipboard(id); }},
      {.id = kCmdCopyScreen,
       .text = "&Screen Bitmap",
       .handler = [](int id, CommandHost&) { CopyPlotToClipboard(id); }},
      // Plot
      {.id = kCmdAutoPlot,
       .text = "&Auto plot",
       .key = "F2",
       .secondKey = "Ctrl+A",
       .picture = kIconAutoPlot,
       .tip = "New auto plot",
       .enabled = DataLoaded,
       .handler = [](int, CommandHost&) { AutoplotCommand(); },
       .loading = true},
      {.id = kCmdProbe,
       .text = "&Probe...",
       .key = "F3",
       .picture = kIconProbe,
       .tip = "Probe",
       .enabled = DataLoaded,
       .handler = [](int, CommandHost&) { ProbeCommand(); },
       .loading = true},
      {.id = kCmdRedraw,
       .text = "&Redraw",
       .key = "F5",
       .enabled = PlotScreenReady,
       .handler =
           [](int, CommandHost&) {
             RedrawCommand();
             CloseStatusWindow();
           }},
      {.id = kCmdYield,
       .text = "&Yield...",
       .kind = Check::kCheck,
       .enabled = HistogramShown,
       .checked = YieldShown,
       .handler = [](int, CommandHost&) { HistogramYieldCommand(); }},
      {.id = kCmdGaussian,
       .text = "Fit &Gaussian",
       .kind = Check::kCheck,
       .enabled = HistogramShown,
       .checked = GaussianShown,
       .handler = [](int, CommandHost&) { ToggleGaussianFit(); }},
      {.id = kCmdNewHistogram,
       .text = "&New Plot...",
       .enabled = DataLoaded,
       .handler = [](int, CommandHost&) { NewHistogramCommand(); },
       .loading = true},
      {.id = kCmdSmith,
       .text = "&Smith Chart...",
       .enabled = DataLoaded,
       .handler = [](int, CommandHost&) { SmithChartCommand(); },
       .loading = true},
      {.id = kCmdAddDeletePlots,
       .text = "&Add/Delete Plots...",
       .key = "F4",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { ShowTracesMoveDeleteDialog("Add/Delete Plots", true); },
       .loading = true},
      {.id = kCmdPolar,
       .text = "&Polar Chart...",
       .enabled = DataLoaded,
       .handler = [](int, CommandHost&) { PolarChartCommand(); },
       .loading = true},
      {.id = kCmdHistogramOptions,
       .text = "&Options...",
       .enabled = HistogramShown,
       .handler = [](int, CommandHost&) { HistogramOptionsCommand(); }},
      // Traces
      {.id = kCmdAddTraces,
       .text = "&Add...",
       .key = "Ins",
       .picture = kIconAddTrace,
       .tip = "Add trace",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { AddTracesCommand(0); },
       .loading = true},
      {.id = kCmdMoveDeleteTraces,
       .text = "&Move/Delete...",
       .key = "Del",
       .picture = kIconDeleteTrace,
       .tip = "Delete/move trace",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { ShowTracesMoveDeleteDialog("Move/Delete Plot Traces", true); },
       .loading = true},
      {.id = kCmdTraceOptions,
       .text = "&Options...",
       .key = "Ctrl+T",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { TraceOptionsCommand(); }},
      {.id = kCmdTraceLabel,
       .text = "&Label",
       .kind = Check::kCheck,
       .enabled = PlotScreenReady,
       .checked = TraceLabelsShown,
       .handler = [](int, CommandHost&) { ToggleTraceLabels(); }},
      {.id = kCmdAddHistory,
       .text = "&Add history traces...",
       .key = "Ctrl+H",
       .enabled = HistoryTracesAddable,
       .handler = [](int, CommandHost&) { AddHistoryTracesCommand(); }},
      {.id = kCmdSaveHistory,
       .text = "&Save...",
       .enabled = HistorySavable,
       .handler = [](int, CommandHost&) { SaveHistoryCommand(); }},
      {.id = kCmdHistoryOptions,
       .text = "&Options...",
       .enabled = DataFileNamed,
       .handler = [](int, CommandHost&) { ShowHistoryOptionsDialog(false); }},
      // Axis
      {.id = kCmdAxisOptions,
       .text = "&Options...",
       .enabled = CartesianAxesShown,
       .handler = [](int, CommandHost&) { AxisOptionsCommand(); }},
      {.id = kCmdAxisLimits,
       .text = "&Limits...",
       .enabled = PlotAxesShown,
       .handler = [](int, CommandHost&) { AxisLimitsCommand(); }},
      {.id = kCmdXVariable,
       .text = "&X Variable...",
       .enabled = CartesianAxesShown,
       .handler = [](int, CommandHost&) { XVariableCommand(); },
       .loading = true},
      // Format
      {.id = kCmdFormatOptions,
       .text = "&Options...",
       .key = "Alt+O",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { FormatOptionsCommand(); }},
      {.id = kCmdMonteCarlo,
       .text = "&Monte Carlo Format",
       .kind = Check::kCheck,
       .enabled = MonteCarloRunsShown,
       .checked = MonteCarloFormatOn,
       .handler = [](int, CommandHost&) { ToggleMonteCarloFormat(); }},
      {.id = kCmdSaveFormat,
       .text = "&Save/Delete...",
       .key = "Ctrl+S",
       .enabled = FormatSavable,
       .handler = [](int, CommandHost&) { SaveFormatCommand(); }},
      {.id = kCmdRecallFormat,
       .text = "&Recall...",
       .key = "Ctrl+R",
       .enabled = FormatRecallable,
       .handler = [](int, CommandHost&) { RecallFormatCommand(); },
       .loading = true},
      {.id = kCmdAutoRecall,
       .text = "&Auto Recall Last",
       .kind = Check::kCheck,
       .checked = AutoRecallOn,
       .handler = [](int, CommandHost&) { Session().gAutoRecallFormat = Session().gAutoRecallFormat ? 0 : 1; }},
      // View
      {.id = kCmdZoomArea,
       .text = "&Zoom Area",
       .picture = kIconZoomArea,
       .tip = "Zoom are",
       .enabled = CartesianAxesShown,
       .handler = [](int, CommandHost&) { StartZoomArea(); }},
      {.id = kCmdZoomAll,
       .text = "Zoom &All",
       .picture = kIconZoomAll,
       .tip = "Zoom all",
       .enabled = CartesianAxesShown,
       .handler = [](int, CommandHost&) { ZoomAllPlots(); }},
      {.id = kCmdStatus, .text = "&Status", .handler = [](int, CommandHost& h) { h.ShowStatusDialog(); }},
      {.id = kCmdChooseFont, .text = "Choose &Font", .handler = [](int, CommandHost& h) { h.ChoosePlotFont(); }},
      {.id = kCmdDefaultFont,
       .text = "&Default Font",
       .kind = Check::kCheck,
       .checked = DefaultFontInUse,
       .handler = [](int, CommandHost& h) { h.UseDefaultPlotFont(); }},
      {.id = kCmdBlackBackground,
       .text = "&Black background (default)",
       .kind = Check::kCheck,
       .checked = DisplayModeIs<0>,
       .handler = DisplayModeCommand<0>},
      {.id = kCmdWhiteBackground,
       .text = "&White background",
       .kind = Check::kCheck,
       .checked = DisplayModeIs<1>,
       .handler = DisplayModeCommand<1>},
      {.id = kCmdMonochrome,
       .text = "&Monochrome",
       .kind = Check::kCheck,
       .checked = DisplayModeIs<2>,
       .handler = DisplayModeCommand<2>},
      {.id = kCmdTransparentLabels,
       .text = "Transparent &Labeling",
       .kind = Check::kCheck,
       .checked = TransparentLabels,
       .handler = [](int, CommandHost&) { ToggleOpaqueLabels(); }},
      {.id = kCmdBrowseOutput,
       .text = "Browse &Output File",
       .enabled = DataFileNamed,
       .handler = [](int, CommandHost&) { BrowseOutputFile(); }},
      {.id = 211, .text = "&Left", .handler = ScrollMenuCommand},
      {.id = 212, .text = "&Right", .handler = ScrollMenuCommand},
      {.id = 213, .text = "&Start X Data", .handler = ScrollMenuCommand},
      {.id = 214, .text = "&End X Data", .handler = ScrollMenuCommand},
      {.id = 215, .text = "&Up", .handler = ScrollMenuCommand},
      {.id = 216, .text = "&Down", .handler = ScrollMenuCommand},
      {.id = 217, .text = "&Previous Plot", .handler = ScrollMenuCommand},
      {.id = 218, .text = "&Next Plot", .handler = ScrollMenuCommand},
      {.id = kCmdFileColour,
       .text = "&Graph file color format",
       .kind = Check::kCheck,
       .checked = DisplayModeIs<3>,
       .handler = DisplayModeCommand<3>},
      {.id = kCmdFileMono,
       .text = "&Graph file mono format",
       .kind = Check::kCheck,
       .checked = DisplayModeIs<4>,
       .handler = DisplayModeCommand<4>},
      {.id = kCmdRenderDirect,
       .text = "&Direct",
       .kind = Check::kCheck,
       .checked = RenderModeIs<0>,
       .handler = RenderDirectCommand},
      {.id = kCmdRenderBitmap,
       .text = "&Bitmap mapping",
       .kind = Check::kCheck,
       .checked = RenderModeIs<1>,
       .handler = RenderBitmapCommand},
      // Transform
      {.id = kCmdUndoTransform,
       .text = "&Undo Transform",
       .key = "Alt+U",
       .enabled = UndoTransformEnabled,
       .handler = [](int, CommandHost&) { UndoTransform(); },
       .loading = true},
      {.id = kCmdFft,
       .text = "&FFT",
       .kind = Check::kCheck,
       .enabled = FftCommandEnabled,
       .checked = FftShown,
       .handler = [](int, CommandHost&) { FftCommand(); },
       .loading = true},
      {.id = kCmdEye,
       .text = "&Eye Display...",
       .kind = Check::kCheck,
       .enabled = EyeCommandEnabled,
       .checked = EyeShown,
       .handler = [](int, CommandHost&) { EyeDisplayCommand(); },
       .loading = true},
      // Cursor
      {.id = kCmdCursor1,
       .text = "Cursor &1 Show/select",
       .key = "Alt+1",
       .kind = Check::kCheck,
       .enabled = PlotScreenReady,
       .checked = CursorOneActive,
       .handler = CursorMenuCommand},
      {.id = kCmdCursor2,
       .text = "Cursor &2 Show/select",
       .key = "Alt+2",
       .kind = Check::kCheck,
       .enabled = PlotScreenReady,
       .checked = CursorTwoActive,
       .handler = CursorMenuCommand},
      {.id = kCmdNextTrace, .text = "&Next Trace", .enabled = CursorShownOnPlots, .handler = CursorMenuCommand},
      {.id = kCmdPreviousTrace, .text = "&Previous Trace", .enabled = CursorShownOnPlots, .handler = CursorMenuCommand},
      {.id = kCmdClearCursors, .text = "&Clear", .enabled = CursorShownOnPlots, .handler = CursorMenuCommand},
      {.id = kCmdCursorShape, .text = "&Shape...", .handler = CursorMenuCommand},
      {.id = kCmdCursorPosition,
       .text = "&Position...",
       .kind = Check::kCheck,
       .enabled = CursorShownOnPlots,
       .checked = CursorPositionChecked,
       .handler = CursorMenuCommand},
      {.id = kCmdDeltaX,
       .text = "&X2 - X1 Delta",
       .key = "F6",
       .kind = Check::kCheck,
       .enabled = PlotScreenReady,
       .checked = ReadoutSwitchChecked<kCmdDeltaX>,
       .handler = CursorMenuCommand},
      {.id = kCmdDeltaY,
       .text = "&Y2 - Y1 Delta",
       .key = "F7",
       .kind = Check::kCheck,
       .enabled = PlotScreenReady,
       .checked = ReadoutSwitchChecked<kCmdDeltaY>,
       .handler = CursorMenuCommand},
      {.id = kCmdSlope,
       .text = "S&lope",
       .kind = Check::kCheck,
       .enabled = PlotScreenReady,
       .checked = ReadoutSwitchChecked<kCmdSlope>,
       .handler = CursorMenuCommand},
      {.id = kCmdNextCursor,
       .text = "Select/show Next &Cursor",
       .picture = kIconCursor,
       .tip = "Cursor",
       .enabled = PlotScreenReady,
       .handler = CursorMenuCommand},
      {.id = kCmdRatioX,
       .text = "X2 / X1 Ratio",
       .key = "Shift+F6",
       .kind = Check::kCheck,
       .enabled = PlotScreenReady,
       .checked = ReadoutSwitchChecked<kCmdRatioX>,
       .handler = CursorMenuCommand},
      {.id = kCmdRatioY,
       .text = "Y2 / Y1 Ratio",
       .key = "Shift+F7",
       .kind = Check::kCheck,
       .enabled = PlotScreenReady,
       .checked = ReadoutSwitchChecked<kCmdRatioY>,
       .handler = CursorMenuCommand},
      {.id = kCmdFrequency,
       .text = "&1/Delta X (frequency)",
       .kind = Check::kCheck,
       .enabled = PlotScreenReady,
       .checked = ReadoutSwitchChecked<kCmdFrequency>,
       .handler = CursorMenuCommand},
      // Measure
      {.id = kCmdTabulate, .text = "&Tabulate...", .enabled = DataLoaded, .handler = TabulateMenuCommand},
      {.id = 261, .text = "M&inimum...", .enabled = DataLoaded, .handler = MeasureMenuCommand},
      {.id = 262, .text = "&Maximum...", .enabled = DataLoaded, .handler = MeasureMenuCommand},
      {.id = 263, .text = "D&elta...", .enabled = DataLoaded, .handler = MeasureMenuCommand},
      {.id = 264, .text = "&Delay...", .enabled = DataLoaded, .handler = MeasureMenuCommand},
      {.id = 265, .text = "&Value...", .enabled = DataLoaded, .handler = MeasureMenuCommand},
      {.id = 266, .text = "&Width...", .enabled = DataLoaded, .handler = MeasureMenuCommand},
      {.id = 267, .text = "&Frequency...", .enabled = DataLoaded, .handler = MeasureMenuCommand},
      {.id = 269, .text = "&RMS...", .enabled = DataLoaded, .handler = MeasureMenuCommand},
      {.id = 270, .text = "&Area (integral)...", .enabled = DataLoaded, .handler = MeasureMenuCommand},
      {.id = 271, .text = "Mean (average)...", .enabled = DataLoaded, .handler = MeasureMenuCommand},
      {.id = 272, .text = "X at Mi&nimum...", .enabled = DataLoaded, .handler = MeasureMenuCommand},
      {.id = 273, .text = "&X at Maximum...", .enabled = DataLoaded, .handler = MeasureMenuCommand},
      // Tools
      {.id = kCmdScreenBmp, .text = "&Bitmap File (.bmp)", .handler = PictureCommand},
      {.id = kCmdScreenPng, .text = "&PNG Compressed File (.png)", .handler = PictureCommand},
      {.id = kCmdPlayWave,
       .text = "&Wavefile...",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { PlayAudio(kPlayWaveFile); }},
      {.id = kCmdPlayTrace,
       .text = "&Plot Trace",
       .enabled = PlotScreenReady,
       .handler = [](int, CommandHost&) { PlayAudio(kPlayTrace); }},
      {.id = kCmdStopPlaying, .text = "&Stop", .handler = [](int, CommandHost&) { StopAudio(); }},
      {.id = kCmdRepeatPlaying, .text = "&Repeat", .handler = [](int, CommandHost&) { RepeatAudio(); }},
      {.id = kCmdRunScript, .text = "&Run Script File...", .handler = RunScriptFileCommand, .loading = true},
      {.id = kCmdScreenJpeg, .text = "&JPEG File (.jpg)", .handler = PictureCommand},
      {.id = kCmdScreenPdf, .text = "&PDF File (.pdf)", .handler = PictureCommand},
      {.id = kCmdCalculator, .text = "C&alculator...", .handler = [](int, CommandHost&) { CalculatorCommand(); }},
      {.id = kCmdAutoClose,
       .text = "Auto Close &Option",
       .kind = Check::kCheck,
       .checked = AutoCloseOn,
       .handler = [](int, CommandHost&) { Session().gAutoCloseOption = Session().gAutoCloseOption ? 0 : 1; }},
      // Help
      {.id = kCmdHelp,
       .text = "&Orlenta...",
       .key = "F1",
       .picture = kIconHelp,
       .tip = "Display help",
       .handler = [](int id, CommandHost&) { ShowHelpManual(id); }},
  };
  // The recent files at the end of the File menu.
  for (int id = kCmdRecentFirst; id <= kCmdRecentLast; ++id)
    t.push_back({.id = id, .handler = OpenRecentCommand, .loading = true});
  std::sort(t.begin(), t.end(), [](const ViewerCommandEntry& a, const ViewerCommandEntry& b) { return a.id < b.id; });
  return t;
}

// --- the menu bar and the tool bar -----------------------------------------

MenuNode Item(int id, const char* ownText = nullptr) { return {MenuNode::kItem, id, ownText, {}}; }
MenuNode Separator() { return {MenuNode::kSeparator, 0, nullptr, {}}; }
MenuNode Sub(const char* title, std::vector<MenuNode> children) {
  return {MenuNode::kSubmenu, 0, title, std::move(children)};
}

std::vector<MenuNode> PictureItems() {
  return {Item(kCmdJpeg), Item(kCmdPng), Item(kCmdBmp), Item(kCmdGif),
          Item(kCmdTiff), Item(kCmdPdf), Item(kCmdWmf), Item(kCmdEmf)};
}

std::vector<MenuNode> MakeMenuBar() {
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
      Sub("F&ormat", {Item(kCmdFormatOptions), Item(kCmdMonteCarlo), Separator(), Item(kCmdRecallFormat),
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
      Sub("T&ools",
          {Item(kCmdRunScript),
           Sub("&Measure spec", {Item(265), Item(270), Item(264), Item(263), Item(267), Item(262), Item(271),
                                 Item(261), Item(269), Item(266), Item(273), Item(272)}),
           Item(kCmdTabulate), Sub("&Copy to Clipboard", {Item(kCmdCopyGraph), Item(kCmdCopyScreen)}),
           Sub("Save to &Picture File",
               {Sub("&Graph", PictureItems()), Sub("Screen &Capture", {Item(kCmdScreenJpeg), Item(kCmdScreenPng),
                                                                       Item(kCmdScreenPdf), Item(kCmdScreenBmp)})}),
           Sub("&Audio", {Item(kCmdPlayWave), Item(kCmdPlayTrace), Item(kCmdStopPlaying), Item(kCmdRepeatPlaying)}),
           Separator(), Item(kCmdAutoClose), Item(kCmdBrowseOutput), Item(kCmdCalculator)}),
      Sub("&Help", {Item(kCmdHelp)}),
  };
}

}  // namespace

const std::vector<ViewerCommandEntry>& ViewerCommandTable() {
  static const std::vector<ViewerCommandEntry> table = MakeTable();
  return table;
}

const ViewerCommandEntry* FindViewerCommand(int id) {
  const std::vector<ViewerCommandEntry>& table = ViewerCommandTable();
  auto at = std::lower_bound(table.begin(), table.end(), id,
                             [](const ViewerCommandEntry& e, int wanted) { return e.id < wanted; });
  return at != table.end() && at->id == id ? &*at : nullptr;
}

const std::vector<MenuNode>& ViewerMenuBar() {
  static const std::vector<MenuNode> bar = MakeMenuBar();
  return bar;
}

std::string ViewerMenuLabel(const MenuNode& item) {
  if (item.text) return item.text;
  const ViewerCommandEntry* command = FindViewerCommand(item.id);
  if (!command || !command->text) return std::string();
  std::string label = command->text;
  if (command->key) label += std::string("\t") + command->key;
  return label;
}

const std::vector<int>& ViewerToolBar() {
  // Separators (0) part files, plots and traces, zooming, the cursor, labels
  // and help.
  static const std::vector<int> bar = {kCmdOpen,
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

MenuItemState ViewerMenuItemState(int id) {
  MenuItemState state;
  const ViewerCommandEntry* command = FindViewerCommand(id);
  if (!command) return state;
  if (command->enabled) state.enabled = command->enabled();
  if (command->checked) state.checked = command->checked();
  if (command->changingText) state.text = command->changingText();
  return state;
}

bool ViewerCommandAvailable(int id) {
  const ViewerCommandEntry* command = FindViewerCommand(id);
  return command && command->handler && (!command->enabled || command->enabled());
}

bool IsLoadingCommand(int id) {
  const ViewerCommandEntry* command = FindViewerCommand(id);
  return command && command->loading;
}

bool RunViewerCommand(int id, CommandHost& host) {
  const ViewerCommandEntry* command = FindViewerCommand(id);
  if (!command || !command->handler) return false;
  command->handler(id, host);
  return true;
}

}  // namespace qv::viewer
