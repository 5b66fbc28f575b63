// The browser's commands in one table, its menu bar and its tool bar laid
// out over it. The table's rules read its host's state and its handlers act
// on the host, the browser's main window.
#pragma once

#include "common/command_table.h"

namespace qv::docbrowser {

// Command ids. The commands the toolkit knows keep its own numbers, which
// its text controls answer to (the ui checks them against the toolkit's);
// the others are the old command numbers less 10000, since menu ids stay
// below 32768 in this toolkit.
enum BrowserCommandIds : int {
  kCmdOpen = 5000,
  kCmdNew = 5002,
  kCmdSave = 5003,
  kCmdSaveAs = 5004,
  kCmdExit = 5006,
  kCmdUndo = 5007,
  kCmdRedo = 5008,
  kCmdPrint = 5010,
  kCmdPreview = 5013,
  kCmdAbout = 5014,
  kCmdCut = 5031,
  kCmdCopy = 5032,
  kCmdPaste = 5033,
  kCmdFind = 5035,
  kCmdSelectAll = 5037,
  kCmdReplace = 5039,
  kCmdPageSetup = 22771,
  kCmdViewOptions = 22776,
  kCmdDateTime = 22778,
  kCmdParagraph = 22780,
  kCmdTabs = 22781,
  kCmdFindNextError = 22816,
  kCmdFindNextWarning = 22817,
  kCmdHelpTopics = 22818,
  kCmdEndOfFile = 22819,
  kCmdTopOfFile = 22820,
  kCmdPrintDirect = 22821,
  kCmdSaveCopyAs = 22822,
  kCmdToggleToolBar = 22823,
  kCmdToggleStatusBar = 22824,
  kCmdToggleFormatBar = 22825,
  kCmdToggleRuler = 22826,
};

// The tool bar's pictures, by their numbers in the table.
enum BrowserPicture : int {
  kPicNew,
  kPicOpen,
  kPicSave,
  kPicPrint,
  kPicPreview,
  kPicFind,
  kPicCut,
  kPicCopy,
  kPicPaste,
  kPicUndo,
  kPicDateTime,
  kPicError,
  kPicWarning,
  kPicCount
};

// What the commands ask of the main window and do there.
class BrowserCommandHost {
 public:
  virtual ~BrowserCommandHost() = default;
  // The document shows as rich text: the format bar, the ruler, paragraphs
  // and tabs are its.
  virtual bool ShowsRichText() const = 0;
  // Whether the bar of a toggle command (kCmdToggleToolBar...) shows, and
  // the bar shown or hidden.
  virtual bool BarShown(int id) const = 0;
  virtual void ToggleBar(int id) = 0;
  // File.
  virtual void FileNew() = 0;
  virtual void FileOpen() = 0;
  virtual void FileSave() = 0;
  // Save As, where the file saved becomes the document's, or Save Copy As.
  virtual void FileSaveAs(bool becomesDocument) = 0;
  // Print with the print dialog, without it (false when nothing printed),
  // and its preview.
  virtual void FilePrint() = 0;
  virtual bool PrintDirect() = 0;
  virtual void PrintPreview() = 0;
  virtual void PageSetup() = 0;
  virtual void CloseWindow() = 0;
  // Edit: undo, redo, cut, copy, paste or select all (kCmdUndo...) in the
  // control that shows the document, plain or rich; the find dialog, or
  // with replace the replace dialog.
  virtual void EditText(int id) = 0;
  virtual void ShowFindDialog(bool replace) = 0;
  // View, Insert, Format: the options sheet, the date and time dialog, the
  // paragraph and tab stop dialogs of a rich document.
  virtual void ViewOptions() = 0;
  virtual void InsertDateTime() = 0;
  virtual void ParagraphFormat() = 0;
  virtual void TabStops() = 0;
  // Search: the next error or warning line, and the view scrolled to the
  // top or the end of the file.
  virtual void FindNextError() = 0;
  virtual void FindNextWarning() = 0;
  virtual void TopOfFile() = 0;
  virtual void EndOfFile() = 0;
};

// The table over host, which must outlive it.
CommandTable BrowserCommands(BrowserCommandHost& host);
MenuLayout BrowserMenuLayout();
ToolbarOrder BrowserToolbar();

}  // namespace qv::docbrowser
