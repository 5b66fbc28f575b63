#include "schematic/shell/ui/main_frame.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "common/ui/wx_command_router.h"
#include "common/ui/wx_paint_now.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/auto_save.h"
#include "schematic/shell/command_dispatch.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/configuration.h"
#include "schematic/shell/label_tool.h"
#include "schematic/shell/menu_rules.h"
#include "schematic/shell/recent_files_menu.h"
#include "schematic/shell/status_bar.h"
#include "schematic/shell/ui/menu_builder.h"
#include "schematic/shell/ui/sheet_window.h"
#include "schematic/shell/ui/toolbar_icons.h"

namespace {

constexpr int kToolbarId = 101;
constexpr int kStatusBarId = 201;

// The status message window: a grey box with the progress text.
class StatusMessagePanel : public wxWindow {
 public:
  explicit StatusMessagePanel(wxWindow* parent)
      : wxWindow(parent, wxID_ANY, wxPoint(100, 100), wxSize(250, 80), wxBORDER_RAISED) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_WAIT));
    Bind(wxEVT_PAINT, &StatusMessagePanel::OnPaint, this);
  }
  void SetText(const wxString& text) { text_ = text; }

 private:
  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(192, 192, 192)));
    dc.Clear();
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT));
    dc.SetTextForeground(*wxBLACK);
    wxRect area = GetClientRect();
    area.x += 10;
    area.y += 10;
    area.width -= 20;
    area.height -= 10;
    dc.DrawLabel(WrapText(dc, text_, area.width), area, wxALIGN_LEFT | wxALIGN_TOP);
  }

  // Word wrap within the width.
  static wxString WrapText(wxDC& dc, const wxString& text, int width) {
    wxString out, line;
    for (const wxString& word : wxSplit(text, ' ', '\0')) {
      wxString candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && dc.GetTextExtent(candidate).x > width) {
        out += line + "\n";
        line = word;
      } else {
        line = candidate;
      }
    }
    return out + line;
  }

  wxString text_;
};

// The status bar shows a new text at once (a progress text must be seen
// while the program works on), except while the drawing window paints: the
// page's paint writes the zoom and the cursor position, and a forced repaint
// of the bar from inside that paint crashes GTK. The bar then repaints with
// the next pass of the event loop.
class MainStatusBar : public wxStatusBar {
 public:
  MainStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name)
      : wxStatusBar(parent, id, style, name) {}

 protected:
  void DoUpdateStatusText(int number) override {
    if (!SheetWindow::Painting()) {
      wxStatusBar::DoUpdateStatusText(number);
      return;
    }
    wxRect field;
    if (GetFieldRect(number, field)) RefreshRect(field);
  }
};

}  // namespace

MainFrame::MainFrame()
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(Session().gAppCaption)), autoSaveTimer_(this, kAutoSaveTimerId) {
  SetName("GALDER");
  SetMenuBar(BuildMainMenuBar());
  menuState_ = std::make_unique<WxMenuState>(GetMenuBar());
  SetMainMenu(menuState_.get());
  CreateStatusBarParts();
  CreateMainToolbar();
  sheet_ = new SheetWindow(this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(sheet_, 1, wxEXPAND);
  SetSizer(sizer);
  SetSize(FromDIP(wxSize(1000, 720)));

  Bind(wxEVT_MENU, &MainFrame::OnCommand, this);
  Bind(wxEVT_MENU_OPEN, &MainFrame::OnMenuOpen, this);
  Bind(wxEVT_IDLE, &MainFrame::OnIdle, this);
  Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
  // The keys are the command table's, run through the dispatch as the menu
  // items are; the menus hold the rules' state (UpdateSchematicMenus).
  qv::KeyRouting keys;
  keys.first = [this](wxKeyEvent& event) { return FirstLookAtKey(event); };
  keys.mayRun = [this](int id) {
    // As with the classic shortcut keys, a grayed command does not run.
    UpdateSchematicMenus(*menuState_);
    return !menuState_->Has(id) || menuState_->IsEnabled(id);
  };
  // The drawing window would take the key of a greyed command as its own
  // (PageUp scrolls, whatever the modifiers).
  keys.greyedKeysUsedUp = true;
  keys.ownDispatch = true;
  qv::RouteCommands(*this, SchematicCommands(), {}, this, std::move(keys));
  Bind(wxEVT_TIMER, [this](wxTimerEvent& event) { OnAutoSaveTimer(this, event.GetId()); });
}

bool MainFrame::StartAutoSaveTimer(int minutes) { return autoSaveTimer_.Start(minutes * 60000); }

void MainFrame::StopAutoSaveTimer() { autoSaveTimer_.Stop(); }

MainFrame::~MainFrame() {
  if (&CurrentMainMenu() == menuState_.get()) SetMainMenu(nullptr);
}

wxStatusBar* MainFrame::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) {
  auto* bar = new MainStatusBar(this, id, style, name);
  bar->SetFieldsCount(number);
  return bar;
}

