// The viewer's main window (class ORLENTA): the plot window between a tool
// bar and a status bar, the menu, tool bar and keys made from the command
// table, the mouse modes, and the dialogs and progress window the viewer's
// logic reaches through its interfaces.
#pragma once

#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ui/wx_command_router.h"
#include "viewer/plot/ui/wx_plot_view.h"
#include "viewer/shell/viewer_command_table.h"
#include "viewer/shell/viewer_startup.h"

class wxToolBar;

namespace qv {
class WxPrintOnDemand;
}

namespace qv::viewer {

class WxAxisDialogUi;
class WxNumberFieldsUi;
class WxTraceDialogUi;
class WxFormatDialogUi;
class WxTraceHistoryUi;
class WxCursorDialogUi;
class WxCursorReadout;
class WxLabelDialogUi;
class WxMeasureDialogUi;
class WxMessagePump;
class WxSelectionUi;
class WxSoundOutput;
class PumpingStatusUi;
class WxExportDialogUi;
class WxPlotPictureBackend;

// What a mouse mode does with the plot window's input. The answer: 0 taken,
// -1 taken and the mode ends, 1 not taken (the scroll keys get it).
class PlotInputHandler {
 public:
  virtual ~PlotInputHandler() = default;
  virtual int OnMouse(wxMouseEvent& event) = 0;
  virtual int OnKey(wxKeyEvent&) { return 1; }
};

class ViewerFrame : public wxFrame, public ViewerWindow, public CommandHost {
 public:
  ViewerFrame();
  ~ViewerFrame() override;

  // ViewerWindow.
  void SetCaption(const std::string& caption) override;
  void RestorePlacement() override;
  void ShowListingStatus() override;

  // CommandHost.
  void CloseWindow() override;
  bool ChooseDataFile(std::string* path, DataFileKind* kind) override;
  bool ChooseScriptFile(std::string* path) override;
  void ChoosePlotFont() override;
  void UseDefaultPlotFont() override;
  void ShowStatusDialog() override;
  void Tabulate() override;
  void* OwnerWindow() override { return this; }

  // Runs a menu command (menus, tool bar and keys come here). False when it
  // cannot run now: unknown, not available, or another command is busy.
  bool RunCommand(int id);
  // Whether the command exists in this viewer and its rules allow it now.
  bool CommandAvailable(int id) const;
  // The suite is about to simulate and Auto Close is on: quit without
  // keeping the window placement.
  void QuitForSimulation();
  // Greys the tool bar buttons and menu items by the current state.
  void UpdateCommandStates();

  PlotCanvas* Canvas() const { return canvas_; }
  wxToolBar* Toolbar() const { return toolbar_; }
  // The cursors' readout window; null while it is not shown.
  wxWindow* CursorReadoutWindow() const;
  // A command runs, or the plots are being drawn: the drawing lets events
  // through, and no command may change the plots under it.
  bool Busy() const;

  // Mouse modes that later features bring (nothing installed: the mode does
  // nothing).
  static void SetPlotInputHandler(int mode, PlotInputHandler* handler);

  // Runs start-up with the command line: the plots of the data file named
  // on it, or an empty window. The result of ViewerStartup.
  int StartUp(const std::vector<std::string>& args);
  int StartUp(const std::string& commandLine);
  int StartupResult() const { return startupResult_; }

 private:
  class BusyScope;

  void CreateViewerToolbar();
  void CreateViewerStatusBar();
  void OnMenu(wxCommandEvent& event);
  void OnMenuOpen(wxMenuEvent& event);
  void OnClose(wxCloseEvent& event);
  // The keys the mouse modes and the scroll keys take before the command
  // table, and those left to a control of the bars.
  qv::KeyRouting::Take FirstLookAtKey(wxKeyEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnPlotMouse(wxMouseEvent& event);
  void ShowStatusPart(int part, const std::string& text);

  PlotCanvas* canvas_ = nullptr;
  wxToolBar* toolbar_ = nullptr;
  std::unique_ptr<WxSelectionUi> selectionUi_;
  std::unique_ptr<WxAxisDialogUi> axisUi_;
  std::unique_ptr<WxNumberFieldsUi> numberFieldsUi_;
  std::unique_ptr<WxTraceDialogUi> traceDialogUi_;
  std::unique_ptr<WxFormatDialogUi> formatDialogUi_;
  std::unique_ptr<WxTraceHistoryUi> historyUi_;
  std::unique_ptr<WxMeasureDialogUi> measureUi_;
  std::unique_ptr<WxCursorReadout> cursorReadout_;
  std::unique_ptr<WxCursorDialogUi> cursorDialogs_;
  std::unique_ptr<WxSoundOutput> soundOutput_;
  std::unique_ptr<PlotInputHandler> cursorInput_;
  std::unique_ptr<PlotInputHandler> zoomInput_;
  std::unique_ptr<WxExportDialogUi> exportDialogs_;
  std::unique_ptr<WxPlotPictureBackend> pictures_;
  std::unique_ptr<qv::WxPrintOnDemand> printer_;
  std::unique_ptr<PlotInputHandler> scrollKeys_;
  std::unique_ptr<WxLabelDialogUi> labelDialogUi_;
  std::vector<std::unique_ptr<PlotInputHandler>> labelInputs_;
  std::unique_ptr<WxMessagePump> pump_;
  std::unique_ptr<PumpingStatusUi> statusUi_;
  ViewerWindow* previousWindow_ = nullptr;
  int busy_ = 0;
  bool closeWhenIdle_ = false;
  bool keepPlacement_ = true;
  int startupResult_ = -2;  // start-up has not run
  bool pressed_ = false;
  wxPoint pressPoint_;
};

// The main window while it exists.
ViewerFrame* TheViewerFrame();

}  // namespace qv::viewer
