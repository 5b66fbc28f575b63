#include "docbrowser/ui/browser_commands.h"

#include <array>

#include <wx/artprov.h>
#include <wx/defs.h>

#include "docbrowser/ui/browser_frame.h"

namespace qv::docbrowser {

namespace {

using K = MenuItemKind;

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

std::vector<Command> CommandList() {
  return {
      // File
      {.id = wxID_NEW, .caption = "&New...", .keys = {CtrlKey('N')}, .picture = kPicNew, .tip = "New"},
      {.id = wxID_OPEN, .caption = "&Open...", .keys = {CtrlKey('O')}, .picture = kPicOpen, .tip = "Open"},
      {.id = wxID_SAVE, .caption = "&Save", .keys = {CtrlKey('S')}, .picture = kPicSave, .tip = "Save"},
      {.id = wxID_SAVEAS, .caption = "Save &As..."},
      {.id = kCmdSaveCopyAs, .caption = "Save Cop&y As..."},
      {.id = wxID_PRINT, .caption = "&Print...", .keys = {CtrlKey('P')}},
      {.id = kCmdPrintDirect, .caption = "Print &Direct", .picture = kPicPrint, .tip = "Print Direct",
       .toolLabel = "Print"},
      {.id = wxID_PREVIEW, .caption = "Print Pre&view", .picture = kPicPreview, .tip = "Print Preview",
       .toolLabel = "Preview"},
      {.id = kCmdPageSetup, .caption = "Page Set&up..."},
      {.id = wxID_EXIT, .caption = "E&xit"},
      // Edit
      {.id = wxID_UNDO, .caption = "&Undo", .keys = {CtrlKey('Z')}, .picture = kPicUndo, .tip = "Undo"},
      {.id = wxID_REDO, .caption = "&Redo", .keys = {CtrlKey('Y')}},
      {.id = wxID_CUT, .caption = "Cu&t", .keys = {CtrlKey('X')}, .picture = kPicCut, .tip = "Cut"},
      {.id = wxID_COPY, .caption = "&Copy", .keys = {CtrlKey('C')}, .picture = kPicCopy, .tip = "Copy"},
      {.id = wxID_PASTE, .caption = "&Paste", .keys = {CtrlKey('V')}, .picture = kPicPaste, .tip = "Paste"},
      {.id = wxID_SELECTALL, .caption = "Select A&ll", .keys = {CtrlKey('A')}},
      {.id = wxID_FIND, .caption = "&Find...", .keys = {CtrlKey('F')}, .picture = kPicFind, .tip = "Find"},
      {.id = wxID_REPLACE, .caption = "R&eplace...", .keys = {CtrlKey('H')}},
      // View
      {.id = kCmdToggleToolBar, .kind = K::Check, .caption = "&Toolbar"},
      {.id = kCmdToggleFormatBar, .kind = K::Check, .caption = "&Format Bar"},
      {.id = kCmdToggleRuler, .kind = K::Check, .caption = "&Ruler"},
      {.id = kCmdToggleStatusBar, .kind = K::Check, .caption = "&Status Bar"},
      {.id = kCmdViewOptions, .caption = "&Options..."},
      // Insert, Format
      {.id = kCmdDateTime, .caption = "&Date and Time...", .picture = kPicDateTime, .tip = "Date/Time"},
      {.id = kCmdParagraph, .caption = "&Paragraph..."},
      {.id = kCmdTabs, .caption = "&Tabs..."},
      // Search. Top and End of file are shown with keys that belong to the
      // text controls themselves: there the keys move the caret, while these
      // commands only scroll.
      {.id = kCmdFindNextError,
       .caption = "Find Next &Error Message",
       .keys = {PlainKey(kKeyF9)},
       .picture = kPicError,
       .tip = "Find Next Error Message (F9)",
       .toolLabel = "Error"},
      {.id = kCmdFindNextWarning,
       .caption = "Find Next &Warning Message",
       .keys = {PlainKey(kKeyF10)},
       .picture = kPicWarning,
       .tip = "Find Next Warning Message (F10)",
       .toolLabel = "Warning"},
      {.id = kCmdTopOfFile, .caption = "&Top of file (Ctrl+Home)"},
      {.id = kCmdEndOfFile, .caption = "E&nd of file (Ctrl+End)"},
      // Help; F1 opens the help as the status bar says, in no menu.
      {.id = kCmdHelpTopics, .caption = "&Help Topics"},
      {.id = wxID_ABOUT, .caption = "&About Quorvane File Browser..."},
      {.id = wxID_HELP, .keys = {PlainKey(kKeyF1)}},
  };
}

}  // namespace

const CommandTable& BrowserCommands() {
  static const CommandTable table(CommandList());
  return table;
}

MenuLayout BrowserMenuLayout() {
  return {
      Submenu("&File", {MenuItem(wxID_NEW), MenuItem(wxID_OPEN), MenuItem(wxID_SAVE), MenuItem(wxID_SAVEAS),
                        MenuItem(kCmdSaveCopyAs), MenuSeparator(), MenuItem(wxID_PRINT), MenuItem(kCmdPrintDirect),
                        MenuItem(wxID_PREVIEW), MenuItem(kCmdPageSetup), MenuSeparator(),
                        Submenu("Recent &Files", {}), MenuSeparator(), MenuItem(wxID_EXIT)}),
      Submenu("&Edit", {MenuItem(wxID_UNDO), MenuItem(wxID_REDO), MenuSeparator(), MenuItem(wxID_CUT),
                        MenuItem(wxID_COPY), MenuItem(wxID_PASTE), MenuItem(wxID_SELECTALL), MenuSeparator(),
                        MenuItem(wxID_FIND), MenuItem(wxID_REPLACE)}),
      Submenu("&View", {MenuItem(kCmdToggleToolBar), MenuItem(kCmdToggleFormatBar), MenuItem(kCmdToggleRuler),
                        MenuItem(kCmdToggleStatusBar), MenuSeparator(), MenuItem(kCmdViewOptions)}),
      Submenu("&Insert", {MenuItem(kCmdDateTime)}),
      Submenu("F&ormat", {MenuItem(kCmdParagraph), MenuItem(kCmdTabs)}),
      Submenu("&Search", {MenuItem(kCmdFindNextError), MenuItem(kCmdFindNextWarning), MenuSeparator(),
                          MenuItem(kCmdTopOfFile), MenuItem(kCmdEndOfFile)}),
      Submenu("&Help", {MenuItem(kCmdHelpTopics), MenuSeparator(), MenuItem(wxID_ABOUT)}),
  };
}

ToolbarOrder BrowserToolbar() {
  return {wxID_NEW, wxID_OPEN, wxID_SAVE, 0, kCmdPrintDirect, wxID_PREVIEW, 0,
          wxID_FIND, 0,        wxID_CUT,  wxID_COPY, wxID_PASTE, wxID_UNDO, 0,
          kCmdDateTime, 0,     kCmdFindNextError, kCmdFindNextWarning};
}

wxBitmap BrowserToolPicture(int picture) {
  static const std::array<wxArtID, kPicCount> kArt = {
      wxART_NEW,  wxART_FILE_OPEN, wxART_FILE_SAVE, wxART_PRINT, wxART_REPORT_VIEW, wxART_FIND,    wxART_CUT,
      wxART_COPY, wxART_PASTE,     wxART_UNDO,      wxART_LIST_VIEW, wxART_ERROR,   wxART_WARNING,
  };
  if (picture < 0 || picture >= kPicCount) return wxBitmap();
  return wxArtProvider::GetBitmap(kArt[picture], wxART_TOOLBAR, wxSize(16, 16));
}

}  // namespace qv::docbrowser