void MainFrame::CreateStatusBarParts() {
  wxStatusBar* bar = CreateStatusBar(5, wxSTB_DEFAULT_STYLE, kStatusBarId);
  if (!bar) {
    // The program runs on without one; status texts then go nowhere.
    ErrorBox(0, "Main status bar not created");
    return;
  }
  int widths[5];
  int left = 0;
  for (int i = 0; i < 5; ++i) {
    widths[i] = kStatusPartEdges[i] < 0 ? -1 : kStatusPartEdges[i] - left;
    if (kStatusPartEdges[i] >= 0) left = kStatusPartEdges[i];
  }
  bar->SetStatusWidths(5, widths);
  View().gStatusBarHeight = bar->GetSize().y;
}

bool MainFrame::CreateMainToolbar() {
  toolbar_ = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, kToolbarId);
  if (!toolbar_) return false;
  // The insert tools start a drawing mode, which the status bar and the
  // pointer show: their buttons are push buttons, as every other.
  qv::AddTools(
      toolbar_, SchematicCommands(), SchematicToolbar(),
      [](int picture) { return ToolbarIconBundle(static_cast<ToolbarPicture>(picture)); }, {},
      qv::CheckTools::Push);
  for (int id : SchematicToolbar())
    if (id) toolbar_->EnableTool(id, CommandBuilt(id));
  toolbar_->Realize();
  View().gToolbarHeight = toolbar_->GetSize().y;
  return true;
}

void MainFrame::UpdateMenus() {
  UpdateRecentFileItems();
  UpdateSchematicMenus(*menuState_);
}

void MainFrame::UpdateRecentFileItems() {
  std::vector<std::string> recent;
  for (int i = 0; i < kRecentFileSlots; ++i) recent.emplace_back(GetRecentFileEntry(i));
  if (recent == recentShown_) return;
  BuildRecentFilesMenu(*menuState_);
  recentShown_ = std::move(recent);
}

void MainFrame::OnMenuOpen(wxMenuEvent& event) {
  // Items added to a menu the toolkit shows already fall outside the size
  // it gave the menu (cut short, with a scroll arrow): the recent files are
  // put in while the program is idle, before any menu opens.
  UpdateSchematicMenus(*menuState_);
  event.Skip();
}

void MainFrame::OnIdle(wxIdleEvent& event) {
  UpdateRecentFileItems();
  event.Skip();
}

void MainFrame::OnCommand(wxCommandEvent& event) {
  if (!DispatchCommand(this, event.GetId(), *menuState_)) event.Skip();
}

qv::KeyRouting::Take MainFrame::FirstLookAtKey(wxKeyEvent& event) {
  // Esc belongs to the drawing window (its tool cancels, or the selection
  // clears), whatever has the focus in this window.
  if (event.GetKeyCode() == WXK_ESCAPE && sheet_) {
    sheet_->HandleKey(SheetKey::Escape, event.ShiftDown());
    return qv::KeyRouting::Take::kTaken;
  }
  // While the label tool waits for the next label, a printable key begins
  // its name: it reaches the drawing window as a character, no shortcut.
  const wxChar typed = event.GetUnicodeKey();
  if (LabelToolWaitsForName() && typed > 32 && typed != 127 && !event.ControlDown() && !event.AltDown())
    return qv::KeyRouting::Take::kToControl;
  return qv::KeyRouting::Take::kNo;
}

bool MainFrame::ShowContextMenu(const wxPoint& sheetPoint) {
  std::unique_ptr<wxMenu> menu(BuildContextMenu());
  if (!menu || !sheet_) return false;
  WxMenuState state(menu.get());
  UpdateEditMenuState(state);
  sheet_->PopupMenu(menu.get(), sheetPoint);
  return true;
}

void MainFrame::ShowStatusMessageWindow(const wxString& text) {
  if (!statusMessage_) {
    statusMessage_ = new StatusMessagePanel(this);
    statusMessage_->Raise();
  }
  static_cast<StatusMessagePanel*>(statusMessage_)->SetText(text);
  statusMessage_->Show();
  // The caller may keep the program busy: the text shows at once.
  qv::PaintWindowNow(statusMessage_);
}

void MainFrame::CloseStatusMessageWindow() {
  if (!statusMessage_) return;
  statusMessage_->Destroy();
  statusMessage_ = nullptr;
}

void MainFrame::CloseWithoutQuestion() {
  closeConfirmed_ = true;
  Close(true);
}

void MainFrame::OnClose(wxCloseEvent& event) {
  // The close box asks first; Quit and Save & Exit asked (or saved) already.
  if (!closeConfirmed_ && event.CanVeto() && !ConfirmClose(this)) {
    event.Veto();
    return;
  }
  SaveConfiguration();
  SaveWindowPlacement();
  Destroy();
}
