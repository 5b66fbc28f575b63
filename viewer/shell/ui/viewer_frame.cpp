#include "viewer/shell/ui/viewer_frame.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <vector>

#include "common/ui/wx_command_router.h"
#include "viewer/data/status_message.h"
#include "viewer/data/ui/status_message_window.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/axis_dialogs.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/selection_ui.h"
#include "viewer/plot/status_bar_texts.h"
#include "viewer/plot/cursors.h"
#include "viewer/plot/label_editing.h"
#include "viewer/plot/measure_commands.h"
#include "viewer/plot/ui/wx_axis_dialogs.h"
#include "viewer/plot/ui/wx_number_fields_dialog.h"
#include "viewer/plot/ui/wx_format_dialogs.h"
#include "viewer/plot/ui/wx_history_dialogs.h"
#include "viewer/plot/ui/wx_label_dialogs.h"
#include "viewer/plot/ui/wx_trace_dialogs.h"
#include "viewer/plot/ui/wx_cursor_dialogs.h"
#include "viewer/plot/ui/wx_cursor_readout.h"
#include "viewer/plot/ui/wx_measure_dialogs.h"
#include "viewer/plot/ui/wx_message_pump.h"
#include "viewer/plot/ui/wx_plot_font.h"
#include "viewer/plot/ui/wx_selection_dialogs.h"
#include "viewer/shell/ui/cursor_input.h"
#include "viewer/shell/ui/label_input.h"
#include "viewer/shell/ui/tabulate_dialog.h"
#include "viewer/shell/ui/view_status_dialog.h"
#include "viewer/shell/ui/viewer_menu_bar.h"
#include "viewer/shell/ui/viewer_toolbar_icons.h"
#include "viewer/shell/ui/viewer_window_settings.h"
#include "viewer/shell/ui/wx_sound_output.h"
#include "viewer/shell/ui/wx_export_dialogs.h"
#include "viewer/shell/ui/wx_plot_pictures.h"
#include "viewer/shell/ui/zoom_input.h"
#include "viewer/shell/plot_printing.h"
#include "common/command_line_token.h"
#include "common/ui/wx_print_backend.h"
#include "viewer/shell/audio_playback.h"
#include "viewer/shell/viewer_commands.h"

namespace qv::viewer {

namespace {

ViewerFrame* gFrame = nullptr;

PlotInputHandler* gInputHandlers[kMouseEditLabel + 1] = {};

// The Open dialog's filters; the filter's number minus 1 is the data file
// kind, the last lets the extension decide.
struct OpenFilter {
  const char* text;
  const char* patterns;
};
constexpr OpenFilter kOpenFilters[] = {
    {"SPICE output files (*.out,*.lis)", "*.out;*.lis"},
    {"Text data files (*.txt,*.asc,*.csv)", "*.txt;*.asc;*.csv"},
    {"XSPICE/SPICE3 RAW files (*.raw)", "*.raw"},
    {"CSDF files (*.csd,*.csdf,*.txt)", "*.csd;*.csdf;*.txt"},
    {"HSPICE CSDF files (*.ac?,*.sw?,*.tr?,*.ma?,*.ms?,*.mt?)", "*.ac?;*.sw?;*.tr?;*.ma?;*.ms?;*.mt?"},
    {"Quorvane .PROBE data files (*.sav)", "*.sav"},
    {"Complex data text files (*.txt)", "*.txt"},
    {"Audio wave files (*.wav)", "*.wav"},
    {"XSPICE/SPICE3 .PRINT output files (*.out)", "*.out"},
    {"LTspice log output files (*.log)", "*.log"},
    {"Touchstone s-parameter files (*.s1p,*.s2p,*.s3p,*.s4p)", "*.s1p;*.s2p;*.s3p;*.s4p"},
    {"All files(*.*)", "*"},
};

// Engines write their files in either case, and the file chooser matches
// patterns exactly: each pattern is offered in both cases.
wxString BothCases(const char* patterns) {
  wxString lower(patterns);
  if (lower == "*") return lower;
  wxString upper = lower.Upper();
  return lower + ";" + upper;
}

wxString OpenWildcard() {
  wxString wildcard;
  for (const OpenFilter& f : kOpenFilters) {
    if (!wildcard.empty()) wildcard += "|";
    wildcard += wxString(f.text) + "|" + BothCases(f.patterns);
  }
  return wildcard;
}

}  // namespace

// While a command runs no other starts; a loading command also keeps the
// plots from being drawn from data that is changing under them.
class ViewerFrame::BusyScope {
 public:
  BusyScope(ViewerFrame& frame, bool loading) : frame_(frame), loading_(loading) {
    ++frame_.busy_;
    if (loading_) {
      pending_ = Plots().gRender.setupPending;
      Plots().gRender.setupPending = true;
    }
  }
  ~BusyScope() {
    // A plot set-up that ran cleared the guard; otherwise it goes back.
    if (loading_ && Plots().gRender.setupPending) Plots().gRender.setupPending = pending_;
    --frame_.busy_;
  }

