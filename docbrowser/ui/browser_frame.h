// The browser's main window: menus, toolbar and status bar around the view,
// the document it shows, and the receiver of the open requests of other
// browsers (one window per file).
#pragma once

#include <memory>
#include <string>

#include <wx/docview.h>
#include <wx/fdrepdlg.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "common/command_table.h"
#include "docbrowser/browser_command_table.h"
#include "docbrowser/browser_document.h"
#include "docbrowser/browser_options.h"
#include "docbrowser/ui/browser_printing.h"

class wxConfigBase;

namespace qv::docbrowser {

class BrowserView;
class FormatBar;
class IndentRuler;


extern const char* const kOpenRequestName;  // "BrisvelOpenMessage"

class BrowserFrame : public wxFrame, public DocumentHost, public StatusSink, public BrowserCommandHost {
 public:
  // config (may be null) keeps the recent-file list.
  explicit BrowserFrame(wxConfigBase* config = nullptr);
  ~BrowserFrame() override;

  BrowserDocument& document() { return *doc_; }
  BrowserView& view() { return *view_; }
  BrowserPrinting& printing() { return printing_; }
  FormatBar& formatBar() { return *formatBar_; }
  IndentRuler& ruler() { return *ruler_; }
  // The format bar and the ruler take the view's selection and page.
  void SyncBars();
  // Gives the window the saved rectangle place (screen pixels, the frame's
  // edges), before it is first shown.
  void PlaceOnScreen(const Rect32& place);

  // The start-up's first document: new, of the type the file about to be
  // opened has; then the file itself.
  bool NewDocument();
  bool OpenFile(const std::string& path);
  // The open request of another browser: true (and this window in front,
  // the file read again unless edited) when this window shows that file.
  bool OnOpenMessage(const std::string& requestText);

  void SaveRecentFiles();
  void UpdateTitle();

  // The window's command table, which its menus, tool bar and keys are
  // built from.
  const CommandTable& Commands() const { return commands_; }

  // BrowserCommandHost (browser_commands.cpp and browser_frame.cpp). Print
  // Direct is the command line's print flags' too; a find dialog shown is
  // replaced.
  bool ShowsRichText() const override;
  bool BarShown(int id) const override;
  void ToggleBar(int id) override;
  void FileNew() override;
  void FileOpen() override;
  void FileSave() override;
  void FileSaveAs(bool becomesDocument) override;
  void FilePrint() override;
  bool PrintDirect() override;
  void PrintPreview() override;
  void PageSetup() override;
  void CloseWindow() override { Close(); }
  void EditText(int id) override;
  void ShowFindDialog(bool replace) override;
  void ViewOptions() override;
  void InsertDateTime() override;
  void ParagraphFormat() override;
  void TabStops() override;
  void FindNextError() override;
  void FindNextWarning() override;
  void TopOfFile() override;
  void EndOfFile() override;

  // DocumentHost
  void ClearContents(bool textFont) override;
  void ShowText(std::string text) override;
  bool ShowRich(const RichDocument& document) override;
  std::string ContentsAsText() override;
  RichDocument ContentsAsRich() override;
  void SetRichMode(bool rich) override;
  int WrapMode() const override;
  void SetWrapMode(int mode) override;
  bool IsModified() const override;
  void SetModified(bool modified) override;
  void SelectFirstError() override;
  void StoreBarLayout(int optionsType) override;
  void ApplyBarLayout(int optionsType) override;
  void PathChanged(const std::string& path) override;
  StatusSink* Status() override { return this; }
  bool PromptForFileName(std::string& name, const std::string& title, bool open, int& type) override;

  // StatusSink
  void SetStatusText(const std::string& text) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  bool SaveModified();
  void OnRecentFile(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMove(wxMoveEvent& event);
  void OnDropFiles(wxDropFilesEvent& event);
  void OnIndicatorTimer(wxTimerEvent& event);
  void OnFind(wxFindDialogEvent& event);
  void RememberPlacement();
  void OnPlaceTimer(wxTimerEvent& event);

  BrowserView* view_ = nullptr;
  FormatBar* formatBar_ = nullptr;
  IndentRuler* ruler_ = nullptr;
  std::unique_ptr<BrowserDocument> doc_;
  CommandTable commands_;
  BrowserPrinting printing_;
  wxFileHistory history_{4};
  wxConfigBase* config_ = nullptr;
  wxTimer indicatorTimer_;
  // The saved rectangle while it waits for the window manager to map the
  // window (PlaceOnScreen), and the looks left.
  Rect32 pendingPlace_;
  int placeLooks_ = 0;
  wxTimer placeTimer_;
  wxFindReplaceData findData_;
  wxFindReplaceDialog* findDialog_ = nullptr;
};

}  // namespace qv::docbrowser
