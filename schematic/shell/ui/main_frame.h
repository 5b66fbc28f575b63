// The main window of the schematic editor (class GALDER): menu bar, shortcut
// keys, toolbar, status bar, the drawing window as its client, the status
// message window, and the close protocol.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/timer.h>

#include "common/ui/wx_command_router.h"
#include "schematic/shell/command_table.h"
#include "schematic/shell/ui/wx_menu_state.h"

class SheetWindow;
class wxStatusBar;
class wxToolBar;

class MainFrame : public wxFrame, public SchematicCommandHost {
 public:
  MainFrame();
  ~MainFrame() override;

  // SchematicCommandHost: the commands' dialogs belong to this window.
  void* OwnerWindow() override { return static_cast<wxWindow*>(this); }

  SheetWindow* Sheet() const { return sheet_; }
  MenuState& MenuRules() { return *menuState_; }
  wxToolBar* Toolbar() const { return toolbar_; }

  // Runs the rules of the menu bar now (as opening a menu does).
  void UpdateMenus();
  // The context menu of the drawing window at one of its client points.
  bool ShowContextMenu(const wxPoint& sheetPoint);
  // The status message window: shown or repainted with text, or closed.
  void ShowStatusMessageWindow(const wxString& text);
  void CloseStatusMessageWindow();
  wxWindow* StatusMessageWindow() const { return statusMessage_; }
  // Closes the window without the save question (Quit after its question,
  // Save & Exit, a failed start).
  void CloseWithoutQuestion();
  // The auto save timer: a tick every minutes minutes; false when it cannot start.
  bool StartAutoSaveTimer(int minutes);
  void StopAutoSaveTimer();

 protected:
  wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;

 private:
  bool CreateMainToolbar();
  void CreateStatusBarParts();
  void OnCommand(wxCommandEvent& event);
  void OnMenuOpen(wxMenuEvent& event);
  void OnIdle(wxIdleEvent& event);
  // Rebuilds the recent-file items when the list differs from them.
  void UpdateRecentFileItems();
  void OnClose(wxCloseEvent& event);
  // The keys the drawing window's modes take before the command table.
  qv::KeyRouting::Take FirstLookAtKey(wxKeyEvent& event);

  SheetWindow* sheet_ = nullptr;
  wxToolBar* toolbar_ = nullptr;
  wxWindow* statusMessage_ = nullptr;
  std::unique_ptr<WxMenuState> menuState_;
  bool closeConfirmed_ = false;
  wxTimer autoSaveTimer_;
  // The recent files the File menu's items show.
  std::vector<std::string> recentShown_;
};
