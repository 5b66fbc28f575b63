// The waveform viewer's plots and its session: the plot records, traces and
// window geometry (cleared when the data is), and the settings and start-up
// facts that last as long as the program.
//
// A fresh object is the state of a program that just started. Tests install
// fresh objects of all three (with the data store) with ScopedViewerState.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/recent_list.h"
#include "viewer/data/viewer_data_state.h"

#include "viewer/plot/autoplot_layout.h"
#include "viewer/plot/chart_state.h"
#include "viewer/plot/complex_part_dialogs.h"
#include "viewer/plot/cursors.h"
#include "viewer/plot/export_settings.h"
#include "viewer/plot/format_dialogs.h"
#include "viewer/plot/message_pump.h"
#include "viewer/plot/plot_data_range.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_labels.h"
#include "viewer/plot/plot_format_files.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/status_bar_texts.h"
#include "viewer/plot/trace_history.h"
#include "viewer/plot/trace_list.h"
#include "viewer/plot/variable_lists.h"
#include "viewer/plot/viewer_config_values.h"

namespace qv::viewer {

// The plots on show and what draws them.
struct ViewerPlots {
  // What the three parts of the status bar show.
  std::string gStatusTexts[kStatusBarParts];
  int gStatusNumbers[kStatusBarParts] = {};
  // The index of the first trace of each plot, as the last assignment found it
  // (-1: none).
  int gPlotFirstTrace[kMaxPlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
  // Points inside +-1E100 found by the last pass.
  long long gRangePointCount = 0;
  RenderDevice gRender{};
  PlotWindow gWindow{};
  PlotRecord gPlots[kMaxPlots]{};
  bool gPlotInUse[kMaxPlots] = {};  // the per-plot flag cleared by resets
  GraphInfo gGraphInfo{};
  // The two measurement cursors.
  CursorBlock gCursors{};
  PlotScreenState gPlotScreen{};
  // Set by the autoplot loading for pole-zero data, cleared by the plot reset:
  // every unit is then "Rad/s".
  bool gPoleZeroView = false;
  TraceRecord**gTraces = nullptr;
  int gTraceCount = 0;
  int gTraceCapacity = 0;
  DataVector*gXVariable = nullptr;
  PlotVariableRequest gXVariableRequest{};
  bool gComplexTraces = false;
  TraceCache gTraceCache{};
  VariableFilters gVariableFilters{};
  // The variables picked for each target: 0 "Auto", k plot k.
  std::vector<SelectedVariableNode> gSelectedVariables[kSelectionTargets]{};
  // The last X variable chosen, offered when nothing is selected.
  DataVector* gLastOneVariable = nullptr;
  // The pen, line and font of the drawing layer.
  PenState gPen{};
  LineState gLine{};
  FontState gFont{};
  // Whether the last render went to the screen: the render device starts as
  // the screen, so the very first plots show their comment before they are
  // drawn.
  bool gLastRenderOnScreen = true;
  // The points the last trace line drew, after thinning.
  long long gLastPointsDrawn = 0;
  // The FFT, eye and histogram views.
  ChartState gCharts{};
  // The plot whose left Y axis the scroll commands move (-1: none chosen
  // yet), and a scroll under way.
  int gScrollPlot = -1;
  bool gScrolling = false;
  // The legend of the render under way, the user labels' places on the
  // screen and a label being dragged.
  LabelState gLabels{};
};

// Settings and start-up facts that outlive the data files.
struct ViewerSession {
  // While printing no messages are let through.
  bool gPrintingActive = false;
  ViewerSettings gViewerSettings{};
  // Settings and flags of the viewer program.
  ViewerConfig gViewerConfig{};
  std::string gSuiteIniPath{};
  std::string gCalculatorCommand = "CALC";  // default "CALC"
  int gAutoCloseOption = 1;  // default 1
  int gAutoRecallFormat = 0;  // default 0
  int gRenderMode = 0;  // DisplayRenderMode: 0 direct, 1 bitmap
  // Labels are written on a filled background (the Transparent Labeling
  // item unchecked).
  bool gOpaqueLabels = false;
  bool gShowMaximized = false;
  // Folder of the program file, with its trailing "/".
  std::string gProgramFolder{};
  bool gStartedBySuite = false;  // "-qvs"
  bool gBatchMode = false;  // "-batch"
  // The parts the complex options dialog offers first (kept between uses).
  int gComplexPartFlags[kComplexPartButtons] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The File menu's most recent data files.
  RecentList gRecentFiles{kRecentFileSlots, kRecentFileChars};
  // What a format recall takes; zero until a recall resets it.
  RecallOptions gRecallOptions{};
  // The history files the last scan found, and the texts for the next save.
  TraceHistoryState gHistory{};
  // The Recall dialog's selection and other file.
  FormatRecallState gFormatRecall{};
  // The wave file the audio commands play (empty: nothing to play), and the
  // temporary file a played trace was last written to.
  std::string gSoundToPlay{};
  std::string gTracePlayFile{};
  // Printing, and the options of bitmap pictures and screen captures.
  PrintSettings gPrint{};
  BitmapPictureOptions gBitmapPicture{};
  ScreenCaptureOptions gScreenCapture{};
};

ViewerPlots& Plots();
ViewerSession& Session();

// Installs fresh state objects (the data store too) for its lifetime,
// releases what they came to own (traces, vectors, scratch and staging
// files, lists) and puts the previous ones back afterwards: a test's whole
// reset.
class ScopedViewerState {
 public:
  ScopedViewerState();
  ~ScopedViewerState();
  ScopedViewerState(const ScopedViewerState&) = delete;
  ScopedViewerState& operator=(const ScopedViewerState&) = delete;

 private:
  std::unique_ptr<ViewerData> data_;
  std::unique_ptr<ViewerPlots> plots_;
  std::unique_ptr<ViewerSession> session_;
  ViewerData* previous_data_;
  ViewerPlots* previous_plots_;
  ViewerSession* previous_session_;
};

}  // namespace qv::viewer