 private:
  ViewerFrame& frame_;
  bool loading_;
  bool pending_ = false;
};

// --- the main window -------------------------------------------------------

ViewerFrame::ViewerFrame()
    : wxFrame(nullptr, wxID_ANY, kProgramTitle, wxDefaultPosition, wxSize(1100, 760), wxDEFAULT_FRAME_STYLE,
              "ORLENTA") {
  gFrame = this;
  SetMenuBar(CreateViewerMenuBar());
  CreateViewerToolbar();
  CreateViewerStatusBar();
  // The plot window; its mouse input goes to the mouse modes.
  canvas_ = new PlotCanvas(this);
  canvas_->SetStatusSink([this](int part, const std::string& text) { ShowStatusPart(part, text); });
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(canvas_, 1, wxEXPAND);
  SetSizer(sizer);

  selectionUi_ = std::make_unique<WxSelectionUi>(this);
  SetSelectionUi(selectionUi_.get());
  axisUi_ = std::make_unique<WxAxisDialogUi>(this);
  SetAxisDialogUi(axisUi_.get());
  numberFieldsUi_ = std::make_unique<WxNumberFieldsUi>(this);
  SetNumberFieldsUi(numberFieldsUi_.get());
  traceDialogUi_ = std::make_unique<WxTraceDialogUi>(this);
  SetTraceDialogUi(traceDialogUi_.get());
  formatDialogUi_ = std::make_unique<WxFormatDialogUi>(this);
  SetFormatDialogUi(formatDialogUi_.get());
  historyUi_ = std::make_unique<WxTraceHistoryUi>(this);
  SetTraceHistoryUi(historyUi_.get());
  measureUi_ = std::make_unique<WxMeasureDialogUi>(this);
  SetMeasureDialogUi(measureUi_.get());
  cursorReadout_ = std::make_unique<WxCursorReadout>(this, canvas_);
  SetCursorReadoutUi(cursorReadout_.get());
  cursorDialogs_ = std::make_unique<WxCursorDialogUi>(this);
  SetCursorDialogUi(cursorDialogs_.get());
  soundOutput_ = std::make_unique<WxSoundOutput>();
  SetSoundOutput(soundOutput_.get());
  cursorInput_ = std::make_unique<CursorInput>();
  SetPlotInputHandler(kMouseCursor, cursorInput_.get());
  zoomInput_ = std::make_unique<ZoomInput>(canvas_);
  SetPlotInputHandler(kMouseZoomArea, zoomInput_.get());
  scrollKeys_ = std::make_unique<ScrollKeyInput>();
  SetPlotInputHandler(kMouseIdle, scrollKeys_.get());
  exportDialogs_ = std::make_unique<WxExportDialogUi>(this);
  SetExportDialogUi(exportDialogs_.get());
  pictures_ = std::make_unique<WxPlotPictureBackend>(this, canvas_);
  SetPlotPictureBackend(pictures_.get());
  printer_ = std::make_unique<qv::WxPrintOnDemand>();
  SetPlotPrintBackend(printer_.get());
  labelDialogUi_ = std::make_unique<WxLabelDialogUi>(this);
  SetLabelDialogUi(labelDialogUi_.get());
  for (int mode = kMouseAddLabel; mode <= kMouseEditLabel; ++mode) {
    labelInputs_.push_back(std::make_unique<LabelInput>(canvas_, mode));
    SetPlotInputHandler(mode, labelInputs_.back().get());
  }
  pump_ = std::make_unique<WxMessagePump>();
  RegisterStatusMessageClass(this);
  statusUi_ = std::make_unique<PumpingStatusUi>();
  previousWindow_ = SetViewerWindow(this);

  Bind(wxEVT_MENU, &ViewerFrame::OnMenu, this, kCmdOpen, kCmdHelp);
  Bind(wxEVT_MENU_OPEN, &ViewerFrame::OnMenuOpen, this);
  Bind(wxEVT_CLOSE_WINDOW, &ViewerFrame::OnClose, this);
  Bind(wxEVT_IDLE, &ViewerFrame::OnIdle, this);
  // A key of the table chooses its command before the toolkit has the key:
  // a menu title's mnemonic (Alt+O of Format) would open the menu instead.
  // Its command comes to OnMenu as its item's does; one greyed now, or held
  // off while a command runs or the plots are drawn, leaves the key to the
  // toolkit.
  qv::KeyRouting keys;
  keys.first = [this](wxKeyEvent& event) { return FirstLookAtKey(event); };
  keys.mayRun = [this](int id) { return CommandAvailable(id) && !Busy(); };
  keys.ownDispatch = true;
  qv::RouteCommands(*this, ViewerCommands(), {}, nullptr, std::move(keys));
  canvas_->Bind(wxEVT_LEFT_DOWN, &ViewerFrame::OnPlotMouse, this);
  canvas_->Bind(wxEVT_LEFT_UP, &ViewerFrame::OnPlotMouse, this);
  canvas_->Bind(wxEVT_MOTION, &ViewerFrame::OnPlotMouse, this);
  canvas_->Bind(wxEVT_LEFT_DCLICK, &ViewerFrame::OnPlotMouse, this);
  canvas_->Bind(wxEVT_RIGHT_DOWN, &ViewerFrame::OnPlotMouse, this);
  ClearStatusBarTexts();
  for (int part = 0; part < kStatusBarParts; ++part) SetStatusText(wxString::FromUTF8(StatusBarText(part)), part);
  UpdateCommandStates();
}

ViewerFrame::~ViewerFrame() {
  SetViewerWindow(previousWindow_);
  CloseStatusWindow();
  statusUi_.reset();
  // The progress window must not hang on a window that is gone.
  RegisterStatusMessageClass(nullptr);
  pump_.reset();
  SetTraceDialogUi(nullptr);
  SetFormatDialogUi(nullptr);
  SetTraceHistoryUi(nullptr);
  SetNumberFieldsUi(nullptr);
  SetAxisDialogUi(nullptr);
  SetMeasureDialogUi(nullptr);
  SetCursorReadoutUi(nullptr);
  SetCursorDialogUi(nullptr);
  SetSoundOutput(nullptr);
  soundOutput_.reset();
  SetExportDialogUi(nullptr);
  SetPlotPictureBackend(nullptr);
  SetPlotPrintBackend(nullptr);
  RemoveTracePlayFile();
  if (gInputHandlers[kMouseCursor] == cursorInput_.get()) gInputHandlers[kMouseCursor] = nullptr;
  if (gInputHandlers[kMouseZoomArea] == zoomInput_.get()) gInputHandlers[kMouseZoomArea] = nullptr;
  if (gInputHandlers[kMouseIdle] == scrollKeys_.get()) gInputHandlers[kMouseIdle] = nullptr;
  for (int mode = kMouseAddLabel; mode <= kMouseEditLabel; ++mode) {
    for (const auto& input : labelInputs_)
      if (gInputHandlers[mode] == input.get()) gInputHandlers[mode] = nullptr;
  }
  SetLabelDialogUi(nullptr);
  cursorReadout_.reset();
  SetSelectionUi(nullptr);
  if (gFrame == this) gFrame = nullptr;
}

ViewerFrame* TheViewerFrame() { return gFrame; }

wxWindow* ViewerFrame::CursorReadoutWindow() const { return cursorReadout_ ? cursorReadout_->Window() : nullptr; }

bool ViewerFrame::Busy() const { return busy_ > 0 || Plots().gRender.busy; }

void ViewerFrame::SetPlotInputHandler(int mode, PlotInputHandler* handler) {
  if (mode >= 0 && mode <= kMouseEditLabel) gInputHandlers[mode] = handler;
}

void ViewerFrame::SetCaption(const std::string& caption) { SetTitle(wxString::FromUTF8(caption.c_str())); }

void ViewerFrame::RestorePlacement() {
  RestoreViewerWindowPlacement(this);
  // Maximised now, before the file is read: the window manager makes the
  // window its final size while the file loads, and the first picture is
  // drawn once, in that size, not first in the size as created.
  if (Session().gShowMaximized && !IsMaximized()) Maximize(true);
}

void ViewerFrame::ShowListingStatus() { ShowViewStatusDialog(this); }

void ViewerFrame::CloseWindow() { Close(); }

bool ViewerFrame::ChooseDataFile(std::string* path, DataFileKind* kind) {
  wxFileDialog dialog(this, "Open Data File", wxString::FromUTF8(Data().gDataFolder.c_str()), "", OpenWildcard(),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return false;
  const int filter = dialog.GetFilterIndex();
  *kind = filter >= 0 && filter < static_cast<int>(std::size(kOpenFilters)) - 1 ? static_cast<DataFileKind>(filter)
                                                                                : kKindFromExtension;
  *path = std::string(dialog.GetPath().utf8_str());
  return true;
}

bool ViewerFrame::ChooseScriptFile(std::string* path) {
  wxFileDialog dialog(this, "Open Orlenta Script File", wxString::FromUTF8(Data().gDataFolder.c_str()), "",
                      "Orlenta script files(*.ols,*.txt)|*.ols;*.txt;*.OLS;*.TXT", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return false;
  *path = std::string(dialog.GetPath().utf8_str());
  return true;
}

void ViewerFrame::ChoosePlotFont() { qv::viewer::ChoosePlotFont(this); }

void ViewerFrame::UseDefaultPlotFont() { SetDefaultPlotFont(this); }

void ViewerFrame::ShowStatusDialog() { ShowViewStatusDialog(this); }

void ViewerFrame::Tabulate() {
  WxTabulateNameUi ui(this);
  TabulateCommand(ui);
}

void ViewerFrame::CreateViewerToolbar() {
  toolbar_ = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, 101);
  if (!toolbar_) return;  // the viewer goes on without one
  toolbar_->SetToolBitmapSize(wxSize(16, 16));
  // Add Label starts a placing mode the pointer shows: a push button, as
  // every other.
  qv::AddTools(
      toolbar_, ViewerCommands(), ViewerToolBar(),
      [](int picture) { return ViewerToolbarIcon(static_cast<ViewerIcon>(picture)); }, {}, qv::CheckTools::Push);
  toolbar_->Realize();
}

void ViewerFrame::CreateViewerStatusBar() {
  wxStatusBar* bar = CreateStatusBar(kStatusBarParts, wxSTB_DEFAULT_STYLE, 291);
  if (!bar) {
    ErrorBox(0, "Main status bar not created");
    return;
  }
  int widths[kStatusBarParts] = {kStatusPartEnds[0], kStatusPartEnds[1] - kStatusPartEnds[0], -1};
  // The zoom part holds its longest text in the bar's own font with the
  // field's margins (70 pixels showed "Zoom a...").
  const int zoomText = bar->GetTextExtent(kZoomedStatusText).x + 2 * bar->GetTextExtent("M").x;
  widths[1] = std::max(widths[1], zoomText);
  SetStatusWidths(kStatusBarParts, widths);
}

void ViewerFrame::ShowStatusPart(int part, const std::string& text) {
  SetStatusBarText(part, text, -1);
  if (GetStatusBar() && part >= 0 && part < kStatusBarParts) SetStatusText(wxString::FromUTF8(text.c_str()), part);
}

bool ViewerFrame::CommandAvailable(int id) const { return ViewerCommandAvailable(id); }

void ViewerFrame::UpdateCommandStates() {
  if (toolbar_) {
    for (int id : ViewerToolBar())
      if (id) toolbar_->EnableTool(id, CommandAvailable(id));
  }
}

bool ViewerFrame::RunCommand(int id) {
  if (id == kCmdQuit && Busy()) {
    closeWhenIdle_ = true;
    return true;
  }
  if (Busy() || !CommandAvailable(id)) return false;
  {
    BusyScope scope(*this, IsLoadingCommand(id));
    RunViewerCommand(id, *this);
  }
  UpdateCommandStates();
  if (closeWhenIdle_) {
    closeWhenIdle_ = false;
    Close();
  }
  return true;
}

void ViewerFrame::OnMenu(wxCommandEvent& event) { RunCommand(event.GetId()); }

void ViewerFrame::OnMenuOpen(wxMenuEvent& event) {
  // The recent files are put in while the program is idle (below): the
  // toolkit shows this menu already and would cut off items added now.
  UpdateMenuState(GetMenuBar(), [this](int id) { return CommandAvailable(id); });
  event.Skip();
}

void ViewerFrame::OnClose(wxCloseEvent& event) {
  if (Busy() && event.CanVeto()) {
    // The command or the drawing running now ends first; the window closes
    // after it.
    closeWhenIdle_ = true;
    event.Veto();
    return;
  }
  if (keepPlacement_) SaveViewerWindowPlacement(this);
  Destroy();
}

void ViewerFrame::OnIdle(wxIdleEvent& event) {
  // The toolkit takes a menu key only while its item is enabled, so the
  // items follow the program's state as it changes, not only when a menu
  // opens: a key whose command became available since works at once.
  UpdateMenuState(GetMenuBar(), [this](int id) { return CommandAvailable(id); });
  UpdateRecentFilesMenu(GetMenuBar());
  // A close asked for while the plots were being drawn.
  if (closeWhenIdle_ && !Busy() && startupResult_ != -2) {
    closeWhenIdle_ = false;
    Close();
  }
  event.Skip();
}

void ViewerFrame::QuitForSimulation() {
  keepPlacement_ = false;
  // A broadcast that comes before start-up has run waits for it: start-up
  // runs on this window and keeps the session's settings before it closes.
  if (Busy() || startupResult_ == -2)
    closeWhenIdle_ = true;
  else
    Close(true);
}

qv::KeyRouting::Take ViewerFrame::FirstLookAtKey(wxKeyEvent& event) {
  // Keys typed into a control of the bars keep their meaning there.
  if (wxWindow::FindFocus() && wxWindow::FindFocus() != canvas_ && wxWindow::FindFocus() != this)
    return qv::KeyRouting::Take::kToControl;
  int& mode = Plots().gPlotScreen.mouseMode;
  // Escape ends a mode and then goes on to the scroll keys like any key.
  if (event.GetKeyCode() == WXK_ESCAPE && LeaveMouseMode()) canvas_->SetZoomRect(std::nullopt);
  if (mode >= kMouseCursor && mode <= kMouseEditLabel && gInputHandlers[mode]) {
    const int answer = gInputHandlers[mode]->OnKey(event);
    if (answer == -1) mode = kMouseIdle;
    if (answer <= 0) return qv::KeyRouting::Take::kTaken;
  }
  // The scroll keys.
  if (gInputHandlers[kMouseIdle] && gInputHandlers[kMouseIdle]->OnKey(event) <= 0) return qv::KeyRouting::Take::kTaken;
  return qv::KeyRouting::Take::kNo;
}

void ViewerFrame::OnPlotMouse(wxMouseEvent& event) {
  int& mode = Plots().gPlotScreen.mouseMode;
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_LEFT_DOWN) canvas_->SetFocus();
  if (type == wxEVT_RIGHT_DOWN && LeaveMouseMode()) {
    canvas_->SetZoomRect(std::nullopt);
    return;
  }
  if (mode == kMouseIdle) {
    if (type == wxEVT_LEFT_DOWN) {
      pressed_ = true;
      pressPoint_ = event.GetPosition();
    } else if (type == wxEVT_LEFT_DCLICK) {
      pressed_ = false;
      // A double click on a label edits it.
      if (LabelInput::EditFromIdle(event.GetPosition())) return;
    } else if (type == wxEVT_LEFT_UP) {
      pressed_ = false;
    } else if (type == wxEVT_MOTION && pressed_ && event.LeftIsDown() &&
               (std::abs(event.GetX() - pressPoint_.x) >= LabelDragThreshold() ||
                std::abs(event.GetY() - pressPoint_.y) >= LabelDragThreshold())) {
      // A label dragged from where it was pressed.
      pressed_ = false;
      if (LabelInput::StartDragFromIdle(canvas_, pressPoint_, event.GetPosition())) {
        mode = kMouseMoveLabel;
        return;
      }
    }
  }
  PlotInputHandler* handler = gInputHandlers[mode];
  if (handler) {
    const int answer = handler->OnMouse(event);
    if (answer == -1) mode = kMouseIdle;
    if (answer <= 0) return;
  }
  event.Skip();
}

int ViewerFrame::StartUp(const std::string& commandLine) { return StartUp(CommandLineTokens(commandLine)); }

int ViewerFrame::StartUp(const std::vector<std::string>& args) {
  // A window shown maximised before is maximised before the file is read
  // (the settings of a first start do so as they are read, RestorePlacement).
  if (Session().gShowMaximized && !IsMaximized()) Maximize(true);
  // The first picture's bitmap gets its memory while the file is read.
  canvas_->PrepareNextBitmap();
  {
    BusyScope scope(*this, true);
    startupResult_ = ViewerStartup(args);
  }
  UpdateCommandStates();
  if (startupResult_ < 0 || (startupResult_ == 0 && Session().gStartedBySuite)) {
    // A start that ends at once was never a window the user placed: the
    // window as created would replace the saved placement (a maximised
    // window would come back small and partly off the screen).
    keepPlacement_ = false;
    Close();
  } else if (Session().gShowMaximized) {
    Maximize(true);
  }
  if (closeWhenIdle_) {
    closeWhenIdle_ = false;
    Close();
  }
  return startupResult_;
}

}  // namespace qv::viewer
